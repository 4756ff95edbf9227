// Row calculations through their entry points on full catalogue sheets:
// RecalcRolledIRow and RecalcStaircaseRow, each under 50 microseconds.
#include <benchmark/benchmark.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/library.h"
#include "embedded/form_design.h"
#include "embedded/forms_runtime.h"
#include "embedded/host.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "entry/exports.h"
#include "host/forms.h"

namespace {

using namespace kalvo;
using host::ControlKind;
namespace e = embedded;

// Block b takes columns 1+3b (section) and 2+3b (weight), with its name in row 1 and its 150
// sections in rows 4 to 153.
constexpr int32_t kBlocks = 72;
constexpr int32_t kRowsPerBlock = 150;

// A rolled catalogue sheet of 72 blocks of 150 sections; the catalogue "EU"
// names every 7th block, and `section` stands in the last row of the 10th.
void FillRolledSheet(e::EmbeddedWorksheet& sheet, const std::string& section, double weight) {
    // `named` counts the "EU" blocks. Blocks 0, 7, …, 63 are the ten multiples of 7 that get the
    // name; block 70 is skipped because `named` is already 10.
    int named = 0;
    for (int32_t block = 0; block < kBlocks; ++block) {
        const int32_t column = 1 + 3 * block;
        const bool eu = block % 7 == 0 && named < 10;
        if (eu) ++named;
        sheet.Cells(1, column).SetValue(eu ? "EU" : "XX" + std::to_string(block));
        for (int32_t row = 0; row < kRowsPerBlock; ++row) {
            // `named == 10` holds only inside block 63, the tenth EU block. Its last row (row 153,
            // column 190) gets `section`, and column 191 gets `weight`. Every other row gets
            // "S<block>-<row>" and a weight of 1 + row.
            const bool target = eu && named == 10 && row == kRowsPerBlock - 1;
            sheet.Cells(4 + row, column)
                .SetValue(target ? section : "S" + std::to_string(block) + "-" + std::to_string(row));
            sheet.Cells(4 + row, column + 1).SetValue(target ? weight : 1.0 + row);
        }
    }
}

// The members are initialized in declaration order: host, then the workbook taken from it, then
// the stub bound to host. Reordering the fields would use host before it exists.
struct Program {
    e::EmbeddedHost host;
    e::EmbeddedWorkbook& workbook;
    e::WorkbookStub stub;

    Program()
        : workbook(dynamic_cast<e::EmbeddedWorkbook&>(host.Workbooks().Add(std::nullopt))),
          stub(host, LinkedKalvoApi()) {
        for (const char* name : {"FormData", "WeiIRol", "WeiTee", "WeiEquAngHR", "WeiUneAngHR", "WeiChaHR", "WeiSHS",
                                 "WeiRHS", "WeiCHS", "WeiNonRolSec"}) {
            workbook.AddSheet(name, host::xlSheetHidden);
        }
        // Rows 1 to 7 of FormData column B hold "EU", the name the rolled sheets' chosen blocks
        // carry in row 1.
        for (int32_t row = 1; row <= 7; ++row) workbook.Sheet("FormData").Cells(row, 2).SetValue("EU");
        FillRolledSheet(workbook.Sheet("WeiIRol"), "IPE 600", 122.0);
        FillRolledSheet(workbook.Sheet("WeiChaHR"), "C 100", 10.0);
        FillRolledSheet(workbook.Sheet("WeiEquAngHR"), "L 30", 3.0);
        e::EmbeddedWorksheet& items = workbook.Sheet("WeiNonRolSec");
        // Rows 3 to 39 of columns 7, 22 and 25 hold items I3 to I39, each with 1.0 in the next
        // column. Rows 40 and 41 then add "12" (0.25) and "16" (0.2) in column 7, and "G30" (30.0)
        // in column 22, the grating size the staircase row picks. Each comma pair runs its two
        // calls left to right.
        for (int32_t row = 3; row < 40; ++row) {
            for (int32_t column : {7, 22, 25}) {
                items.Cells(row, column).SetValue("I" + std::to_string(row));
                items.Cells(row, column + 1).SetValue(1.0);
            }
        }
        items.Cells(40, 7).SetValue("12"), items.Cells(40, 8).SetValue(0.25);
        items.Cells(41, 7).SetValue("16"), items.Cells(41, 8).SetValue(0.2);
        items.Cells(40, 22).SetValue("G30"), items.Cells(40, 23).SetValue(30.0);
        RegisterDesigns();
        // Events are switched on only after the library binds; a bind that does not return 1
        // throws instead.
        if (stub.Attach(workbook) != 1) throw std::runtime_error("the library did not bind");
        TheLibrary().state.blnEventsOn = true;
    }
    ~Program() { stub.Detach(); }

