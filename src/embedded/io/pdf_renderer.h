// The embedded host's PDF renderer: prints the sheets of an export record
// into one PDF file with cairo and pango (fonts from fontconfig).
#pragma once

#include "embedded/host.h"

namespace kalvo::embedded::pdf {

// Renders the record's sheets, in order, over their print areas (else their
// used ranges), each under its page set-up. The file is written under a
// temporary name and then renamed; a failure raises rt::Error 1004 naming
// the path asked for and the system's reason. Pictures are decoded by the loader given.
void RenderPdf(const ExportRecord& record, EmbeddedWorkbook& workbook, const PictureLoader& pictures);

// Installs the renderer on the host (SetExportRenderer).
void InstallPdfRenderer(EmbeddedHost& host);

}  // namespace kalvo::embedded::pdf
