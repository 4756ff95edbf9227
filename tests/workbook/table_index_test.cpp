/*
 * Checks the index of 37 member tables. GetTableRowCount and GetTableWeightPrefix are looked up by
 * 1-based index; InitGlobals fills the row-count fields in lib.state; MemberTables ties each index
 * to a label, a prefix, a row count and a pointer to its state field. Lookups outside 1 to 37
 * raise kErrNoRowCount or kErrNoWeightPrefix. MarkTableInUse and MarkTableHasWeights read a
 * table's weight boxes, named prefix plus row number, on a form, and write 1 or 0 into the
 * used-table array. For this, the fixtures load a two-table design into a standalone FormsRuntime.
 */
#include "base/table_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/library.h"
#include "embedded/form_design.h"
#include "embedded/forms_runtime.h"
#include "embedded/host.h"
#include "embedded/workbook.h"
#include "entry/boundary.h"
#include "host/forms.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"
#include "support/forms_fixture.h"

namespace kalvo {
namespace {

using testing::ErrorNumberOf;

// One expected row of the index: the table's number, its row count, and the prefix its weight
// boxes share.
struct TableCase {
    int32_t index;
    int32_t rows;
    const char* prefix;
};

// The member tables as the bill of quantities numbers them.
constexpr TableCase kTableCases[] = {
    {1, 15, "txtBasPlaWei"},      {2, 10, "txtAncBolWei"},      {3, 30, "txtIRolWei"},
    {4, 15, "txtIColWei"},        {5, 20, "txtIRafWei"},        {6, 15, "txtTeeWei"},
    {7, 15, "txtAngEquAngHRWei"}, {8, 10, "txtAngUneAngHRWei"}, {9, 10, "txtAngEquAngCFWei"},
    {10, 10, "txtCSecChaHRWei"},  {11, 5, "txtCSecChaCFWei"},   {12, 15, "txtTubSecSHSWei"},
    {13, 15, "txtTubSecRHSWei"},  {14, 5, "txtCirSecRodWei"},   {15, 15, "txtCirSecCHSWei"},
    {16, 15, "txtHanRaiWei"},     {17, 15, "txtCagLadWei"},     {18, 20, "txtStaCasWei"},
    {19, 30, "txtConPlaWei"},     {20, 30, "txtConBolWei"},     {21, 10, "txtPurWei"},
    {22, 10, "txtGirWei"},        {23, 10, "txtEavStrWei"},     {24, 10, "txtSagRodWei"},
    {25, 3, "txtTriEavGutWei"},   {26, 3, "txtTriValGutWei"},   {27, 3, "txtTriEavTriWei"},
    {28, 3, "txtTriRakTriWei"},   {29, 3, "txtTriRidCapWei"},   {30, 3, "txtTriPeaPanWei"},
    {31, 3, "txtTriMasTriWei"},   {32, 3, "txtTriDowWei"},      {33, 10, "txtSheRooWei"},
    {34, 10, "txtSheSidWei"},     {35, 10, "txtDecSheWei"},     {36, 15, "txtGraWei"},
    {37, 15, "txtChePlaWei"},
};

// Each test gets a fresh Library with no application attached.
class TableIndexTest : public ::testing::Test {
protected:
    Library lib;
};

// The counts add up to 439, and intMaxSST holds the largest of them, 30.
TEST_F(TableIndexTest, RowCountsAndPrefixesOfAll37Tables) {
    InitGlobals(lib);
    int32_t total = 0;
    for (const TableCase& c : kTableCases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetTableRowCount(lib, c.index), c.rows);
        EXPECT_EQ(GetTableWeightPrefix(lib, c.index), c.prefix);
        total += c.rows;
    }
    EXPECT_EQ(total, 439);
    EXPECT_EQ(lib.state.intMaxSST, 30);
}

// Labels are checked without InitGlobals. MemberTables is ordered by index, so the label of index
// n sits at n - 1.
TEST_F(TableIndexTest, EveryTableHasItsOwnClassificationLabel) {
    std::vector<std::string> labels;
    for (const MemberTable& table : MemberTables()) {
        EXPECT_FALSE(table.label.empty()) << table.index;
        EXPECT_EQ(std::count(labels.begin(), labels.end(), table.label), 0) << table.label;
        labels.emplace_back(table.label);
    }
    EXPECT_EQ(labels[lngIdxICol - 1], "I-Column (Tapered)");
    EXPECT_EQ(labels[lngIdxIRaf - 1], "I-Beam (Tapered)");
    EXPECT_EQ(labels[lngIdxTriRakTri - 1], "Gable Trim");
}

TEST_F(TableIndexTest, ConstantsAndRowVariablesMatchTheIndex) {
    InitGlobals(lib);
    ASSERT_EQ(MemberTables().size(), 37u);
    for (size_t i = 0; i < MemberTables().size(); ++i) {
        const MemberTable& table = MemberTables()[i];
        EXPECT_EQ(table.index, static_cast<int32_t>(i) + 1);
        // rows is a pointer to a member of the state, so the field InitGlobals set must equal the
        // table's own count.
        EXPECT_EQ(lib.state.*table.rows, table.rowCount) << table.weightPrefix;
    }
    EXPECT_EQ(lngIdxBasPla, 1);
    EXPECT_EQ(lngIdxConBol, 20);
    EXPECT_EQ(lngIdxChePla, 37);
    EXPECT_EQ(lib.state.intIRolRows, 30);
    EXPECT_EQ(lib.state.intConBolRows, 30);
    EXPECT_EQ(lib.state.intCSecChaCFRows, 5);
    EXPECT_EQ(lib.state.intTriDowRows, 3);
}

// Without InitGlobals, a valid index gives 0 instead of raising.
TEST_F(TableIndexTest, RowCountsAreZeroBeforeInitGlobals) {
    EXPECT_EQ(GetTableRowCount(lib, lngIdxIRol), 0);
    EXPECT_EQ(lib.state.intMaxSST, 0);
}

TEST_F(TableIndexTest, InitGlobalsWithoutAnApplicationStillSetsTheCounts) {
    // The screen-updating and Pi steps fail (no application) and are skipped.
    ASSERT_EQ(lib.application, nullptr);
    // Pi is preset so the check can show that the Pi step did not run.
    lib.state.dblPi = 3.0;
    InitGlobals(lib);
    EXPECT_EQ(lib.state.intStaCasRows, 20);
    EXPECT_EQ(lib.state.intMaxSST, 30);
    EXPECT_EQ(lib.state.dblPi, 3.0);
}

TEST_F(TableIndexTest, InitGlobalsOnTheHostTurnsScreenUpdatingOffAndFetchesPi) {
    embedded::EmbeddedHost host;
    rt::Object* workbook = &host.Workbooks().Add(std::nullopt);
    RegisterHostObject(lib, kHostObjectWorkbook, workbook);
    ASSERT_EQ(SetThisWorkbook(lib, workbook), 1);
    host.Application().SetScreenUpdating(true);
    InitGlobals(lib);
    EXPECT_FALSE(host.Application().ScreenUpdating());
    // Pi comes from the worksheet function Pi, reached through the application.
    EXPECT_EQ(lib.state.dblPi, rt::wsf::Pi());
    EXPECT_EQ(lib.state.intIRolRows, 30);
    EXPECT_EQ(lib.state.intMaxSST, 30);
    // The Library is torn down while the host is still alive.
    kalvo::TearDown(lib);
}

TEST_F(TableIndexTest, InitModuleConstantsSetsTheScreenConstants) {
    InitModuleConstants(lib);
    EXPECT_EQ(lib.constants.lngLogPixelsX, 88);
    EXPECT_EQ(lib.constants.lngLogPixelsY, 90);
    EXPECT_EQ(lib.constants.lngMonitorNearest, 2);
}

// One out-of-range lookup: which function to call, the index, and the error number and text
// expected.
struct LookupErrorCase {
    bool rowCount;  // else the weight prefix
    int32_t index;
    int32_t number;
    const char* description;
};

TEST_F(TableIndexTest, LookupsRaiseObjectDefinedErrorsOutsideTheIndex) {
    const LookupErrorCase cases[] = {
        {true, 0, -2147220503, "No row count defined for table index 0"},
        {true, -1, -2147220503, "No row count defined for table index -1"},
        {true, 38, -2147220503, "No row count defined for table index 38"},
        {false, 38, -2147220504, "No weight prefix defined for table index 38"},
        {false, 0, -2147220504, "No weight prefix defined for table index 0"},
    };
    // Indexes 0, -1 and 38 all fail. The try block records a failure when nothing is raised.
    InitGlobals(lib);
    for (const LookupErrorCase& c : cases) {
        SCOPED_TRACE(c.description);
        try {
            if (c.rowCount) {
                GetTableRowCount(lib, c.index);
            } else {
                GetTableWeightPrefix(lib, c.index);
            }
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.Description(), c.description);
        }
    }
    // These constants match the numbers in the table: 0x800403E9 read as a signed 32-bit value is
    // -2147220503, and 0x800403E8 is -2147220504.
    EXPECT_EQ(kErrNoRowCount, static_cast<int32_t>(0x800403E9u));
    EXPECT_EQ(kErrNoWeightPrefix, static_cast<int32_t>(0x800403E8u));
}

