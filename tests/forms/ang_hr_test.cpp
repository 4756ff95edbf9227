// fmAngHR typed key by key on the default workbook: the worked examples of
// both angle tables, the row's life, and the fit of a form wider than 600.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "forms/own_rows_form_fixture.h"

namespace kalvo {
namespace {

class AngleHrFormTest : public testing::OwnRowsFormFixture {
protected:
    // Profile, section, type, length and number of one row.
    void FillRow(host::Form& form, const std::string& stem, int32_t row, const char* section, const char* type,
                 const char* len, const char* num) {
        const std::string n = std::to_string(row);
        user.Select(form, "cmb" + stem + "Pro" + n, "L (EN)");
        user.Select(form, "cmb" + stem + "Sec" + n, section);
        user.Select(form, "cmb" + stem + "Typ" + n, type);
        user.Type(form, "txt" + stem + "Len" + n, len);
        user.Type(form, "txt" + stem + "Num" + n, num);
    }
};

TEST_F(AngleHrFormTest, WorkedExamples) {
    host::Form& form = Show("fmAngHR");
    FillRow(form, "AngEquAngHR", 1, "100x100x10.0", "SINGLE", "6", "3");
    EXPECT_EQ(Text(form, "txtAngEquAngHRUniWei1"), "15");
    EXPECT_EQ(Text(form, "txtAngEquAngHRWei1"), "270");
    EXPECT_FALSE(Enabled(form, "txtAngEquAngHRWei1"));
    user.Select(form, "cmbAngEquAngHRTyp1", "DOUBLE");
    EXPECT_EQ(Text(form, "txtAngEquAngHRWei1"), "540");
    user.Type(form, "cmbAngEquAngHRTyp1", "single");
    EXPECT_EQ(Text(form, "txtAngEquAngHRWei1"), "");
    EXPECT_EQ(Text(form, "txtAngEquAngHRUniWei1"), "15");

    // 36.1 x 1.1 x 2 is 79.42000000000002: rounded up to 0.01 it stays 79.42.
    FillRow(form, "AngUneAngHR", 10, "250x90x14", "SINGLE", "1.1", "2");
    EXPECT_EQ(Text(form, "txtAngUneAngHRUniWei10"), "36.1");
    EXPECT_EQ(Text(form, "txtAngUneAngHRWei10"), "79.42");
    EXPECT_EQ(Text(form, "txtAngEquAngHRWei10"), "");
}

TEST_F(AngleHrFormTest, RowLife) {
    host::Form& form = Show("fmAngHR");
    FillRow(form, "AngEquAngHR", 1, "100x100x10.0", "SINGLE", "6", "3");
    // A digit typed into a row without a section goes, with the row's SST and remark.
    user.Select(form, "cmbAngEquAngHRSST2", "4");
    user.Type(form, "txtAngEquAngHRRem2", "grid B");
    auto others = OtherRows(form, "AngEquAngHR", 2);
    user.Type(form, "txtAngEquAngHRLen2", "5");
    for (const char* box : {"txtAngEquAngHRLen2", "cmbAngEquAngHRSST2", "txtAngEquAngHRRem2"}) {
        EXPECT_EQ(Text(form, box), "") << box;
    }
    EXPECT_FALSE(Enabled(form, "txtAngEquAngHRWei2"));
    EXPECT_EQ(OtherRows(form, "AngEquAngHR", 2), others);

    // SST and remark recalculate nothing.
    form.Controls("txtAngEquAngHRWei1").SetEnabled(true);
    user.Select(form, "cmbAngEquAngHRSST1", "7");
    user.Type(form, "txtAngEquAngHRRem1", "kept");
    EXPECT_TRUE(Enabled(form, "txtAngEquAngHRWei1"));
    EXPECT_EQ(Text(form, "txtAngEquAngHRWei1"), "270");

    // An emptied profile empties the row but keeps its section list; a section
    // picked from it is still weighed.
    others = OtherRows(form, "AngEquAngHR", 1);
    const int32_t listed = form.Controls("cmbAngEquAngHRSec1").ListCount();
    ASSERT_GT(listed, 0);
    user.Type(form, "cmbAngEquAngHRPro1", "");
    for (const char* box : {"cmbAngEquAngHRPro1", "cmbAngEquAngHRSec1", "txtAngEquAngHRUniWei1", "cmbAngEquAngHRTyp1",
                            "txtAngEquAngHRLen1", "txtAngEquAngHRNum1", "txtAngEquAngHRWei1", "cmbAngEquAngHRSST1",
                            "txtAngEquAngHRRem1"}) {
        EXPECT_EQ(Text(form, box), "") << box;
    }
    EXPECT_EQ(form.Controls("cmbAngEquAngHRSec1").ListCount(), listed);
    user.Select(form, "cmbAngEquAngHRSec1", "100x100x10.0");
    user.Select(form, "cmbAngEquAngHRTyp1", "DOUBLE");
    user.Type(form, "txtAngEquAngHRLen1", "1");
    user.Type(form, "txtAngEquAngHRNum1", "1");
    EXPECT_EQ(Text(form, "txtAngEquAngHRWei1"), "30");
    EXPECT_EQ(OtherRows(form, "AngEquAngHR", 1), others);
}

TEST_F(AngleHrFormTest, WiderThan600GetsBothScrollBars) {
    host::Form& form = Show("fmAngHR");
    EXPECT_EQ(form.Width(), 602);
    EXPECT_EQ(form.Height(), 594);
    EXPECT_EQ(form.ScrollBars(), 3);
    EXPECT_EQ(form.ScrollWidth(), 622);
    EXPECT_EQ(form.ScrollHeight(), 634);
}

}  // namespace
}  // namespace kalvo
