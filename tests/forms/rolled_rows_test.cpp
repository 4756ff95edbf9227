// Rows of the rolled-section forms typed key by key on the default
// workbook: the worked examples, the row's life (blanking, new profiles,
// SST and remark edits), bad input and the lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/program_workbook_fixture.h"

namespace kalvo {
namespace {

// Fixture on the default workbook that writes one text into column 2 of FormData rows 1 to 4 and
// another into rows 5 to 7, then adds a two-section tee block to WeiTee so the tee form has
// sections whose unit weights the tests know.
class RolledRowsTest : public testing::ProgramWorkbookFixture {
protected:
    RolledRowsTest() {
        for (int32_t row : {1, 2, 3, 4}) SetFormData(row, 2, "European");
        for (int32_t row : {5, 6, 7}) SetFormData(row, 2, "British");
        // No European tee block ships: one of the fixture's own, right of the five shipped.
        Sheet("WeiTee").Cells(1, kTeeColumn).SetValue("European");
        Sheet("WeiTee").Cells(2, kTeeColumn).SetValue("FX");
        // Names go in the block's column and weights one column to its right, from row 4 down; the
        // three decimals of FX-12 let a case show the weight rounded to two places, since 12.345 ×
        // 1 × 1 is shown as 12.35.
        const std::pair<const char*, double> tees[] = {{"FX-10", 10.5}, {"FX-12", 12.345}};
        int32_t r = 4;
        for (const auto& [name, weight] : tees) {
            Sheet("WeiTee").Cells(r, kTeeColumn).SetValue(name);
            Sheet("WeiTee").Cells(r++, kTeeColumn + 1).SetValue(weight);
        }
    }
    // Every text box and combo box of the form by name.
    std::map<std::string, std::string> Texts(host::Form& form) {
        std::map<std::string, std::string> texts;
        Collect(form, texts);
        return texts;
    }
    // Recurses into frames so boxes nested in them are gathered too; a later control with a name
    // already seen overwrites the earlier entry.
    void Collect(host::ControlContainer& container, std::map<std::string, std::string>& texts) {
        for (int32_t i = 0; i < container.ControlCount(); ++i) {
            host::Control& c = container.ControlAt(i);
            if (c.Kind() == host::ControlKind::TextBox || c.Kind() == host::ControlKind::ComboBox) {
                texts[c.Name()] = c.Text();
            }
            if (c.Kind() == host::ControlKind::Frame) Collect(c, texts);
        }
    }
    // The row number a control's name ends with (0 for none).
    static int32_t RowOf(const std::string& name) {
        // find_last_not_of gives the last non-digit, and one past it is where the trailing digits
        // start: "txtIRolWei12" yields 12. A name ending in a non-digit makes digits equal the
        // size and returns 0, and an all-digit name gives npos + 1 == 0, so the whole name is
        // parsed.
        const size_t digits = name.find_last_not_of("0123456789") + 1;
        return digits < name.size() ? std::stoi(name.substr(digits)) : 0;
    }
    static constexpr int32_t kTeeColumn = 16;
};

// IPE-200 weighs 22.4 per unit, so the weight is 22.4 × 6 × 2 = 268.8, and the ext box adds a
// percentage on top: 5 gives 268.8 × 1.05 = 282.24 and 12.5 gives 268.8 × 1.125 = 302.4.
TEST_F(RolledRowsTest, IRolWorkedExamples) {
    host::Form& form = Show("fmIRol");
    user.Select(form, "cmbIRolPro1", "IPE");
    user.Select(form, "cmbIRolSec1", "IPE-200");
    user.Type(form, "txtIRolLen1", "6");
    user.Type(form, "txtIRolNum1", "2");
    EXPECT_EQ(Text(form, "txtIRolUniWei1"), "22.4");
    EXPECT_EQ(Text(form, "txtIRolWei1"), "268.8");
    EXPECT_FALSE(form.Controls("txtIRolWei1").Enabled());
    user.Type(form, "txtIRolExt1", "5");
    EXPECT_EQ(Text(form, "txtIRolWei1"), "282.24");
    user.Type(form, "txtIRolExt1", "12.5");
    EXPECT_EQ(Text(form, "txtIRolWei1"), "302.4");
    // Ext is emptied first, so the next weight is the plain product 22.4 × 2.35 × 3 = 157.92.
    user.Type(form, "txtIRolExt1", "");
    user.Type(form, "txtIRolLen1", "2.35");
    user.Type(form, "txtIRolNum1", "3");
    EXPECT_EQ(Text(form, "txtIRolWei1"), "157.92");
    user.Type(form, "txtIRolExt1", "-100");
    EXPECT_EQ(Text(form, "txtIRolWei1"), "");
    user.Type(form, "txtIRolExt1", "");
    // An unreadable length blanks only the weight; the unit weight comes from the section and
    // stays.
    user.Type(form, "txtIRolLen1", "abc");
    EXPECT_EQ(Text(form, "txtIRolWei1"), "");
    EXPECT_EQ(Text(form, "txtIRolUniWei1"), "22.4");
    // "6m" is read as 6 with the count still 3: 22.4 × 6 × 3 = 403.2.
    user.Type(form, "txtIRolLen1", "6m");
    EXPECT_EQ(Text(form, "txtIRolWei1"), "403.2");
}

TEST_F(RolledRowsTest, TeeAndHollowWorkedExamples) {
    struct Case {
        const char* form;
        const char* stem;
        const char* profile;  // nullptr: the section is typed
        const char* section;
        const char* len;
        const char* num;
        const char* unitWeight;
        const char* weight;
    };
    const Case cases[] = {
        {"fmTRol", "Tee", nullptr, "FX-10", "2", "3", "10.5", "63"},
        {"fmTRol", "Tee", nullptr, "FX-12", "1", "1", "12.345", "12.35"},
        {"fmTubSec", "TubSecSHS", "HF", "60x60x6.3", "1.1", "3", "10.3", "33.99"},
        {"fmTubSec", "TubSecRHS", "HF", "80x40x8.0", "1.1", "1", "12.5", "13.75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        host::Form& form = Show(c.form);
        const std::string s(c.stem);
        if (c.profile != nullptr) {
            user.Select(form, "cmb" + s + "Pro1", c.profile);
            user.Select(form, "cmb" + s + "Sec1", c.section);
        } else {
            user.Type(form, "cmb" + s + "Sec1", c.section);
        }
        user.Type(form, "txt" + s + "Len1", c.len);
        user.Type(form, "txt" + s + "Num1", c.num);
        EXPECT_EQ(Text(form, "txt" + s + "UniWei1"), c.unitWeight);
        EXPECT_EQ(Text(form, "txt" + s + "Wei1"), c.weight);
        // Cleared between cases, so that the second FX case, which shows fmTRol again, finds row 1
        // empty.
        user.Click(form, "cmdClear");
    }
}

TEST_F(RolledRowsTest, ARowWithoutSectionBlanksWhatIsTyped) {
    host::Form& form = Show("fmIRol");
    // With FormData row 8, column 2 unset the SST boxes are disabled (see ProfileAndSstLists), so
    // the text is set directly rather than through the scripted user.
    form.Controls("cmbIRolSST2").SetText("4");
    user.Type(form, "txtIRolRem2", "note");
    user.Type(form, "txtIRolLen2", "5");
    // Row 2 has no section, so typing a length blanks the length, the SST and the remark alike.
    for (const char* box : {"txtIRolLen2", "cmbIRolSST2", "txtIRolRem2"}) EXPECT_EQ(Text(form, box), "") << box;
    EXPECT_FALSE(form.Controls("txtIRolWei2").Enabled());
}

TEST_F(RolledRowsTest, ANewProfileBlanksTheRowAndListsItsSections) {
    host::Form& form = Show("fmIRol");
    user.Select(form, "cmbIRolPro1", "IPE");
    user.Select(form, "cmbIRolSec1", "IPE-200");
    user.Type(form, "txtIRolLen1", "6");
    user.Type(form, "txtIRolNum1", "2");
    user.Type(form, "txtIRolRem1", "r");
    // Snapshot taken before the profile changes; at the end every control outside row 1, including
    // names without a row number, must still match it.
    const auto others = Texts(form);
    user.Select(form, "cmbIRolPro1", "HE");
    for (const char* box : {"cmbIRolSec1", "txtIRolUniWei1", "txtIRolLen1", "txtIRolNum1", "txtIRolWei1",
                            "cmbIRolSST1", "txtIRolRem1"}) {
        EXPECT_EQ(Text(form, box), "") << box;
    }
    EXPECT_EQ(Text(form, "cmbIRolPro1"), "HE");
    host::Control& sections = form.Controls("cmbIRolSec1");
    ASSERT_GT(sections.ListCount(), 0);
    // The section list is refilled for the new profile, so its first entry starts with the profile
    // name.
    EXPECT_THAT(rt::CStr(sections.List(0)), ::testing::StartsWith("HE"));
    // An emptied profile keeps the list, and a section picked from it is weighed.
    user.Type(form, "cmbIRolPro1", "");
    EXPECT_EQ(sections.ListCount() > 0, true);
    // A section picked by index still gets weighed while the profile box is empty.
    user.Select(form, "cmbIRolSec1", 0);
    user.Type(form, "txtIRolLen1", "1");
    user.Type(form, "txtIRolNum1", "1");
    EXPECT_NE(Text(form, "txtIRolWei1"), "");
    // No other row changed.
    for (const auto& [name, text] : Texts(form)) {
        if (RowOf(name) != 1) {
            EXPECT_EQ(text, others.at(name)) << name;
        }
    }
}

TEST_F(RolledRowsTest, SstAndRemarkRecalculateNothing) {
    // A true in FormData row 8, column 2 enables the SST boxes, which lets user.Select reach
    // cmbIRolSST1.
    SetFormData(8, 2, true);
    host::Form& form = Show("fmIRol");
    user.Select(form, "cmbIRolPro1", "IPE");
    user.Select(form, "cmbIRolSec1", "IPE-200");
    user.Type(form, "txtIRolLen1", "6");
    user.Type(form, "txtIRolNum1", "2");
    // A weight the program would not write again: an edit that recalculated would replace it.
    form.Controls("txtIRolWei1").SetText("1");
    user.Select(form, "cmbIRolSST1", "3");
    user.Type(form, "txtIRolRem1", "x");
    EXPECT_EQ(Text(form, "txtIRolWei1"), "1");
}

TEST_F(RolledRowsTest, ProfileAndSstLists) {
    struct Case {
        rt::Variant b8;
        bool enabled;
    };
    // Only a boolean true enables the SST box; false, an empty Variant and text leave it disabled,
    // while the list 1 to 30 is filled in every case.
    const Case cases[] = {{true, true}, {false, false}, {rt::Variant(), false}, {"abc", false}};
    for (const Case& c : cases) {
        SetFormData(8, 2, c.b8);
        host::Form& form = Show("fmIRol");
        host::Control& sst = form.Controls("cmbIRolSST30");
        ASSERT_EQ(sst.ListCount(), 30);
        EXPECT_EQ(rt::CStr(sst.List(0)), "1");
        EXPECT_EQ(rt::CStr(sst.List(29)), "30");
        EXPECT_EQ(sst.Enabled(), c.enabled);
        host::Control& profiles = form.Controls("cmbIRolPro1");
        std::vector<std::string> items;
        for (int32_t i = 0; i < profiles.ListCount(); ++i) items.push_back(rt::CStr(profiles.List(i)));
        EXPECT_THAT(items, ::testing::Contains("IPE"));
        EXPECT_THAT(items, ::testing::Contains("HE"));
        EXPECT_THAT(items, ::testing::Not(::testing::Contains("UB")));
    }
}

TEST_F(RolledRowsTest, BadInputGivesBlankWeightsAndNoMessage) {
    // Enables the SST boxes, although the cases set the SST text directly anyway.
    SetFormData(8, 2, true);
    struct Case {
        const char* section;
        const char* len;
        const char* num;
        const char* ext;
        const char* sst;
        const char* unitWeight;
        const char* weight;
    };
    // All cases run in turn on row 5 and retype every box, empty ones included, so nothing carries
    // over; "1,250" reads as 1250, giving 22.4 × 1250 = 28000.
    const Case cases[] = {
        {" IPE-200 ", "6", "2", "", "", "22.4", "268.8"},   // trimmed
        {"IPE-200", "2,5", "1", "", "", "22.4", ""},         // a decimal comma is no number
        {"IPE-200", "1,250", "1", "", "", "22.4", "28000"},  // a thousands comma reads
        {"IPE-200", "1E+300", "1E+10", "", "", "22.4", ""},  // an overflow leaves the weight blank
        {"IPE-200", "1", "1", "", "40000", "22.4", "22.4"},  // only the SST step fails
        {"IPE-200", "-1", "1", "", "", "22.4", "-22.4"},     // negative values weigh negative
        {"NOT-LISTED", "1", "1", "", "", "", ""},
    };
    host::Form& form = Show("fmIRol");
    // The count is taken once and compared after every case has run, so a message box from any
    // single case fails the test.
    const size_t messages = host.Ui().Messages().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        user.Type(form, "cmbIRolSec5", c.section);
        form.Controls("cmbIRolSST5").SetText(c.sst);
        user.Type(form, "txtIRolLen5", c.len);
        user.Type(form, "txtIRolNum5", c.num);
        user.Type(form, "txtIRolExt5", c.ext);
        EXPECT_EQ(Text(form, "txtIRolUniWei5"), c.unitWeight);
        EXPECT_EQ(Text(form, "txtIRolWei5"), c.weight);
    }
    EXPECT_EQ(host.Ui().Messages().size(), messages);
    // "0" or blanks blank the row.
    for (const char* blank : {"0", "   "}) {
        user.Type(form, "txtIRolLen5", "3");
        user.Type(form, "cmbIRolSec5", blank);
        for (const char* box : {"cmbIRolSec5", "txtIRolUniWei5", "txtIRolLen5", "txtIRolWei5"}) {
            EXPECT_EQ(Text(form, box), "") << blank << box;
        }
        // The section is retyped so that the next pass's length "3" lands in a row with a section;
        // a row without one blanks whatever is typed.
        user.Type(form, "cmbIRolSec5", "IPE-200");
    }
}

TEST_F(RolledRowsTest, FreeTextIsKeptAndTouchesNoOtherRow) {
    // Long, quoted, formula-like and multi-line texts; each box ends up holding the last of them.
    const std::string texts[] = {std::string(10000, 'a'), "\"quoted\"", "=SUM(A1)", "line\nbreak"};
    host::Form& form = Show("fmTubSec");
    const auto before = Texts(form);
    for (const std::string& text : texts) {
        for (const char* box : {"cmbTubSecSHSPro3", "cmbTubSecSHSSec3", "txtTubSecSHSLen3", "txtTubSecSHSNum3",
                                "txtTubSecSHSRem3"}) {
            form.Controls(box).SetText(text);
        }
    }
    for (const auto& [name, text] : Texts(form)) {
        // Only row 3's SHS controls may change; row 3 boxes of the other tube groups are compared
        // as well.
        if (RowOf(name) != 3 || name.find("SHS") == std::string::npos) {
            EXPECT_EQ(text, before.at(name)) << name;
        }
    }
    EXPECT_EQ(Text(form, "txtTubSecSHSRem3"), "line\nbreak");
    // A listed section and a formula-like remark before Next; the stored cell must read back as
    // that same text.
    form.Controls("cmbTubSecSHSSec3").SetText("60x60x6.3");
    form.Controls("txtTubSecSHSRem3").SetText("=SUM(A1)");
    user.Click(form, "cmdNext");
    EXPECT_EQ(FormData(8 * 2 + 8, 14), "=SUM(A1)");
}

}  // namespace
}  // namespace kalvo
