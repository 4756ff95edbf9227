// The master sheets and the run around them, through Finish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boq/boq_fixture.h"
#include "host/application.h"
#include "runtime/msgbox.h"

namespace kalvo::testing {
namespace {

using Row = std::vector<std::string>;
// This is what each result cell shows for a classification with no weight.
const Row kDash{"-", "-", "-"};

class MasterSheets : public BoqFixture {};

// With 1234.56 kg in one table, its row shows kg to one decimal with a thousands separator, and
// tonnes and percent to two decimals. Total row 42 rounds kg to whole numbers, tonnes to one
// decimal and percent to none.
TEST_F(MasterSheets, OneClassificationTakesTheWhole) {
    SetWeight(lngIdxIRol, 1, "1234.56");
    Finish();
    EXPECT_EQ(Master1Row(7), (Row{"1,234.6", "1.23", "100.00"}));
    EXPECT_EQ(Master1Row(42), (Row{"1,235", "1.2", "100"}));
    for (int32_t row = 5; row <= 41; ++row) {
        if (row != 7) {
            EXPECT_EQ(Master1Row(row), kDash) << row;
        }
    }
    // The output sheet carries the same cells.
    EXPECT_EQ(Text("Out_Sheet1", 7, 13), "1,234.6");
}

TEST_F(MasterSheets, SharesOfTwoClassifications) {
    SetWeight(lngIdxBasPla, 1, "2500.04");
    SetWeight(lngIdxTubSecSHS, 1, "7499.96");
    Finish();
    EXPECT_EQ(Master1Row(5), (Row{"2,500.0", "2.50", "25.00"}));
    EXPECT_EQ(Master1Row(16), (Row{"7,500.0", "7.50", "75.00"}));
    EXPECT_EQ(Master1Row(42), (Row{"10,000", "10.0", "100"}));
}

// Each 10 kg is 33.33 percent, and three of those add to 99.99, yet the total row still shows 100.
// The 30 kg total is 0.03 t, shown as 0.0.
TEST_F(MasterSheets, ThreeEqualThirdsStillTotalOneHundred) {
    SetWeight(lngIdxTee, 1, "10.0");
    SetWeight(lngIdxGir, 1, "10.0");
    SetWeight(lngIdxGra, 1, "10.0");
    Finish();
    for (int32_t row : {10, 26, 40}) EXPECT_EQ(Master1Row(row), (Row{"10.0", "0.01", "33.33"})) << row;
    EXPECT_EQ(Master1Row(42), (Row{"30", "0.0", "100"}));
}

// The weights 0, blank, 12.5 and 7.25 add to 19.75, shown as 19.8 kg and 0.02 t; the table's used
// flag is 1.
TEST_F(MasterSheets, BlankZeroAndDecimalRowsOfOneTable) {
    SetWeight(lngIdxAngEquAngHR, 1, "0");
    SetWeight(lngIdxAngEquAngHR, 2, "");
    SetWeight(lngIdxAngEquAngHR, 3, "12.5");
    SetWeight(lngIdxAngEquAngHR, 4, "7.25");
    Finish();
    EXPECT_EQ(State().arrLngTableUsed[lngIdxAngEquAngHR], 1);
    EXPECT_EQ(Master1Row(11), (Row{"19.8", "0.02", "100.00"}));
}

// "12abc" adds nothing to the sum but still sets the used flag, so the row shows only the 5.
TEST_F(MasterSheets, AWeightThatIsNotANumberMarksTheTableButAddsNothing) {
    SetWeight(lngIdxPur, 1, "12abc");
    SetWeight(lngIdxPur, 2, "5");
    Finish();
    EXPECT_EQ(State().arrLngTableUsed[lngIdxPur], 1);
    EXPECT_EQ(Master1Row(25), (Row{"5.0", "0.01", "100.00"}));
}

// Every weighed row carries its category (Finish refuses one that does not),
// so the two summaries add up to the same total.
TEST_F(MasterSheets, SplitUpTotalsBySstCategory) {
    // SST texts are trimmed, so " 1 " joins category 1. Categories 1, 2 and 30 hold 140, 110 and
    // 30 of the 280 kg, on Master2 rows 5, 6 and 34; each category's row is its number plus 4. For
    // example, 110 of 280 is 39.29 percent.
    SetSplitUp(true);
    SetWeight(lngIdxIRol, 1, "100", "1");
    SetWeight(lngIdxIRol, 2, "50", "2");
    SetWeight(lngIdxIRol, 3, "40", " 1 ");
    SetWeight(lngIdxTubSecSHS, 1, "60", "2");
    SetWeight(lngIdxTubSecSHS, 2, "30", "30");
    Finish();
    EXPECT_EQ(Master1Row(7), (Row{"190.0", "0.19", "67.86"}));
    EXPECT_EQ(Master1Row(16), (Row{"90.0", "0.09", "32.14"}));
    EXPECT_EQ(Master1Row(42), (Row{"280", "0.3", "100"}));
    EXPECT_EQ(Master2Row(5), (Row{"140.0", "0.14", "50.00"}));
    EXPECT_EQ(Master2Row(6), (Row{"110.0", "0.11", "39.29"}));
    for (int32_t row = 7; row <= 33; ++row) EXPECT_EQ(Master2Row(row), kDash) << row;
    EXPECT_EQ(Master2Row(34), (Row{"30.0", "0.03", "10.71"}));
    EXPECT_EQ(Master2Row(35), (Row{"280", "0.3", "100"}));
    EXPECT_EQ(Text("Out_Sheet2", 6, 6), "110.0");
}

}  // namespace
}  // namespace kalvo::testing
