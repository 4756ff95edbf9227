// .xlsx speed and memory: saving and opening a workbook the size of the
// default workbook (templates, the input store, the ten catalogue sheets),
// and the one-sheet backup file. One core.
//   Targets: default workbook save <= 80 ms, open with the restorer <= 50 ms,
//   backup save or open <= 15 ms, peak memory under 50 MB.
// BM_MergedAreas saves (the overlap check included) and reads back a sheet of
// n distinct merged areas up to the reader's per-sheet limit: the fitted
// complexity should read n log n or better (10,000 areas well under 100 ms).
// BM_OpenMillionCells reads a sheet of a million cells (half numbers, half
// short texts): run it alone (--benchmark_filter=Million) for its peak.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "embedded/host.h"
#include "embedded/io/xlsx_persistence.h"
#include "runtime/variant.h"
#if KALVO_BENCH_CATALOGUES
#include "template/catalogue_sheets.h"
#endif

namespace kalvo::embedded {
namespace {

std::string TempFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("kalvo-bench-" + std::to_string(getpid()) + "-" + name)).string();
}

// The input store A1:AN500: the fixed cells and every table column about a
// quarter full of short texts, numbers and ticks.
void FillStore(SheetData& data) {
    for (int32_t row = 1; row <= 43; ++row) data.Set(row, 1, rt::Variant("Project line " + std::to_string(row)));
    for (int32_t column = 3; column <= 39; ++column)
        for (int32_t row = 1; row <= 500; row += 4) {
            const int kind = (row + column) % 3;
            if (kind == 0) data.Set(row, column, rt::Variant("IPE " + std::to_string(100 + row)));
            if (kind == 1) data.Set(row, column, 12.5 + row * 0.1);
            if (kind == 2) data.Set(row, column, row % 8 == 1);
        }
}

// A template sheet: a formatted header block, widths, merges, page set-up.
void FillTemplate(SheetData& data) {
    CellFormat header;
    header.bold = true;
    header.fillColor = 204 * 65536 + 242 * 256 + 255;
    header.borders = kBorderAll;
    CellFormat weight;
    weight.numberFormat = "#,##0.00";
    weight.borders = kBorderAll;
    data.SetFormat({1, 1, 4, 12}, header);
    data.SetFormat({5, 1, 60, 12}, weight);
    for (int32_t column = 1; column <= 12; ++column) {
        data.SetColumnWidth(column, 8.43 + column);
        data.Set(4, column, rt::Variant("Heading " + std::to_string(column)));
    }
    data.Merge({1, 1, 2, 6});
    data.PageSetup().SetZoom(false);
    data.PageSetup().SetPrintArea("A1:L60");
}

#if !KALVO_BENCH_CATALOGUES
// Stand-in catalogue sheets where the template's data is not built in:
// a few thousand cells each, designations and masses.
void FillCatalogue(SheetData& data, int seed) {
    for (int32_t column = 1; column <= 40; ++column)
        for (int32_t row = 1; row <= 120; ++row) {
            if (row <= 3) data.Set(row, column, rt::Variant("Catalogue " + std::to_string(seed) + "/" + std::to_string(column)));
            else if (column % 2) data.Set(row, column, rt::Variant("HEA " + std::to_string(row * 10 + column)));
            else data.Set(row, column, 4.8 + row * 0.35 + seed);
        }
}
#endif

WorkbookImage DefaultSizedWorkbook() {
    EmbeddedHost host;
    EmbeddedWorkbook& book = host.Workbooks().Create("Kalvo.xlsx");
    book.AddSheet("Kalvo").Data().Set(1, 1, rt::Variant("Kalvo"));
    for (const char* name : {"Master1", "Master2", "Master3"}) FillTemplate(book.AddSheet(name, 0).Data());
    FillStore(book.AddSheet("FormData", 0).Data());
    FillTemplate(book.AddSheet("ProInf_Default", 0).Data());
    FillStore(book.AddSheet("Default", 0).Data());
#if KALVO_BENCH_CATALOGUES
    for (const auto& name : tmpl::CatalogueSheetNames()) tmpl::WriteCatalogueSheet(book.AddSheet(name, 0), name);
#else
    int seed = 0;
    for (const char* name : {"WeiIRol", "WeiTee", "WeiEquAngHR", "WeiUneAngHR", "WeiChaHR", "WeiSHS", "WeiRHS",
                             "WeiCHS", "WeiNonRolSec", "WeiTri"})
        FillCatalogue(book.AddSheet(name, 0).Data(), ++seed);
#endif
    return book.Image();
}

