// The run as a whole: its sheets, messages, flags and mends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boq/boq_fixture.h"
#include "embedded/application.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/msgbox.h"
#include "support/stored_rows.h"

namespace kalvo::testing {
namespace {

using Names = std::vector<std::string>;

class BoqRunTest : public BoqFixture {
protected:
    std::string ControlText(std::string_view sheet, std::string_view control) {
        return rt::CStr(Sheet(sheet).OLEObjects(control).Value());
    }
    std::string ActiveSheetName() {
        host::Worksheet* sheet = host.Application().ActiveSheet();
        return sheet == nullptr ? std::string() : sheet->Name();
    }
    // Finish shows one critical message and writes no output sheet.
    // Weights set on rows, a Finish that stops with the prompt, the rows
    // emptied again.
    struct WeightRow {
        TableIndex table;
        int row;
        const char* weight;
        const char* sst = "";
    };
    struct StopCase {
        std::vector<WeightRow> rows;
        const char* prompt;
    };
    void ExpectFinishStopsWith(const StopCase& c) {
        SCOPED_TRACE(c.prompt);
        for (const WeightRow& row : c.rows) SetWeight(row.table, row.row, row.weight, row.sst);
        ExpectFinishStopsWith(c.prompt);
        for (const WeightRow& row : c.rows) SetWeight(row.table, row.row, "", "");
    }

    void ExpectFinishStopsWith(const std::string& prompt) {
        const size_t before = host.Ui().Messages().size();
        Finish();
        const auto& messages = host.Ui().Messages();
        ASSERT_EQ(messages.size(), before + 1);
        EXPECT_EQ(messages.back().prompt, prompt);
        EXPECT_EQ(messages.back().style, rt::vbCritical);
        EXPECT_EQ(messages.back().title, std::optional<std::string>("Wendlor Technologies"));
        for (const std::string& name : SheetNames()) EXPECT_EQ(name.rfind("Out_Sheet", 0), std::string::npos) << name;
        EXPECT_TRUE(host.Application().DisplayAlerts());
    }
};

TEST_F(BoqRunTest, WithoutSplitUpTwoOutputSheets) {
    SetWeight(lngIdxIRol, 1, "10");
    Finish();
    const Names names = SheetNames();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ((Names{names[0], names[1], names[2]}), (Names{"Kalvo", "Out_Sheet1", "Out_Sheet2"}));
    EXPECT_EQ(VisibleSheets(), (Names{"Kalvo", "Out_Sheet1", "Out_Sheet2"}));
    EXPECT_EQ(ActiveSheetName(), "Out_Sheet1");
    EXPECT_EQ(Sheet("Out_Sheet1").ActiveCell(), (host::CellArea{1, 1, 1, 1}));
    EXPECT_EQ(ControlText("Out_Sheet1", "txtSheNum"), "1");
    EXPECT_EQ(ControlText("Out_Sheet1", "txtTotSheNum"), "1");
    EXPECT_TRUE(host.Application().DisplayAlerts());
    EXPECT_TRUE(State().blnOutputVisited);
    EXPECT_EQ(State().strLastForm, "fmChePla");
    EXPECT_EQ(State().intCheckFailed, 0);
    EXPECT_TRUE(VisibleForms().empty());
}

TEST_F(BoqRunTest, SplitUpGivesThreeSheetsAndTwoCarryTheProject) {
    SetSplitUp(true);
    SetStructureName("Hall A");
    workbook.Sheet("FormData").Data().Set(2, 1, "ACME");
    SetWeight(lngIdxIRol, 1, "10", "1");
    Finish();
    const Names names = SheetNames();
    EXPECT_EQ((Names{names[0], names[1], names[2], names[3]}),
              (Names{"Kalvo", "Out_Sheet1", "Out_Sheet2", "Out_Sheet3"}));
    EXPECT_EQ(VisibleSheets(), (Names{"Kalvo", "Out_Sheet1", "Out_Sheet2", "Out_Sheet3"}));
    for (const char* sheet : {"Out_Sheet1", "Out_Sheet2"}) {
        EXPECT_EQ(ControlText(sheet, "txtStrNam"), "Hall A") << sheet;
        EXPECT_EQ(ControlText(sheet, "txtCliNam"), "ACME") << sheet;
        EXPECT_EQ(ControlText(sheet, "txtMemDes"), "Zemt") << sheet;
    }
    EXPECT_EQ(ControlText("Out_Sheet1", "txtSheNum"), "1");
    EXPECT_EQ(ControlText("Out_Sheet1", "txtTotSheNum"), "2");
    EXPECT_EQ(ControlText("Out_Sheet2", "txtSheNum"), "2");
    EXPECT_EQ(ControlText("Out_Sheet2", "txtTotSheNum"), "2");
    EXPECT_EQ(State().strPdfName, "Hall A");
}

TEST_F(BoqRunTest, FailedSstCheckKeepsTheOldOutput) {
    SetWeight(lngIdxIRol, 1, "10");
    Finish();
    ASSERT_EQ(Text("Out_Sheet1", 7, 13), "10.0");
    const size_t before = host.Ui().Messages().size();
    SetSplitUp(true);
    SetWeight(lngIdxChePla, 3, "5", "31");
    SetWeight(lngIdxIRol, 1, "99", "1");
    Finish();
    const auto& messages = host.Ui().Messages();
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back().prompt, "Select a value for SST (1\u201330) for member in Row-3");
    EXPECT_EQ(messages.back().style, rt::vbCritical);
    EXPECT_EQ(Text("Out_Sheet1", 7, 13), "10.0");
    EXPECT_EQ(State().intCheckFailed, 1);
    host::Form* form = host.Forms().FindLoaded("fmChePla");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Visible());
}

