// What small files of costly shapes take to read (or refuse), beside the
// saved shed. Each shape is built in memory by the test fixtures and read
// from its bytes. Run one shape at a time, on one core, for its peak:
//   taskset -c 0 xlsx_costly_bench --benchmark_filter=RowsBottomUp
// The shapes sized by n (rows, anchors, entries) show how the time grows:
// twice the n should take about twice the time, not four times.
// BM_OpenSavedShed reads the workbook `kalvo run examples/shed.kalvo --save
// out/shed.xlsx` writes (another path in KALVO_SHED_XLSX).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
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

void ReadShape(benchmark::State& state, const std::function<std::vector<ZipPart>()>& make) {
    ReadEach(state, testing::MakeZip(make()));
    state.SetComplexityN(state.range(0));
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
BENCHMARK(BM_PictureAnchors)->RangeMultiplier(2)->Range(2500, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ChartSheetEntries)->RangeMultiplier(2)->Range(2500, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TextBoxesOnManySheets)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenSavedShed)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalvo::embedded

BENCHMARK_MAIN();
