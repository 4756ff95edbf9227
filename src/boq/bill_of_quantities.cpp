// The bill of quantities run: from the input store to the output sheets.
#include "boq/bill_of_quantities.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/entry_args.h"
#include "base/form_registry.h"
#include "base/library.h"
#include "base/message_texts.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "boq/boq_run.h"
#include "boq/output_files.h"
#include "boq/size_breakdown.h"
#include "catalogue/sst_check.h"
#include "host/application.h"
#include "host/forms.h"
#include "host/workbook.h"
#include "rowdata/readers.h"
#include "runtime/error.h"
#include "store/split_up_switch.h"
#include "store/store_contract.h"
#include "workbook/output_sheets.h"
#include "workbook/sheets.h"
#include "workbook/show_forms.h"

namespace kalvo {

namespace {

constexpr const char* kMainSheet = "Kalvo";

// Under the split-up switch every table's stored rows must carry their
// categories, whichever way their forms were left: the first row that does
// not is shown on its form, as that form's own check shows it. False then.
bool StoredSstPasses(Library& lib) {
    rt::Step([&] { InitGlobals(lib); });
    // Not a skipped step: its answer is read next, and a step that raised
    // would leave it unset.
    const std::optional<StoredSstFailure> failure = FirstStoredSstFailure(lib);
    if (!failure) return true;
    const std::string form(failure->table->form);
    rt::Step([&] { ShowInputForm(lib, form, ""); });
    ReportSstFailure(lib, FindLoadedForm(lib, form), std::string(failure->table->sstPrefix), failure->row);
    return false;
}

// The start of a run: updating and alerts off, the main sheet active,
// fmChePla stored, and under the split-up switch the SST check of every
// table. False when the check failed and the run ends.
bool StartRun(Library& lib, const host::Form& owner) {
    ProgramState& s = lib.state;
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { lib.App().SetDisplayAlerts(false); });
    rt::Step([&] { InitMessageConstants(lib); });
    s.blnOutputVisited = true;
    s.blnRefSheetsOpen = false;
    s.strLastForm = "fmChePla";
    rt::Step([&] { lib.ThisWorkbook().Worksheets().Item(kMainSheet).Cells(1, 1).Activate(); });
    std::string chePla = "fmChePla";
    rt::Step([&] { SaveFormData(lib, chePla); });
    // A form left beside fmChePla (the main sheet's button shows a held
    // fmChePla over it) is read as it stands: stored now, it is checked too.
    std::vector<host::Form*> forms;
    rt::Step([&] { forms = LoadedFormList(lib); });
    for (host::Form* form : forms) {
        if (form != &owner) rt::Step([&] { StoreIfOnScreen(lib, *form); });
    }
    s.blnSplitUp = SplitUpSwitch(lib);
    if (!s.blnSplitUp) return true;
    s.intCheckFailed = 0;
    return StoredSstPasses(lib);
}

// The project values, read from fmProInf loaded for the purpose and released
// again; strPdfName never keeps an earlier run's name.
void ReadProject(Library& lib, BoqRun& run) {
    ProgramState& s = lib.state;
    s.strPdfName.clear();
    rt::Step([&] { PrepareInputForm(lib, "fmProInf", run.ownerName); });
    run.frmCurrent = FindLoadedForm(lib, "fmProInf");
    rt::Step([&] { ReadProjectValues(lib, run.blnSki, run.project); });
    s.strPdfName = run.project.strNam;
    rt::Step([&] { UnloadFormIfLoaded(lib, run.frmCurrent); });
    rt::Step([&] { ReleaseForm(lib, "fmProInf"); });
    run.frmCurrent = nullptr;
}

// What cannot be represented among the totals the summaries show: the
// first line whose own total is past the largest number, and whether the
// lines' grand total is.
struct Unrepresentable {
    std::string line;
    bool grandTotal = false;
};

// The classifications' totals in bill-of-quantities order.
Unrepresentable UnrepresentableClassification(Library& lib, const BoqRun& run) {
    double grandTotal = 0;
    for (const MemberTable& table : MemberTables()) {
        if (!TableInUse(lib, table.index)) continue;
        grandTotal += run.arrDblTabWei[table.index];
        if (!std::isfinite(run.arrDblTabWei[table.index])) return {std::string(table.label), false};
    }
    // Only finite totals were added: once past the largest number, the sum stays there.
    return {{}, !std::isfinite(grandTotal)};
}

// The same for the totals by SST category when the bill is split up by them.
Unrepresentable UnrepresentableSstCategory(Library& lib, const BoqRun& run) {
    if (!lib.state.blnSplitUp) return {};
    double grandTotal = 0;
    for (int32_t category = 1; category <= std::min<int32_t>(lib.state.intMaxSST, kRunBound); ++category) {
        double total = 0;
        for (const MemberTable& table : MemberTables())
            if (TableInUse(lib, table.index)) total += run.arrDblSstWei[table.index][category];
        grandTotal += total;
        if (!std::isfinite(total)) return {"SST category " + std::to_string(category), false};
    }
    return {{}, !std::isfinite(grandTotal)};
}

// A total past the largest number would drop its line from the bill and
// blank the grand total, so the run ends before any sheet is written, as
// after a failed check. The message names what overflowed: a line's own
// total when one does, else the structure's total (the grand total of
// either summary), not the line whose addition tipped it over.
bool TotalsRepresentable(Library& lib, const BoqRun& run) {
    const Unrepresentable classifications = UnrepresentableClassification(lib, run);
    const Unrepresentable categories = UnrepresentableSstCategory(lib, run);
    std::string message;
    if (!classifications.line.empty()) {
        message = texts::TotalTooLarge(classifications.line);
    } else if (!categories.line.empty()) {
        message = texts::TotalTooLarge(categories.line);
    } else if (classifications.grandTotal || categories.grandTotal) {
        message = texts::StructureTotalTooLarge();
    } else {
        return true;
    }
    ProgramState& s = lib.state;
    s.varMsg = message;
    rt::Step([&] { ShowMessage(lib, run.owner, s.varMsg, s.varMsgCrit); });
    rt::Step([&] { lib.App().SetDisplayAlerts(true); });
    return false;
}

bool OutputSheetExists(Library& lib, const char* name) {
    bool found = false;
    rt::Step([&] {
        lib.ThisWorkbook().Worksheets().Item(name);
        found = true;
    });
    return found;
}

// The end of a run: the closing message, the logo, the PDF when asked for,
// the output sheets shown with the first one active at A1, alerts back on.
void FinishRun(Library& lib, BoqRun& run, bool sheetsMade) {
    ProgramState& s = lib.state;
    // A missing template makes no output: say so rather than "calculated".
    s.varMsg = std::string(sheetsMade ? texts::kCalculated : texts::kOutputNotCreated);
    rt::Variant style = sheetsMade ? s.varMsgInfo : s.varMsgCrit;
    rt::Step([&] { ShowMessageClear(lib, s.varMsg, style, s.intCheckFailed); });
    std::string sizeSheet = s.blnSplitUp ? "Out_Sheet3" : "Out_Sheet2";
    rt::Step([&] { ApplyLogoToOutputSheets(lib); });
    if (run.blnPdf) {
        std::string baseName = "Kalvo";
        rt::Step([&] { ExportOutputSheetsToPdf(lib, baseName, sizeSheet); });
    }
    const int sheets = s.blnSplitUp ? 3 : 2;
    for (int n = 1; n <= sheets; ++n) {
        rt::Step([&] { lib.ThisWorkbook().Worksheets().Item("Out_Sheet" + std::to_string(n)).SetVisible(-1); });
    }
    s.blnOutputVisited = true;
    rt::Step([&] { lib.ThisWorkbook().Worksheets().Item("Out_Sheet1").Activate(); });
    rt::Step([&] {
        host::Worksheet* active = lib.App().ActiveSheet();
        if (active == nullptr) throw rt::Error(rt::errObjectNotSet);
        active->Cells(1, 1).Activate();
    });
    rt::Step([&] { lib.App().SetDisplayAlerts(true); });
    run.frmCurrent = nullptr;
}

}  // namespace

