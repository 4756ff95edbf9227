// The bill of quantities run on a full input store: all 37 tables filled,
// every size distinct, the split-up on, no PDF. A fresh host and workbook
// per iteration, outside the timing. Targets: the run 13 ms or less, peak
// memory (counter peak_rss_mb) under 50 MB. BM_PdfExport times the export
// of that run's output sheets with the embedded host's renderer: 25 ms or
// less (bench/targets.sh reports both).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "boq_program.h"
#include "host/application.h"
#if KALVO_BENCH_PDF
#include "embedded/io/pdf_renderer.h"
#include "embedded/io/picture_loader_stb.h"
#endif

namespace {

using namespace kalvo;
using kalvo::bench::Program;

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_BillOfQuantities(benchmark::State& state) {
    size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>();
        state.ResumeTiming();
        program->Finish();
        state.PauseTiming();
        lines = static_cast<size_t>(TheLibrary().state.intOutRow);
        program.reset();
        state.ResumeTiming();
    }
    state.counters["size_lines"] = static_cast<double>(lines);
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_BillOfQuantities)->Unit(benchmark::kMillisecond);

#if KALVO_BENCH_PDF
void BM_PdfExport(benchmark::State& state) {
    char pattern[] = "/tmp/kalvo-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>();
        program->Finish();
        embedded::pdf::InstallPdfRenderer(program->host);
        program->host.SetPictureLoader(embedded::MakeStbPictureLoader());
        program->host.Application().SetDisplayAlerts(false);
        program->book.SaveAs(folder + "/Kalvo.xlsm", std::nullopt);
        std::vector<rt::Variant> args{std::string("Kalvo"), std::string("Out_Sheet3")};
        state.ResumeTiming();
        program->stub.Invoke("ExportOutputSheetsToPdf", nullptr, args);
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_PdfExport)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
