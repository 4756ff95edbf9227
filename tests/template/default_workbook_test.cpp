// The default workbook: sheet order and visibility, the templates' cells and
// formats, the fresh input store, the default sheets, the form designs and
// the opening through the workbook's stub.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/table_index.h"
#include "contract/entry_names.h"
#include "embedded/stub/stub.h"
#include "entry/exports.h"
#include "template/catalogue_sheets.h"
#include "template/template_layout.h"
#include "template_fixture.h"

namespace kalvo::testing {
namespace {

using rt::Variant;

// Compares the whole name list, so an added, dropped or reordered sheet fails, and then checks
// each sheet's visibility and the active sheet.
TEST_F(DefaultWorkbookTest, SeventeenSheetsInOrderOnlyTheMainSheetShown) {
    // Seven program sheets (the main sheet, three summary templates, the input store, the project
    // defaults and the default sheet) come first, then ten catalogue sheets, for 17 in all.
    const std::vector<std::string> expected{"Kalvo",          "Master1",  "Master2", "Master3", "FormData",
                                            "ProInf_Default", "Default",  "WeiIRol", "WeiTee",  "WeiEquAngHR",
                                            "WeiUneAngHR",    "WeiChaHR", "WeiSHS",  "WeiRHS",  "WeiCHS",
                                            "WeiNonRolSec",   "WeiTri"};
    EXPECT_EQ(book.SheetNames(), expected);
    // Every name but Kalvo must be plainly hidden (xlSheetHidden), and the streamed name shows
    // which sheet failed.
    for (const std::string& name : expected)
        EXPECT_EQ(Sheet(name).Visible(), name == "Kalvo" ? host::xlSheetVisible : host::xlSheetHidden) << name;
    // An assertion, not an expectation, so the dereference on the next line never runs on a null
    // active sheet.
    ASSERT_NE(book.ActiveSheet(), nullptr);
    EXPECT_EQ(book.ActiveSheet()->Name(), "Kalvo");
}

// Kalvo's A1 holds the program name, and the sheet carries exactly one button, bound to the form
// macro and with a caption.
TEST_F(DefaultWorkbookTest, MainSheetNamesTheProgramAndItsButtonShowsTheForms) {
    EXPECT_EQ(Cell("Kalvo", 1, 1), Variant("Kalvo"));
    const auto& buttons = Sheet("Kalvo").Data().Buttons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].macro, "ShowChequeredPlateForm");
    EXPECT_FALSE(buttons[0].caption.empty());
    // Only a sample of the other sheets is checked for having no buttons.
    for (const char* name : {"Master3", "FormData", "Default", "WeiIRol"})
        EXPECT_TRUE(Sheet(name).Data().Buttons().empty()) << name;
}

// Each member table sits at row index + 4, so index 1 is at row 5; row 4 holds the headings and
// row 42 the total.
TEST_F(DefaultWorkbookTest, Master1HasTheClassificationsOfTheMemberTablesAndATotalRow) {
    for (const MemberTable& table : MemberTables()) {
        const int32_t row = table.index + 4;
        // Column A stores the index as a double.
        EXPECT_EQ(Cell("Master1", row, 1), Variant(static_cast<double>(table.index))) << row;
        EXPECT_EQ(Cell("Master1", row, 2), Variant(std::string(table.label))) << row;
    }
    // These spot checks pin labels to fixed rows (Baseplate is index 1 at row 5, Chequered Plate
    // index 37 at row 41), so a reorder that MemberTables also reflects still fails.
    EXPECT_EQ(Text("Master1", 5, 2), "Baseplate");
    EXPECT_EQ(Text("Master1", 8, 2), "I-Column (Tapered)");
    EXPECT_EQ(Text("Master1", 9, 2), "I-Beam (Tapered)");
    EXPECT_EQ(Text("Master1", 41, 2), "Chequered Plate");
    EXPECT_EQ(Text("Master1", 42, 2), "Total");
    // The result headings sit in columns M, P and R of row 4, the same columns the emptiness loop
    // below checks.
    EXPECT_EQ(Text("Master1", 4, 13), "Weight (kg)");
    EXPECT_EQ(Text("Master1", 4, 16), "Weight (t)");
    EXPECT_EQ(Text("Master1", 4, 18), "Share (%)");
    // The result cells are the run's: empty as shipped.
    for (int32_t row = 5; row <= 42; ++row)
        for (int32_t column : {13, 16, 18}) EXPECT_TRUE(Cell("Master1", row, column).IsEmpty()) << row;
}