// A form holding the downspout table (3 rows) and a 30-row table.
embedded::FormDesign WeightsDesign() {
    // Only these two tables exist on the form, and Fill addresses their boxes as txtTriDowWei1 to
    // 3 and txtConPlaWei1 to 30. A lookup of any other table's boxes therefore fails.
    embedded::FormDesign design{"fmTriAndFla", "Trims and Flashing", 600, 400, {}};
    design.Add(embedded::Table("TriDow", {{host::ControlKind::TextBox, "Wei"}}, 3));
    design.Add(embedded::Table("ConPla", {{host::ControlKind::TextBox, "Wei"}}, 30));
    return design;
}

// The design is registered before Add, so Add builds the form from it. The returned form belongs
// to forms.
host::Form& LoadWeightsForm(embedded::FormsRuntime& forms) {
    forms.RegisterDesign(WeightsDesign());
    return forms.Add("fmTriAndFla");
}

class MarkTableTest : public TableIndexTest {
protected:
    // InitPublicArrays sets up the used-table array before InitGlobals sets the row counts that
    // Mark needs.
    MarkTableTest() {
        InitPublicArrays(lib.state);
        InitGlobals(lib);
    }
    void Fill(const std::string& prefix, const std::vector<std::string>& texts) {
        for (size_t i = 0; i < texts.size(); ++i) {
            form.Controls(prefix + std::to_string(i + 1)).SetText(texts[i]);
        }
    }
    // Presets the flag to -7, so a result of 0 or 1 proves the call wrote it.
    int32_t Mark(int32_t index) {
        lib.state.arrLngTableUsed[index] = -7;  // neither answer
        MarkTableInUse(lib, form, lib.state.arrLngTableUsed, index);
        return lib.state.arrLngTableUsed[index];
    }
    // forms is declared before form, so it is built first and LoadWeightsForm can register into
    // it.
    embedded::FormsRuntime forms;
    host::Form& form = LoadWeightsForm(forms);
};

