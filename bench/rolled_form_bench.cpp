// The I-section form on the default workbook, every row stored (one from
// the rightmost European block), B1 European and the split-up switch on.
// Show from hidden: fill every list and put the 270 values back, under 2 ms;
// the first show (create, Initialize, fit, fill) beside it. One row
// recalculation through the event path (a code write of row 15's length):
// under 50 us.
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

constexpr int32_t kRows = 30;
// Each row is 9 consecutive cells of column 5, so 30 rows hold 30 × 9 = 270 values.
constexpr int32_t kFields = 9;
constexpr int32_t kRolledIColumn = 5;

struct Program {
    // book is declared after host and stub, so both exist before OpenProgramWorkbook uses them.
    Program() : book(tmpl::OpenProgramWorkbook(host, stub)) {
        auto& formData = book.Sheet("FormData");
        formData.Cells(1, 2).SetValue("European");
        formData.Cells(8, 2).SetValue(true);
        // The rightmost European block of the I-section sheet.
        auto& sheet = book.Sheet("WeiIRol");
        // Row 1 is checked at columns 1, 4, 7 … up to 214; last keeps the final match (matches at
        // 100 and 160 leave 160) and stays 1 when nothing matches.
        int32_t last = 1;
        for (int32_t c = 1; c <= 214; c += 3) {
            if (rt::CStr(sheet.Cells(1, c).Value()) == "European") last = c;
        }
        // Row 4 of that column gives the size and row 2 its profile.
        rightmost = rt::CStr(sheet.Cells(4, last).Value());
        const std::string rightProfile = rt::CStr(sheet.Cells(2, last).Value());
        for (int32_t r = 1; r <= kRows; ++r) {
            // Only row 15 takes the rightmost block's profile and size; the other 29 rows are
            // IPE-200.
            const bool right = r == 15;
            const std::vector<rt::Variant> cells = {right ? rightProfile : "IPE",
                                                    right ? rightmost : "IPE-200",
                                                    "22.4",
                                                    "6",
                                                    "2",
                                                    "5",
                                                    "282.24",
                                                    "4",
                                                    "row"};
            for (int32_t k = 0; k < kFields; ++k) {
                // Field k of row r goes to cell (r - 1) × 9 + k + 1, so row 15 starts at cell 127.
                formData.Cells((r - 1) * kFields + k + 1, kRolledIColumn).SetValue(cells[static_cast<size_t>(k)]);
            }
        }
    }
    ~Program() {
        stub.Detach();
        ReleaseAllForms(TheLibrary());
    }
    void Show() {
        std::vector<rt::Variant> args{"fmIRol", ""};
        stub.Invoke("ShowInputForm", nullptr, args);
    }
    // Null while the form is not loaded, which BM_FirstShow checks before unloading.
    embedded::EmbeddedForm* Form() { return host.Forms().FindLoaded("fmIRol"); }

    embedded::EmbeddedHost host;
    embedded::WorkbookStub stub{host, LinkedKalvoApi()};
    embedded::EmbeddedWorkbook& book;
    std::string rightmost;
};

void BM_ShowFromHidden(benchmark::State& state) {
    Program program;
    // The first show builds the form, so each timed show starts from a hidden form; the hiding
    // stays untimed.
    program.Show();
    for (auto _ : state) {
        state.PauseTiming();
        program.Form()->Hide();
        state.ResumeTiming();
        program.Show();
    }
}
BENCHMARK(BM_ShowFromHidden)->Unit(benchmark::kMicrosecond);

void BM_FirstShow(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        state.PauseTiming();
        // Unloading and releasing outside the timing makes every timed show create, initialise and
        // fill the form; the first pass finds no form.
        if (embedded::EmbeddedForm* form = program.Form()) program.host.Forms().Unload(*form);
        program.host.Forms().ReleaseUnloadedControls();
        state.ResumeTiming();
        program.Show();
    }
}
BENCHMARK(BM_FirstShow)->Unit(benchmark::kMicrosecond);

// Only the length's text is written, with no explicit handler call, so the timing covers whatever
// that write sets off; alternating 7 and 6 keeps every write a change.
void BM_RowRecalculation(benchmark::State& state) {
    Program program;
    program.Show();
    host::Control& length = program.Form()->Controls("txtIRolLen15");
    bool which = false;
    for (auto _ : state) {
        length.SetText(which ? "6" : "7");
        which = !which;
    }
    // An empty weight box after the loop means the writes never reached the row's calculation.
    if (program.Form()->Controls("txtIRolWei15").Text().empty()) state.SkipWithError("row 15 not weighed");
}
BENCHMARK(BM_RowRecalculation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
