// fmCirSec typed key by key on the default workbook: circular hollow
// sections from the catalogue, round bars from their diameter (numbers
// written back, a decimal point kept while typing, blank rows, the last
// length coming back), and the round bar recalculating while its form fills.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "forms/own_rows_form_fixture.h"
#include "forms/form_module.h"
#include "weights/own_rows.h"

namespace kalvo {
namespace {

using CircularFormTest = testing::OwnRowsFormFixture;

TEST_F(CircularFormTest, HollowSectionWorkedExample) {
    host::Form& form = Show("fmCirSec");
    user.Select(form, "cmbCirSecCHSPro1", "HF");
    user.Select(form, "cmbCirSecCHSSec1", "76.1x6.3");
    user.Type(form, "txtCirSecCHSLen1", "1.1");
    user.Type(form, "txtCirSecCHSNum1", "1");
    EXPECT_EQ(Text(form, "txtCirSecCHSUniWei1"), "10.8");
    // 10.8 x 1.1 is 11.880000000000001: rounded up to 0.01 it stays 11.88.
    EXPECT_EQ(Text(form, "txtCirSecCHSWei1"), "11.88");
}

TEST_F(CircularFormTest, RoundBarWorkedExamples) {
    struct Case {
        const char* dia;
        bool paste;  // typed key by key a leading "-" alone would blank the row
        const char* weight;
        const char* shown;
    };
    const Case cases[] = {
        {"20", false, "147.97", "20"},
        {"-20", true, "147.97", "-20"},
        {"12abc", false, "53.27", "12"},
    };
    host::Form& form = Show("fmCirSec");
    int32_t row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dia);
        const std::string n = std::to_string(row++);
        if (c.paste) {
            user.Paste(form, "txtCirSecRodDia" + n, c.dia);
        } else {
            user.Type(form, "txtCirSecRodDia" + n, c.dia);
        }
        user.Type(form, "txtCirSecRodLen" + n, "6");
        user.Type(form, "txtCirSecRodNum" + n, "10");
        EXPECT_EQ(Text(form, "txtCirSecRodWei" + n), c.weight);
        EXPECT_EQ(Text(form, "txtCirSecRodDia" + n), c.shown);
        EXPECT_FALSE(Enabled(form, "txtCirSecRodWei" + n));
    }
}

TEST_F(CircularFormTest, RoundBarWritesBackTheNumbersItUses) {
    host::Form& form = Show("fmCirSec");
    // A diameter in an empty row: length, number and weight all "0".
    user.Type(form, "txtCirSecRodDia4", "12");
    EXPECT_EQ(Text(form, "txtCirSecRodLen4"), "0");
    EXPECT_EQ(Text(form, "txtCirSecRodNum4"), "0");
    EXPECT_EQ(Text(form, "txtCirSecRodWei4"), "0");
    // "1." stays while the user types 1.5; the weight is that of 1.5 m.
    user.Type(form, "txtCirSecRodNum4", "10");
    user.Type(form, "txtCirSecRodLen4", "1.5");
    EXPECT_EQ(Text(form, "txtCirSecRodLen4"), "1.5");
    EXPECT_EQ(Text(form, "txtCirSecRodWei4"), "13.32");
    // A cleared length comes back; a number that is no number too.
    user.Type(form, "txtCirSecRodLen4", "");
    EXPECT_EQ(Text(form, "txtCirSecRodLen4"), "1.5");
    user.Type(form, "txtCirSecRodNum4", "x");
    EXPECT_EQ(Text(form, "txtCirSecRodNum4"), "10");
    EXPECT_EQ(Text(form, "txtCirSecRodWei4"), "13.32");
    // A decimal comma is no number either, nor the last length: the box
    // keeps it and the row shows no weight.
    user.Paste(form, "txtCirSecRodLen4", "1,5");
    EXPECT_EQ(Text(form, "txtCirSecRodLen4"), "1,5");
    EXPECT_EQ(Text(form, "txtCirSecRodWei4"), "");
}

TEST_F(CircularFormTest, RoundBarBlankDiameterClearsItsRowOnly) {
    host::Form& form = Show("fmCirSec");
    for (const char* dia : {"", "abc", ".", "0.0"}) {
        SCOPED_TRACE(dia);
        user.Type(form, "txtCirSecRodDia2", "20");
        user.Type(form, "txtCirSecRodLen2", "6");
        user.Type(form, "txtCirSecRodNum2", "10");
        user.Select(form, "cmbCirSecRodSST2", "9");
        user.Type(form, "txtCirSecRodRem2", "bar");
        const auto others = OtherRows(form, "CirSecRod", 2);
        user.Paste(form, "txtCirSecRodDia2", dia);
        for (const char* box : {"txtCirSecRodDia2", "txtCirSecRodLen2", "txtCirSecRodNum2", "txtCirSecRodWei2",
                                "cmbCirSecRodSST2", "txtCirSecRodRem2"}) {
            EXPECT_EQ(Text(form, box), "") << box;
        }
        EXPECT_FALSE(Enabled(form, "txtCirSecRodWei2"));
        EXPECT_EQ(OtherRows(form, "CirSecRod", 2), others);
    }
    // The key input comes first: a length alone goes again.
    user.Type(form, "txtCirSecRodLen2", "6");
    EXPECT_EQ(Text(form, "txtCirSecRodLen2"), "");
}

TEST_F(CircularFormTest, RoundBarRowsComeBackAsStored) {
    host::Form& form = Show("fmCirSec");
    user.Type(form, "txtCirSecRodDia1", "20");
    user.Type(form, "txtCirSecRodLen1", "6");
    user.Type(form, "txtCirSecRodNum1", "10");
    user.Select(form, "cmbCirSecRodSST1", "2");
    user.Click(form, "cmdNext");
    EXPECT_EQ(FormData(1, 16), "20");
    EXPECT_EQ(FormData(4, 16), "147.97");
    // The stored weight is what the row shows again, though the rows run while filled.
    SetFormData(4, 16, "150");
    host::Form& again = Show("fmCirSec");
    EXPECT_EQ(Text(again, "txtCirSecRodDia1"), "20");
    EXPECT_EQ(Text(again, "txtCirSecRodLen1"), "6");
    EXPECT_EQ(Text(again, "txtCirSecRodWei1"), "150");
    EXPECT_EQ(StateOf<CircularRodState>(Lib(), again).arrDblCirSecRodLen[1], 6.0);
}

}  // namespace
}  // namespace kalvo
