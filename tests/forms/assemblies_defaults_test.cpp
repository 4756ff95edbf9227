// The Default, "Set these values as default" and "Restore factory settings"
// buttons of the assembly forms over their regions of the sheet Default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embedded/workbooks.h"
#include "forms/assemblies/assemblies.h"
#include "forms/assemblies_fixture.h"
#include "host/application.h"
#include "runtime/msgbox.h"

namespace kalvo::testing {
namespace {

using rt::Variant;

// One assembly form's row-1 boxes and its region of the Default sheet, shared by the tests below
// that walk all three forms in `kForms` order.
struct FormCase {
    const char* form;
    // Called as `c.region()` to reach the form's `DefaultRegion`, with its cells and its user and
    // factory column numbers.
    const DefaultRegion& (*region)();
    const char* sstBox;
    int16_t sstRow;
    const char* weightBox;
    const char* factoryWeight;  // row 1 after "Restore factory settings"
};

// The caged ladder weighs its factory ladder again; the other two leave row
// 1's weight blank.
const FormCase kForms[] = {
    {"fmHanRai", &HandrailDefaults, "cmbHanRaiSST1", 14, "txtHanRaiWei1", ""},
    {"fmCagLad", &CagedLadderDefaults, "cmbCagLadSST1", 47, "txtCagLadWei1", "217.11"},
    {"fmStaCas", &StaircaseDefaults, "cmbStaCasSST1", 38, "txtStaCasWei1", ""},
};

// Adds to `AssemblyFixture` a way to open a form in a state where its Default button can run to
// the end.
class DefaultButtons : public AssemblyFixture {
protected:
    // The staircase's Default needs a stringer type and profile to keep.
    host::Form& Ready(const FormCase& c) {
        // `Show` opens and returns the form, so the selections below land on the visible instance.
        host::Form& form = Show(c.form);
        // Only the staircase needs this. The type is chosen before the profile, and without a
        // profile Default stops with a message, as `EmptyListsStopTheDefaultWithAMessage` shows.
        if (std::string(c.form) == "fmStaCas") {
            user.Select(form, "cmbStringerProTyp", "CHANNEL");
            user.Select(form, "cmbStringerPro", "UPN");
        }
        return form;
    }
};

// Each region's cells must run without gaps from row 3 to `last`, so the count is `last - 2`. For
// example, the handrail's rows 3 to 15 give 13 cells. Each cell is checked against its sheet row
// and its label column, and the user and factory columns must hold the same value as shipped.
TEST_F(DefaultButtons, TheSheetNamesEveryRowsControlAndShipsEqualColumns) {
    const struct {
        const DefaultRegion& region;
        int16_t last;
    } regions[] = {{HandrailDefaults(), 15}, {CagedLadderDefaults(), 48}, {StaircaseDefaults(), 39}};
    for (const auto& r : regions) {
        SCOPED_TRACE(r.region.form);
        // With `last` = 48 for the caged ladder, this expects 46 cells, covering rows 3 to 48.
        ASSERT_EQ(r.region.cells.size(), static_cast<size_t>(r.last - 2));
        int16_t row = 3;
        for (const RegionCell& cell : r.region.cells) {
            EXPECT_EQ(cell.row, row++);
            const std::string property = cell.property == RegionProperty::Enabled ? "Enabled" : "Value";
            // Two columns right of the user column, each row names its control and the property it
            // feeds, for example "txtX.Value" or "txtX.Enabled".
            EXPECT_EQ(rt::CStr(DefaultCell(cell.row, r.region.userColumn + 2)),
                      std::string(cell.control) + "." + property);
            const Variant user = DefaultCell(cell.row, r.region.userColumn);
            // As shipped, the user column is a copy of the factory column, so Default and Restore
            // start out giving the same form.
            EXPECT_EQ(user, DefaultCell(cell.row, r.region.factoryColumn)) << cell.row;
            // Texts are Strings, states Booleans, nothing else.
            EXPECT_TRUE(user.IsEmpty() || user.IsString() || std::holds_alternative<bool>(user.Raw())) << cell.row;
        }
        // The row just past `last` is blank, so nothing beyond the listed cells belongs to the
        // region.
        EXPECT_TRUE(DefaultCell(r.last + 1, r.region.userColumn).IsEmpty());
    }
    // Two shipped cells are spot-checked by their fixed positions, outside the loop over regions.
    EXPECT_EQ(DefaultCell(17, 8), Variant(std::string("L (EN)")));
    EXPECT_EQ(DefaultCell(8, 7), Variant(std::string("200")));
}

// For each form, B8 is tried as `true`, `false` and a non-Boolean string. Only a Boolean `true`
// fills the row-1 SST box. Restore factory settings puts "1" there whatever B8 holds.
TEST_F(DefaultButtons, FlagsEndOnAndTheSstFollowsTheSplitUpSwitch) {
    const struct {
        Variant b8;
        bool filled;
    } switches[] = {{Variant(true), true}, {Variant(false), false}, {Variant(std::string("abc")), false}};
    for (const FormCase& c : kForms) {
        for (const auto& s : switches) {
            SCOPED_TRACE(std::string(c.form) + " B8 " + rt::CStr(s.b8));
            SetFormData(8, 2, s.b8);
            host::Form& form = Ready(c);
            // Both flags start opposite to their end state, so the checks below show that Default
            // itself sets events on and loading off.
            State().blnEventsOn = false;
            State().blnLoading = true;
            user.Click(form, "cmdDefault");
            EXPECT_TRUE(State().blnEventsOn);
            EXPECT_FALSE(State().blnLoading);
            EXPECT_TRUE(host.Application().ScreenUpdating());
            EXPECT_EQ(Text(form, c.sstBox), s.filled ? "1" : "");
            EXPECT_NE(Text(form, c.weightBox), "") << "row 1 is a complete sample item";
            user.Click(form, "cmdRestoreFactory");
            EXPECT_EQ(Text(form, c.sstBox), "1") << "the factory SST whatever the switch";
            // Only the caged ladder recomputes a row-1 weight after the factory restore, here
            // "217.11". The other two forms expect an empty box.
            EXPECT_EQ(Text(form, c.weightBox), c.factoryWeight);
        }
    }
}

// An empty catalogue list makes Default show an OK/Cancel box, keep the answer in `lngMsgAnswer`
// and leave typed values alone. Only OK schedules a one-second timer that gives the focus back to
// the empty combo.
TEST_F(DefaultButtons, EmptyListsStopTheDefaultWithAMessage) {
    const struct {
        const char* form;
        int32_t catalogueRow;
        const char* typeToKeep;
        const char* message;
        const char* refocused;
    } cases[] = {
        {"fmHanRai", 7, nullptr, "Select 'Member Profile' to activate the 'Default' option.", "cmbHanRaiPro"},
        {"fmStaCas", 4, "CHANNEL",
         "The 'Profile' field under Stringer must be filled in to enable the 'Default' option.", "cmbStringerPro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // The catalogue row differs per form, 7 for the handrail and 4 for the staircase.
        // "Nowhere" leaves that form's profile list empty.
        SetFormData(c.catalogueRow, 2, std::string("Nowhere"));
        host::Form& form = Show(c.form);
        // The staircase keeps a stringer type so that only its profile is missing, which selects
        // the profile message rather than another.
        if (c.typeToKeep != nullptr) user.Select(form, "cmbStringerProTyp", c.typeToKeep);
        // This typed value must survive both the Cancel and the OK attempt. It is checked after
        // the loop.
        form.Controls(std::string(c.form) == "fmHanRai" ? "txtHanRaiHei" : "txtStaCasWidOve")
            .SetValue(std::string("7"));
        // Cancel runs first, then OK, on the same open form.
        for (int32_t answer : {rt::vbCancel, rt::vbOK}) {
            // The log is cleared and one answer is queued per click, so `Messages()[0]` is always
            // this click's box.
            Ui().ClearLog();
            Ui().QueueAnswer(answer);
            user.Click(form, "cmdDefault");
            ASSERT_EQ(Ui().Messages().size(), 1u);
            EXPECT_EQ(Ui().Messages()[0].prompt, c.message);
            EXPECT_EQ(Ui().Messages()[0].style, rt::vbOKCancel | rt::vbInformation);
            EXPECT_EQ(Ui().Messages()[0].title, std::optional<std::string>("Wendlor Technologies"));
            EXPECT_EQ(State().lngMsgAnswer, answer);
            EXPECT_TRUE(State().blnEventsOn);
            EXPECT_FALSE(State().blnLoading);
            // OK gives the list back the focus a second later; Cancel does not.
            form.Controls("cmbLis").SetFocus();
            host.Clock().AdvanceSeconds(1);
            // `RunDueTimers` returns how many timers fired: 1 after OK and 0 after Cancel.
            EXPECT_EQ(host.RunDueTimers(), answer == rt::vbOK ? 1 : 0);
            ASSERT_NE(form.ActiveControl(), nullptr);
            EXPECT_EQ(form.ActiveControl()->Name(), answer == rt::vbOK ? c.refocused : "cmbLis");
        }
        EXPECT_EQ(Text(form, std::string(c.form) == "fmHanRai" ? "txtHanRaiHei" : "txtStaCasWidOve"), "7");
    }
}

// Running Default and Set twice must write the same user column both times. B8 is `true` so the
// SST box is filled and stored as well.
TEST_F(DefaultButtons, SetDefaultSetLeavesTheColumnAsItWas) {
    SetFormData(8, 2, Variant(true));
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.form);
        const DefaultRegion& region = c.region();
        host::Form& form = Ready(c);
        user.Click(form, "cmdDefault");
        user.Click(form, "cmdSetDefault");
        std::vector<Variant> first;
        // Snapshot of the user column after the first Set, compared cell by cell below.
        for (const RegionCell& cell : region.cells) first.push_back(DefaultCell(cell.row, region.userColumn));
        user.Click(form, "cmdDefault");
        user.Click(form, "cmdSetDefault");
        size_t i = 0;
        for (const RegionCell& cell : region.cells) {
            EXPECT_EQ(DefaultCell(cell.row, region.userColumn), first[i++]) << cell.control << " " << cell.row;
        }
    }
}

// A remark that starts with "=" and holds quotes and a CRLF must come back unchanged after Set
// writes it to the sheet and Default reads it back.
TEST_F(DefaultButtons, RemarksSurviveSetThenDefault) {
    SetFormData(8, 2, Variant(true));
    const std::string remark = "=SUM(A1) \"quoted\"\r\nsecond line";
    const struct {
        const char* form;
        const char* remarkBox;
    } cases[] = {{"fmHanRai", "txtHanRaiRem1"}, {"fmCagLad", "txtCagLadRem1"}, {"fmStaCas", "txtStaCasRem1"}};
    int i = 0;
    for (const auto& c : cases) {
        // `cases` is walked in step with `kForms` by index, so both arrays must keep the same form
        // order.
        host::Form& form = Ready(kForms[i++]);
        user.Click(form, "cmdDefault");
        form.Controls(c.remarkBox).SetValue(remark);
        user.Click(form, "cmdSetDefault");
        form.Controls(c.remarkBox).SetValue(std::string());
        user.Click(form, "cmdDefault");
        EXPECT_EQ(Text(form, c.remarkBox), remark) << c.form;
    }
}

// Restore factory settings blanks the computed and list boxes given per form, fills controls from
// the factory column, and never touches the user column.
TEST_F(DefaultButtons, FactoryBlanksTheResultBoxesAndLeavesTheUserColumn) {
    const struct {
        const char* form;
        std::vector<const char*> blank;
    } cases[] = {{"fmHanRai", {"txtHanRaiHUniWei", "txtHanRaiPUniWei", "txtHanRaiWei1", "cmbHanRaiPro"}},
                 {"fmCagLad", {"txtStringerSecUniWei"}},
                 {"fmStaCas", {"txtStringerSecUniWei", "txtBracingSecUniWei", "txtStaCasWei1", "cmbStringerPro"}}};
    // `cases` is paired with `kForms` by index, so the order must match.
    int i = 0;
    for (const auto& c : cases) {
        const FormCase& f = kForms[i++];
        host::Form& form = Ready(f);
        user.Click(form, "cmdDefault");
        Sheet("Default").Cells(3, f.region().userColumn).SetValue(std::string("user value"));
        user.Click(form, "cmdRestoreFactory");
        for (const char* box : c.blank) EXPECT_EQ(Text(form, box), "") << c.form << " " << box;
        EXPECT_EQ(rt::CStr(DefaultCell(3, f.region().userColumn)), "user value");
        // Row 3 is the region's first cell, so its control must show the factory value.
        EXPECT_EQ(Text(form, f.region().cells[0].control), rt::CStr(DefaultCell(3, f.region().factoryColumn)));
    }
}

// Default applies stored Enabled cells as they are, even when they contradict the stored option
// choice that `optStrBar` still shows.
TEST_F(DefaultButtons, DefaultTakesTheStoredEnabledStates) {
    host::Form& form = Show("fmCagLad");
    // Stored states that disagree with the stored options are taken as they are.
    Sheet("Default").Cells(21, 4).SetValue(false);
    // These two cells give the bar-width box disabled and the stringer type combo enabled, while
    // `optStrBar` stays selected.
    Sheet("Default").Cells(29, 4).SetValue(true);
    user.Click(form, "cmdDefault");
    EXPECT_FALSE(Enabled(form, "txtCagLadStrBarWid"));
    EXPECT_TRUE(Enabled(form, "cmbStringerProTyp"));
    EXPECT_EQ(form.Controls("optStrBar").Value(), Variant(true));
}

// A non-Boolean at row 18 stops Default there, after filling earlier rows and without
// recalculating, yet it still restores the flags. The factory pass skips the bad cell and goes on.
TEST_F(DefaultButtons, ANonBooleanStateStopsDefaultAndIsSkippedByFactory) {
    host::Form& form = Show("fmCagLad");
    Sheet("Default").Cells(18, 4).SetValue(std::string("abc"));
    Sheet("Default").Cells(18, 5).SetValue(std::string("abc"));
    user.Click(form, "cmdDefault");
    EXPECT_EQ(Text(form, "txtCagLadHooSpa"), "700") << "rows before the bad cell are filled";
    EXPECT_EQ(Text(form, "txtCagLadStrBarWid"), "") << "rows after it are not";
    EXPECT_EQ(Text(form, "txtCagLadWei1"), "") << "no recalculation";
    EXPECT_TRUE(State().blnEventsOn);
    EXPECT_FALSE(State().blnLoading);
    user.Click(form, "cmdRestoreFactory");
    EXPECT_EQ(Text(form, "txtCagLadStrBarWid"), "65") << "factory goes on past the bad cell";
}

// Set must write to this program's own Default sheet even while another workbook's sheet of the
// same name is active. The handrail height lands in cell (3,1).
TEST_F(DefaultButtons, SetWritesTheProgramsOwnSheetOnly) {
    host::Form& form = Show("fmHanRai");
    auto& foreign = host.Workbooks().Create("Other.xlsx");
    foreign.AddSheet("Default");
    foreign.Sheet("Default").Activate();
    form.Controls("txtHanRaiHei").SetValue(std::string("999"));
    user.Click(form, "cmdSetDefault");
    EXPECT_EQ(rt::CStr(DefaultCell(3, 1)), "999");
    EXPECT_TRUE(foreign.Sheet("Default").Cells(3, 1).Value().IsEmpty());
}

}  // namespace
}  // namespace kalvo::testing
