// The connection form on the default workbook with all 60 rows stored
// (plates of every shape, bolts of the catalogue): show from hidden, which
// fills the lists and puts the 510 values back, under 2 ms; the first show
// (create, Initialize, fit, fill) beside it. One chequered plate row
// through its entry point (the length's AfterUpdate): under 50 us.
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
#include "template/default_workbook.h"

namespace {

using namespace kalvo;

// Each of the 30 rows takes 11 cells of the plate column and 6 of the bolt column, so the form
// gets 30 × 17 = 510 values back.
constexpr int32_t kRows = 30;
constexpr int32_t kPlateColumn = 21;
constexpr int32_t kBoltColumn = 22;

struct Program {
    // book is declared after host and stub, so both are built before OpenProgramWorkbook receives
    // them; moving that field above them would hand it unbuilt objects.
    Program() : book(tmpl::OpenProgramWorkbook(host, stub)) {
        auto& formData = book.Sheet("FormData");
        formData.Cells(8, 2).SetValue(true);
        const std::vector<std::vector<rt::Variant>> plates = {
            {"R", "20", "0.3", "0.4", "-", "0.12", "4", "5", "79.13", "3", "plate"},
            {"C", "20", "-", "-", "0.3", "0.071", "2", "0", "22.3", "4", "disc"},
            {"O", "12", "-", "-", "-", "0.37", "1", "0", "34.86", "5", "gusset"},
        };
        const std::vector<rt::Variant> bolt = {"16", "0.164", "12", "1.97", "6", "M16"};
        for (int32_t r = 1; r <= kRows; ++r) {
            // Rows cycle through the shapes by r % 3: row 1 gets the disc, row 2 the gusset and
            // row 3 the rectangle, so row 30 (30 % 3 = 0) is the rectangle whose weight is 79.13.
            const auto& plate = plates[static_cast<size_t>(r % 3)];
            for (int32_t k = 0; k < 11; ++k)
                formData.Cells((r - 1) * 11 + k + 1, kPlateColumn).SetValue(plate[static_cast<size_t>(k)]);
            for (int32_t k = 0; k < 6; ++k)
                formData.Cells((r - 1) * 6 + k + 1, kBoltColumn).SetValue(bolt[static_cast<size_t>(k)]);
        }
    }
    ~Program() {
        stub.Detach();
        ReleaseAllForms(TheLibrary());
    }
    // Runs the workbook's ShowInputForm with the form name and an empty second argument, outside
    // any form.
    void Show(const char* name) {
        std::vector<rt::Variant> args{name, ""};
        stub.Invoke("ShowInputForm", nullptr, args);
    }
    // Null while the form is not loaded, which the first-show benchmark relies on.
    embedded::EmbeddedForm* Form(const char* name) { return host.Forms().FindLoaded(name); }

    embedded::EmbeddedHost host;
    embedded::WorkbookStub stub{host, LinkedKalvoApi()};
    embedded::EmbeddedWorkbook& book;
};

void BM_ShowConnectionFromHidden(benchmark::State& state) {
    Program program;
    // One show before the loop builds the form, so every timed show starts from a hidden, already
    // built form; the hiding is kept out of the timing.
    program.Show("fmCon");
    for (auto _ : state) {
        state.PauseTiming();
        program.Form("fmCon")->Hide();
        state.ResumeTiming();
        program.Show("fmCon");
    }
    // Row 30's weight box must show the rectangle's stored 79.13, or the stored rows did not come
    // back.
    if (program.Form("fmCon")->Controls("txtConPlaWei30").Text() != "79.13") state.SkipWithError("rows not loaded");
}
BENCHMARK(BM_ShowConnectionFromHidden)->Unit(benchmark::kMicrosecond);

void BM_ShowConnectionFirst(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        state.PauseTiming();
        // Unloading and releasing the controls untimed makes every timed show build the form anew;
        // on the first pass no form exists yet, hence the null check.
        if (embedded::EmbeddedForm* form = program.Form("fmCon")) program.host.Forms().Unload(*form);
        program.host.Forms().ReleaseUnloadedControls();
        state.ResumeTiming();
        program.Show("fmCon");
    }
}
BENCHMARK(BM_ShowConnectionFirst)->Unit(benchmark::kMicrosecond);

void BM_ChequeredPlateRow(benchmark::State& state) {
    Program program;
    program.Show("fmChePla");
    embedded::EmbeddedForm* form = program.Form("fmChePla");
    for (const auto& [box, text] :
         {std::pair{"cmbChePlaThi15", "6"}, {"txtChePlaWid15", "1.25"}, {"txtChePlaNum15", "2"}})
        form->Controls(box).SetText(text);
    host::Control& length = form->Controls("txtChePlaLen15");
    std::vector<rt::Variant> none;
    bool which = false;
    for (auto _ : state) {
        // Alternating 3 and 2.5 gives the handler a changed length on every call.
        length.SetText(which ? "2.5" : "3");
        which = !which;
        // The handler is called through the stub with the form as context and no arguments.
        program.stub.Invoke("fmChePla.txtChePlaLen15_AfterUpdate", form, none);
    }
    if (form->Controls("txtChePlaWei15").Text().empty()) state.SkipWithError("row 15 not weighed");
}
BENCHMARK(BM_ChequeredPlateRow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