WorkbookImage BackupWorkbook() {
    WorkbookImage image;
    image.sheets.push_back({"FormData", host::xlSheetVisible, {}});
    FillStore(image.sheets[0].data);
    return image;
}

// The restorer's work on open: controls and frames on the template sheets.
void Restore(WorkbookImage& image) {
    for (auto& sheet : image.sheets) {
        const std::string& from = sheet.data.TemplateOrigin().empty() ? sheet.name : sheet.data.TemplateOrigin();
        if (from.rfind("Master", 0) != 0) continue;
        for (int i = 1; i <= 12; ++i)
            sheet.data.Controls().emplace_back("txtBox" + std::to_string(i), EmbeddedOleObject::Kind::TextBox);
        sheet.data.Shapes().emplace_back("Logo", 0, 0, 100, 40);
    }
}

void ReportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void CountCells(benchmark::State& state, const WorkbookImage& image) {
    size_t cells = 0;
    for (const auto& sheet : image.sheets) cells += sheet.data.CellCount();
    state.counters["cells"] = static_cast<double>(cells);
}

void BM_SaveDefaultWorkbook(benchmark::State& state) {
    const WorkbookImage image = DefaultSizedWorkbook();
    XlsxPersistence files;
    const std::string path = TempFile("default.xlsx");
    for (auto _ : state) files.Write(path, image);
    CountCells(state, image);
    state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
    ReportPeakMemory(state);
    std::filesystem::remove(path);
}

void BM_OpenDefaultWorkbookWithRestorer(benchmark::State& state) {
    const std::string path = TempFile("default-open.xlsx");
    XlsxPersistence files(Restore);
    files.Write(path, DefaultSizedWorkbook());
    for (auto _ : state) benchmark::DoNotOptimize(files.Read(path));
    ReportPeakMemory(state);
    std::filesystem::remove(path);
}

void BM_SaveBackup(benchmark::State& state) {
    const WorkbookImage image = BackupWorkbook();
    XlsxPersistence files;
    const std::string path = TempFile("backup.xlsx");
    for (auto _ : state) files.Write(path, image);
    CountCells(state, image);
    ReportPeakMemory(state);
    std::filesystem::remove(path);
}

void BM_OpenBackup(benchmark::State& state) {
    const std::string path = TempFile("backup-open.xlsx");
    XlsxPersistence files;
    files.Write(path, BackupWorkbook());
    for (auto _ : state) benchmark::DoNotOptimize(files.Read(path));
    ReportPeakMemory(state);
    std::filesystem::remove(path);
}

// A million cells, 62,500 rows by 16 columns, written by a child process so
// that writing them leaves no mark on this process's peak.
void WriteMillionCells(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        WorkbookImage image;
        image.sheets.push_back({"Data", host::xlSheetVisible, {}});
        SheetData& data = image.sheets[0].data;
        for (int32_t row = 1; row <= 62500; ++row)
            for (int32_t column = 1; column <= 16; ++column) {
                if (column % 2) data.Set(row, column, row * 0.25 + column);
                else data.Set(row, column, rt::Variant("Item " + std::to_string((row * 16 + column) % 5000)));
            }
        XlsxPersistence().Write(path, image);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

void BM_OpenMillionCells(benchmark::State& state) {
    const std::string path = TempFile("million.xlsx");
    WriteMillionCells(path);
    XlsxPersistence files;
    for (auto _ : state) benchmark::DoNotOptimize(files.Read(path));
    state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
    ReportPeakMemory(state);
    std::filesystem::remove(path);
}

void BM_MergedAreas(benchmark::State& state) {
    const std::string path = TempFile("merged.xlsx");
    WorkbookImage image;
    image.sheets.push_back({"Data", -1, {}});
    for (int64_t k = 0; k < state.range(0); ++k) {
        const int32_t row = 1 + static_cast<int32_t>(k / 50) * 2;
        const int32_t column = 1 + static_cast<int32_t>(k % 50) * 3;
        image.sheets[0].data.Merge({row, column, row + 1, column + 1});
    }
    XlsxPersistence files;
    for (auto _ : state) {
        files.Write(path, image);
        benchmark::DoNotOptimize(files.Read(path));
    }
    state.SetComplexityN(state.range(0));
    std::filesystem::remove(path);
}

BENCHMARK(BM_SaveDefaultWorkbook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergedAreas)->RangeMultiplier(2)->Range(1250, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OpenDefaultWorkbookWithRestorer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBackup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBackup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMillionCells)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kalvo::embedded

BENCHMARK_MAIN();