void GenerateBillOfQuantities(Library& lib, host::Form& owner) {
    auto run = std::make_unique<BoqRun>();
    run->owner = &owner;
    rt::Step([&] { run->ownerName = owner.Name(); });
    if (!StartRun(lib, owner)) return;
    rt::Step([&] { DeleteOutputSheets(lib); });
    rt::Step([&] { InitGlobals(lib); });
    ReadProject(lib, *run);
    if (!CollectTableWeights(lib, *run)) return;
    if (!TotalsRepresentable(lib, *run)) return;
    FillMasterSheets(lib, *run);
    CreateOutputSheets(lib, *run);
    const bool sheetsMade = OutputSheetExists(lib, "Out_Sheet1");
    WriteSizeBreakdownSheet(lib);
    rt::Step([&] { NumberOutputSheets(lib); });
    FinishRun(lib, *run, sheetsMade);
}

void RegisterBillOfQuantitiesEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&WriteSizeBreakdown>("WriteSizeBreakdown"),
        StandardProcedure<&GetSizeWeightControls>("GetSizeWeightControls"),
        StandardProcedure<&DescribeSize>("DescribeSize"),
        StandardProcedure<&ExportOutputSheetsToPdf>("ExportOutputSheetsToPdf"),
        StandardProcedure<&ApplyLogoToOutputSheets>("ApplyLogoToOutputSheets"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