// Under the split-up switch Finish checks every table's stored rows, as the
// forms' own checks do: a row with a weight needs a whole category from 1 to
// 30. A row without a weight is not examined.
TEST_F(BoqRunTest, FinishChecksTheStoredCategoryOfEveryWeighedRow) {
    struct Case {
        const char* weight;
        const char* sst;
        bool refused;
    };
    const Case cases[] = {
        {"10", "", true},    {"10", " ", true},    {"10", "0", true},  {"10", "31", true},  {"10", "2.5", true},
        {"10", "abc", true}, {"10", "-1", true},   {"10", "60", true}, {"10", "1,0", true}, {"0", "abc", false},
        {"", "", false},     {"12abc", "", false}, {"10", "1", false}, {"10", "30", false}, {"10", " 7 ", false},
    };
    SetSplitUp(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.weight) + " / '" + c.sst + "'");
        // The form a refusal showed is put away unstored: the store is written here.
        std::vector<rt::Variant> none;
        ASSERT_EQ(stub.Invoke("HideAllForms", nullptr, none), kEntryCompleted);
        SetRow(lngIdxGir, "cmbGirSST", 2, std::string(c.sst));
        SetWeight(lngIdxGir, 2, std::string(c.weight));
        Finish();
        EXPECT_EQ(host.Ui().Messages().back().prompt,
                  c.refused ? "Select a value for SST (1\u201330) for member in Row-2" : "Kalvo calculated!");
        EXPECT_EQ(State().intCheckFailed, c.refused ? 1 : 0);
    }
}

// Every table's stored rows are checked, each on its own form: the last row
// of each table, weighed and without a category, is refused there.
TEST_F(BoqRunTest, FinishChecksTheStoredCategoriesOfEveryTable) {
    SetSplitUp(true);
    for (const MemberTable& table : MemberTables()) {
        SCOPED_TRACE(std::string(table.label));
        std::vector<rt::Variant> none;
        ASSERT_EQ(stub.Invoke("HideAllForms", nullptr, none), kEntryCompleted);
        SetWeight(table.index, table.rowCount, "10");
        Finish();
        EXPECT_EQ(host.Ui().Messages().back().prompt,
                  "Select a value for SST (1\u201330) for member in Row-" + std::to_string(table.rowCount));
        EXPECT_EQ(VisibleForms(), (Names{std::string(table.form)}));
        ASSERT_EQ(stub.Invoke("HideAllForms", nullptr, none), kEntryCompleted);
        SetWeight(table.index, table.rowCount, "");
    }
}

