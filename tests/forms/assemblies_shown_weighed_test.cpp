// What the assembly forms weigh is what they show: an option group never
// shows the inputs of an option that is not chosen, from an empty store or
// from a stored choice; the caged ladder's factory ladder keeps a weight;
// the staircase's Default bracing comes from the angle catalogue chosen on
// Section Profile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/workbook.h"
#include "runtime/msgbox.h"
#include "support/program_workbook_fixture.h"
#include "support/stored_rows.h"

namespace kalvo::testing {
namespace {

using ::testing::IsEmpty;

constexpr const char* kSavedFile = "/work/Kalvo.xlsm";

std::vector<int32_t> OpenAnswers(int32_t question) {
    std::vector<int32_t> answers(7, rt::vbOK);
    answers.push_back(question);
    return answers;
}

// One side of an option group: its option and the inputs and labels it enables.
struct Side {
    const char* option;
    std::vector<const char*> controls;
};
const Side kFlatBar{"optStrBar", {"txtCagLadStrBarWid", "txtCagLadStrBarThi", "lblBar1", "lblBar2"}};
const Side kRolled{"optStrRol", {"cmbStringerProTyp", "cmbStringerPro", "cmbStringerSec", "lblRol1", "lblRol2"}};
const Side kConnected{"optCagLadHooTypCon", {"txtCagLadHooConRun", "txtCagLadHooConRad", "lblHooCon"}};
const Side kParallel{"optCagLadHooTypPar", {"txtCagLadHooParRun", "txtCagLadHooParRad", "lblHooPar"}};
const Side kBracing{"optBraYes",
                    {"cmbBracingProTyp", "cmbBracingPro", "cmbBracingSec", "lblBra1", "lblBra2", "lblBra3", "lblBra4"}};
const Side kNoBracing{"optBraNo", {}};

// Opened as a fresh start (the store empty); catalogues as the assembly
// forms' other tests have them: European I-sections, angles and channels.
class ShownIsWeighed : public ProgramWorkbookFixture {
protected:
    ShownIsWeighed() : ProgramWorkbookFixture(OpenAnswers(rt::vbNo)) {
        for (int32_t row : {1, 3, 4}) SetFormData(row, 2, std::string("European"));
        for (int32_t row : {2, 5, 6, 7}) SetFormData(row, 2, std::string("British"));
    }

    static bool Chosen(host::Form& form, const char* option) {
        return form.Controls(option).Value() == rt::Variant(true);
    }
    // The chosen side's inputs are enabled, the other's disabled; a group's
    // unit weight, written by the program, stays disabled.
    static void ExpectShows(host::Form& form, const Side& chosen, const Side& other, const char* unitWeight) {
        EXPECT_TRUE(Chosen(form, chosen.option)) << chosen.option;
        EXPECT_FALSE(Chosen(form, other.option)) << other.option;
        for (const char* name : chosen.controls) EXPECT_TRUE(form.Controls(name).Enabled()) << name;
        for (const char* name : other.controls) EXPECT_FALSE(form.Controls(name).Enabled()) << name;
        if (unitWeight != nullptr) {
            EXPECT_FALSE(form.Controls(unitWeight).Enabled()) << unitWeight;
        }
    }
    static void ExpectStringers(host::Form& form, const Side& chosen, const Side& other) {
        ExpectShows(form, chosen, other, "txtStringerSecUniWei");
    }
    static void ExpectHoops(host::Form& form, const Side& chosen, const Side& other) {
        ExpectShows(form, chosen, other, nullptr);
    }
    static void ExpectBracing(host::Form& form) { ExpectShows(form, kBracing, kNoBracing, "txtBracingSecUniWei"); }

