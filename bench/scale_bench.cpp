// The project at scale in-process: the forms filled as scale_script's
// script fills them (a quarter, a half or all of every member table's
// rows, the argument in per cent), then Finish with the PDF timed alone.
// Each repetition plays the filling afresh outside the timing. Target:
// 100 ms or less with every row filled; time(all) at most 4.5 x
// time(quarter) and 2.25 x time(half) (bench/targets.sh checks both).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "scale_project.h"

namespace {

using kalvo::bench::ScaleProject;

// One untimed run first: the first PDF of a process loads the fonts.
void WarmUp(const std::string& folder) {
    static const bool warm = [&] {
        ScaleProject project(folder, 0.25);
        project.FillForms();
        project.Finish();
        return true;
    }();
    (void)warm;
}

void BM_ScaleFinishPdf(benchmark::State& state) {
    char pattern[] = "/tmp/kalvo-scale-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const double share = static_cast<double>(state.range(0)) / 100.0;
    int32_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WarmUp(folder);
        auto project = std::make_unique<ScaleProject>(folder, share);
        project->FillForms();
        rows = project->RowsDone();
        state.ResumeTiming();
        project->Finish();
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["rows"] = rows;
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ScaleFinishPdf)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
