// The assembly forms on the shared frame: registry, navigation and the
// store, Clear, the SST check, Open Section Database and fitting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/assemblies_fixture.h"
#include "host/workbook.h"
#include "runtime/msgbox.h"

namespace kalvo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds nothing to `AssemblyFixture`; it only groups the frame tests.
class AssemblyFrame : public AssemblyFixture {};

// Counts the names under "form." but not its "form.UserForm_" entries. The dot keeps one form's
// prefix from matching a longer form name.
size_t EntriesOf(const Registry& registry, const std::string& form) {
    size_t count = 0;
    for (const auto& [name, entry] : registry.Entries()) {
        if (name.starts_with(form + ".") && !name.starts_with(form + ".UserForm_")) ++count;
    }
    return count;
}

// The counts 67 + 83 + 247 = 397 form entries, plus the three standard procedures below, make the
// four hundred names of the test's title.
TEST_F(AssemblyFrame, RegistryHoldsTheFourHundredNames) {
    const Registry& registry = Lib().registry;
    EXPECT_EQ(EntriesOf(registry, "fmHanRai"), 67u);
    EXPECT_EQ(EntriesOf(registry, "fmCagLad"), 83u);
    EXPECT_EQ(EntriesOf(registry, "fmStaCas"), 247u);
    for (const char* procedure : {"SetCagedLadderHoopType", "SetCagedLadderStringerType", "SetStaircaseBracing"}) {
        ASSERT_NE(registry.Find(procedure), nullptr) << procedure;
        EXPECT_EQ(registry.Find(procedure)->kind, EntryKind::StandardProcedure);
    }
    // No name offered to the registry may have been turned away.
    EXPECT_THAT(registry.Rejected(), IsEmpty());
    // None of these handlers may be registered, so changing these boxes runs no code.
    for (const char* none :
         {"fmHanRai.txtHanRaiEndDisR_Change", "fmHanRai.txtHanRaiHUniWei_Change", "fmHanRai.txtHanRaiWei1_Change",
          "fmHanRai.cmbHanRaiSST1_Change", "fmHanRai.txtHanRaiRem1_Change", "fmHanRai.txtHanRaiLen16_Change",
          "fmCagLad.txtCagLadEndHooWid1_Change", "fmCagLad.txtCagLadEndHooThi1_Change",
          "fmCagLad.txtStringerSecUniWei_Change", "fmCagLad.txtCagLadWei1_Change", "fmStaCas.cmbStaCasFliID1_Change",
          "fmStaCas.txtStaCasWidFli1_Change", "fmStaCas.cmbStaCasSST20_Change", "fmStaCas.txtStaCasRem1_Change",
          "fmStaCas.txtStaCasWei1_Change", "fmStaCas.txtBracingSecUniWei_Change", "fmStaCas.txtStaCasA21_Change"}) {
        EXPECT_EQ(registry.Find(none), nullptr) << none;
    }
    // These handlers and routines must be present, so each can be looked up by name.
    for (const char* some :
         {"fmCagLad.txtCagLadBasHei_Change", "fmCagLad.txtCagLadEndHooWid_Change", "fmStaCas.cmbStaCasFloTyp20_Change",
          "fmStaCas.ApplyStaircaseFloorType", "fmHanRai.RecalcAllRows", "fmStaCas.cmdHelp_Click"}) {
        EXPECT_NE(registry.Find(some), nullptr) << some;
    }
}

// Default then Next on each form in turn stores its first rows into FormData, with the handrail in
// column 18, the ladder in 19 and the staircase in 20. Showing the staircase again reads them
// back.
TEST_F(AssemblyFrame, DefaultThenNextStoresTheFirstRows) {
    host::Form& handrail = Show("fmHanRai");
    user.Click(handrail, "cmdDefault");
    user.Click(handrail, "cmdNext");
    // `Loaded` returns the form that Next opened, so the test can go on without calling `Show`.
    host::Form& ladder = *Loaded("fmCagLad");
    user.Click(ladder, "cmdDefault");
    user.Click(ladder, "cmdNext");
    host::Form& stair = *Loaded("fmStaCas");
    user.Select(stair, "cmbStringerProTyp", "CHANNEL");
    user.Select(stair, "cmbStringerPro", "UPN");
    user.Click(stair, "cmdDefault");
    user.Click(stair, "cmdNext");
    EXPECT_EQ(FormData(14, 18), "10");
    EXPECT_EQ(FormData(17, 18), "266.46");
    EXPECT_EQ(FormData(30, 19), "6");
    EXPECT_EQ(FormData(15, 19), "True") << "flat-bar stringers";
    EXPECT_EQ(FormData(18, 19), "False");
    EXPECT_EQ(FormData(17, 20), "S1");
    EXPECT_EQ(FormData(32, 20), "Enabled");
    EXPECT_EQ(FormData(33, 20), "Disabled");
    EXPECT_EQ(FormData(49, 20), "Disabled") << "a blank flight's floor boxes";
    // Coming back shows what was stored, the floor states included.
    host::Form& again = Show("fmStaCas");
    EXPECT_EQ(Text(again, "txtStaCasWei1"), "587.25");
    EXPECT_TRUE(Enabled(again, "cmbStaCasGraSiz1"));
    EXPECT_FALSE(Enabled(again, "cmbStaCasCheThi1"));
    EXPECT_EQ(Text(again, "cmbStringerSec"), "UPN-240");
}