    host::Form& Visible(std::string_view name) {
        host::Form* form = Loaded(name);
        if (form == nullptr || !form->Visible()) throw std::logic_error("not on screen: " + std::string(name));
        return *form;
    }
    host::Form& GoTo(host::Form& from, const char* title, const char* name) {
        user.Select(from, "cmbLis", title);
        user.Click(from, "cmdGoTo");
        return Visible(name);
    }
    void Finish() {
        user.Click(Show("fmChePla"), "cmdFinish");
        ASSERT_EQ(host.Ui().Messages().back().prompt, "Kalvo calculated!");
        ASSERT_THAT(VisibleForms(), IsEmpty());
    }
    // True when some cell of the sheet's first rows and columns reads `text`.
    bool SheetShows(std::string_view sheet, const std::string& text) {
        for (int32_t row = 1; row <= 60; ++row) {
            for (int32_t column = 1; column <= 20; ++column) {
                if (rt::CStr(Sheet(sheet).Cells(row, column).Value()) == text) return true;
            }
        }
        return false;
    }
};

// From the empty store the groups show the sides the design enables, chosen
// (flat-bar stringers, parallel hoops, seven bars). Typed by hand, the
// factory values weigh as the Default button weighs them:
//   stringers 2 x 7850 x 6 x 0.065 x 0.010     =  61.23
//   hoops, verticals (7 bars), rungs, brackets =  58.40 + 62.64 + 18.87 + 15.97
//   one ladder, 6 m                            = 217.11
TEST_F(ShownIsWeighed, CagedLadderOnFirstUseWeighsTheChoicesItShows) {
    host::Form& form = Show("fmCagLad");
    ExpectStringers(form, kFlatBar, kRolled);
    ExpectHoops(form, kParallel, kConnected);
    EXPECT_TRUE(Chosen(form, "optCagLadVerNum7"));
    EXPECT_FALSE(Chosen(form, "optCagLadVerNum5"));
    EXPECT_FALSE(Chosen(form, "optCagLadVerNum9"));

    const std::pair<const char*, const char*> boxes[] = {
        {"txtCagLadEndHooWid", "65"},  {"txtCagLadEndHooThi", "8"},   {"txtCagLadVerWid", "50"},
        {"txtCagLadVerThi", "6"},      {"txtCagLadInnHooWid", "50"},  {"txtCagLadInnHooThi", "6"},
        {"txtCagLadHooSpa", "700"},    {"txtCagLadEndHooWid1", "65"}, {"txtCagLadEndHooThi1", "8"},
        {"txtCagLadRunDia", "20"},     {"txtCagLadRunSpa", "300"},    {"txtCagLadStrBarWid", "65"},
        {"txtCagLadStrBarThi", "10"},  {"txtCagLadBasHei", "2200"},   {"txtCagLadHooParRad", "450"},
        {"txtCagLadHooParRun", "450"}, {"txtCagLadHei1", "6"},        {"txtCagLadNum1", "1"}};
    for (const auto& [box, text] : boxes) user.Type(form, box, text);
    EXPECT_EQ(Text(form, "txtCagLadWei1"), "217.11");
    EXPECT_EQ(Text(form, "txtStringerSecUniWei"), "");

    // Stored and shown again, the choices and the weight stay.
    user.Click(form, "cmdNext");
    host::Form& back = Visible("fmStaCas");
    user.Click(back, "cmdPrevious");
    ExpectStringers(Visible("fmCagLad"), kFlatBar, kRolled);
    ExpectHoops(form, kParallel, kConnected);
    EXPECT_EQ(Text(form, "txtCagLadWei1"), "217.11");
    const StoreCell cell = StoredRowCell(Lib(), lngIdxCagLad, "txtCagLadWei", 1);
    EXPECT_EQ(FormData(cell.row, cell.column), "217.11");
}

// The staircase from the empty store: neither bracing option chosen, the
// bracing inputs disabled, the flights weighed without bracing.
TEST_F(ShownIsWeighed, StaircaseWithNoStoredBracingShowsNone) {
    host::Form& form = Show("fmStaCas");
    EXPECT_FALSE(Chosen(form, "optBraYes"));
    EXPECT_FALSE(Chosen(form, "optBraNo"));
    for (const char* name : kBracing.controls) EXPECT_FALSE(form.Controls(name).Enabled()) << name;
}

// How a form leaves the screen for good, and comes back from the store.
enum class Way { Finish, CloseBox, ReopenedWorkbook };

struct Reopen {
    Way way;
    const char* form;
    const char* title;
};

std::ostream& operator<<(std::ostream& out, const Reopen& r) { return out << static_cast<int>(r.way) << " " << r.form; }

class ReopenedGroups : public ShownIsWeighed, public ::testing::WithParamInterface<Reopen> {
protected:
    // The staircase by its Default (bracing L (EN) 60x60x6.0, 587.25), the
    // caged ladder by its Default and then rolled stringers 60x60x6.0,
    // connected hoops and nine bars.
    std::string Prepare(host::Form& form) {
        if (std::string_view(form.Name()) == "fmStaCas") {
            user.Select(form, "cmbStringerProTyp", "CHANNEL");
            user.Select(form, "cmbStringerPro", "UPN");
            user.Click(form, "cmdDefault");
            ExpectBracing(form);
            return Text(form, "txtStaCasWei1");
        }
        user.Click(form, "cmdDefault");
        user.Choose(form, "optStrRol");
        user.Select(form, "cmbStringerProTyp", "EQUAL ANGLE");
        user.Select(form, "cmbStringerPro", "L (EN)");
        user.Select(form, "cmbStringerSec", "60x60x6.0");
        user.Choose(form, "optCagLadHooTypCon");
        user.Type(form, "txtCagLadHooConRad", "450");
        user.Type(form, "txtCagLadHooConRun", "450");
        user.Choose(form, "optCagLadVerNum9");
        ExpectStringers(form, kRolled, kFlatBar);
        ExpectHoops(form, kConnected, kParallel);
        return Text(form, "txtCagLadWei1");
    }

