// The renderer with the cairo backend linked into the program, for the
// programs that do not load it as a module (tests, benchmarks).
#include "embedded/io/pdf_renderer.h"

namespace kalvo::embedded::pdf {

void RenderPdf(const ExportRecord& record, EmbeddedWorkbook& workbook, const PictureLoader& pictures) {
    RenderPdf(record, workbook, pictures, CairoBackend());
}

void InstallPdfRenderer(EmbeddedHost& host) {
    host.SetExportRenderer([&host](const ExportRecord& record, EmbeddedWorkbook& workbook) {
        RenderPdf(record, workbook, host.Pictures(), CairoBackend());
    });
}

}  // namespace kalvo::embedded::pdf