// A text that is not a form title, including an empty one, keeps the form and saves nothing. A
// title saves the current form first, whether it opens the same form or another.
TEST_F(AssemblyFrame, GoToGoesOnlyToTitles) {
    host::Form& form = Show("fmCagLad");
    user.Click(form, "cmdDefault");
    for (const char* text : {"nonsense", ""}) {
        form.Controls("cmbLis").SetValue(std::string(text));
        user.Click(form, "cmdGoTo");
        EXPECT_THAT(VisibleForms(), ElementsAre("fmCagLad"));
        EXPECT_EQ(FormData(30, 19), "") << "nothing saved";
    }
    form.Controls("cmbLis").SetValue(std::string("Caged Ladder"));
    user.Click(form, "cmdGoTo");
    EXPECT_THAT(VisibleForms(), ElementsAre("fmCagLad"));
    EXPECT_EQ(FormData(30, 19), "6");
    form.Controls("cmbLis").SetValue(std::string("Staircase"));
    user.Click(form, "cmdGoTo");
    EXPECT_THAT(VisibleForms(), ElementsAre("fmStaCas"));
}

// An SST of 31 is outside 1–30, so Next shows a critical box, sets `intCheckFailed`, keeps the
// form, focuses the bad combo and stores nothing.
TEST_F(AssemblyFrame, AnSstOutOfRangeKeepsTheUserOnTheForm) {
    SetFormData(8, 2, true);
    host::Form& form = Show("fmHanRai");
    user.Click(form, "cmdDefault");
    user.Type(form, "txtHanRaiLen7", "10");
    user.Select(form, "cmbHanRaiBT7", "1");
    form.Controls("cmbHanRaiSST7").SetText("31");
    Ui().ClearLog();
    user.Click(form, "cmdNext");
    ASSERT_EQ(Ui().Messages().size(), 1u);
    EXPECT_EQ(Ui().Messages()[0].prompt, "Select a value for SST (1\u201330) for member in Row-7");
    EXPECT_EQ(Ui().Messages()[0].style, rt::vbCritical);
    EXPECT_EQ(State().intCheckFailed, 1);
    EXPECT_THAT(VisibleForms(), ElementsAre("fmHanRai"));
    ASSERT_NE(form.ActiveControl(), nullptr);
    EXPECT_EQ(form.ActiveControl()->Name(), "cmbHanRaiSST7");
    EXPECT_EQ(FormData(14, 18), "");
}

// Clear blanks the boxes and resets the hoop and stringer options with their Enabled states. The
// vertical bar count option stays, and the flags end with events on and loading off.
TEST_F(AssemblyFrame, ClearLeavesWhatEachFormNeeds) {
    host::Form& ladder = Show("fmCagLad");
    user.Click(ladder, "cmdDefault");
    user.Choose(ladder, "optCagLadVerNum9");
    user.Choose(ladder, "optStrRol");
    user.Choose(ladder, "optCagLadHooTypCon");
    user.Click(ladder, "cmdClear");
    EXPECT_EQ(ladder.Controls("optStrBar").Value(), rt::Variant(true));
    EXPECT_EQ(ladder.Controls("optCagLadHooTypPar").Value(), rt::Variant(true));
    // Unlike the other option groups, the bar count choice survives Clear.
    EXPECT_EQ(ladder.Controls("optCagLadVerNum9").Value(), rt::Variant(true)) << "the bar count stays";
    EXPECT_TRUE(Enabled(ladder, "txtCagLadStrBarWid"));
    EXPECT_FALSE(Enabled(ladder, "cmbStringerProTyp"));
    EXPECT_TRUE(Enabled(ladder, "txtCagLadHooParRad"));
    EXPECT_FALSE(Enabled(ladder, "txtCagLadHooConRad"));
    for (const char* box : {"txtCagLadEndHooWid", "txtCagLadHei1", "txtCagLadWei1", "txtCagLadRem1", "cmbLis"}) {
        EXPECT_EQ(Text(ladder, box), "") << box;
    }

    host::Form& stair = Show("fmStaCas");
    user.Select(stair, "cmbStringerProTyp", "CHANNEL");
    user.Select(stair, "cmbStringerPro", "UPN");
    user.Click(stair, "cmdDefault");
    user.Click(stair, "cmdClear");
    EXPECT_EQ(stair.Controls("optBraNo").Value(), rt::Variant(true));
    EXPECT_FALSE(Enabled(stair, "cmbBracingProTyp"));
    EXPECT_FALSE(Enabled(stair, "lblBra1"));
    for (const char* box : {"cmbStringerProTyp", "txtStaCasWidOve", "cmbStaCasID1", "txtStaCasWei1"}) {
        EXPECT_EQ(Text(stair, box), "") << box;
    }

    host::Form& handrail = Show("fmHanRai");
    user.Click(handrail, "cmdDefault");
    user.Click(handrail, "cmdClear");
    for (const char* box : {"cmbHanRaiPro", "cmbHanRaiHSec", "txtHanRaiHUniWei", "txtHanRaiLen1", "txtHanRaiWei1"}) {
        EXPECT_EQ(Text(handrail, box), "") << box;
    }
    EXPECT_TRUE(State().blnEventsOn);
    EXPECT_FALSE(State().blnLoading);
}

