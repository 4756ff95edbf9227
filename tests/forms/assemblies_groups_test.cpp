// The option groups and the tip pages of the assembly forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/assemblies/help_pages.h"
#include "forms/assemblies_fixture.h"
#include "runtime/msgbox.h"

namespace kalvo::testing {
namespace {

// Adds nothing to `AssemblyFixture`; it only groups the option-group tests.
class OptionGroups : public AssemblyFixture {};

// One call of an option-group procedure with a given mode, and the form state it must leave
// behind.
struct GroupCase {
    const char* procedure;
    const char* form;
    int16_t mode;
    const char* selected;              // the option chosen
    std::vector<const char*> inputs;   // blank afterwards, both sides
    std::vector<const char*> enabled;  // inputs and labels enabled afterwards
    std::vector<const char*> disabled;
};

// Built once on first call. Each of the three procedures appears with modes 1 and 2, giving six
// cases.
const std::vector<GroupCase>& Cases() {
    static const std::vector<GroupCase> cases = {
        {"SetCagedLadderHoopType",
         "fmCagLad",
         1,
         "optCagLadHooTypCon",
         {"txtCagLadHooConRun", "txtCagLadHooConRad", "txtCagLadHooParRun", "txtCagLadHooParRad"},
         {"txtCagLadHooConRun", "txtCagLadHooConRad", "lblHooCon"},
         {"txtCagLadHooParRun", "txtCagLadHooParRad", "lblHooPar"}},
        {"SetCagedLadderHoopType",
         "fmCagLad",
         2,
         "optCagLadHooTypPar",
         {"txtCagLadHooConRun", "txtCagLadHooConRad", "txtCagLadHooParRun", "txtCagLadHooParRad"},
         {"txtCagLadHooParRun", "txtCagLadHooParRad", "lblHooPar"},
         {"txtCagLadHooConRun", "txtCagLadHooConRad", "lblHooCon"}},
        {"SetCagedLadderStringerType",
         "fmCagLad",
         1,
         "optStrBar",
         {"txtCagLadStrBarWid", "txtCagLadStrBarThi", "cmbStringerProTyp", "cmbStringerPro", "cmbStringerSec",
          "txtStringerSecUniWei"},
         {"txtCagLadStrBarWid", "txtCagLadStrBarThi", "lblBar1", "lblBar2"},
         {"cmbStringerProTyp", "cmbStringerPro", "cmbStringerSec", "txtStringerSecUniWei", "lblRol1", "lblRol2"}},
        {"SetCagedLadderStringerType",
         "fmCagLad",
         2,
         "optStrRol",
         {"txtCagLadStrBarWid", "txtCagLadStrBarThi", "cmbStringerProTyp", "cmbStringerPro", "cmbStringerSec",
          "txtStringerSecUniWei"},
         {"cmbStringerProTyp", "cmbStringerPro", "cmbStringerSec", "lblRol1", "lblRol2"},
         {"txtCagLadStrBarWid", "txtCagLadStrBarThi", "txtStringerSecUniWei", "lblBar1", "lblBar2"}},
        {"SetStaircaseBracing",
         "fmStaCas",
         1,
         "optBraYes",
         {"cmbBracingProTyp", "cmbBracingPro", "cmbBracingSec", "txtBracingSecUniWei"},
         {"cmbBracingProTyp", "cmbBracingPro", "cmbBracingSec", "lblBra1", "lblBra2", "lblBra3", "lblBra4"},
         {"txtBracingSecUniWei"}},
        {"SetStaircaseBracing",
         "fmStaCas",
         2,
         "optBraNo",
         {"cmbBracingProTyp", "cmbBracingPro", "cmbBracingSec", "txtBracingSecUniWei"},
         {},
         {"cmbBracingProTyp", "cmbBracingPro", "cmbBracingSec", "txtBracingSecUniWei", "lblBra1", "lblBra2", "lblBra3",
          "lblBra4"}},
    };
    return cases;
}

// Every input of the group holds text and every switchable control has the
// state opposite to the one expected.
void Scramble(host::Form& form, const GroupCase& c) {
    for (const char* name : c.inputs) form.Controls(name).SetValue(std::string("x"));
    // Every control flips to the state opposite its expected one, so each check needs the
    // procedure itself to set it.
    for (const char* name : c.enabled) form.Controls(name).SetEnabled(false);
    for (const char* name : c.disabled) form.Controls(name).SetEnabled(true);
}

// Each case runs twice on the same form: first from the state left before, then with the chosen
// option already `true`. Both runs must blank the inputs and set the Enabled states.
TEST_F(OptionGroups, EachModeSelectsBlanksBothSidesAndSwitchesEnabled) {
    for (const GroupCase& c : Cases()) {
        SCOPED_TRACE(std::string(c.procedure) + " " + std::to_string(c.mode));
        host::Form& form = Show(c.form);
        // The chosen option already selected still blanks both sides.
        for (bool alreadySelected : {false, true}) {
            if (alreadySelected) form.Controls(c.selected).SetValue(true);
            State().blnEventsOn = false;  // the form's own handlers stay out of it
            Scramble(form, c);
            State().blnEventsOn = true;
            // The caged-ladder procedures run with events off. Bracing needs events on, because
            // with them off it returns early, as `BracingWaitsForTheEventsFlag` shows.
            if (std::string(c.procedure) != "SetStaircaseBracing") State().blnEventsOn = false;
            Run(c.procedure, {c.mode});
            State().blnEventsOn = true;
            EXPECT_EQ(form.Controls(c.selected).Value(), rt::Variant(true));
            for (const char* name : c.inputs) EXPECT_EQ(Text(form, name), "") << name;
            for (const char* name : c.enabled) EXPECT_TRUE(Enabled(form, name)) << name;
            for (const char* name : c.disabled) EXPECT_FALSE(Enabled(form, name)) << name;
        }
    }
}

// Modes 0, 3 and -1 leave the hoop inputs as they were. Bracing with no staircase loaded must
// return without error.
TEST_F(OptionGroups, OtherModesAndMissingFormsChangeNothing) {
    host::Form& form = Show("fmCagLad");
    State().blnEventsOn = false;
    form.Controls("txtCagLadHooConRun").SetValue(std::string("450"));
    for (int16_t mode : {int16_t{0}, int16_t{3}, int16_t{-1}}) {
        Run("SetCagedLadderHoopType", {mode});
        EXPECT_EQ(Text(form, "txtCagLadHooConRun"), "450");
    }
    // The staircase is not loaded: nothing to do, no error.
    State().blnEventsOn = true;
    // Events are switched on so the call gets past the flag check and reaches the missing-form
    // case.
    Run("SetStaircaseBracing", {int16_t{1}});
}

// With events off, bracing mode 2 changes no control, but the screen updating it turns off first
// stays off.
TEST_F(OptionGroups, BracingWaitsForTheEventsFlag) {
    host::Form& form = Show("fmStaCas");
    State().blnEventsOn = false;
    form.Controls("cmbBracingProTyp").SetValue(std::string("EQUAL ANGLE"));
    form.Controls("cmbBracingProTyp").SetEnabled(true);
    Run("SetStaircaseBracing", {int16_t{2}});
    EXPECT_EQ(Text(form, "cmbBracingProTyp"), "EQUAL ANGLE");
    EXPECT_TRUE(Enabled(form, "cmbBracingProTyp"));
    EXPECT_FALSE(host.Application().ScreenUpdating()) << "the screen goes off before the test";
}

class HelpPages : public AssemblyFixture {};

// Each form shows one information box per tip page with exactly the given prompt length. Each
// prompt starts with a fixed heading and has no trailing newline. Afterwards `intCheckFailed` is 0
// and `lngMsgAnswer` is 1.
TEST_F(HelpPages, EachFormShowsItsPagesWhole) {
    const struct {
        const char* form;
        std::vector<size_t> lengths;
    } cases[] = {{"fmHanRai", {955, 1021}}, {"fmCagLad", {1002, 879, 684}}, {"fmStaCas", {945, 956, 659}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        host::Form& form = Show(c.form);
        Ui().ClearLog();
        // Set to 1 beforehand so the check after the loop shows that Help resets it.
        State().intCheckFailed = 1;
        user.Click(form, "cmdHelp");
        ASSERT_EQ(Ui().Messages().size(), c.lengths.size());
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            const embedded::MessageRecord& m = Ui().Messages()[i];
            EXPECT_EQ(m.prompt.size(), c.lengths[i]) << "page " << i + 1;
            EXPECT_EQ(m.style, rt::vbInformation);
            EXPECT_EQ(m.title, std::optional<std::string>("Wendlor Technologies"));
            // For the second of three pages the heading reads 23 spaces, then "TIPS FOR THIS SHEET
            // [2 OF 3] ", then two CRLFs.
            EXPECT_TRUE(m.prompt.starts_with(std::string(23, ' ') + "TIPS FOR THIS SHEET [" + std::to_string(i + 1) +
                                             " OF " + std::to_string(c.lengths.size()) + "] \r\n\r\n"));
            EXPECT_FALSE(m.prompt.ends_with("\n"));
        }
        EXPECT_EQ(State().intCheckFailed, 0);
        EXPECT_EQ(State().lngMsgAnswer, 1);
    }
}

// The first page's box fails and is not logged, yet pages 2 and 3 are still shown, so the log
// holds two boxes.
TEST_F(HelpPages, AFailedBoxStillLeadsToTheNextPage) {
    host::Form& form = Show("fmStaCas");
    Ui().ClearLog();
    Ui().FailNextMessageBoxes(1);
    user.Click(form, "cmdHelp");
    ASSERT_EQ(Ui().Messages().size(), 2u);
    EXPECT_TRUE(Ui().Messages()[0].prompt.find("[2 OF 3]") != std::string::npos);
    // The third page has one empty line after its heading, the others two.
    EXPECT_TRUE(Ui().Messages()[1].prompt.find("[3 OF 3] \r\n\r\nNotes:") != std::string::npos);
}

}  // namespace
}  // namespace kalvo::testing