// Spaces around a number are ignored. Blanks, zeros in any spelling and text give 0, while any
// non-zero value, negative included, gives 1.
TEST_F(MarkTableTest, FlagsTablesWithANonZeroNumber) {
    struct Case {
        std::vector<std::string> texts;
        int32_t flag;
    };
    const Case cases[] = {
        {{"", "", ""}, 0},    {{"0", "0.00", "   "}, 0}, {{"", " 12.5 ", ""}, 1},
        {{"abc", "", ""}, 0}, {{"-3", "", ""}, 1},       {{"", "", "0.01"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts[0] + "|" + c.texts[1] + "|" + c.texts[2]);
        Fill("txtTriDowWei", c.texts);
        EXPECT_EQ(Mark(lngIdxTriDow), c.flag);
    }
}

// With rows 1 to 29 blank the flag is 0. A weight only in row 30 gives 1, so the whole 30-row
// count is read.
TEST_F(MarkTableTest, ReadsEveryRowOfA30RowTable) {
    Fill("txtConPlaWei", std::vector<std::string>(29, ""));
    EXPECT_EQ(Mark(lngIdxConPla), 0);
    form.Controls("txtConPlaWei30").SetText("4.2");
    EXPECT_EQ(Mark(lngIdxConPla), 1);
}

TEST_F(MarkTableTest, StopsAtTheFirstRowWithAWeight) {
    // Rows past the form's three boxes would raise 9, were they read.
    Fill("txtTriDowWei", {"7", "", ""});
    // Passes 10 rows for a table with 3 boxes. The weight in row 1 stops the scan, so box 4 is
    // never asked for.
    MarkTableHasWeights(lib, form, lib.state.arrLngTableUsed, lngIdxTriDow, "txtTriDowWei", 10);
    EXPECT_EQ(lib.state.arrLngTableUsed[lngIdxTriDow], 1);

    // With every box blank, the scan reaches box 4, which the form lacks, and errSubscript
    // escapes.
    Fill("txtTriDowWei", {"", "", ""});
    lib.state.arrLngTableUsed[lngIdxTriDow] = 1;
    EXPECT_EQ(ErrorNumberOf(
                  [&] { MarkTableHasWeights(lib, form, lib.state.arrLngTableUsed, lngIdxTriDow, "txtTriDowWei", 10); }),
              rt::errSubscript);
    EXPECT_EQ(lib.state.arrLngTableUsed[lngIdxTriDow], 1);  // kept on failure
}

// Every flag is preset to its own index, so any write would show. Index 38 raises kErrNoRowCount
// before any box is read.
TEST_F(MarkTableTest, UnknownIndexRaisesTheRowCountErrorAndWritesNoFlag) {
    for (int32_t i = 1; i <= kTableCount; ++i) lib.state.arrLngTableUsed[i] = i;
    EXPECT_EQ(ErrorNumberOf([&] { MarkTableInUse(lib, form, lib.state.arrLngTableUsed, 38); }), kErrNoRowCount);
    for (int32_t i = 1; i <= kTableCount; ++i) EXPECT_EQ(lib.state.arrLngTableUsed[i], i);
}

// The flag set to 1 survives the failed box lookup.
TEST_F(MarkTableTest, MissingWeightBoxLeavesTheFlag) {
    // The form holds no staircase table.
    lib.state.arrLngTableUsed[lngIdxStaCas] = 1;
    EXPECT_EQ(ErrorNumberOf([&] { MarkTableInUse(lib, form, lib.state.arrLngTableUsed, lngIdxStaCas); }),
              rt::errSubscript);
    EXPECT_EQ(lib.state.arrLngTableUsed[lngIdxStaCas], 1);
}

}  // namespace
}  // namespace kalvo
