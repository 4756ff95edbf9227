// The PDF backend of a program that links it in.
#include "cli/files.h"
#include "embedded/io/pdf_backend.h"

namespace kalvo::cli {

const KalvoPdfBackend* PdfBackend(std::string&) { return &embedded::pdf::CairoBackend(); }

}  // namespace kalvo::cli
