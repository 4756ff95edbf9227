// The frame of the rolled-section forms, on the default workbook: design,
// registry, navigation with its save, the go-to list, the SST check, Clear,
// Open Section Database and fitting. The chain, the check of two tables and
// what Next stores are checked for every form in every_form_frame_test.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "forms/form_module.h"
#include "forms/frame.h"
#include "host/form_design.h"
#include "runtime/msgbox.h"
#include "support/form_designs.h"
#include "support/program_workbook_fixture.h"
#include "workbook/navigation.h"

namespace kalvo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the shared checks need to know about one rolled-section form.
struct RolledForm {
    // Form class name.
    const char* name;
    // Catalogue sheets the Open Section Database button shows; the first one becomes active.
    std::vector<std::string> sheets;
    // Design width.
    double width;
    // Design height.
    double height;
    // The SST and weight prefixes of its tables, in check order.
    std::vector<std::string> stems;
};

// The seven rolled-section forms, built once and shared by every test here.
const std::vector<RolledForm>& RolledForms() {
    static const std::vector<RolledForm> kForms = {
        {"fmIRol", {"WeiIRol"}, 584, 636, {"IRol"}},
        {"fmTRol", {"WeiTee"}, 544, 366, {"Tee"}},
        {"fmAngHR", {"WeiEquAngHR", "WeiUneAngHR"}, 602, 594, {"AngEquAngHR", "AngUneAngHR"}},
        {"fmAngCF", {"WeiNonRolSec"}, 514, 276, {"AngEquAngCF"}},
        {"fmCRol", {"WeiChaHR", "WeiNonRolSec"}, 602, 414, {"CSecChaHR", "CSecChaCF"}},
        {"fmTubSec", {"WeiSHS", "WeiRHS"}, 544, 684, {"TubSecSHS", "TubSecRHS"}},
        // The round-bar table has no unit weight; its hollow sections stand for the form.
        {"fmCirSec", {"WeiCHS"}, 544, 504, {"CirSecCHS"}},
    };
    // Returned by reference; all tests share this one list.
    return kForms;
}

using testing::FindDesign;
using testing::ModuleOf;

// Checks each form's design data as it is declared, without showing the form.
TEST(RolledFrameDesign, SizesCaptionsButtonsFramesAndLockedBoxes) {
    // Every rolled-section form is checked.
    for (const RolledForm& f : RolledForms()) {
        // Names the form in any failure.
        SCOPED_TRACE(f.name);
        // The design is read from the form's module.
        const host::FormDesign d = ModuleOf(f.name).design();
        // The design's class name matches the form name.
        EXPECT_EQ(d.className, f.name);
        // The caption is the title that the go-to lists show for this form.
        EXPECT_EQ(d.caption, TitleOf(f.name));
        // The design width matches the table above.
        EXPECT_EQ(d.width, f.width);
        // The design height matches the table above.
        EXPECT_EQ(d.height, f.height);
        // The five frame buttons that every rolled-section form carries, with their captions.
        const std::pair<const char*, const char*> buttons[] = {{"cmdClear", "Clear"},
                                                               {"cmdPrevious", "Previous"},
                                                               {"cmdNext", "Next"},
                                                               {"cmdGoTo", "Click here to go to"},
                                                               {"cmdOpenDatabase", "Open Section Database"}};
        // Each button must exist and carry its caption.
        for (const auto& [name, caption] : buttons) {
            // Looks up the button among the design's controls.
            const host::ControlDesign* b = FindDesign(d.controls, name);
            // ASSERT stops here, before the null is dereferenced below.
            ASSERT_NE(b, nullptr) << name;
            // The button's caption.
            EXPECT_EQ(b->caption, caption);
        }
        // The go-to combo that the frame fills with titles.
        ASSERT_NE(FindDesign(d.controls, "cmbLis"), nullptr);
        // Every table of the form has a frame named "fra" + stem.
        for (const std::string& stem : f.stems) {
            // Looks up the table's frame.
            const host::ControlDesign* frame = FindDesign(d.controls, "fra" + stem);
            // ASSERT stops here if the frame is missing.
            ASSERT_NE(frame, nullptr) << stem;
            // Every frame has a caption.
            EXPECT_FALSE(frame->caption.empty());
            // "%s" is replaced by the stem, e.g. "txt%sWei1" → "txtIRolWei1".
            for (const char* field : {"txt%sUniWei1", "txt%sWei1"}) {
                // Copies the pattern so it can be filled in.
                std::string name(field);
                // Inserts the stem where "%s" stands.
                name.replace(name.find("%s"), 2, stem);
                // The boxes are searched among the frame's children, not among the form's
                // top-level controls.
                const host::ControlDesign* box = FindDesign(frame->children, name);
                // ASSERT stops here if the box is missing.
                ASSERT_NE(box, nullptr) << name;
                // Unit weight and weight are locked against typing.
                EXPECT_TRUE(box->locked) << name;
                // Locked but still enabled.
                EXPECT_TRUE(box->enabled) << name;
            }
            // The length box takes input, unlike the two result boxes above.
            EXPECT_FALSE(FindDesign(frame->children, "txt" + stem + "Len1")->locked);
        }
    }
}

