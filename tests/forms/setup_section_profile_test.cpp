// The section profile form through the scripted user: Default and the
// completeness check, Clear, Previous without the check, the jump through
// the navigation list, the tips and the close box.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runtime/msgbox.h"
#include "support/program_fixture.h"

namespace kalvo {
namespace {

using testing::ProgramFixture;

// The seven profile lists, in the order of FormData cells B1 to B7.
constexpr std::array<const char*, 7> kLists{"cmbCouNamISec", "cmbCouNamTSec", "cmbCouNamLSec", "cmbCouNamCSec",
                                            "cmbCouNamSHS",  "cmbCouNamRHS",  "cmbCouNamCHS"};
// The entries Default puts into each list, paired with kLists by index.
constexpr std::array<const char*, 7> kDefaults{"American", "British",        "Indian",          "Brazilian",
                                               "Japanese", "TATA Structura", "APL Apollo Tubes"};
constexpr const char* kBlankListMessage = "Select a profile name for each section type.";

class SectionProfileTest : public ProgramFixture {
protected:
    // The constructor shows the form and clears the log, so messages raised while the form opens
    // are not counted by the tests.
    SectionProfileTest() : form(Show("fmSecPro")) { host.Ui().ClearLog(); }

    rt::Variant Cell(const char* address) { return Sheet("FormData").Range(address).Value(); }
    std::vector<rt::Variant> StoredChoices() {
        std::vector<rt::Variant> cells;
        // Cells B1 to B8 hold the seven list choices followed by the BOQ split-up switch.
        for (int row = 1; row <= 8; ++row) cells.push_back(Sheet("FormData").Cells(row, 2).Value());
        return cells;
    }
    const std::vector<embedded::MessageRecord>& Messages() { return host.Ui().Messages(); }
    // One critical message with the fixed prompt and title, the check-failed flag set to 1, and
    // the section profile form still the only visible form: this is how a failed completeness
    // check looks.
    void ExpectOneBlankListMessage() {
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].prompt, kBlankListMessage);
        EXPECT_EQ(Messages()[0].style, rt::vbCritical);
        EXPECT_EQ(Messages()[0].title, std::optional<std::string>("Wendlor Technologies"));
        EXPECT_EQ(State().intCheckFailed, 1);
        EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmSecPro"});
    }

    host::Form& form;
};

TEST_F(SectionProfileTest, DefaultThenNextStoresTheChoicesAndMovesOn) {
    user.Tick(form, "chkBOQSpliUp");
    // Default sets each list to its default entry and unticks the BOQ switch that was ticked just
    // before.
    user.Click(form, "cmdDefault");
    for (size_t i = 0; i < kLists.size(); ++i) {
        EXPECT_EQ(form.Controls(kLists[i]).Text(), kDefaults[i]);
        // ListIndex must be at least 0, which proves that each default is an item of its list and
        // not free text.
        EXPECT_GE(form.Controls(kLists[i]).ListIndex(), 0) << kDefaults[i] << " is an item of its list";
    }
    EXPECT_EQ(form.Controls("chkBOQSpliUp").Value(), rt::Variant(false));
    user.Click(form, "cmdNext");
    std::vector<rt::Variant> expected(kDefaults.begin(), kDefaults.end());
    // The stored row is the seven defaults followed by false for the unticked switch.
    expected.emplace_back(false);
    EXPECT_EQ(StoredChoices(), expected);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmBasPla"});

    // Shown again, the form has its lists refilled and the stored choices back.
    host::Form& again = Show("fmSecPro");
    EXPECT_EQ(&again, &form);
    EXPECT_EQ(again.Controls("cmbCouNamRHS").Text(), "TATA Structura");
    EXPECT_GT(again.Controls("cmbCouNamRHS").ListCount(), 1);
    EXPECT_EQ(again.Controls("cmbLis").ListCount(), 25);
}

