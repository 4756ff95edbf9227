// The loaders with list fillers: the rolled-section loader and the assembly
// readers, on stand-in forms whose fillers record when they run.
#include <gtest/gtest.h>

#include <string>

#include "base/entry_args.h"
#include "host/application.h"
#include "runtime/convert.h"
#include "store/store_test_forms.h"
#include "support/store_fixture.h"

namespace kalvo {
namespace {

using testing::FillerLog;
using testing::StoreFixture;

class LoadersTest : public StoreFixture {
protected:
    LoadersTest() {
        testing::RegisterStoreTestDesigns(host.Forms());
        FillerLog().clear();
    }
};

// --- rolled loader ----------------------------------------------------------

// Records blnLoading whenever the generic block after the rolled one loads.
std::vector<bool>& FlagsSeen() {
    // Static, so it outlives each test; RolledLoaderTest clears it in its constructor.
    static std::vector<bool> seen;
    return seen;
}
// Captures blnLoading at the moment the Change handler fires during a load.
void RecordFlag(Library& lib, host::Form&) { FlagsSeen().push_back(lib.state.blnLoading); }
constexpr EntryDecl kRolledEntries[] = {
    FormHandler<&RecordFlag>("fmIRol.txtIColLen1_Change"),
};

class RolledLoaderTest : public LoadersTest {
protected:
    RolledLoaderTest() {
        UseBlocks(testing::RolledTestBlocks());
        Lib().registry.Add(kRolledEntries);
        FlagsSeen().clear();
    }
};

// The profile filler runs once, before any row loads, and sees cmbIRolPro1 still holding "old";
// section fillers then run only for rows whose profile cell holds a real profile ("IPE", " HEA "),
// not for " 0 " or "".
TEST_F(RolledLoaderTest, ProfileListsFirstThenSectionListsForRealProfiles) {
    host::Form& form = Create("fmIRol");
    form.Controls("cmbIRolPro1").SetValue("old");
    const char* profiles[] = {"IPE", " 0 ", "", " HEA "};
    for (int r = 1; r <= 4; ++r) {
        // CellRow(0, 4, r, k) is 0 + (r - 1) x 4 + k, so row 2's profile is E5 and its section E6.
        SetCell("E" + std::to_string(CellRow(0, 4, r, 1)), profiles[r - 1]);
        SetCell("E" + std::to_string(CellRow(0, 4, r, 2)), "S" + std::to_string(r));
    }
    Run("KalvoTestLoadIRol");
    const std::vector<std::string> expected{"profile fmIRol pro1=old", "section 1", "section 4"};
    EXPECT_EQ(FillerLog(), expected);
    EXPECT_EQ(Value(form, "cmbIRolPro4"), rt::Variant(" HEA "));
    EXPECT_EQ(Value(form, "cmbIRolPro2"), rt::Variant(" 0 "));
    EXPECT_EQ(Value(form, "cmbIRolSec2"), rt::Variant("S2"));
    EXPECT_EQ(Value(form, "cmbIRolSec4"), rt::Variant("S4"));
    EXPECT_EQ(Value(form, "cmbIRolPro30"), rt::Variant(""));
}

// Cells the lists do not contain, numbers and error values all load, and the later E16 still
// arrives.
TEST_F(RolledLoaderTest, OddCellsLoadAndTheLoadGoesOn) {
    host::Form& form = Create("fmIRol");
    // The section list holds only "IPE 100", so E2's "not listed" is outside it.
    form.Controls("cmbIRolSec1").AddItem("IPE 100");
    SetCell("E1", "IPE");
    SetCell("E2", "not listed");
    SetCell("E5", "IPE");
    SetCell("E6", 123.0);
    SetCell("E9", rt::ErrorValue{rt::xlErrNA});
    SetCell("E10", rt::ErrorValue{rt::xlErrNA});
    SetCell("E11", rt::ErrorValue{rt::xlErrNA});
    SetCell("E16", "last");
    Run("KalvoTestLoadIRol");
    EXPECT_EQ(Value(form, "cmbIRolSec1"), rt::Variant("not listed"));
    // The number 123 in E6 loads as its text.
    EXPECT_EQ(Value(form, "cmbIRolSec2"), rt::Variant("123"));
    // An error value loads as the text it shows, as another program would show it.
    EXPECT_EQ(Value(form, "cmbIRolPro3"), rt::Variant("#N/A"));
    EXPECT_EQ(Value(form, "cmbIRolSec3"), rt::Variant("#N/A"));
    EXPECT_EQ(Value(form, "txtIRolLen3"), rt::Variant("#N/A"));
    // E16 is 3 x 4 + 4, the fourth field of row 4.
    EXPECT_EQ(Value(form, "txtIRolWei4"), rt::Variant("last"));
    EXPECT_FALSE(State().blnLoading);
}

// Running the rolled entry on its own clears blnLoading even though it was set before, and leaves
// screen updating on.
TEST_F(RolledLoaderTest, OwnEntryEndsClearedUnderTheDispatcherTheFlagHolds) {
    Create("fmIRol");
    // F1 lies outside the rolled section's column E.
    SetCell("F1", "after");
    State().blnLoading = true;
    Run("KalvoTestLoadIRol");
    EXPECT_FALSE(State().blnLoading);
    EXPECT_TRUE(host.Application().ScreenUpdating());

    // Under the dispatcher, the one Change handler after the rolled block still sees blnLoading
    // true: the dispatcher keeps it set for the whole form.
    Run("LoadFormData", {"fmIRol"});
    ASSERT_EQ(FlagsSeen().size(), 1u);
    EXPECT_TRUE(FlagsSeen()[0]);  // the generic block after the rolled one loads with handlers idle
    EXPECT_FALSE(State().blnLoading);
}

// The form is never created, so the entry fails with errObjectNotSet after the profile filler has
// already logged once.
TEST_F(RolledLoaderTest, AFormNotLoadedRaisesThroughItsEntry) {
    escapes.Expect(rt::errObjectNotSet);
    EXPECT_EQ(Status("KalvoTestLoadIRol"), kEntryFailed);
    EXPECT_EQ(FillerLog().size(), 1u);  // the profile filler ran, then the first write failed
    Run("LoadFormData", {"fmIRol"});    // the dispatcher skips it
    EXPECT_FALSE(State().blnLoading);
}

// --- assembly readers --------------------------------------------------------

class AssemblyTest : public LoadersTest {};

// Each filler runs right after its own control loads and before the next control loads. The type
// filler sees cmbStringerPro still holding "before", and cmbStringerPro ends as "12", the text of
// S5's number.
TEST_F(AssemblyTest, FillersRunRightAfterTheirControlsAndGroupsRestore) {
    UseBlocks(testing::CagedLadderTestBlocks());
    host::Form& form = Create("fmCagLad");
    form.Controls("optCagLadVerNum9").SetValue(true);
    form.Controls("cmbStringerPro").SetValue("before");
    SetCell("S1", false);
    SetCell("S2", true);
    SetCell("S3", false);
    SetCell("S4", "CHANNEL");
    SetCell("S5", 12.0);
    SetCell("S6", "2500");
    // 6 + (1 - 1) x fields + 1 = 7.
    SetCell("S7", "3000");  // row 1 after six common cells
    // Both flags start off. The load still ends with events on, loading off and screen updating
    // on.
    State().blnLoading = false;
    State().blnEventsOn = false;
    Run("LoadFormData", {"fmCagLad"});
    const std::vector<std::string> expected{"type=CHANNEL next=before", "profile=12"};
    EXPECT_EQ(FillerLog(), expected);
    EXPECT_EQ(Value(form, "optCagLadVerNum7"), rt::Variant(true));
    EXPECT_EQ(Value(form, "optCagLadVerNum9"), rt::Variant(false));
    EXPECT_EQ(Value(form, "cmbStringerPro"), rt::Variant("12"));
    EXPECT_EQ(Value(form, "txtCagLadHei1"), rt::Variant("3000"));
    EXPECT_FALSE(State().blnLoading);
    EXPECT_TRUE(State().blnEventsOn);
    EXPECT_TRUE(host.Application().ScreenUpdating());
}

// The staircase writer stores values and enabled states, and it turns screen updating back on even
// though updating was off before the save.
TEST_F(AssemblyTest, StaircaseStatesAndItsWriter) {
    UseBlocks(testing::StaircaseTestBlocks());
    host::Form& form = Create("fmStaCas");
    form.Controls("txtStaCasFlaPlaWid").SetValue("150");
    form.Controls("cmbStaCasCheThi1").SetEnabled(false);
    host.Application().SetScreenUpdating(false);
    Run("SaveFormData", {"fmStaCas"});
    // The control name differs from the stored one only in letter case.
    EXPECT_EQ(Cell("T2"), rt::Variant("150"));  // TxtStaCasFlaPlaWid, whatever the letter case
    EXPECT_EQ(rt::CStr(Cell("T3")), "");
    EXPECT_EQ(Cell("T6"), rt::Variant("Enabled"));
    EXPECT_EQ(Cell("T7"), rt::Variant("Disabled"));
    // CellRow(2, 5, 20, 5) = 2 + 95 + 5: field 5 of row 20.
    EXPECT_EQ(Cell("T102"), rt::Variant("Enabled"));  // 2 + 19 x 5 + 5
    EXPECT_TRUE(host.Application().ScreenUpdating());

    // Empties the column so that only the state cells written below hold anything.
    Store().Range("T1:T500").SetValue(rt::Variant());

    // Only the exact text "Enabled" enables a control. Lower case, "Disabled", empty and the
    // number 1 all leave it disabled.
    const rt::Variant states[] = {"Enabled", "enabled", "Disabled", rt::Variant(), 1.0};
    for (int r = 1; r <= 5; ++r) {
        // Fields 4 and 5 of row r, so row 1 uses T6 and T7.
        SetCell("T" + std::to_string(CellRow(2, 5, r, 4)), states[r - 1]);
        SetCell("T" + std::to_string(CellRow(2, 5, r, 5)), states[r - 1]);
    }
    Run("LoadFormData", {"fmStaCas"});
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(form.Controls("cmbStaCasGraSiz" + std::to_string(r)).Enabled(), r == 1) << r;
        EXPECT_EQ(form.Controls("cmbStaCasCheThi" + std::to_string(r)).Enabled(), r == 1) << r;
    }
    EXPECT_FALSE(form.Controls("cmbStaCasCheThi20").Enabled());  // empty rows disable
}

// chkPdf's cell sits two rows below the table's last cell, AM150 = CellRow(0, 10, 15, 10), which
// leaves AM151 empty.
TEST_F(AssemblyTest, ChequeredPlateTickBoxTwoRowsBelowItsTable) {
    UseBlocks(testing::ChequeredPlateTestBlocks());
    host::Form& form = Create("fmChePla");
    form.Controls("txtChePlaRem15").SetValue("last");
    form.Controls("chkPdf").SetValue(true);
    Run("SaveFormData", {"fmChePla"});
    EXPECT_EQ(Cell("AM150"), rt::Variant("last"));
    EXPECT_EQ(Cell("AM152"), rt::Variant(true));
    EXPECT_TRUE(Cell("AM151").IsEmpty());
    SetCell("AM152", false);
    Run("LoadFormData", {"fmChePla"});
    EXPECT_EQ(Value(form, "chkPdf"), rt::Variant(false));
}

// The acceptance check every form's store uses, on the rolled stand-in: its
// rows typed by the user, the catalogue changed under them, the form cleared.
TEST_F(RolledLoaderTest, RoundTripThroughTheSupportCheck) {
    host::Form& form = Create("fmIRol");
    form.Show(0);
    // The shared acceptance check runs these four steps through the fixture's Run.
    testing::StoreRoundTrip steps;
    steps.typeRows = [&] {
        user.Type(form, "cmbIRolPro1", "IPE");
        user.Type(form, "cmbIRolSec1", "IPE 200");
        user.Type(form, "txtIRolLen1", "6000");
        // A control of the generic block on the same form, typed with a value that could be read
        // as a fraction or a date.
        user.Type(form, "txtIColLen15", "1/2");
    };
    // Changes a catalogue cell under the typed rows.
    steps.changeCatalogue = [&] { program.FindSheet("WeiIRol")->Range("B4").SetValue(99.9); };
    steps.clearForm = [&] {
        for (const char* box : {"cmbIRolPro1", "cmbIRolSec1", "txtIRolLen1", "txtIColLen15"})
            form.Controls(box).SetValue(std::string());
    };
    steps.run = [&](std::string_view entry, std::vector<rt::Variant> args) { Run(entry, std::move(args)); };
    testing::ExpectStoreRoundTrip(Lib(), form, steps);
    // The text "1/2" comes back unchanged after the round trip.
    EXPECT_EQ(Value(form, "txtIColLen15"), rt::Variant("1/2"));
}

}  // namespace
}  // namespace kalvo
