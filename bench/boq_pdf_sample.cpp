// For bench/pdf_vs_libreoffice.sh: runs the bill of quantities on the full
// store, times our PDF export of its output sheets (median of 5) and saves
// an .xlsx that holds only the output sheets, for another program to print.
//   boq_pdf_sample <folder>   prints "ours_ms=<median>" and "xlsx=<path>"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "boq_program.h"
#include "embedded/io/pdf_renderer.h"
#include "embedded/io/picture_loader_stb.h"
#include "embedded/io/xlsx_persistence.h"
#include "host/application.h"
#include "host/workbook.h"

int main(int argc, char** argv) {
    using namespace kalvo;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::filesystem::create_directories(folder);
    bench::Program program;
    program.Finish();
    embedded::pdf::InstallPdfRenderer(program.host);
    program.host.SetPictureLoader(embedded::MakeStbPictureLoader());
    program.host.Application().SetDisplayAlerts(false);
    program.book.SaveAs(folder + "/Kalvo.xlsm", std::nullopt);
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        std::vector<rt::Variant> args{std::string("Kalvo"), std::string("Out_Sheet3")};
        const auto start = std::chrono::steady_clock::now();
        program.stub.Invoke("ExportOutputSheetsToPdf", nullptr, args);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // The output sheets alone, in a workbook of their own, as a real .xlsx.
    program.host.SetPersistence(std::make_unique<embedded::XlsxPersistence>());
    auto& copy = dynamic_cast<embedded::EmbeddedWorkbook&>(program.host.Workbooks().Add(std::nullopt));
    const std::string first = copy.SheetAt(1).Name();
    for (const char* name : {"Out_Sheet3", "Out_Sheet2", "Out_Sheet1"}) {
        program.book.Sheet(name).Copy(copy.SheetAt(1));
    }
    copy.Sheet(first).Delete();
    const std::string xlsx = folder + "/output.xlsx";
    copy.SaveAs(xlsx, host::xlOpenXMLWorkbook);
    std::printf("ours_ms=%.1f\nxlsx=%s\n", times[2], xlsx.c_str());
    return 0;
}
