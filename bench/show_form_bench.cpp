// ShowInputForm of a large form: a 30-row table of 9 fields (270 controls)
// plus cmbLis. First show: create, Initialize with fitting, fill, show.
// Repeat show: the form exists and is filled and shown again. Target: each
// under 2 ms.
#include <benchmark/benchmark.h>

#include <stdexcept>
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
#include "host/form_design.h"
#include "workbook/navigation.h"

namespace {

using namespace kalvo;

// Builds a 900 by 700 design whose class name is `name` and caption is TitleOf(name), holding
// cmbLis and table IRol of nine fields by 30 rows, so whichever form is shown carries 270 table
// controls plus cmbLis.
host::FormDesign LargeForm(std::string_view name) {
    host::FormDesign d;
    d.className = std::string(name);
    d.caption = std::string(TitleOf(name));
    d.width = 900;
    d.height = 700;
    d.Add(host::ComboBox("cmbLis"));
    d.Add(host::Table("IRol",
                      {{host::ControlKind::ComboBox, "Pro"},
                       {host::ControlKind::ComboBox, "Sec"},
                       {host::ControlKind::TextBox, "Len"},
                       {host::ControlKind::TextBox, "Num"},
                       {host::ControlKind::TextBox, "Ext"},
                       {host::ControlKind::TextBox, "UniWei"},
                       {host::ControlKind::TextBox, "Wei"},
                       {host::ControlKind::ComboBox, "SST"},
                       {host::ControlKind::TextBox, "Rem"}},
                      30));
    return d;
}

// Sets up one workbook with a Kalvo sheet and a hidden FormData sheet, Kalvo active. It registers
// the large design under every form title and releases the library's forms before binding. Any
// return from Attach other than 1 throws, ending the benchmark before it runs.
struct Program {
    Program() {
        auto& book = dynamic_cast<embedded::EmbeddedWorkbook&>(host.Workbooks().Add(std::nullopt));
        book.AddSheet("Kalvo");
        book.AddSheet("FormData", host::xlSheetHidden);
        book.Sheet("Kalvo").Activate();
        for (const FormTitle& f : FormTitles()) host.Forms().RegisterDesign(LargeForm(f.name));
        ReleaseAllForms(TheLibrary());
        if (stub.Attach(book) != 1) throw std::runtime_error("the library did not bind");
    }
    // Detaches the stub first, then releases the forms the library still holds.
    ~Program() {
        stub.Detach();
        ReleaseAllForms(TheLibrary());
    }
    // Calls ShowInputForm with the form name and an empty second argument.
    void Show(const char* name) {
        std::vector<rt::Variant> args{name, ""};
        stub.Invoke("ShowInputForm", nullptr, args);
    }
    embedded::EmbeddedHost host;
    embedded::WorkbookStub stub{host, LinkedKalvoApi()};
};

void BM_FirstShow(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        // Timing is paused while fmIRol is unloaded and its unloaded controls released, so each
        // timed Show creates, initializes, fills and shows the form from nothing.
        state.PauseTiming();
        if (embedded::EmbeddedForm* form = program.host.Forms().FindLoaded("fmIRol")) {
            program.host.Forms().Unload(*form);
        }
        program.host.Forms().ReleaseUnloadedControls();
        state.ResumeTiming();
        program.Show("fmIRol");
    }
}
BENCHMARK(BM_FirstShow)->Unit(benchmark::kMicrosecond);

void BM_RepeatShow(benchmark::State& state) {
    Program program;
    // Both forms are shown once untimed, so every timed show finds its form already built.
    // Alternating means each show switches away from the other form.
    program.Show("fmIRol");
    program.Show("fmTRol");
    bool which = false;
    for (auto _ : state) {
        program.Show(which ? "fmTRol" : "fmIRol");
        which = !which;
    }
}
BENCHMARK(BM_RepeatShow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
