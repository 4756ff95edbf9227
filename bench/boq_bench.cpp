// The bill of quantities run on a full input store: all 37 tables filled,
// every size distinct, the split-up on, no PDF. A fresh host and workbook
// per iteration, outside the timing. Targets: the run under 50 ms, peak
// memory (counter peak_rss_mb) under 50 MB. BM_PdfExport times the export
// of that run's output sheets with the embedded host's renderer.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "embedded/host.h"
#include "embedded/scripted_user.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "entry/exports.h"
#include "entry/library.h"
#include "host/application.h"
#include "support/boq_stand_ins.h"
#include "support/program_designs.h"
#include "template/default_workbook.h"
#include "workbook/form_registry.h"
#include "workbook/table_index.h"
#if KALVO_BENCH_PDF
#include "embedded/io/pdf_renderer.h"
#include "embedded/io/picture_loader_stb.h"
#endif

namespace {

using namespace kalvo;

// One program with the full store.
struct Program {
    Program() : book(tmpl::BuildDefaultWorkbook(host)), stub(host, LinkedKalvoApi()), user(host.Forms()) {
        testing::RegisterProgramDesigns(host.Forms());
        testing::InstallStandInModules(TheLibrary());
        testing::InstallStandInBlocks(TheLibrary());
        testing::BindStandInFinish(TheLibrary());
        ReleaseAllForms(TheLibrary());
        stub.Attach(book);
        FillStore();
    }
    ~Program() {
        stub.Detach();
        ReleaseAllForms(TheLibrary());
    }
    void FillStore() {
        host::Worksheet& store = book.Sheet("FormData");
        store.Cells(8, 2).SetValue(true);
        int serial = 0;
        for (const MemberTable& table : MemberTables()) {
            for (int32_t row = 1; row <= table.rowCount; ++row) {
                const std::string size = std::to_string(++serial);
                auto set = [&](std::string_view control, const rt::Variant& value) {
                    testing::SetStoredRowValue(TheLibrary(), store, table.index, control, row, value);
                };
                set(table.weightPrefix, "12.5");
                set(table.sstPrefix, std::to_string(row));
                set(table.sizePrefix, size);
                if (!table.webSizePrefix.empty()) {
                    set(table.webSizePrefix, std::to_string(1000 + serial));
                    const std::string stem(table.weightPrefix.substr(3, table.weightPrefix.size() - 6));
                    for (const char* field : {"FlaWid", "WebDepSta", "WebDepEnd", "Len", "Num"}) {
                        set("txt" + stem + field, "1");
                    }
                }
            }
        }
    }
    void Finish() {
        std::vector<rt::Variant> args{std::string("fmChePla"), std::string()};
        stub.Invoke("ShowInputForm", nullptr, args);
        user.Click(*host.Forms().FindLoaded("fmChePla"), "cmdFinish");
    }

    embedded::EmbeddedHost host;
    embedded::EmbeddedWorkbook& book;
    embedded::WorkbookStub stub;
    embedded::ScriptedUser user;
};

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