// Field widths of the row grid; a field with no width of its own gets 36.
TEST(RolledFrameDesign, GridWidthsAndHeights) {
    // Width of the profile column.
    EXPECT_EQ(ColumnWidth("Pro"), 84);
    // Width of the remark column.
    EXPECT_EQ(ColumnWidth("Rem"), 90);
    // Width of the diameter column.
    EXPECT_EQ(ColumnWidth("Dia"), 42);
    // Any unknown field falls back to 36.
    EXPECT_EQ(ColumnWidth("Unknown"), 36);
}

// Shows the rolled-section forms on the program workbook with FormData column 2 preset.
class RolledFrameTest : public testing::ProgramWorkbookFixture {
protected:
    // Sets column 2 of FormData rows 1, 3 and 4 to "European" and rows 5, 6 and 7 to "British"
    // before any form is shown.
    RolledFrameTest() {
        for (int32_t row : {1, 3, 4}) SetFormData(row, 2, "European");
        for (int32_t row : {5, 6, 7}) SetFormData(row, 2, "British");
    }
    // Row 1 of fmIRol: IPE-200, length 6, number 2, extra 5.
    void FillIRolRow(host::Form& form, int32_t row) {
        // Row suffix for the box names.
        const std::string n = std::to_string(row);
        // Profile and section are selected from their combo lists rather than typed.
        user.Select(form, "cmbIRolPro" + n, "IPE");
        user.Select(form, "cmbIRolSec" + n, "IPE-200");
        // Length, number and extra are typed key by key.
        user.Type(form, "txtIRolLen" + n, "6");
        user.Type(form, "txtIRolNum" + n, "2");
        user.Type(form, "txtIRolExt" + n, "5");
    }
};

