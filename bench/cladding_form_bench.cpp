// The tapered and cladding forms on the default workbook. One purlin row
// recalculated through its AfterUpdate entry on the real WeiNonRolSec (the
// last section of its block): under 50 us. fmTapIBea and fmShe shown from
// hidden with every row stored: each under 2 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/form_registry.h"
#include "base/library.h"
#include "embedded/form.h"
#include "embedded/forms_runtime.h"
#include "embedded/host.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "entry/exports.h"
#include "runtime/convert.h"
#include "template/default_workbook.h"

namespace {

using namespace kalvo;

struct Program {
    // No form is shown here; callers store rows and then show.
    Program() : book(tmpl::OpenProgramWorkbook(host, stub)) {}
    ~Program() {
        stub.Detach();
        ReleaseAllForms(TheLibrary());
    }
    // Every row of a FormData column, `fields` cells a row.
    void Store(int32_t column, int32_t rows, const std::vector<rt::Variant>& row) {
        auto& formData = book.Sheet("FormData");
        const auto fields = static_cast<int32_t>(row.size());
        for (int32_t r = 1; r <= rows; ++r) {
            for (int32_t k = 0; k < fields; ++k) {
                // Row r's field k goes to sheet row (r - 1) * fields + k + 1. With 11 fields, row
                // 2's first field lands in row 12, and 20 rows fill rows 1 to 220.
                formData.Cells((r - 1) * fields + k + 1, column).SetValue(row[static_cast<size_t>(k)]);
            }
        }
    }
    embedded::EmbeddedForm& Show(const std::string& name) {
        std::vector<rt::Variant> args{name, ""};
        stub.Invoke("ShowInputForm", nullptr, args);
        // Assumes ShowInputForm loaded the named form.
        return *host.Forms().FindLoaded(name);
    }

    embedded::EmbeddedHost host;
    embedded::WorkbookStub stub{host, LinkedKalvoApi()};
    embedded::EmbeddedWorkbook& book;
};

void ShowFromHidden(benchmark::State& state, const std::string& name) {
    Program program;
    // Column 7 gets 20 rows of 11 fields, and columns 35 and 36 each get 10 rows of the same 10
    // fields. The first show is untimed, so the loop times only shows of a loaded, hidden form.
    program.Store(7, 20, {"0.25", "12", "0.6", "0.9", "6", "7.5", "1", "0", "618.19", "4", "row"});
    const std::vector<rt::Variant> sheet = {"0.5", "3.925", "6", "1.25", "7.5", "3", "7", "94.49", "4", "row"};
    program.Store(35, 10, sheet);
    program.Store(36, 10, sheet);
    program.Show(name);
    for (auto _ : state) {
        state.PauseTiming();
        program.host.Forms().FindLoaded(name)->Hide();
        state.ResumeTiming();
        program.Show(name);
    }
}

void BM_ShowTaperedBeamFromHidden(benchmark::State& state) { ShowFromHidden(state, "fmTapIBea"); }
BENCHMARK(BM_ShowTaperedBeamFromHidden)->Unit(benchmark::kMicrosecond);

void BM_ShowSheetingFromHidden(benchmark::State& state) { ShowFromHidden(state, "fmShe"); }
BENCHMARK(BM_ShowSheetingFromHidden)->Unit(benchmark::kMicrosecond);

void BM_PurlinRowThroughAfterUpdate(benchmark::State& state) {
    Program program;
    embedded::EmbeddedForm& form = program.Show("fmPur");
    // The last section of the purlin block: the longest scan.
    auto& catalogue = program.book.Sheet("WeiNonRolSec");
    // The walk starts at row 3 and moves down column 10 while the next cell is filled. If rows 4
    // to 40 hold values, last ends at 40, the last section of the block.
    int32_t last = 3;
    while (!catalogue.Cells(last + 1, 10).Value().IsEmpty()) ++last;
    form.Controls("cmbPurSec1").SetText(rt::CStr(catalogue.Cells(last, 10).Value()));
    form.Controls("cmbPurMod1").SetText("DOUBLE");
    form.Controls("txtPurNum1").SetText("2");
    form.Controls("txtPurBay1").SetText("3");
    host::Control& length = form.Controls("txtPurLen1");
    std::vector<rt::Variant> none;
    bool which = false;
    // The length alternates between 6 and 7, and the AfterUpdate entry is invoked directly with
    // the form as its target.
    for (auto _ : state) {
        length.SetText(which ? "6" : "7");
        which = !which;
        program.stub.Invoke("fmPur.txtPurLen1_AfterUpdate", &form, none);
    }
    const std::string weight = form.Controls("txtPurWei1").Text();
    // An empty or zero weight in row 1 marks the run as failed.
    if (weight.empty() || weight == "0") state.SkipWithError("row 1 not weighed");
}
BENCHMARK(BM_PurlinRowThroughAfterUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
