// fmCRol typed key by key on the default workbook: the worked examples of
// the hot-rolled and cold-formed tables, a new profile and a blanked row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/own_rows_form_fixture.h"
#include "forms/form_module.h"
#include "weights/own_rows.h"

namespace kalvo {
namespace {

// Fixture for the channel form; a row is addressed by a table stem and a row number glued into
// control names, e.g. stem "CSecChaHR" and row 1 give "cmbCSecChaHRSec1".
class ChannelFormTest : public testing::OwnRowsFormFixture {
protected:
    // Fills one row in the order profile, section, type, length, number; the profile goes first
    // because picking a profile blanks the row (as the next-but-one test shows), so choosing it
    // last would wipe what was typed before. A null profile skips that box, which is how the
    // cold-formed rows are filled.
    void FillRow(host::Form& form, const std::string& stem, int32_t row, const char* profile, const char* section,
                 const char* type, const char* len, const char* num) {
        const std::string n = std::to_string(row);
        if (profile != nullptr) user.Select(form, "cmb" + stem + "Pro" + n, profile);
        user.Select(form, "cmb" + stem + "Sec" + n, section);
        user.Select(form, "cmb" + stem + "Typ" + n, type);
        user.Type(form, "txt" + stem + "Len" + n, len);
        user.Type(form, "txt" + stem + "Num" + n, num);
    }
    // Collects a combo box's list entries as strings, index 0 to ListCount() - 1; an empty list
    // gives an empty vector.
    static std::vector<std::string> Items(host::Control& list) {
        std::vector<std::string> items;
        for (int32_t i = 0; i < list.ListCount(); ++i) items.push_back(rt::CStr(list.List(i)));
        return items;
    }
};

TEST_F(ChannelFormTest, WorkedExamples) {
    host::Form& form = Show("fmCRol");
    // 63.1 x 1.1 is 69.41000000000001: rounded up to 0.01 it stays 69.41.
    FillRow(form, "CSecChaHR", 1, "UPN", "UPN-380", "SINGLE", "1.1", "1");
    EXPECT_EQ(Text(form, "txtCSecChaHRUniWei1"), "63.1");
    EXPECT_EQ(Text(form, "txtCSecChaHRWei1"), "69.41");
    // Switching the type to DOUBLE doubles the row: 2 x 69.41 = 138.82.
    user.Select(form, "cmbCSecChaHRTyp1", "DOUBLE");
    EXPECT_EQ(Text(form, "txtCSecChaHRWei1"), "138.82");

    // 7.9 x 1.234 is 9.7486.
    FillRow(form, "CSecChaCF", 5, nullptr, "CF-FX 7.9", "SINGLE", "1.234", "1");
    EXPECT_EQ(Text(form, "txtCSecChaCFUniWei5"), "7.9");
    EXPECT_EQ(Text(form, "txtCSecChaCFWei5"), "9.75");
    // 2 x 7.9 x 1.234 = 19.4972, rounded up to 19.5, shown without a trailing zero.
    user.Select(form, "cmbCSecChaCFTyp5", "DOUBLE");
    EXPECT_EQ(Text(form, "txtCSecChaCFWei5"), "19.5");
    EXPECT_FALSE(Enabled(form, "txtCSecChaCFWei5"));

    // The tables keep their own arrays; the hot-rolled row stays as it was.
    const ChannelState& arrays = StateOf<ChannelState>(Lib(), form);
    EXPECT_EQ(arrays.cSecChaHR.wei[1], 138.82);
    EXPECT_EQ(arrays.cSecChaCF.wei[5], 19.5);
    // Cold-formed row 1 was never filled, so its weight is still 0 even though hot-rolled row 1
    // was.
    EXPECT_EQ(arrays.cSecChaCF.wei[1], 0.0);
    EXPECT_EQ(Text(form, "txtCSecChaHRWei1"), "138.82");
}

TEST_F(ChannelFormTest, ANewProfileBlanksTheRowAndListsItsSections) {
    host::Form& form = Show("fmCRol");
    FillRow(form, "CSecChaHR", 2, "UPN", "UPN-380", "SINGLE", "2", "1");
    // The SST and remark are filled too, so the check below shows that a new profile clears them
    // as well.
    user.Select(form, "cmbCSecChaHRSST2", "3");
    user.Type(form, "txtCSecChaHRRem2", "x");
    // Snapshot of every other row of the table, compared after the profile change to prove that
    // only row 2 was touched.
    const auto others = OtherRows(form, "CSecChaHR", 2);
    user.Select(form, "cmbCSecChaHRPro2", "UPE");
    EXPECT_EQ(Text(form, "cmbCSecChaHRPro2"), "UPE");
    for (const char* box : {"cmbCSecChaHRSec2", "txtCSecChaHRUniWei2", "cmbCSecChaHRTyp2", "txtCSecChaHRLen2",
                            "txtCSecChaHRNum2", "txtCSecChaHRWei2", "cmbCSecChaHRSST2", "txtCSecChaHRRem2"}) {
        EXPECT_EQ(Text(form, box), "") << box;
    }
    const std::vector<std::string> sections = Items(form.Controls("cmbCSecChaHRSec2"));
    EXPECT_THAT(sections, ::testing::Contains("UPE-400"));
    EXPECT_THAT(sections, ::testing::Not(::testing::Contains("UPN-380")));
    EXPECT_EQ(OtherRows(form, "CSecChaHR", 2), others);

    // A blank section empties the row but keeps its profile.
    FillRow(form, "CSecChaHR", 2, nullptr, "UPE-400", "SINGLE", "1", "1");
    // 72.2 is the unit weight of UPE-400 times length 1 and number 1.
    EXPECT_EQ(Text(form, "txtCSecChaHRWei2"), "72.2");
    user.Type(form, "cmbCSecChaHRSec2", "");
    EXPECT_EQ(Text(form, "cmbCSecChaHRPro2"), "UPE");
    EXPECT_EQ(Text(form, "txtCSecChaHRWei2"), "");
    EXPECT_EQ(Text(form, "cmbCSecChaHRTyp2"), "");
}

TEST_F(ChannelFormTest, ACatalogueWithoutTheSectionOrAnUnknownTypeWeighsNothing) {
    host::Form& form = Show("fmCRol");
    FillRow(form, "CSecChaHR", 3, "UPN", "UPN-380", "SINGLE", "1", "1");
    // Lower-case "single" is no known type: the unit weight still shows, but no weight is
    // computed.
    user.Type(form, "cmbCSecChaHRTyp3", "single");
    EXPECT_EQ(Text(form, "txtCSecChaHRUniWei3"), "63.1");
    EXPECT_EQ(Text(form, "txtCSecChaHRWei3"), "");
    // The catalogue is read at every recalculation; a trailing blank names none.
    SetFormData(4, 2, "European ");
    user.Select(form, "cmbCSecChaHRTyp3", "SINGLE");
    EXPECT_EQ(Text(form, "txtCSecChaHRUniWei3"), "");
    EXPECT_EQ(Text(form, "txtCSecChaHRWei3"), "");
    // A hot-rolled name is no cold-formed item.
    FillRow(form, "CSecChaCF", 1, nullptr, "CF-FX 7.9", "SINGLE", "1", "1");
    // Typed rather than selected, so a name from the other table reaches the row routine.
    user.Type(form, "cmbCSecChaCFSec1", "UPN-380");
    EXPECT_EQ(Text(form, "txtCSecChaCFUniWei1"), "");
    EXPECT_EQ(Text(form, "txtCSecChaCFWei1"), "");
}

}  // namespace
}  // namespace kalvo