// Every rolled-section form registers the same ten frame names, and change handlers only for row
// input boxes.
TEST_F(RolledFrameTest, RegistryHoldsTheFrameAndRowNamesOnly) {
    // The library's registry of entries.
    const Registry& registry = Lib().registry;
    // No entry was rejected.
    EXPECT_THAT(registry.Rejected(), IsEmpty());
    // Each of the seven forms has each of the ten names.
    for (const RolledForm& f : RolledForms()) {
        const std::string form(f.name);
        // Buttons, form procedures and form events.
        for (const char* name : {".cmdClear_Click", ".cmdPrevious_Click", ".cmdNext_Click", ".cmdGoTo_Click",
                                 ".cmdOpenDatabase_Click", ".SwitchToForm", ".ValidateFormSst", ".UserForm_Initialize",
                                 ".UserForm_Terminate", ".UserForm_QueryClose"}) {
            // Each name is found under this form.
            EXPECT_NE(registry.Find(form + name), nullptr) << form + name;
        }
    }
    // Rows run from 1 to 30: row 30 has a length handler and row 31 has none.
    EXPECT_NE(registry.Find("fmIRol.txtIRolLen30_Change"), nullptr);
    // Row 1's profile combo has a handler.
    EXPECT_NE(registry.Find("fmIRol.cmbIRolPro1_Change"), nullptr);
    // Row 31 has no handler.
    EXPECT_EQ(registry.Find("fmIRol.txtIRolLen31_Change"), nullptr);
    // SST, remark, unit weight and weight have no change handler, so editing them recalculates
    // nothing.
    for (const char* field : {"cmbIRolSST1", "txtIRolRem1", "txtIRolUniWei1", "txtIRolWei1"}) {
        EXPECT_EQ(registry.Find(std::string("fmIRol.") + field + "_Change"), nullptr) << field;
    }
    // Per form: the rows' handlers and the frame's seven names.
    const std::pair<const char*, size_t> counts[] = {{"fmIRol", 150}, {"fmTRol", 60}, {"fmTubSec", 120}};
    // The counts are checked for each of these three forms.
    for (const auto& [form, rows] : counts) {
        // Change handlers of this form.
        size_t handlers = 0;
        // Frame names of this form.
        size_t frame = 0;
        // Scans every registered entry.
        for (const auto& [name, entry] : registry.Entries()) {
            // The prefix with the dot keeps one form's entries apart from another's.
            if (!name.starts_with(std::string(form) + ".")) continue;
            // Change handlers count as row handlers; any other name counts toward the frame unless
            // the framework supplies it.
            if (name.ends_with("_Change")) ++handlers;
            else if (!testing::IsFormFrameworkEntry(name)) ++frame;
        }
        // The form's row handlers.
        EXPECT_EQ(handlers, rows) << form;
        // The form's frame names.
        EXPECT_EQ(frame, 7u) << form;
    }
    // The seven forms together: 640 row handlers, 35 frame events and 18
    // form procedures; Initialize and Terminate are the framework's.
    size_t rowHandlers = 0;
    // Click handlers of the frame buttons.
    size_t frameEvents = 0;
    // Every other entry that is neither a row handler nor a framework entry.
    size_t procedures = 0;
    // One pass over all entries, classified by form and by suffix.
    for (const auto& [name, entry] : registry.Entries()) {
        // Keeps only entries whose name starts with a rolled-section form name and a dot.
        const bool rolled = std::any_of(RolledForms().begin(), RolledForms().end(), [&](const RolledForm& f) {
            return name.starts_with(std::string(f.name) + ".");
        });
        // Entries of other forms and framework entries are skipped.
        if (!rolled || testing::IsFormFrameworkEntry(name)) continue;
        // Suffix "_Change" marks a row handler, "_Click" a frame event; everything else counts as
        // a procedure.
        if (name.ends_with("_Change")) ++rowHandlers;
        else if (name.ends_with("_Click")) ++frameEvents;
        else ++procedures;
    }
    // Row handlers of all seven forms.
    EXPECT_EQ(rowHandlers, 640u);
    // The frame button events.
    EXPECT_EQ(frameEvents, 35u);
    // The form procedures.
    EXPECT_EQ(procedures, 18u);
    // 640 + 35 + 18 = 693, so every remaining entry fell into one of the three groups.
    EXPECT_EQ(rowHandlers + frameEvents + procedures, 693u);
}

// A first show leaves all 30 rows empty, with weight boxes enabled until a row is computed.
TEST_F(RolledFrameTest, FirstShowIsEmptyWithEnabledWeightBoxes) {
    // First show of fmIRol.
    host::Form& form = Show("fmIRol");
    // Checks rows 1 to 30.
    for (int32_t row = 1; row <= 30; ++row) {
        // Row suffix.
        const std::string n = std::to_string(row);
        // Every box of the row.
        for (const char* field :
             {"cmbIRolPro", "cmbIRolSec", "txtIRolUniWei", "txtIRolLen", "txtIRolWei", "cmbIRolSST", "txtIRolRem"}) {
            // Each box is empty.
            EXPECT_EQ(Text(form, field + n), "") << field << n;
        }
        // The weight box is enabled.
        EXPECT_TRUE(form.Controls("txtIRolWei" + n).Enabled()) << n;
    }
}