TEST_F(DefaultWorkbookTest, Master2HasTheThirtyCategoriesAndATotalRow) {
    for (int32_t n = 1; n <= 30; ++n) {
        EXPECT_EQ(Cell("Master2", n + 4, 1), Variant(static_cast<double>(n)));
        EXPECT_EQ(Text("Master2", n + 4, 2), "SST " + std::to_string(n));
    }
    EXPECT_EQ(Text("Master2", 35, 2), "Total");
    EXPECT_EQ(Text("Master2", 4, 6), "Weight (kg)");
    EXPECT_EQ(Text("Master2", 4, 9), "Weight (t)");
    EXPECT_EQ(Text("Master2", 4, 11), "Share (%)");
    // The loop runs to row 35, so the total row's results must be empty too.
    for (int32_t row = 5; row <= 35; ++row)
        for (int32_t column : {6, 9, 11}) EXPECT_TRUE(Cell("Master2", row, column).IsEmpty()) << row;
}

// With five headings, a cell count of five means nothing else in the sheet is stored.
TEST_F(DefaultWorkbookTest, Master3HeadsTheSizeWiseListInRowOneOnly) {
    const std::vector<std::string> headings{"No.", "Description", "Item", "Group", "Weight (kg)"};
    for (int32_t column = 1; column <= 5; ++column) EXPECT_EQ(Text("Master3", 1, column), headings[column - 1]);
    EXPECT_EQ(Sheet("Master3").Data().CellCount(), 5u);
    EXPECT_TRUE(Sheet("Master3").Data().FormatAt(1, 1).bold);
}

// The templates print like a bill of quantities: their own font, widths,
// heights, bordered tables, merged label and result spans.
TEST_F(DefaultWorkbookTest, TemplatesCarryFontsWidthsHeightsAndBorders) {
    // lastColumn is the last column that must have a width, itemRow a row inside the item table,
    // and resultColumn the weight (kg) column that row 4 heads.
    struct Case {
        const char* sheet;
        int32_t lastColumn;
        int32_t itemRow;
        int32_t resultColumn;
    };
    // Master1's result column 13 and Master2's column 6 match the "Weight (kg)" headings checked
    // in the tests above.
    for (const Case& c : {Case{"Master1", 18, 20, 13}, Case{"Master2", 11, 20, 6}}) {
        const embedded::SheetData& data = Sheet(c.sheet).Data();
        for (int32_t column = 1; column <= c.lastColumn; ++column)
            EXPECT_TRUE(data.ColumnWidth(column).has_value()) << c.sheet << " column " << column;
        EXPECT_TRUE(data.RowHeight(c.itemRow).has_value());
        // The title row must be taller than an item row.
        EXPECT_GT(*data.RowHeight(1), *data.RowHeight(c.itemRow));
        const embedded::CellFormat& result = data.FormatAt(c.itemRow, c.resultColumn);
        EXPECT_EQ(result.fontName, "Liberation Sans") << c.sheet;
        EXPECT_EQ(result.borders, embedded::kBorderAll);
        EXPECT_EQ(result.horizontalAlignment, embedded::xlRight);
        EXPECT_TRUE(data.FormatAt(4, c.resultColumn).bold);
        EXPECT_TRUE(data.FormatAt(1, 1).bold);
        // The label span runs from column B to the column just before the result column (12 on
        // Master1, 5 on Master2). c.sheet is wrapped in std::string so the comparison is by text
        // and not by pointer.
        const host::CellArea labelSpan{c.itemRow, 2, c.itemRow, c.sheet == std::string("Master1") ? 12 : 5};
        const auto& merged = data.MergedAreas();
        // Passes only if MergedAreas holds exactly this area, compared with CellArea equality.
        EXPECT_NE(std::find(merged.begin(), merged.end(), labelSpan), merged.end()) << c.sheet;
    }
}

// Three cells start as false: A1, B8 and AM152 (column 39 is AM).
TEST_F(DefaultWorkbookTest, FormDataStartsFresh) {
    const embedded::SheetData& data = Sheet("FormData").Data();
    EXPECT_EQ(data.Get(1, 1), Variant(false));
    EXPECT_EQ(data.Get(8, 2), Variant(false));
    EXPECT_EQ(data.Get(152, 39), Variant(false));
    EXPECT_EQ(data.CellCount(), 3u);  // everything else of A1:AN500 (and CV1) empty
}