TEST_F(SectionProfileTest, NextWithABlankListKeepsTheUserOnTheForm) {
    user.Click(form, "cmdDefault");
    // Typing an empty text blanks one list, so the check refuses Next.
    user.Type(form, "cmbCouNamCSec", "");
    user.Tick(form, "chkBOQSpliUp");
    user.Click(form, "cmdNext");
    ExpectOneBlankListMessage();
    // After the refusal B1 is still empty. B8 may be false or empty, but it is not the ticked
    // switch.
    EXPECT_TRUE(Cell("B1").IsEmpty());
    EXPECT_TRUE(Cell("B8") == rt::Variant(false) || Cell("B8").IsEmpty());

    // Chosen now, Next stores all eight and shows the base plate form.
    host.Ui().ClearLog();
    // Once the blank list has an entry, Next stores all eight cells, resets the flag and moves on
    // to the base plate form.
    user.Select(form, "cmbCouNamCSec", "British");
    user.Click(form, "cmdNext");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(State().intCheckFailed, 0);
    EXPECT_EQ(Cell("B4"), rt::Variant("British"));
    EXPECT_EQ(Cell("B8"), rt::Variant(true));
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmBasPla"});
}

TEST_F(SectionProfileTest, AListOfOneBlankIsAChoiceAndIsStoredUnchanged) {
    user.Click(form, "cmdDefault");
    // A single space counts as a choice. It passes the check and is stored as " ", without
    // trimming.
    user.Type(form, "cmbCouNamISec", " ");
    user.Click(form, "cmdNext");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Cell("B1"), rt::Variant(" "));
}

TEST_F(SectionProfileTest, ClearBlanksTheListsButNotTheSwitch) {
    user.Click(form, "cmdDefault");
    user.Tick(form, "chkBOQSpliUp");
    user.Select(form, "cmbLis", "Purlin");
    // Clear blanks the seven lists and the navigation list. Their items stay, and so does the BOQ
    // switch.
    user.Click(form, "cmdClear");
    for (const char* list : kLists) EXPECT_EQ(form.Controls(list).Text(), "") << list;
    EXPECT_EQ(form.Controls("cmbLis").Text(), "");
    EXPECT_GT(form.Controls("cmbCouNamISec").ListCount(), 0) << "the lists keep their items";
    EXPECT_EQ(form.Controls("chkBOQSpliUp").Value(), rt::Variant(true));
    // The cleared lists make Next fail the completeness check.
    user.Click(form, "cmdNext");
    ExpectOneBlankListMessage();
}

TEST_F(SectionProfileTest, PreviousSkipsTheCheckAndStoresWhatIsThere) {
    user.Select(form, "cmbCouNamTSec", "Chinese");
    user.Tick(form, "chkBOQSpliUp");
    // Previous does no check: it resets a set flag, shows no message and stores whatever each list
    // shows. A blank list is stored as an empty cell.
    State().intCheckFailed = 1;
    user.Click(form, "cmdPrevious");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(State().intCheckFailed, 0);
    EXPECT_TRUE(Cell("B1").IsEmpty()) << "a blank list empties its cell";
    EXPECT_EQ(Cell("B2"), rt::Variant("Chinese"));
    EXPECT_EQ(Cell("B8"), rt::Variant(true));
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmProInf"});
}

TEST_F(SectionProfileTest, TheJumpToProjectInformationRunsTheCheck) {
    // A jump through the navigation list runs the same completeness check as Next, so on empty
    // lists nothing is stored.
    user.Select(form, "cmbLis", "Project Information");
    user.Click(form, "cmdGoTo");
    ExpectOneBlankListMessage();
    EXPECT_TRUE(Cell("B1").IsEmpty());

    host.Ui().ClearLog();
    // With the defaults in place, the jump stores them (B7 gets the seventh default) and shows the
    // project form.
    user.Click(form, "cmdDefault");
    user.Click(form, "cmdGoTo");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Cell("B7"), rt::Variant("APL Apollo Tubes"));
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmProInf"});
}

TEST_F(SectionProfileTest, TheJumpWithNoTitleDoesNothing) {
    user.Click(form, "cmdDefault");
    // An empty title, an unknown title, and a known title in the wrong case do nothing: no
    // message, no store, no form change.
    for (const char* text : {"", "Nowhere", "purlin"}) {
        user.Type(form, "cmbLis", text);
        user.Click(form, "cmdGoTo");
        EXPECT_TRUE(Messages().empty()) << text;
        EXPECT_TRUE(Cell("B1").IsEmpty()) << text;
        EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmSecPro"}) << text;
    }
    // A title picked from the list, "Purlin", stores the defaults and shows that title's form.
    user.Select(form, "cmbLis", "Purlin");
    user.Click(form, "cmdGoTo");
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmPur"});
    EXPECT_EQ(Cell("B1"), rt::Variant("American"));
}