// The go-to list holds every title except the form's own, in the order FormTitles gives them.
TEST_F(RolledFrameTest, NavigationListHoldsTheOther25Titles) {
    // Shows fmTubSec.
    host::Form& form = Show("fmTubSec");
    // The go-to combo.
    host::Control& list = form.Controls("cmbLis");
    // The other titles, in FormTitles order.
    std::vector<std::string> expected;
    for (const FormTitle& t : FormTitles()) {
        // The form's own title is left out.
        if (t.name != "fmTubSec") expected.emplace_back(t.title);
    }
    // The list's items as text.
    std::vector<std::string> items;
    // Each item is read as text.
    for (int32_t i = 0; i < list.ListCount(); ++i) items.push_back(rt::CStr(list.List(i)));
    // Same titles, same order.
    EXPECT_EQ(items, expected);
}

// What Next stores is checked for every form (every_form_frame_test.cpp).
TEST_F(RolledFrameTest, ComingBackAfterNextShowsTheRowsUnchanged) {
    // Turns the SST check on, so row 1 needs an SST before Next will move.
    SetFormData(8, 2, true);
    // Shows fmIRol.
    host::Form& form = Show("fmIRol");
    // Fills row 1.
    FillIRolRow(form, 1);
    // Without an SST, Next would stop on this weighed row.
    user.Select(form, "cmbIRolSST1", "4");
    // A remark that has to come back.
    user.Type(form, "txtIRolRem1", "grid A");
    // Next stores the rows and moves on.
    user.Click(form, "cmdNext");
    // A catalogue edit does not reach the stored row (nothing recalculated on a show).
    for (int32_t r = 4; r <= 400; ++r) {
        // Writes 99 wherever IPE-200 is found.
        if (rt::CStr(Sheet("WeiIRol").Cells(r, 1).Value()) == "IPE-200") Sheet("WeiIRol").Cells(r, 2).SetValue(99.0);
    }
    // Shows fmIRol again.
    host::Form& again = Show("fmIRol");
    // Showing it again returns the same form object.
    EXPECT_EQ(&again, &form);
    // The old 22.4 and 282.24 are shown, not values based on 99.
    EXPECT_EQ(Text(again, "txtIRolUniWei1"), "22.4");
    // Weight still 282.24.
    EXPECT_EQ(Text(again, "txtIRolWei1"), "282.24");
    // The section is kept.
    EXPECT_EQ(Text(again, "cmbIRolSec1"), "IPE-200");
    // The remark is kept.
    EXPECT_EQ(Text(again, "txtIRolRem1"), "grid A");
}

// Only a known title moves; other texts leave the form as it is and store nothing.
TEST_F(RolledFrameTest, GoToOpensTheTitledFormAndIgnoresOtherTexts) {
    // Shows fmIRol.
    host::Form& form = Show("fmIRol");
    // A text that is no title, and an empty text.
    for (const char* text : {"nonsense", ""}) {
        // The text is set directly; no item is selected.
        form.Controls("cmbLis").SetText(text);
        // Clicks Go To.
        user.Click(form, "cmdGoTo");
        // fmIRol stays the only visible form.
        EXPECT_THAT(VisibleForms(), ElementsAre("fmIRol")) << text;
        // FormData(1, 5) stays empty, so nothing was stored.
        EXPECT_EQ(FormData(1, 5), "") << text;
    }
    // Its own title saves and reloads it.
    user.Type(form, "txtIRolRem2", "kept");
    // Choosing the form's own title stores the rows and shows the form again; the remark lands in
    // FormData(18, 5).
    form.Controls("cmbLis").SetText("I-Section (Rolled)");
    // Clicks Go To.
    user.Click(form, "cmdGoTo");
    // fmIRol is shown again.
    EXPECT_THAT(VisibleForms(), ElementsAre("fmIRol"));
    // The remark was stored.
    EXPECT_EQ(FormData(18, 5), "kept");
    // Another title, selected from the list.
    user.Select(form, "cmbLis", "Tube Section");
    // Clicks Go To.
    user.Click(form, "cmdGoTo");
    // Its form becomes the visible one.
    EXPECT_THAT(VisibleForms(), ElementsAre("fmTubSec"));
}