    host::Form& LeaveAndComeBack(const Reopen& r, host::Form& form) {
        switch (r.way) {
        case Way::Finish:
            Finish();
            user.ActivateSheet(Sheet("Kalvo"));
            return GoTo(Visible("fmChePla"), r.title, r.form);
        case Way::CloseBox:
            EXPECT_TRUE(user.Close(form));
            user.ClickSheetButton(Sheet("Kalvo"), "btnShowForms");
            return GoTo(Visible("fmChePla"), r.title, r.form);
        case Way::ReopenedWorkbook: break;
        }
        book.SaveAs(kSavedFile, host::xlOpenXMLWorkbookMacroEnabled);
        EXPECT_TRUE(book.Close(true));
        host.Ui().ClearLog();
        for (int32_t answer : OpenAnswers(rt::vbYes)) host.Ui().QueueAnswer(answer);
        stub.CarryFile(kSavedFile);
        auto& reopened =
            dynamic_cast<embedded::EmbeddedWorkbook&>(host.Application().Workbooks().Open(kSavedFile, false));
        EXPECT_TRUE(reopened.IsOpen());
        return Show(r.form);
    }
};

// The stored choice's inputs come back enabled, with their values and the
// weight; the user changes the section straight away, without choosing the
// option again (which would blank it).
TEST_P(ReopenedGroups, TheStoredChoiceShowsItsInputsEnabled) {
    const Reopen& r = GetParam();
    const std::string weight = Prepare(Show(r.form));
    ASSERT_NE(weight, "");
    host::Form& form = LeaveAndComeBack(r, *Loaded(r.form));
    const bool staircase = std::string_view(r.form) == "fmStaCas";
    const char* section = staircase ? "cmbBracingSec" : "cmbStringerSec";
    const char* weightBox = staircase ? "txtStaCasWei1" : "txtCagLadWei1";
    if (staircase) {
        ExpectBracing(form);
    } else {
        ExpectStringers(form, kRolled, kFlatBar);
        ExpectHoops(form, kConnected, kParallel);
        EXPECT_TRUE(Chosen(form, "optCagLadVerNum9"));
        EXPECT_FALSE(Chosen(form, "optCagLadVerNum7"));
        EXPECT_EQ(Text(form, "txtCagLadHooConRad"), "450");
    }
    EXPECT_EQ(Text(form, section), "60x60x6.0");
    EXPECT_EQ(Text(form, weightBox), weight);
    user.Select(form, section, "60x60x8.0");
    EXPECT_EQ(Text(form, staircase ? "txtBracingSecUniWei" : "txtStringerSecUniWei"), "7.09");
    EXPECT_NE(Text(form, weightBox), weight);
}

INSTANTIATE_TEST_SUITE_P(Ways, ReopenedGroups,
                         ::testing::Values(Reopen{Way::Finish, "fmStaCas", "Staircase"},
                                           Reopen{Way::Finish, "fmCagLad", "Caged Ladder"},
                                           Reopen{Way::CloseBox, "fmStaCas", "Staircase"},
                                           Reopen{Way::CloseBox, "fmCagLad", "Caged Ladder"},
                                           Reopen{Way::ReopenedWorkbook, "fmStaCas", "Staircase"},
                                           Reopen{Way::ReopenedWorkbook, "fmCagLad", "Caged Ladder"}));

// "Restore factory settings" leaves ladder 1 weighed from the factory
// inputs: stored when the form leaves, and billed.
TEST_F(ShownIsWeighed, FactoryLadderKeepsItsWeightIntoTheBill) {
    host::Form& form = Show("fmCagLad");
    user.Choose(form, "optStrRol");
    user.Select(form, "cmbStringerProTyp", "EQUAL ANGLE");
    user.Type(form, "txtCagLadHei1", "9.5");
    user.Click(form, "cmdRestoreFactory");
    EXPECT_EQ(Text(form, "txtCagLadHei1"), "6");
    EXPECT_EQ(Text(form, "txtCagLadNum1"), "1");
    EXPECT_EQ(Text(form, "txtCagLadWei1"), "217.11");
    EXPECT_EQ(Text(form, "txtStringerSecUniWei"), "");
    ExpectStringers(form, kFlatBar, kRolled);
    ExpectHoops(form, kParallel, kConnected);

    user.Click(form, "cmdNext");
    const StoreCell cell = StoredRowCell(Lib(), lngIdxCagLad, "txtCagLadWei", 1);
    EXPECT_EQ(FormData(cell.row, cell.column), "217.11");
    Finish();
    EXPECT_TRUE(SheetShows("Out_Sheet1", "217.1"));
}

// The staircase Default after Section Profile's Default (American
// I-sections: the stringer W200X15 at 15 kg/m): the bracing angle with the
// Default sheet's legs and thickness (60 x 60 x 6) from the angle catalogue
// chosen there, and its unit weight in the flights. Without its members a
// flight weighs 339.74; the members are 3 diagonals, 2 cross members and 2
// landing diagonals, 8.021 m, at 5.44 kg/m (Indian: + 43.63) or 5.42 kg/m
// (European: + 43.47). A catalogue without such an angle (American) shows
// no bracing section, and the flight weighs no members.
struct AngleCase {
    const char* angles;  // chosen on Section Profile; nullptr: its Default's (Indian)
    const char* profile;
    const char* section;
    const char* unitWeight;
    const char* flight;
};

class StaircaseDefaultBracing : public ProgramWorkbookFixture, public ::testing::WithParamInterface<AngleCase> {
protected:
    StaircaseDefaultBracing() : ProgramWorkbookFixture(OpenAnswers(rt::vbNo)) {}
};

TEST_P(StaircaseDefaultBracing, FollowsTheChosenAngleCatalogue) {
    const AngleCase& c = GetParam();
    host::Form& project = *Loaded("fmProInf");
    user.Tick(project, "chkSki");
    user.Click(project, "cmdNext");
    host::Form& profile = *Loaded("fmSecPro");
    user.Click(profile, "cmdDefault");
    if (c.angles != nullptr) user.Select(profile, "cmbCouNamLSec", c.angles);
    user.Select(profile, "cmbLis", "Staircase");
    user.Click(profile, "cmdGoTo");
    host::Form& form = *Loaded("fmStaCas");
    user.Select(form, "cmbStringerProTyp", "I-SECTION");
    user.Click(form, "cmdDefault");
    EXPECT_EQ(Text(form, "cmbBracingProTyp"), "EQUAL ANGLE");
    EXPECT_EQ(Text(form, "cmbBracingPro"), c.profile);
    EXPECT_EQ(Text(form, "cmbBracingSec"), c.section);
    EXPECT_EQ(Text(form, "txtBracingSecUniWei"), c.unitWeight);
    EXPECT_EQ(Text(form, "txtStaCasWei1"), c.flight);
    // The bracing shown is one the lists offer.
    if (*c.profile == '\0') return;
    user.Select(form, "cmbBracingPro", c.profile);
    user.Select(form, "cmbBracingSec", c.section);
    EXPECT_EQ(Text(form, "txtStaCasWei1"), c.flight);
}

INSTANTIATE_TEST_SUITE_P(Catalogues, StaircaseDefaultBracing,
                         ::testing::Values(AngleCase{nullptr, "L (IS)", "60 x 60 x 6", "5.44", "383.37"},
                                           AngleCase{"European", "L (EN)", "60x60x6.0", "5.42", "383.21"},
                                           AngleCase{"American", "", "", "", "339.74"}));

// A bracing the user set as default is carried to another angle catalogue
// the same way: "60 x 60 x 6" of the Indian list is "60x60x6.0" of the
// European one.
TEST_F(ShownIsWeighed, StaircaseDefaultCarriesTheUsersBracingAcrossCatalogues) {
    host::Form& form = Show("fmStaCas");
    user.Select(form, "cmbStringerProTyp", "CHANNEL");
    user.Select(form, "cmbStringerPro", "UPN");
    const struct {
        const char* angles;
        const char* profile;
        const char* section;
        const char* unitWeight;
    } steps[] = {{"Indian", "L (IS)", "60 x 60 x 6", "5.44"}, {"European", "L (EN)", "60x60x6.0", "5.42"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.angles);
        SetFormData(3, 2, std::string(step.angles));
        user.Click(form, "cmdDefault");
        EXPECT_EQ(Text(form, "cmbBracingPro"), step.profile);
        EXPECT_EQ(Text(form, "cmbBracingSec"), step.section);
        EXPECT_EQ(Text(form, "txtBracingSecUniWei"), step.unitWeight);
        ExpectBracing(form);
        user.Click(form, "cmdSetDefault");
        EXPECT_EQ(rt::CStr(Sheet("Default").Cells(18, 7).Value()), step.section);
    }
}

}  // namespace
}  // namespace kalvo::testing
