// The collection step: every member form restored from the store, its
// tables marked in use, their row weights added into the classification
// totals and, with the split-up, into the SST totals.
#include <string>

#include "base/form_registry.h"
#include "base/library.h"
#include "base/message_texts.h"
#include "base/messages.h"
#include "boq/boq_run.h"
#include "host/forms.h"
#include "rowdata/getters.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "workbook/show_forms.h"

namespace kalvo {

namespace {

void ReleaseCurrent(Library& lib, BoqRun& run, std::string_view form) {
    rt::Step([&] { UnloadFormIfLoaded(lib, run.frmCurrent); });
    rt::Step([&] { ReleaseForm(lib, form); });
    run.frmCurrent = nullptr;
}

// A tapered row: its twelve working values zeroed first, so a row cleared
// since it was last weighed adds nothing, then read (which also computes
// the flange and web weights).
void ReadTaperedRow(Library& lib, const TaperedArrays& a, int16_t row) {
    ProgramState& s = lib.state;
    rt::Step([&] {
        for (auto dim : a.dims) (s.*dim)[row] = 0.0;
        for (auto field : {a.wei, a.flangeWeight, a.webWeight}) (s.*field)[row] = 0.0;
        (s.*a.sst)[row] = 0;
    });
    rt::Step([&] { a.ReadRow(lib, row); });
}

// All reads first, then the total.
void AddRowWeights(Library& lib, BoqRun& run, const MemberTable& table, int16_t rows) {
    const TaperedArrays* tapered = TaperedArraysOf(table.reader);
    for (int16_t r = 1; r <= rows; ++r) {
        if (tapered != nullptr) {
            ReadTaperedRow(lib, *tapered, r);
        } else {
            rt::Step([&] { GetTableRowWeight(lib, table.index, r, run.arrDblRowWei.at(table.index).at(r)); });
        }
    }
    for (int16_t r = 1; r <= rows; ++r) {
        rt::Step([&] {
            const double weight =
                tapered != nullptr ? (lib.state.*tapered->wei)[r] : run.arrDblRowWei.at(table.index).at(r);
            run.arrDblTabWei.at(table.index) += weight;
        });
    }
}

// The split by SST category, from the form's own boxes. False when the form
// is gone: the message, and the run ends.
bool SplitBySst(Library& lib, BoqRun& run, const MemberTable& table, int16_t rows) {
    ProgramState& s = lib.state;
    run.frmCurrent = FindLoadedForm(lib, table.form);
    if (run.frmCurrent == nullptr) {
        s.varMsg = texts::kFormNotLoaded;
        rt::Step([&] { ShowMessage(lib, run.owner, s.varMsg, s.varMsgCrit); });
        return false;
    }
    for (int16_t r = 1; r <= rows; ++r) {
        const std::string row = std::to_string(r);
        double area = 0.0;
        int16_t category = 0;
        rt::Step([&] { area = rt::CDbl(run.frmCurrent->Controls(std::string(table.weightPrefix) + row).Value()); });
        rt::Step([&] { category = rt::CInt(run.frmCurrent->Controls(std::string(table.sstPrefix) + row).Value()); });
        if (category >= 0 && category <= kRunBound) run.arrDblSstWei[table.index][category] += area;
    }
    return true;
}

// The tick box chkPdf of the form that runs the bill of quantities; Null
// or unreadable counts as unticked.
void ReadPdfOption(BoqRun& run) {
    rt::Step([&] {
        const rt::Variant value = run.owner->Controls("chkPdf").Value();
        run.blnPdf = !value.IsNull() && rt::CBool(value);
    });
}

bool CollectTable(Library& lib, BoqRun& run, const MemberTable& table) {
    ProgramState& s = lib.state;
    run.frmCurrent = FindLoadedForm(lib, table.form);
    rt::Step([&] {
        if (run.frmCurrent == nullptr) throw rt::Error(rt::errObjectNotSet);
        MarkTableInUse(lib, *run.frmCurrent, s.arrLngTableUsed, table.index);
    });
    if (table.index == lngIdxChePla) ReadPdfOption(run);
    if (!TableInUse(lib, table.index)) return true;
    const int16_t rows = s.*table.rows;
    AddRowWeights(lib, run, table, rows);
    if (s.blnSplitUp && !SplitBySst(lib, run, table, rows)) return false;
    if (table.formTables == 1) ReleaseCurrent(lib, run, table.form);
    return true;
}

}  // namespace

const TaperedArrays* TaperedArraysOf(RowReader reader) {
    switch (reader) {
    case RowReader::TaperedColumn: return &kTaperedColumnArrays;
    case RowReader::TaperedBeam: return &kTaperedBeamArrays;
    case RowReader::WeightBox: break;
    }
    return nullptr;
}

bool TableInUse(Library& lib, int32_t index) {
    bool used = true;
    rt::Step([&] { used = lib.state.arrLngTableUsed[index] != 0; });
    return used;
}

bool CollectTableWeights(Library& lib, BoqRun& run) {
    for (const MemberTable& table : MemberTables()) {
        if (table.part == 1) rt::Step([&] { PrepareInputForm(lib, std::string(table.form), std::string()); });
        if (!CollectTable(lib, run, table)) return false;
        // A form with several tables goes after its last, whatever their flags.
        if (table.formTables > 1 && table.part == table.formTables) ReleaseCurrent(lib, run, table.form);
    }
    return true;
}

}  // namespace kalvo
