// Section lists of rolled rows, and what a profile change does to its row.
#include "catalogue/section_lists.h"

#include <gtest/gtest.h>

#include "base/entry_args.h"
#include "catalogue/catalogue_forms_fixture.h"
#include "catalogue/profile_change.h"
#include "catalogue/profile_lists.h"
#include "support/error_number.h"

namespace kalvo {
namespace {

using testing::Texts;

// The rolled forms bind their profile boxes to the row's profile routine
// with blank True (their form files' handlers).
class SectionListTest : public testing::CatalogueFormsFixture {
protected:
    SectionListTest() {
        Fill("WeiCHS", {{1, 1, "Indian"},
                        {2, 1, "CHS"},
                        {4, 1, "21.3x2"},
                        {6, 1, "26.9x2.3"},
                        {7, 1, NA()},
                        {8, 1, 33.7},
                        {1, 4, "British"},
                        {2, 4, "CHS"},
                        {4, 4, "X1"},
                        {1, 7, "Indian"},
                        {2, 7, "Pipe"},
                        {3, 7, "Section"},
                        {2, 10, NA()},
                        {1, 13, "Indian"},
                        {2, 13, "#N/A"},
                        {4, 13, "N1"}});
        Fill("WeiTee", {{1, 1, "Brit"}, {2, 1, "T1"}, {4, 1, "T 50"}, {5, 1, "  "}, {6, 1, "T 60"}});
        Fill("WeiIRol", {{1, 1, "Indian"},
                         {2, 1, "ISMB"},
                         {4, 1, "ISMB 100"},
                         {5, 1, "ISMB 150"},
                         {1, 4, "Indian"},
                         {2, 4, "ISLB"},
                         {4, 4, "ISLB 100"}});
        Choose(1, "Indian");
    }
    static rt::Variant NA() { return rt::ErrorValue{rt::xlErrNA}; }
    // Fills CHS row 2 from a profile text; returns the list.
    // The form's own profile routine and calculator stay idle: only the
    // filler is under test.
    Texts ChsRow(host::Form& form, const std::string& profile, const std::string& section = "old") {
        Lib().state.blnLoading = true;
        form.Controls("cmbCirSecCHSPro2").SetValue(profile);
        form.Controls("cmbCirSecCHSSec2").SetValue(section);
        std::string name = "fmCirSec";
        int16_t row = 2;
        FillCircularHollowSectionList(Lib(), name, row);
        Lib().state.blnLoading = false;
        EXPECT_EQ(row, 2);
        return Items(form, "cmbCirSecCHSSec2");
    }
};

TEST_F(SectionListTest, RowListsFollowRowTwoOfTheSheet) {
    host::Form& form = Load("fmCirSec");
    // Leftmost block, whatever its catalogue; blank cells as empty items; an
    // error value is left out; a number as its text.
    EXPECT_EQ(ChsRow(form, "CHS"), (Texts{"21.3x2", "", "26.9x2.3", "33.7"}));
    EXPECT_EQ(Text(form, "cmbCirSecCHSSec2"), "");
    EXPECT_EQ(Text(form, "cmbCirSecCHSPro2"), "CHS");
    EXPECT_EQ(ChsRow(form, "chs").size(), 4u);  // Match ignores letter case
    // Not in row 2 (a trailing blank; the text "#N/A" against an error cell):
    // empty list, both boxes keep their texts.
    EXPECT_EQ(ChsRow(form, "#N/A"), (Texts{"N1"}));  // the text, not the error cell before it
    for (const char* profile : {"CHS ", "Nothing"}) {
        SCOPED_TRACE(profile);
        EXPECT_TRUE(ChsRow(form, profile).empty());
        EXPECT_EQ(Text(form, "cmbCirSecCHSPro2"), profile);
        EXPECT_EQ(Text(form, "cmbCirSecCHSSec2"), "old");
    }
    EXPECT_TRUE(ChsRow(form, "Pipe").empty());  // entries only in rows 1 to 3
    // "0" or empty: the row's profile and section are emptied.
    EXPECT_TRUE(ChsRow(form, "0").empty());
    EXPECT_EQ(Text(form, "cmbCirSecCHSPro2"), "");
    EXPECT_EQ(Text(form, "cmbCirSecCHSSec2"), "");
    EXPECT_FALSE(ScreenUpdating());
}

TEST_F(SectionListTest, TeeRowsTrimAndSkipBlanks) {
    host::Form& form = Load("fmTRol");
    std::string name = "fmTRol";
    int16_t row = 4;
    // The form's own profile routine stays idle: only the filler is under test.
    Lib().state.blnLoading = true;
    form.Controls("cmbTeePro4").SetValue(" T1 ");
    form.Controls("cmbTeeSec4").SetValue("kept");
    FillTeeSectionList(Lib(), name, row);
    EXPECT_EQ(Items(form, "cmbTeeSec4"), (Texts{"T 50", "T 60"}));
    EXPECT_EQ(Text(form, "cmbTeeSec4"), "kept");
    form.Controls("cmbTeePro4").SetValue("0");  // no test for "0": the profile stays
    FillTeeSectionList(Lib(), name, row);
    EXPECT_TRUE(Items(form, "cmbTeeSec4").empty());
    EXPECT_EQ(Text(form, "cmbTeePro4"), "0");
    std::string other = "fmNone";
    FillTeeSectionList(Lib(), other, row);  // no such form: nothing at all
    Lib().state.blnLoading = false;
}

TEST_F(SectionListTest, HandrailRailAndPostListsAreEqual) {
    host::Form& form = Load("fmHanRai");
    std::string name = "fmHanRai";
    form.Controls("cmbHanRaiPro").SetValue("CHS");
    form.Controls("cmbHanRaiHSec").SetValue("a");
    FillHandrailSectionLists(Lib(), name);
    EXPECT_EQ(Items(form, "cmbHanRaiHSec"), Items(form, "cmbHanRaiPSec"));
    EXPECT_EQ(Items(form, "cmbHanRaiHSec").size(), 4u);
    EXPECT_EQ(Text(form, "cmbHanRaiHSec"), "");
    form.Controls("cmbHanRaiPro").SetValue("0");
    FillHandrailSectionLists(Lib(), name);
    EXPECT_EQ(Text(form, "cmbHanRaiPro"), "");
    EXPECT_TRUE(Items(form, "cmbHanRaiPSec").empty());
}

TEST_F(SectionListTest, ANotLoadedFormOrMissingSheetIsAnErrorOrEmpty) {
    std::string name = "fmCirSec";
    int16_t row = 1;
    EXPECT_EQ(testing::ErrorNumberOf([&] { FillCircularHollowSectionList(Lib(), name, row); }), rt::errObjectNotSet);
    Remove("WeiEquAngHR");
    host::Form& form = Load("fmAngHR");
    form.Controls("cmbAngEquAngHRPro1").SetValue("L");
    name = "fmAngHR";
    FillEqualAngleHrSectionList(Lib(), name, row);  // no sheet WeiEquAngHR: empty, no error
    EXPECT_TRUE(Items(form, "cmbAngEquAngHRSec1").empty());
}

class ProfileChangeTest : public SectionListTest {
protected:
    ProfileChangeTest() : form(Load("fmIRol")) {
        form.Show(0);
        std::string name = "fmIRol";
        FillRolledProfileListsFor(Lib(), name);
        Lib().state.blnLoading = false;
        for (const char* box : {"cmbIRolPro2", "cmbIRolPro3"}) form.Controls(box).SetValue("ISLB");
        invokes.clear();
        stub.onInvoke = [this](std::string_view name, int32_t) { invokes.emplace_back(name); };
    }
    void FillRow(int row) {
        const std::string n = std::to_string(row);
        for (const char* field :
             {"txtIRolUniWei", "txtIRolLen", "txtIRolNum", "txtIRolExt", "txtIRolWei", "cmbIRolSST", "txtIRolRem"})
            form.Controls(field + n).SetValue("7");
        form.Controls("cmbIRolSec" + n).SetValue("ISLB 100");
    }
    Texts Row(int row) {
        const std::string n = std::to_string(row);
        Texts values;
        for (const char* field : {"cmbIRolPro", "cmbIRolSec", "txtIRolUniWei", "txtIRolLen", "txtIRolNum", "txtIRolExt",
                                  "txtIRolWei", "cmbIRolSST", "txtIRolRem"})
            values.push_back(Text(form, field + n));
        return values;
    }
    host::Form& form;
    std::vector<std::string> invokes;
};

TEST_F(ProfileChangeTest, TheUserPicksAProfile) {
    FillRow(2);
    FillRow(3);
    const Texts row2 = Row(2);
    user.Select(form, "cmbIRolPro3", "ISMB");
    EXPECT_EQ(Items(form, "cmbIRolSec3"), (Texts{"ISMB 100", "ISMB 150"}));
    EXPECT_EQ(Row(3), (Texts{"ISMB", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(Row(2), row2);
    EXPECT_TRUE(ScreenUpdating());
    EXPECT_FALSE(Lib().lastEscapedError.has_value());
}

TEST_F(ProfileChangeTest, ZeroClearsTheWholeRowAndTheReentryEnds) {
    FillRow(3);
    invokes.clear();
    user.Paste(form, "cmbIRolPro3", " 0 ");
    EXPECT_EQ(Row(3), Texts(9, ""));
    EXPECT_LE(std::count(invokes.begin(), invokes.end(), "fmIRol.cmbIRolPro3_Change"), 2);
    EXPECT_FALSE(Lib().lastEscapedError.has_value());
}

TEST_F(ProfileChangeTest, BlankFalseKeepsTheSectionAndLoadingChangesNothing) {
    FillRow(3);
    int16_t row = 3;
    OnRolledIProfileChange(Lib(), row, false);
    EXPECT_EQ(Row(3), (Texts{"ISLB", "ISLB 100", "", "", "", "", "", "", ""}));
    FillRow(3);
    const Texts before = Row(3);
    Lib().state.blnLoading = true;
    host.Application().SetScreenUpdating(true);
    OnRolledIProfileChange(Lib(), row, true);
    EXPECT_EQ(Row(3), before);
    EXPECT_TRUE(ScreenUpdating());
    Lib().state.blnLoading = false;
}

}  // namespace
}  // namespace kalvo
