// The embedded host's PDF renderer: prints the sheets of an export record
// into one PDF file through a drawing backend (cairo and pango, linked in
// or loaded as a module).
#pragma once

#include <string>

#include "embedded/host.h"
#include "embedded/io/pdf_backend.h"

namespace kalvo::embedded::pdf {

// Renders the record's sheets, in order, over their print areas (else their
// used ranges), each under its page set-up. The file is written under a
// temporary name and then renamed; a failure raises rt::Error 1004 naming
// the path asked for and the system's reason. Pictures are decoded by the
// loader given. Its texts' work and memory are bounded (the backend's own
// limits, or those given): past them the export fails the same way, naming
// the reason.
void RenderPdf(const ExportRecord& record, EmbeddedWorkbook& workbook, const PictureLoader& pictures,
               const KalvoPdfBackend& backend, const KalvoPdfLimits* limits = nullptr);

// The same with the backend linked in (where the program links it).
void RenderPdf(const ExportRecord& record, EmbeddedWorkbook& workbook, const PictureLoader& pictures);

// Installs the renderer with the linked-in backend on the host (SetExportRenderer).
void InstallPdfRenderer(EmbeddedHost& host);

// Refuses to write the PDF at path: rt::Error 1004 naming the path asked
// for (never a temporary one) and the reason.
[[noreturn]] void CannotWrite(const std::string& path, const std::string& reason);

}  // namespace kalvo::embedded::pdf