// False sits in rows 3, 13, 24 and 35 and in three runs of five rows; every other row from 3 to 45
// is empty in both columns, and row 2 holds text.
TEST_F(DefaultWorkbookTest, ProInfDefaultShipsTheNoRevisionStateInBothColumns) {
    std::set<int32_t> booleans{3, 13, 24, 35};
    // For example, first = 19 adds rows 19 to 23.
    for (int32_t first : {19, 30, 41})
        for (int32_t row = first; row < first + 5; ++row) booleans.insert(row);
    for (int32_t row = 3; row <= 45; ++row) {
        for (int32_t column : {1, 2}) {
            const Variant& value = Cell("ProInf_Default", row, column);
            if (booleans.count(row)) EXPECT_EQ(value, Variant(false)) << "row " << row << " column " << column;
            else EXPECT_TRUE(value.IsEmpty()) << "row " << row << " column " << column;
        }
    }
    for (int32_t column : {1, 2}) EXPECT_TRUE(Cell("ProInf_Default", 2, column).IsString());
}

// The regions start at columns A, D and G. Each has a text title in row 1 and two text headings in
// row 2, in its first column and the one after it.
TEST_F(DefaultWorkbookTest, DefaultSheetHeadsItsThreeRegions) {
    for (int32_t column : {1, 4, 7}) {
        EXPECT_TRUE(Cell("Default", 1, column).IsString()) << column;
        EXPECT_TRUE(Cell("Default", 2, column).IsString()) << column;
        EXPECT_TRUE(Cell("Default", 2, column + 1).IsString()) << column;
    }
    // Region rows: handrail 3-15, caged ladder 3-48, staircase 3-39.
    EXPECT_EQ(Text("Default", 1, 1), "Handrail");
    EXPECT_EQ(Text("Default", 1, 4), "Caged ladder");
    EXPECT_EQ(Text("Default", 1, 7), "Staircase");
}

// Each of the ten catalogue sheets is hidden and not empty, and its cell (2, 1) matches the same
// cell of its catalogue grid.
TEST_F(DefaultWorkbookTest, CatalogueSheetsAreHiddenAndFilledFromTheCatalogueData) {
    for (const char* name : {"WeiIRol", "WeiTee", "WeiEquAngHR", "WeiUneAngHR", "WeiChaHR", "WeiSHS", "WeiRHS",
                             "WeiCHS", "WeiNonRolSec", "WeiTri"}) {
        EXPECT_EQ(Sheet(name).Visible(), host::xlSheetHidden) << name;
        EXPECT_GT(Sheet(name).Data().CellCount(), 0u) << name;
        EXPECT_EQ(Sheet(name).Data().Get(2, 1), tmpl::CatalogueGrid(name).At(2, 1)) << name;
    }
}

// Builds its own host and stub instead of using the fixture, so the stub's attachment and
// forwarded events can be watched from the start.
TEST(OpenProgramWorkbook, TheStubBindsInOpenThenForwardsOpenAndActivate) {
    embedded::EmbeddedHost host;
    embedded::WorkbookStub stub(host, LinkedKalvoApi());
    std::vector<std::string> invoked;
    // The workbook's own events, in the order they end (the forms that Open
    // shows run their events inside it).
    stub.onInvoke = [&](std::string_view name, int32_t) {
        // Form events raised while Open runs are dropped, so only the workbook's own events are
        // counted.
        if (name.starts_with("Workbook_")) invoked.emplace_back(name);
    };
    embedded::EmbeddedWorkbook& book = tmpl::OpenProgramWorkbook(host, stub);
    EXPECT_TRUE(stub.Attached());
    EXPECT_EQ(host.ThisWorkbook(), &book);
    EXPECT_EQ(host.Workbooks().Active(), &book);
    // Asserted first so the two indexed reads below stay in range; further events may follow these
    // two.
    ASSERT_GE(invoked.size(), 2u);
    EXPECT_EQ(invoked[0], WorkbookEventName("Open"));
    EXPECT_EQ(invoked[1], WorkbookEventName("Activate"));
    stub.Detach();
}

}  // namespace
}  // namespace kalvo::testing