    void RegisterDesigns() {
        // The setups below address row 1 of this table by names such as cmbIRolSec1 and
        // txtIRolLen1.
        e::FormDesign rolled{"fmIRol", "fmIRol", 800, 600, {}};
        rolled.Add(e::Table("IRol",
                            {{ControlKind::ComboBox, "Sec"},
                             {ControlKind::ComboBox, "SST"},
                             {ControlKind::TextBox, "UniWei"},
                             {ControlKind::TextBox, "Len"},
                             {ControlKind::TextBox, "Num"},
                             {ControlKind::TextBox, "Ext"},
                             {ControlKind::TextBox, "Wei"},
                             {ControlKind::TextBox, "Rem"}},
                            30));
        host.Forms().RegisterDesign(rolled);
        // Six combo boxes and eight text boxes (two spelled with a capital T), a Bra option pair
        // with Yes set, and a StaCas table of 15 fields by 20 rows.
        e::FormDesign stair{"fmStaCas", "fmStaCas", 800, 600, {}};
        for (const char* combo : {"cmbStringerProTyp", "cmbStringerPro", "cmbStringerSec", "cmbBracingProTyp",
                                  "cmbBracingPro", "cmbBracingSec"}) {
            stair.Add(e::ComboBox(combo));
        }
        for (const char* box : {"txtStringerSecUniWei", "txtBracingSecUniWei", "txtStaCasWidOve", "txtStaCasWidFli",
                                "txtStaCasTreWid", "txtStaCasTreNsg", "TxtStaCasFlaPlaWid", "TxtStaCasFlaPlaThi"}) {
            stair.Add(e::TextBox(box));
        }
        stair.Add(e::OptionButton("optBraYes", "Yes", "Bra").WithValue(true))
            .Add(e::OptionButton("optBraNo", "No", "Bra"));
        stair.Add(e::Table("StaCas",
                           {{ControlKind::ComboBox, "ID"},
                            {ControlKind::ComboBox, "FliID"},
                            {ControlKind::TextBox, "A"},
                            {ControlKind::TextBox, "B"},
                            {ControlKind::TextBox, "C"},
                            {ControlKind::TextBox, "H"},
                            {ControlKind::TextBox, "RisNum"},
                            {ControlKind::ComboBox, "FloTyp"},
                            {ControlKind::ComboBox, "GraSiz"},
                            {ControlKind::ComboBox, "CheThi"},
                            {ControlKind::TextBox, "FliNum"},
                            {ControlKind::TextBox, "Ext"},
                            {ControlKind::TextBox, "Wei"},
                            {ControlKind::ComboBox, "SST"},
                            {ControlKind::TextBox, "Rem"}},
                           20));
        host.Forms().RegisterDesign(stair);
    }

    // Adds the named form, then sets each control's text in the order listed, so later entries see
    // earlier ones already set.
    host::Form& Load(const char* name, const std::vector<std::pair<const char*, const char*>>& texts) {
        host::Form& form = host.Forms().Add(name);
        for (const auto& [control, text] : texts) form.Controls(control).SetText(text);
        return form;
    }
};

// Alternates the row's length so that every run writes the weight box.
template <class Setup>
void RunRow(benchmark::State& state, const char* procedure, const char* lengthBox, Setup setup) {
    Program program;
    host::Form& form = setup(program);
    host::Control& length = form.Controls(lengthBox);
    // The procedure gets row 1 as a 16-bit integer. args[0] is reset before every call, so each
    // run starts from row 1 whatever the previous call left there.
    std::vector<rt::Variant> args{int16_t{1}};
    bool odd = false;
    for (auto _ : state) {
        length.SetText(odd ? "3" : "2");
        odd = !odd;
        args[0] = int16_t{1};
        // Any result other than kEntryCompleted marks the benchmark as failed through
        // SkipWithError rather than stopping the process.
        if (program.stub.Invoke(procedure, nullptr, args) != kEntryCompleted) state.SkipWithError("failed");
    }
}

void BM_RecalcRolledIRow(benchmark::State& state) {
    // IPE 600 is the target section on WeiIRol, weight 122.0, with number 2 and extra 5, so each
    // run must find it in the tenth EU block.
    RunRow(state, "RecalcRolledIRow", "txtIRolLen1", [](Program& p) -> host::Form& {
        return p.Load("fmIRol", {{"cmbIRolSec1", "IPE 600"}, {"txtIRolNum1", "2"}, {"txtIRolExt1", "5"}});
    });
}

void BM_RecalcStaircaseRow(benchmark::State& state) {
    // The stringer C 100 and bracing L 30 are the targets on WeiChaHR (10.0) and WeiEquAngHR
    // (3.0). G30 matches WeiNonRolSec row 40, column 22.
    RunRow(state, "RecalcStaircaseRow", "txtStaCasA1", [](Program& p) -> host::Form& {
        return p.Load("fmStaCas", {{"cmbStringerProTyp", "CHANNEL"},
                                   {"cmbStringerSec", "C 100"},
                                   {"cmbBracingProTyp", "EQUAL ANGLE"},
                                   {"cmbBracingSec", "L 30"},
                                   {"txtStaCasWidOve", "1.2"},
                                   {"txtStaCasWidFli", "1.0"},
                                   {"txtStaCasTreWid", "250"},
                                   {"txtStaCasTreNsg", "25"},
                                   {"TxtStaCasFlaPlaWid", "200"},
                                   {"TxtStaCasFlaPlaThi", "10"},
                                   {"cmbStaCasID1", "S1"},
                                   {"txtStaCasB1", "3"},
                                   {"txtStaCasC1", "1"},
                                   {"txtStaCasH1", "2"},
                                   {"txtStaCasRisNum1", "12"},
                                   {"cmbStaCasFloTyp1", "1"},
                                   {"cmbStaCasGraSiz1", "G30"},
                                   {"txtStaCasFliNum1", "2"},
                                   {"txtStaCasExt1", "5"}});
    });
}

// Both row benchmarks report in microseconds.
BENCHMARK(BM_RecalcRolledIRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecalcStaircaseRow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
