// The staircase form on the default workbook with all 20 flights stored
// (about 3,000 list items: grating sizes, plate thicknesses, IDs, flight
// IDs, floor types and SST categories). Show from hidden: under 2 ms. One
// common-input edit recalculates the 20 flights: under 1 ms.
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

// The setup loop fills rows 2 through kFlights, so row 1 gets no values from that loop. Row 20's
// weight box is what both benchmarks check at the end.
constexpr int32_t kFlights = 20;

struct Program {
    // Members are built in declaration order, so host and stub exist before OpenProgramWorkbook
    // receives them to build book.
    Program() : book(tmpl::OpenProgramWorkbook(host, stub)) {
        auto& formData = book.Sheet("FormData");
        // FormData column B gets "European" in rows 1, 3 and 4, "British" in rows 2 and 5 to 7,
        // and true in row 8. This happens before the form is first shown.
        for (int32_t row : {1, 3, 4}) formData.Cells(row, 2).SetValue("European");
        for (int32_t row : {2, 5, 6, 7}) formData.Cells(row, 2).SetValue("British");
        formData.Cells(8, 2).SetValue(true);
        Show();
        // Form() only finds a loaded form, so the Show just above must run before this
        // dereference.
        host::Form& form = *Form();
        form.Controls("cmbStringerProTyp").SetValue("CHANNEL");
        form.Controls("cmbStringerPro").SetValue("UPN");
        Invoke("fmStaCas.cmdDefault_Click", {});
        for (int32_t r = 2; r <= kFlights; ++r) {
            const std::string n = std::to_string(r);
            // Every row from 2 to 20 gets the same eleven values. Each control name is the stem
            // plus the row number, so row 7's first box is "cmbStaCasID7".
            for (const auto& [stem, value] :
                 std::vector<std::pair<const char*, const char*>>{{"cmbStaCasID", "S1"},
                                                                  {"cmbStaCasFliID", "F1"},
                                                                  {"txtStaCasA", "1"},
                                                                  {"txtStaCasB", "3"},
                                                                  {"txtStaCasC", "1"},
                                                                  {"txtStaCasH", "2"},
                                                                  {"txtStaCasRisNum", "12"},
                                                                  {"cmbStaCasFloTyp", "1"},
                                                                  {"cmbStaCasGraSiz", "25x3"},
                                                                  {"txtStaCasFliNum", "1"},
                                                                  {"cmbStaCasSST", "3"}}) {
                form.Controls(stem + n).SetValue(std::string(value));
            }
        }
        // Passing only the form's name with no object stores every filled row into the workbook
        // before any timing starts.
        std::vector<rt::Variant> args{"fmStaCas"};
        stub.Invoke("SaveFormData", nullptr, args);
    }
    // The stub is detached before the library's forms are released.
    ~Program() {
        stub.Detach();
        ReleaseAllForms(TheLibrary());
    }
    // Passes the loaded form as the target, so this is usable only after Show.
    void Invoke(const char* name, std::vector<rt::Variant> args) { stub.Invoke(name, Form(), args); }
    void Show() {
        std::vector<rt::Variant> args{"fmStaCas", ""};
        // ShowInputForm takes the form's name and an empty second argument, with no form object.
        stub.Invoke("ShowInputForm", nullptr, args);
    }
    embedded::EmbeddedForm* Form() { return host.Forms().FindLoaded("fmStaCas"); }

    embedded::EmbeddedHost host;
    embedded::WorkbookStub stub{host, LinkedKalvoApi()};
    embedded::EmbeddedWorkbook& book;
};

// Hiding is untimed, so each iteration times one show of an already loaded, hidden form with all
// rows stored. An empty txtStaCasWei20 afterwards marks the run as failed.
void BM_StaircaseShowFromHidden(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        state.PauseTiming();
        program.Form()->Hide();
        state.ResumeTiming();
        program.Show();
    }
    if (program.Form()->Controls("txtStaCasWei20").Text().empty()) state.SkipWithError("flight 20 not stored");
}
BENCHMARK(BM_StaircaseShowFromHidden)->Unit(benchmark::kMicrosecond);

void BM_StaircaseCommonInputEdit(benchmark::State& state) {
    Program program;
    program.Show();
    host::Control& tread = program.Form()->Controls("txtStaCasTreWid");
    bool which = false;
    for (auto _ : state) {
        // Alternating "260" and "250" makes every SetText a change from the text already in the
        // box.
        tread.SetText(which ? "250" : "260");
        which = !which;
    }
    if (program.Form()->Controls("txtStaCasWei20").Text().empty()) state.SkipWithError("flight 20 not weighed");
}
BENCHMARK(BM_StaircaseCommonInputEdit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