TEST_F(SectionProfileTest, TheTipsText) {
    // Help resets a set check-failed flag to 0.
    State().intCheckFailed = 1;
    user.Click(form, "cmdHelp");
    ASSERT_EQ(Messages().size(), 1u);
    const std::string crlf = "\r\n";
    // The header is indented by 34 spaces, and the paragraphs are joined by CRLF pairs. The
    // comparison is exact.
    const std::string expected =
        std::string(34, ' ') + "-: KALVO :- " + crlf + crlf + crlf +
        "This input page enables users to choose the section database for seven rolled section profiles: "
        "I-profile, T-profile, Angle, Channel, SHS, RHS, and CHS, as displayed." +
        crlf + crlf +
        "The listbox adjacent to each section profile name provides a selection of countries or manufacturers "
        "whose industry standards define the material properties and design specifications for the respective "
        "profile." +
        crlf + crlf +
        "The steel section database includes profiles from various countries such as America, Australia, "
        "Britain, Europe, India, Russia, and more." +
        crlf + crlf +
        "Users must choose a country/ manufacturer for each profile, even if it is not intended for use, in "
        "order to proceed to the next input sheet." +
        crlf + crlf +
        "By selecting the checkbox 'BOQ split-up by my categories', users can customize the BOQ categorization "
        "using up to 30 different categories \xE2\x80\x94 for example, creating a floor-wise BOQ for a "
        "multi-storied building.";
    EXPECT_EQ(Messages()[0].prompt, expected);
    EXPECT_EQ(Messages()[0].style, rt::vbInformation);
    EXPECT_EQ(Messages()[0].title, std::optional<std::string>("Wendlor Technologies"));
    EXPECT_EQ(State().intCheckFailed, 0);
}

// The close box stores what the form holds (no check, no message), then unloads it.
TEST_F(SectionProfileTest, TheCloseBoxStoresThenUnloads) {
    user.Click(form, "cmdDefault");
    // Close returns true because the close is allowed. It stores the lists without a check and
    // unloads the form.
    EXPECT_TRUE(user.Close(form));
    EXPECT_EQ(Loaded("fmSecPro"), nullptr);
    EXPECT_EQ(Cell("B1"), rt::Variant("American"));
    // After the unload, GetFormInstance finds no instance of the form.
    EXPECT_EQ(Call("GetFormInstance", {"fmSecPro"}).AsObject(), nullptr);
    EXPECT_TRUE(Messages().empty());
    // Show then creates a new instance, and that instance reads the stored choice back.
    host::Form& fresh = Show("fmSecPro");
    EXPECT_NE(&fresh, &form);
    EXPECT_EQ(fresh.Controls("cmbCouNamISec").Text(), "American");
}

TEST_F(SectionProfileTest, TheCheckAsAnEntryPoint) {
    user.Click(form, "cmdDefault");
    std::vector<rt::Variant> none;
    // RunWith calls an entry point directly on the form. With every list filled, the check
    // completes without a message and leaves the flag at 0.
    EXPECT_EQ(RunWith("fmSecPro.ValidateSectionProfile", none, &form), kEntryCompleted);
    EXPECT_EQ(State().intCheckFailed, 0);
    EXPECT_TRUE(Messages().empty());
    // The switch takes its names as Variants and its flag as a Long.
    user.Type(form, "cmbCouNamSHS", "");
    // With these arguments, the switch shows the girder form without a message even though the SHS
    // list is blank. B5 is stored empty and B4 still holds its default.
    std::vector<rt::Variant> args{"fmSecPro", "fmGir", int32_t{1}};
    EXPECT_EQ(RunWith("fmSecPro.SwitchToForm", args, &form), kEntryCompleted);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmGir"});
    EXPECT_TRUE(Cell("B5").IsEmpty());
    EXPECT_EQ(Cell("B4"), rt::Variant("Brazilian"));
}

}  // namespace
}  // namespace kalvo