// With the check on, a weighed row with a bad SST stops Next with a critical message and puts the
// focus on its SST box.
TEST_F(RolledFrameTest, SstCheckStopsTheMoveOnAWeightedRow) {
    // Turns the SST check on.
    SetFormData(8, 2, true);
    // Shows fmIRol.
    host::Form& form = Show("fmIRol");
    // Empty, zero, out of the 1–30 range, not a whole number, and not a number.
    for (const char* sst : {"", "0", "31", "2.5", "x"}) {
        // Names the SST text in any failure.
        SCOPED_TRACE(sst);
        // Row 7 gets a weight, so its SST is checked.
        FillIRolRow(form, 7);
        // The SST text is set directly.
        form.Controls("cmbIRolSST7").SetText(sst);
        // Counts the messages before the click.
        const size_t before = Messages().size();
        // Clicks Next.
        user.Click(form, "cmdNext");
        // Exactly one new message.
        ASSERT_EQ(Messages().size(), before + 1);
        // The new message.
        const embedded::MessageRecord& m = Messages().back();
        // The message names the row.
        EXPECT_EQ(m.prompt, "Select a value for SST (1\u201330) for member in Row-7");
        // Critical style.
        EXPECT_EQ(m.style, rt::vbCritical);
        // The message title.
        EXPECT_EQ(m.title, "Wendlor Technologies");
        // The failure is recorded in the program state.
        EXPECT_EQ(State().intCheckFailed, 1);
        // The form stays.
        EXPECT_THAT(VisibleForms(), ElementsAre("fmIRol"));
        // FormData(55, 5) stays empty, so nothing was stored.
        EXPECT_EQ(FormData(55, 5), "");
        // Something has the focus.
        ASSERT_NE(form.ActiveControl(), nullptr);
        // The focus is on row 7's SST box.
        EXPECT_EQ(form.ActiveControl()->Name(), "cmbIRolSST7");
    }
}

// The check applies only when FormData(8, 2) is true. Then " 12 " passes, padded with spaces,
// while "x" fails.
TEST_F(RolledFrameTest, SstCheckPassesGoodCategoriesAndUncheckedSwitches) {
    // One setting of FormData(8, 2), one SST text, and whether Next gets past the check.
    struct Case {
        // false, the text "abc" and an empty Variant all turn the check off.
        rt::Variant b8;
        // SST text put into row 3.
        const char* sst;
        // Whether Next moves to the next form.
        bool passes;
    };
    // Only the last case, with the check on and "x", stops.
    const Case cases[] = {
        {true, " 12 ", true}, {false, "x", true}, {"abc", "x", true}, {rt::Variant(), "x", true}, {true, "x", false}};
    // Each case sets the switch and shows fmIRol again.
    for (const Case& c : cases) {
        // Names the SST text in any failure.
        SCOPED_TRACE(c.sst);
        // Writes this case's switch value.
        SetFormData(8, 2, c.b8);
        // Shows fmIRol.
        host::Form& form = Show("fmIRol");
        // Row 3 gets a weight, so its SST counts.
        FillIRolRow(form, 3);
        // This case's SST text.
        form.Controls("cmbIRolSST3").SetText(c.sst);
        // A row without a weight is never checked.
        form.Controls("cmbIRolSST4").SetText("x");
        // Clicks Next.
        user.Click(form, "cmdNext");
        // Passing the check moves to fmTapICol.
        EXPECT_EQ(VisibleForms() == std::vector<std::string>{"fmTapICol"}, c.passes);
        // After a stop the form is still showing with row 3 filled, so it is cleared for the next
        // case.
        if (!c.passes) user.Click(form, "cmdClear");
    }
}

// Clear empties the frames at once, but FormData changes only at the next store.
TEST_F(RolledFrameTest, ClearEmptiesTheFramesAndLeavesFormDataAlone) {
    // Shows fmIRol.
    host::Form& form = Show("fmIRol");
    // Fills row 1.
    FillIRolRow(form, 1);
    // Next stores row 1.
    user.Click(form, "cmdNext");
    // Shows fmIRol again.
    host::Form& back = Show("fmIRol");
    // Clears the frames.
    user.Click(back, "cmdClear");
    // Row 1's boxes are emptied.
    for (const char* box : {"cmbIRolPro1", "cmbIRolSec1", "txtIRolUniWei1", "txtIRolLen1", "txtIRolWei1"}) {
        // Each one empty.
        EXPECT_EQ(Text(back, box), "") << box;
    }
    // The stored row is still in FormData after Clear.
    EXPECT_EQ(FormData(2, 5), "IPE-200");
    // Next stores the emptied rows.
    user.Click(back, "cmdNext");
    // All 270 cells of FormData column 5 are now empty.
    for (int32_t k = 1; k <= 270; ++k) EXPECT_EQ(FormData(k, 5), "") << k;
}

