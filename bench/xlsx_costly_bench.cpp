// What small files of costly shapes take to read (or refuse), beside the
// saved shed. Each shape is built in memory by the test fixtures and read
// from its bytes. Run one shape at a time, on one core, for its peak:
//   taskset -c 0 xlsx_costly_bench --benchmark_filter=RowsBottomUp
// The shapes sized by n (rows, anchors, entries) show how the time grows:
// twice the n should take about twice the time, not four times. The peak is
// the process's so far: the shapes' files are built by a child process.
// BM_OpenSavedShed reads the workbook `kalvo run examples/shed.kalvo --save
// out/shed.xlsx` writes (another path in KALVO_SHED_XLSX).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "embedded/io/xlsx_reader.h"
#include "runtime/error.h"
#include "xlsx_hostile_files.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using testing::ZipPart;

// Reads the file once per iteration; the counters give its size, whether
// it was read, and the process's peak so far.
void ReadEach(benchmark::State& state, const std::string& zip) {
    bool read = false;
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(xlsx::ReadWorkbookBytes(zip, "costly.xlsx"));
            read = true;
        } catch (const rt::Error&) {
            read = false;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["file_KB"] = static_cast<double>(zip.size()) / 1024.0;
    state.counters["read"] = read ? 1 : 0;
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The shape's file, built by a child process so that building it leaves no
// mark on this process's peak.
std::string Built(const std::function<std::string()>& make) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kalvo-costly-" + std::to_string(getpid()) + ".xlsx")).string();
    const pid_t child = fork();
    if (child == 0) {
        testing::WriteBytes(path, make());
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::string zip = testing::ReadBytes(path);
    std::filesystem::remove(path);
    return zip;
}

void ReadZip(benchmark::State& state, const std::function<std::string()>& make) {
    ReadEach(state, Built(make));
    state.SetComplexityN(state.range(0));
}

void ReadShape(benchmark::State& state, const std::function<std::vector<ZipPart>()>& make) {
    ReadZip(state, [&] { return testing::MakeZip(make()); });
}

void BM_EmptyElementsAsStyles(benchmark::State& state) {
    ReadShape(state, [&] { return testing::EmptyElementsAsStyles(static_cast<size_t>(state.range(0)) << 20); });
}

void BM_FourEmptyElementSheets(benchmark::State& state) {
    ReadShape(state, [&] { return testing::EmptyElementSheets(4, static_cast<size_t>(state.range(0)) << 20); });
}

void BM_RowsBottomUp(benchmark::State& state) {
    ReadShape(state, [&] { return testing::RowsBottomUp(static_cast<int>(state.range(0))); });
}

void BM_PictureAnchors(benchmark::State& state) {
    ReadShape(state, [&] { return testing::PictureAnchorsEachByItsOwnId(static_cast<int>(state.range(0))); });
}

void BM_ChartSheetEntries(benchmark::State& state) {
    ReadShape(state, [&] { return testing::ChartSheetEntries(static_cast<int>(state.range(0))); });
}

void BM_TextBoxesOnManySheets(benchmark::State& state) {
    ReadShape(state,
              [&] { return testing::TextBoxesOnManySheets(10000, 990, static_cast<size_t>(state.range(0)) << 20); });
}

// Directory entries naming one local entry of 770 KB of empty deflate
// blocks: refused before any is inflated, however many entries there are.
void BM_DirectoryEntriesNamingOneEntry(benchmark::State& state) {
    ReadZip(state, [&] { return testing::OneEntryNamedManyTimes(static_cast<size_t>(state.range(0)), 770 * 1024); });
}

void BM_OpenSavedShed(benchmark::State& state) {
    const char* path = std::getenv("KALVO_SHED_XLSX");
    const std::string bytes = testing::ReadBytes(path ? path : "out/shed.xlsx");
    if (bytes.empty()) {
        state.SkipWithError("no saved shed: run kalvo run examples/shed.kalvo --save out/shed.xlsx");
        return;
    }
    ReadEach(state, bytes);
}

// Sizes in MB for the parts of empty elements (a part may hold 64 MB); counts
// for the rest.
BENCHMARK(BM_EmptyElementsAsStyles)->Arg(16)->Arg(63)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FourEmptyElementSheets)->Arg(16)->Arg(63)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RowsBottomUp)->RangeMultiplier(2)->Range(25000, 200000)->Unit(benchmark::kMillisecond)->Complexity();
// A drawing holds at most 10,000 shapes and a workbook 2,000 sheets: past
// those the file is refused before the work.
BENCHMARK(BM_PictureAnchors)->RangeMultiplier(2)->Range(2500, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartSheetEntries)
    ->Arg(1000)
    ->Arg(2000)
    ->RangeMultiplier(2)
    ->Range(2500, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextBoxesOnManySheets)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DirectoryEntriesNamingOneEntry)->Arg(2)->Arg(200)->Arg(1990)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSavedShed)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalvo::embedded

BENCHMARK_MAIN();