// Rows left without a category on three forms (stored unchecked, as the
// main sheet's button or a close box stores them): Finish names the first
// in the forms' order, shows its form focused on the row's category, and
// writes no bill. With the split-up off nothing is checked.
TEST_F(BoqRunTest, FinishShowsTheFirstFormWithARowWithoutCategory) {
    SetSplitUp(true);
    SetWeight(lngIdxGir, 1, "20");
    SetWeight(lngIdxIRol, 1, "10", "1");
    SetWeight(lngIdxIRol, 3, "30");
    SetWeight(lngIdxChePla, 1, "5");
    Finish();
    EXPECT_EQ(host.Ui().Messages().back().prompt, "Select a value for SST (1\u201330) for member in Row-3");
    EXPECT_EQ(host.Ui().Messages().back().style, rt::vbCritical);
    EXPECT_EQ(VisibleForms(), (Names{"fmIRol"}));
    host::Control* focused = host.Forms().FindLoaded("fmIRol")->ActiveControl();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->Name(), "cmbIRolSST3");
    for (const std::string& name : SheetNames()) EXPECT_FALSE(name.starts_with("Out")) << name;

    SetSplitUp(false);
    Finish();
    EXPECT_EQ(host.Ui().Messages().back().prompt, "Kalvo calculated!");
    EXPECT_EQ(Text("Out_Sheet1", 7, 13), "40.0");
}

// Weights whose sum passes the largest number: within one table (named),
// or only in the grand total (the structure's, whatever line tipped it
// over). The run ends with that message and no output sheet is written.
TEST_F(BoqRunTest, TotalPastTheLargestNumberStopsTheRun) {
    const StopCase cases[] = {
        {{{lngIdxIRol, 1, "1E+308"}, {lngIdxIRol, 2, "1E+308"}},
         "The total weight of I-Section (Rolled) is too large to calculate."},
        {{{lngIdxIRol, 1, "1E+308"}, {lngIdxChePla, 2, "1E+308"}},
         "The total weight of the structure is too large to calculate."},
        // Base plate rows summing to 1.41e308, the connection plate 9.4e307
        // on its own: only their sum overflows.
        {{{lngIdxBasPla, 1, "7.05E+307"}, {lngIdxBasPla, 2, "7.05E+307"}, {lngIdxConPla, 1, "9.4E+307"}},
         "The total weight of the structure is too large to calculate."},
        // A line's own total is named before the structure's, wherever it is.
        {{{lngIdxBasPla, 1, "1E+308"},
          {lngIdxIRol, 1, "1E+308"},
          {lngIdxChePla, 1, "1E+308"},
          {lngIdxChePla, 2, "1E+308"}},
         "The total weight of Chequered Plate is too large to calculate."},
    };
    for (const StopCase& c : cases) ExpectFinishStopsWith(c);
}

// Split up by SST category, the categories' totals are checked the same
// way: weights of opposite signs keep the classifications' totals within
// range while a category's own total, or only their grand total, passes it.
TEST_F(BoqRunTest, SstTotalPastTheLargestNumberStopsTheRun) {
    SetSplitUp(true);
    const StopCase cases[] = {
        {{{lngIdxIRol, 1, "1E+308", "1"}, {lngIdxIRol, 2, "-1E+308", "2"}, {lngIdxChePla, 1, "1E+308", "1"}},
         "The total weight of SST category 1 is too large to calculate."},
        {{{lngIdxIRol, 1, "1E+308", "3"}, {lngIdxIRol, 2, "-1E+308", "4"}, {lngIdxChePla, 1, "1E+308", "2"}},
         "The total weight of the structure is too large to calculate."},
    };
    for (const StopCase& c : cases) ExpectFinishStopsWith(c);
}