// Open Section Database hides the form and shows the catalogue sheets. Activating the Kalvo sheet
// brings the form back, hides the sheets again and keeps what was typed.
TEST_F(RolledFrameTest, OpenSectionDatabaseShowsTheSheetsAndKalvoBringsTheFormBack) {
    // Runs for each of the seven forms.
    for (const RolledForm& f : RolledForms()) {
        // Names the form in any failure.
        SCOPED_TRACE(f.name);
        // Shows the form.
        host::Form& form = Show(f.name);
        // A remark that has to survive.
        user.Type(form, "txt" + f.stems[0] + "Rem1", "note");
        // Clicks Open Section Database.
        user.Click(form, "cmdOpenDatabase");
        // No form is visible.
        EXPECT_THAT(VisibleForms(), IsEmpty());
        // The form's catalogue sheets are visible.
        for (const std::string& sheet : f.sheets) EXPECT_EQ(Sheet(sheet).Visible(), host::xlSheetVisible) << sheet;
        // A sheet is active.
        ASSERT_NE(book.ActiveSheet(), nullptr);
        // The first listed sheet becomes the active one.
        EXPECT_EQ(book.ActiveSheet()->Name(), f.sheets[0]);
        // Brings the Kalvo sheet forward.
        user.ActivateSheet(Sheet("Kalvo"));
        // The form comes back.
        EXPECT_THAT(VisibleForms(), ElementsAre(f.name));
        // The sheets are hidden again.
        for (const std::string& sheet : f.sheets) EXPECT_EQ(Sheet(sheet).Visible(), host::xlSheetHidden) << sheet;
        // The remark is kept.
        EXPECT_EQ(Text(form, "txt" + f.stems[0] + "Rem1"), "note");
        // Cleared so the next form starts from empty rows.
        user.Click(form, "cmdClear");
    }
}

// Another workbook with a sheet of the same name is active; the button still shows the program's
// own sheets.
TEST_F(RolledFrameTest, OpenSectionDatabaseTakesTheProgramsSheetsWhateverWorkbookIsActive) {
    // Shows fmTubSec.
    host::Form& form = Show("fmTubSec");
    // Adds a second workbook.
    auto& other = dynamic_cast<embedded::EmbeddedWorkbook&>(host.Workbooks().Add(std::nullopt));
    // Gives it a sheet named like the program's.
    other.AddSheet("WeiSHS");
    // Makes it the active workbook.
    host.Workbooks().Activate(other);
    // Clicks Open Section Database.
    user.Click(form, "cmdOpenDatabase");
    // The program's WeiSHS is shown.
    EXPECT_EQ(Sheet("WeiSHS").Visible(), host::xlSheetVisible);
    // The program's WeiRHS is shown as well.
    EXPECT_EQ(Sheet("WeiRHS").Visible(), host::xlSheetVisible);
    // The form is hidden.
    EXPECT_THAT(VisibleForms(), IsEmpty());
}

// Placement of the form on the default display.
TEST_F(RolledFrameTest, FitsTheDefaultDisplayAndASmallWorkArea) {
    // Shows fmIRol.
    host::Form& form = Show("fmIRol");
    // Size and position on the default display.
    ExpectPlacement(form, {584, 636, 2, 676, 428, 72});
}

// A 1366 × 768 work area.
TEST_F(RolledFrameTest, FitsASmallWorkArea) {
    // Shrinks the work area.
    host.Display().SetWorkArea({0, 0, 1366, 768});
    // Shows fmIRol.
    host::Form& form = Show("fmIRol");
    // The form is shorter than its design height of 636.
    EXPECT_EQ(form.Height(), 566);
    // Top position.
    EXPECT_EQ(form.Top(), 5);
    // Left position.
    EXPECT_EQ(form.Left(), 220.25);
}

}  // namespace
}  // namespace kalvo
