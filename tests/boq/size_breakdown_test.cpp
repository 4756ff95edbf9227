// The size-wise list, through Finish and through its entry points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boq/boq_fixture.h"
#include "runtime/convert.h"

namespace kalvo::testing {
namespace {

using Line = std::vector<std::string>;

// Adds to BoqFixture a reader for one line of a size-wise list and a filler for a tapered I-column
// row, both used by the tests below.
class SizeBreakdown : public BoqFixture {
protected:
    // Reads columns 1 to 5 of a sheet row as text: serial, size description, item, group and
    // weight, as the expectations below show. A row past the list reads as five empty strings.
    Line SizeLine(std::string_view sheet, int32_t row) {
        Line line;
        for (int32_t column = 1; column <= 5; ++column) line.push_back(Text(sheet, row, column));
        return line;
    }
    // One row, two off with 5 % extra. Web: 8 mm x (0.5 + 0.3) / 2 m x 6 m x 7850 x 2 x 1.05 =
    // 316.512 kg. Flanges: 0.2 m x 10 mm x 6 m x 7850 x 2 flanges x 2 x 1.05 = 395.64 kg.
    void TaperedColumnRow(int32_t row) {
        const std::pair<const char*, const char*> inputs[] = {
            {"txtIColFlaWid", "0.2"}, {"txtIColFlaThi", "10"}, {"txtIColWebDepSta", "0.5"},
            {"txtIColWebDepEnd", "0.3"}, {"txtIColWebThi", "8"}, {"txtIColLen", "6"},
            {"txtIColNum", "2"},      {"txtIColExt", "5"},     {"txtIColWei", "712.16"}};
        for (const auto& [control, value] : inputs) SetRow(lngIdxICol, control, row, value);
    }
    // Runs an entry point by name with Variant arguments written back.
    std::vector<rt::Variant> Invoke(std::string_view name, std::vector<rt::Variant> args) {
        // EXPECT rather than ASSERT, so a failed call still returns the arguments and the test
        // goes on, with the entry point's name in the failure.
        EXPECT_EQ(stub.Invoke(name, nullptr, args), kEntryCompleted) << name;
        return args;
    }
};

TEST_F(SizeBreakdown, PlatesAndATaperedColumn) {
    SetWeight(lngIdxBasPla, 1, "25.12", {}, "10");
    SetWeight(lngIdxBasPla, 2, "30.5", {}, "12");
    SetWeight(lngIdxBasPla, 3, "12.3", {}, "10");
    TaperedColumnRow(1);
    Finish();
    EXPECT_EQ(SizeLine("Out_Sheet2", 2), (Line{"1", "10MM THK. PLATE", "Baseplate", "Baseplate", "37.4"}));
    EXPECT_EQ(SizeLine("Out_Sheet2", 3), (Line{"2", "12MM THK. PLATE", "Baseplate", "Baseplate", "30.5"}));
    EXPECT_EQ(SizeLine("Out_Sheet2", 4),
              (Line{"3", "10MM THK. PLATE", "I-Column (Tapered): Flg.", "I-Column (Tapered)", "395.6"}));
    EXPECT_EQ(SizeLine("Out_Sheet2", 5),
              (Line{"4", "8MM THK. PLATE", "I-Column (Tapered): Web", "I-Column (Tapered)", "316.5"}));
    // There is no fifth line, and intOutRow counts the four lines written.
    EXPECT_EQ(SizeLine("Out_Sheet2", 6), (Line{"", "", "", "", ""}));
    EXPECT_EQ(State().intOutRow, 4);
    EXPECT_EQ(Master1Row(8), (Line{"712.2", "0.71", "91.29"}));
    EXPECT_EQ(Master1Row(5), (Line{"67.9", "0.07", "8.71"}));
    EXPECT_EQ(Master1Row(42), (Line{"780", "0.8", "100"}));
}

// A flange of 1E+10 m by 1E+300 mm overflows: the row shows no weight and
// the summary leaves it out, so the size-wise list adds nothing of it
// either. Its web alone would weigh 8 mm x (0.4 + 0.4) / 2 m x 6 m x 7850 =
// 150.72 kg; beside row 2's web of the same 8 mm (316.512 kg, see
// TaperedColumnRow) the line stays 316.5, not 467.2. A web of its own
// thickness still makes its line, weighing nothing, as a size beside a
// blank weight box does; so does the overflowing flange.
TEST_F(SizeBreakdown, ATaperedRowOutOfTheSummaryAddsNothingToTheList) {
    const std::string item = "I-Column (Tapered)";
    struct Case {
        const char* webThickness;
        double web;  // what the overflowing row's web alone weighs
        std::vector<Line> lines;
    };
    // With an 8 mm web, the overflowing row's web would fall into row 2's 8 mm line. With 6 mm it
    // opens its own line at 0.0, placed before the 8 mm line because row 1 is read first.
    const Case cases[] = {
        {"8",
         150.72,
         {{"1", "1E+300MM THK. PLATE", item + ": Flg.", item, "0.0"},
          {"2", "10MM THK. PLATE", item + ": Flg.", item, "395.6"},
          {"3", "8MM THK. PLATE", item + ": Web", item, "316.5"},
          {"", "", "", "", ""}}},
        {"6",
         113.04,
         {{"1", "1E+300MM THK. PLATE", item + ": Flg.", item, "0.0"},
          {"2", "10MM THK. PLATE", item + ": Flg.", item, "395.6"},
          {"3", "6MM THK. PLATE", item + ": Web", item, "0.0"},
          {"4", "8MM THK. PLATE", item + ": Web", item, "316.5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.webThickness);
        // Both rows are refilled for each case so the previous case's inputs do not carry over.
        // Row 1 keeps its 6 m length because the overflowing list leaves txtIColLen alone.
        TaperedColumnRow(1);
        TaperedColumnRow(2);
        const std::pair<const char*, const char*> overflowing[] = {{"txtIColFlaWid", "1E+10"},
                                                                   {"txtIColFlaThi", "1E+300"},
                                                                   {"txtIColWebDepSta", "0.4"},
                                                                   {"txtIColWebDepEnd", "0.4"},
                                                                   {"txtIColWebThi", c.webThickness},
                                                                   {"txtIColNum", "1"},
                                                                   {"txtIColExt", "0"},
                                                                   {"txtIColWei", ""}};
        for (const auto& [control, value] : overflowing) SetRow(lngIdxICol, control, 1, value);
        Finish();
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(SizeLine("Out_Sheet2", static_cast<int32_t>(i) + 2), c.lines[i]) << "line " << i + 1;
        // Only row 2 is counted, so its 712.16 kg is the whole summary.
        EXPECT_EQ(Master1Row(8), (Line{"712.2", "0.71", "100.00"}));
        // The overflowing flange is stored as 0, while the web weight is still worked out: 113.04
        // kg for the 6 mm web.
        EXPECT_EQ(State().arrDblIColFlaWei[1], 0.0);
        EXPECT_NEAR(State().arrDblIColWebWei[1], c.web, 1e-9);
    }
}

TEST_F(SizeBreakdown, SizesMergeByExactTextOnly) {
    // Under the split-up switch the size-wise list is on Out_Sheet3 rather than Out_Sheet2.
    SetSplitUp(true);
    SetWeight(lngIdxConPla, 1, "1", "1", "10");
    SetWeight(lngIdxConPla, 2, "2", "1", "10.0");
    // A size of blanks makes no line, so this row's 4 kg appears in none of the lines below.
    SetWeight(lngIdxConPla, 3, "4", "1", "   ");
    SetWeight(lngIdxConPla, 4, "8", "1", "10");
    SetWeight(lngIdxConBol, 1, "16", "1", "10");
    SetWeight(lngIdxConBol, 2, "", "1", "12");
    Finish();
    // Rows 1 and 4 share the text "10": 1 + 8 = 9.0. Row 2's "10.0" is another text and gets its
    // own line.
    EXPECT_EQ(SizeLine("Out_Sheet3", 2), (Line{"1", "10MM THK. PLATE", "Connection Plate", "Connection", "9.0"}));
    EXPECT_EQ(SizeLine("Out_Sheet3", 3), (Line{"2", "10.0MM THK. PLATE", "Connection Plate", "Connection", "2.0"}));
    EXPECT_EQ(SizeLine("Out_Sheet3", 4), (Line{"3", "10MM DIA. BOLT", "Connection Bolt", "Connection", "16.0"}));
    // A blank weight beside a size still makes a line, at 0.0.
    EXPECT_EQ(SizeLine("Out_Sheet3", 5), (Line{"4", "12MM DIA. BOLT", "Connection Bolt", "Connection", "0.0"}));
    EXPECT_EQ(State().intOutRow, 4);
}

// DescribeSize writes into its fourth argument. The group chooses the wording, and the part
// matters only for some groups, such as Circular Section and Trim & Flashing. Groups with no
// wording of their own give the size unchanged.
TEST_F(SizeBreakdown, DescriptionsByFormAndPart) {
    struct Case {
        int16_t part;
        const char* group;
        const char* expected;
    };
    const Case cases[] = {
        {1, "Baseplate", "7MM THK. PLATE"},     {9, "Baseplate", "7MM THK. PLATE"},
        {1, "Circular Section", "7MM DIA. ROD"}, {2, "Circular Section", "7"},
        {3, "Circular Section", "7"},           {2, "Connection", "7MM DIA. BOLT"},
        {7, "Trim & Flashing", "7MM THK. SHEET"}, {8, "Trim & Flashing", "7 (MM)"},
        {9, "Trim & Flashing", "7"},            {3, "Sheeting", "7MM THK. SHEET"},
        {1, "Staircase", "7 (ALL FLIGHTS)"},    {1, "Grating", "7 BAR SIZE (INCH)"},
        {1, "Chequered Plate", "7MM THK. CHQD. PLATE"}, {1, "I-Section (Rolled)", "7"},
        {1, "Project Information", "7"},        {1, "I-Beam (Tapered)", "7MM THK. PLATE"},
    };
    for (const Case& c : cases) {
        const auto args = Invoke("DescribeSize", {c.part, std::string(c.group), std::string("7"), std::string()});
        EXPECT_EQ(rt::CStr(args[3]), c.expected) << c.group << " " << c.part;
    }
}

// Both outputs start as "old". An expected "old" shows an output left untouched, and "" one that
// was cleared. For example, fmTapIBea's component 3 clears only the weight, and an empty form name
// leaves both.
TEST_F(SizeBreakdown, ControlPrefixesByFormAndSelector) {
    struct Case {
        int16_t part, component;
        const char* form;
        const char* size;
        const char* weight;
    };
    const Case cases[] = {
        {5, 0, "fmBasPla", "txtBasPlaThi", "txtBasPlaWei"},
        {2, 0, "fmTubSec", "cmbTubSecRHSSec", "txtTubSecRHSWei"},
        {3, 0, "fmTubSec", "old", "old"},
        {1, 2, "fmTapICol", "txtIColWebThi", ""},
        {1, 3, "fmTapIBea", "old", ""},
        {8, 0, "fmTriAndFla", "cmbTriDowTyp", "txtTriDowWei"},
        {1, 0, "fmProInf", "", ""},
        {1, 0, "", "old", "old"},
    };
    for (const Case& c : cases) {
        const auto args = Invoke("GetSizeWeightControls",
                                 {c.part, c.component, std::string(c.form), std::string("old"), std::string("old")});
        EXPECT_EQ(rt::CStr(args[3]), c.size) << c.form << " " << c.part << "/" << c.component;
        EXPECT_EQ(rt::CStr(args[4]), c.weight) << c.form << " " << c.part << "/" << c.component;
    }
    // Looking up fmTubSec's prefixes does not load that form.
    EXPECT_EQ(host.Forms().FindLoaded("fmTubSec"), nullptr);
}

// Calls WriteSizeBreakdown directly, not through Finish, asking for 40 rows when the only filled
// row is 30.
TEST_F(SizeBreakdown, EntryPointReadsAtMostThirtyRows) {
    SetWeight(lngIdxConPla, 30, "3", {}, "6");
    Invoke("InitGlobals", {});
    State().intOutRow = 5;
    Invoke("WriteSizeBreakdown", {int16_t{1}, int16_t{0}, std::string("Connection"), std::string("Item"),
                                  int16_t{40}, std::string("Master3")});
    // Starting from intOutRow 5, the line is serial 6 at sheet row 7, one below its serial as in
    // the other tests, and intOutRow steps to 6.
    EXPECT_EQ(SizeLine("Master3", 7), (Line{"6", "6MM THK. PLATE", "Item", "Connection", "3.0"}));
    EXPECT_EQ(State().intOutRow, 6);
}

}  // namespace
}  // namespace kalvo::testing