// Open Section Database hides every form, makes the form's weight sheets visible and activates the
// first one. Activating the "Kalvo" sheet brings the same form back.
TEST_F(AssemblyFrame, OpenSectionDatabaseShowsTheFormsSheets) {
    const struct {
        const char* form;
        std::vector<std::string> sheets;
    } cases[] = {{"fmHanRai", {"WeiCHS"}},
                 {"fmCagLad", {"WeiChaHR", "WeiEquAngHR", "WeiUneAngHR"}},
                 {"fmStaCas", {"WeiIRol", "WeiRHS", "WeiSHS", "WeiChaHR", "WeiTee", "WeiEquAngHR", "WeiUneAngHR"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        host::Form& form = Show(c.form);
        user.Click(form, "cmdOpenDatabase");
        EXPECT_THAT(VisibleForms(), IsEmpty());
        for (const std::string& sheet : c.sheets) EXPECT_EQ(Sheet(sheet).Visible(), host::xlSheetVisible) << sheet;
        ASSERT_NE(book.ActiveSheet(), nullptr);
        EXPECT_EQ(book.ActiveSheet()->Name(), c.sheets[0]);
        user.ActivateSheet(Sheet("Kalvo"));
        EXPECT_THAT(VisibleForms(), ElementsAre(c.form));
    }
}

// Design sizes are checked for all three forms. The staircase opens with scroll area 766 × 652,
// which is its 746 × 612 design plus 20 and 40.
TEST_F(AssemblyFrame, DesignsAndFitting) {
    const struct {
        const char* form;
        double width;
        double height;
    } sizes[] = {{"fmHanRai", 612, 504}, {"fmCagLad", 612, 576}, {"fmStaCas", 746, 612}};
    for (const auto& s : sizes) {
        const embedded::FormDesign* design = host.Forms().Design(s.form);
        ASSERT_NE(design, nullptr);
        EXPECT_EQ(design->width, s.width) << s.form;
        EXPECT_EQ(design->height, s.height) << s.form;
    }
    host::Form& form = Show("fmStaCas");
    EXPECT_EQ(form.ScrollBars(), 3);
    EXPECT_EQ(form.ScrollWidth(), 766);
    EXPECT_EQ(form.ScrollHeight(), 652);
    EXPECT_EQ(form.Left(), 347);
    EXPECT_EQ(form.Top(), 84);
    // The design is the form as Clear leaves it (a load from a blank store
    // unselects both options), and the boxes only the program writes.
    const embedded::FormDesign* stair = host.Forms().Design("fmStaCas");
    // Searches only the children of top-level controls and returns a default `ControlDesign` when
    // the name is not found.
    const auto designed = [&](const std::string& name) {
        for (const embedded::ControlDesign& frame : stair->controls) {
            for (const embedded::ControlDesign& c : frame.children) {
                if (c.name == name) return c;
            }
        }
        return embedded::ControlDesign{};
    };
    EXPECT_EQ(designed("optBraNo").value, rt::Variant(true));
    EXPECT_FALSE(designed("cmbBracingPro").enabled);
    EXPECT_FALSE(designed("lblBra4").enabled);
    EXPECT_FALSE(Enabled(form, "txtStaCasWidFli1"));
    // The weight boxes are locked, so only the program writes them.
    EXPECT_TRUE(form.Controls("txtStringerSecUniWei").Locked());
    EXPECT_TRUE(form.Controls("txtStaCasWei20").Locked());
    EXPECT_EQ(form.Controls("optBraYes").GroupName(), "Bra");
}

}  // namespace
}  // namespace kalvo::testing
