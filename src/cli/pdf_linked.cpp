// The PDF backend of a program that links it in: nothing to load, but its
// fonts may still be warmed ahead (PreloadPdfBackend).
#include "cli/files.h"
#include "cli/pdf_loader.h"

namespace kalvo::cli {

namespace {

detail::LoadedBackend Load() { return {&embedded::pdf::CairoBackend(), {}}; }

detail::BackendLoader loader(&Load);

}  // namespace

void PreloadPdfBackend() { loader.Start(); }

const KalvoPdfBackend* PdfBackend(std::string&) { return loader.Get().backend; }

}  // namespace kalvo::cli
