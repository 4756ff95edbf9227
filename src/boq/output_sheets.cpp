// The master sheets (Master1 by classification, Master2 by SST category)
// and the output sheets copied from the templates.
#include <string>
#include <vector>

#include "base/library.h"
#include "boq/bill_writes.h"
#include "boq/boq_run.h"
#include "host/application.h"
#include "host/workbook.h"
#include "runtime/error.h"
#include "workbook/output_sheets.h"
#include "workbook/sheets.h"

namespace kalvo {

namespace {

// SST categories 1 to 30; the run's arrays reach index 50, so category 0 and anything above 30 are
// never summed here.
constexpr int32_t kSstCategories = 30;

// Where a master sheet's results go: its rows first..first+count-1 and the
// totals row, in three columns (kg, tonnes, percent).
struct MasterLayout {
    const char* sheet;
    int32_t kg, tonnes, percent;
    int32_t firstRow;
    int32_t count;
    int32_t totalRow;
};
// Master1 has one row per member table, from row 5 on, in columns 13, 16 and 18. Master2 has 30
// category rows, 5 to 34, and its totals in row 35.
constexpr MasterLayout kMaster1{"Master1", 13, 16, 18, 5, kTableCount, 42};
constexpr MasterLayout kMaster2{"Master2", 6, 9, 11, 5, kSstCategories, 35};

// The values of one master sheet, indexed from 1.
struct MasterValues {
    // References into the run's arrays, so a MasterValues must not outlive the BoqRun it was built
    // from.
    const RunVector& weights;
    const RunVector& shares;
    double grandTotal;
    double shareSum;
};

host::Worksheet& OwnSheet(Library& lib, const std::string& name) { return lib.ThisWorkbook().Worksheets().Item(name); }

// Each cell is its own guarded step, so one failing write leaves the rest of the sheet to be
// written.
void WriteCell(host::Worksheet& sheet, int32_t row, int32_t column, const rt::Variant& value) {
    rt::Step([&] { sheet.Cells(row, column).SetValue(value); });
}

// One row: the three texts, or "-" in all three when the weight is not
// greater than 0.
void WriteResultRow(Library& lib, host::Worksheet& sheet, const MasterLayout& at, int32_t row, double weight,
                    double share, const std::array<double, 3>& decimals) {
    // The negated test also sends NaN to "-", as it does 0 and negative weights.
    if (!(weight > 0)) {
        for (int32_t column : {at.kg, at.tonnes, at.percent}) WriteCell(sheet, row, column, "-");
        return;
    }
    // The tonnes column is the kg weight over 1000, so 2500 kg shows as 2.5 t.
    const double values[3] = {weight, weight / 1000, share};
    const int32_t columns[3] = {at.kg, at.tonnes, at.percent};
    for (int i = 0; i < 3; ++i) {
        // Result rows get 1, 2 and 2 places; the totals row gets 0, 1 and 0.
        double places = decimals[static_cast<size_t>(i)];
        WriteCell(sheet, row, columns[i], FormatFixed(lib, values[i], places));
    }
}

void WriteMaster(Library& lib, const MasterLayout& at, const MasterValues& values) {
    host::Worksheet* sheet = nullptr;
    rt::Step([&] { sheet = &OwnSheet(lib, at.sheet); });
    // The step that raised set nothing, so a sheet it could not find leaves this null and the
    // master stays as it was.
    if (sheet == nullptr) return;
    // The block and its totals row are blanked first, so a row whose write fails shows empty
    // rather than an earlier run's figure.
    const int32_t lastRow = at.firstRow + at.count - 1;
    for (int32_t row = at.firstRow; row <= lastRow; ++row) {
        for (int32_t column : {at.kg, at.tonnes, at.percent}) WriteCell(*sheet, row, column, "");
    }
    for (int32_t column : {at.kg, at.tonnes, at.percent}) WriteCell(*sheet, at.totalRow, column, "");
    for (int32_t i = 1; i <= at.count; ++i) {
        WriteResultRow(lib, *sheet, at, at.firstRow + i - 1, values.weights[static_cast<size_t>(i)],
                       values.shares[static_cast<size_t>(i)], {1, 2, 2});
    }
    WriteResultRow(lib, *sheet, at, at.totalRow, values.grandTotal, values.shareSum, {0, 1, 0});
}

}  // namespace

// Mirrors WriteMaster's layout: per column, the row range and the totals cell of both masters, in
// the templates themselves, at FIXED's widest text. Keep it in step with kMaster1, kMaster2 and
// WriteResultRow.
void AppendMasterWrites(std::vector<BillWrite>& writes) {
    for (const MasterLayout* at : {&kMaster1, &kMaster2}) {
        for (int32_t column : {at->kg, at->tonnes, at->percent}) {
            writes.push_back(
                {at->sheet, true, {at->firstRow, column, at->firstRow + at->count - 1, column}, kMostFixedBytes});
            writes.push_back({at->sheet, true, {at->totalRow, column, at->totalRow, column}, kMostFixedBytes});
        }
    }
}

void FillMasterSheets(Library& lib, BoqRun& run) {
    double grandTotal = 0;
    // Only tables in use count towards the grand total, so 3000 kg and 1000 kg give shares of 75
    // and 25, summing to 100.
    for (int32_t k = 1; k <= kTableCount; ++k) {
        if (TableInUse(lib, k)) grandTotal += run.arrDblTabWei[k];
    }
    for (int32_t k = 1; k <= kTableCount; ++k) {
        // A zero grand total gives every table a share of 0 rather than a division by zero.
        run.arrDblTabPer[k] = grandTotal != 0 ? run.arrDblTabWei[k] * 100 / grandTotal : 0;
    }
    double shareSum = 0;
    for (int32_t k = 1; k <= kTableCount; ++k) {
        if (TableInUse(lib, k)) shareSum += run.arrDblTabPer[k];
    }
    // The SST totals, computed in every run.
    double sstTotal = 0;
    for (int32_t s = 1; s <= kSstCategories; ++s) {
        run.arrDblSstTotWei[s] = 0;
        for (int32_t k = 1; k <= kTableCount; ++k) {
            // SST totals come only from tables in use, and Master2 is written only under the
            // split-up.
            if (TableInUse(lib, k)) run.arrDblSstTotWei[s] += run.arrDblSstWei[k][s];
        }
        sstTotal += run.arrDblSstTotWei[s];
    }
    double sstShareSum = 0;
    for (int32_t s = 1; s <= kSstCategories; ++s) {
        run.arrDblSstPer[s] = sstTotal != 0 ? run.arrDblSstTotWei[s] * 100 / sstTotal : 0;
        sstShareSum += run.arrDblSstPer[s];
    }
    WriteMaster(lib, kMaster1, {run.arrDblTabWei, run.arrDblTabPer, grandTotal, shareSum});
    if (lib.state.blnSplitUp)
        WriteMaster(lib, kMaster2, {run.arrDblSstTotWei, run.arrDblSstPer, sstTotal, sstShareSum});
}

void CreateOutputSheets(Library& lib, BoqRun& run) {
    std::string mainSheet = "Kalvo";
    rt::Step([&] { ShowSheetByName(lib, mainSheet); });
    struct Copy {
        const char* from;
        const char* name;
    };
    const bool splitUp = lib.state.blnSplitUp;
    // Each copy goes straight after the main sheet, so copying in reverse leaves Out_Sheet1, 2 and
    // 3 in order. Without the split-up the size list is Out_Sheet2, which is the sheet FinishRun
    // names for the PDF.
    const std::vector<Copy> copies =
        splitUp ? std::vector<Copy>{{"Master3", "Out_Sheet3"}, {"Master2", "Out_Sheet2"}, {"Master1", "Out_Sheet1"}}
                : std::vector<Copy>{{"Master3", "Out_Sheet2"}, {"Master1", "Out_Sheet1"}};
    for (const Copy& copy : copies) {
        // Each copy lands right after the main sheet; the copy itself is
        // renamed, never whatever stands at that place.
        rt::Step([&] {
            host::Worksheet& made = OwnSheet(lib, copy.from).Copy(OwnSheet(lib, mainSheet));
            made.SetName(copy.name);
        });
    }
    const int16_t summarySheets = splitUp ? 2 : 1;
    // The written name is strPdfName, the one the PDF's file name and header use; run.project
    // itself stays untouched.
    ProjectValues values = run.project;
    values.strNam = lib.state.strPdfName;
    for (int16_t n = 1; n <= summarySheets; ++n) rt::Step([&] { WriteProjectValues(lib, n, values); });
}

}  // namespace kalvo