TEST_F(BoqRunTest, TwoRunsKeepTheSheetNames) {
    SetWeight(lngIdxIRol, 1, "10");
    Finish();
    SetWeight(lngIdxIRol, 1, "20");
    Finish();
    EXPECT_EQ(VisibleSheets(), (Names{"Kalvo", "Out_Sheet1", "Out_Sheet2"}));
    EXPECT_EQ(Text("Out_Sheet1", 7, 13), "20.0");
    EXPECT_EQ(SheetNames().size(), 19u);
}

TEST_F(BoqRunTest, MissingTemplateLeavesFormDataAlone) {
    SetSplitUp(true);
    SetWeight(lngIdxIRol, 1, "10", "1");
    host.Application().SetDisplayAlerts(false);
    Sheet("Master2").Delete();
    host.Application().SetDisplayAlerts(true);
    Finish();
    EXPECT_NO_THROW(Sheet("FormData"));
    const Names names = SheetNames();
    EXPECT_EQ((Names{names[0], names[1], names[2]}), (Names{"Kalvo", "Out_Sheet1", "Out_Sheet3"}));
    SetWeight(lngIdxIRol, 1, "20", "1");
    Finish();
    EXPECT_NO_THROW(Sheet("FormData"));
    EXPECT_EQ(Text("Out_Sheet1", 7, 13), "20.0");
}

TEST_F(BoqRunTest, NoOutputSheetIsReportedInsteadOfCalculated) {
    host.Application().SetDisplayAlerts(false);
    Sheet("Master1").Delete();
    host.Application().SetDisplayAlerts(true);
    Finish();
    ASSERT_FALSE(host.Ui().Messages().empty());
    EXPECT_EQ(host.Ui().Messages().back().prompt, "Unable to create the output sheets.");
    EXPECT_EQ(host.Ui().Messages().back().style, rt::vbCritical);
    EXPECT_EQ(host.Ui().Messages().back().title, std::optional<std::string>("Wendlor Technologies"));
}

TEST_F(BoqRunTest, ClearedTaperedRowAddsNothing) {
    // A row weighed earlier and since cleared: its working values are stale.
    SetRow(lngIdxICol, "txtIColWei", 1, "100");
    SetRow(lngIdxICol, "txtIColFlaWid", 1, "0.2");
    SetRow(lngIdxICol, "txtIColFlaThi", 1, "10");
    SetRow(lngIdxICol, "txtIColWebDepSta", 1, "0.5");
    SetRow(lngIdxICol, "txtIColWebDepEnd", 1, "0.3");
    SetRow(lngIdxICol, "txtIColWebThi", 1, "8");
    SetRow(lngIdxICol, "txtIColLen", 1, "6");
    SetRow(lngIdxICol, "txtIColNum", 1, "2");
    State().arrDblIColWei[2] = 500;
    State().arrDblIColFlaWei[2] = 300;
    Finish();
    EXPECT_DOUBLE_EQ(State().arrDblIColWei[2], 0);
    EXPECT_DOUBLE_EQ(State().arrDblIColFlaWei[2], 0);
    EXPECT_EQ(Master1Row(8), (std::vector<std::string>{"100.0", "0.10", "100.00"}));
}

TEST_F(BoqRunTest, ActivatingTheMainSheetAfterwardsShowsTheLastForm) {
    SetWeight(lngIdxChePla, 1, "10");
    Finish();
    EXPECT_TRUE(VisibleForms().empty());
    user.ActivateSheet(Sheet("Kalvo"));
    host::Form* form = host.Forms().FindLoaded("fmChePla");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Visible());
}

TEST_F(BoqRunTest, StructureNameIsNeverLastRuns) {
    SetStructureName("Hall A");
    Finish();
    EXPECT_EQ(State().strPdfName, "Hall A");
    SetStructureName("");
    Finish();
    EXPECT_EQ(State().strPdfName, "");
}

}  // namespace
}  // namespace kalvo::testing
