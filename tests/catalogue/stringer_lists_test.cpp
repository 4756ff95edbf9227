// Stringer and bracing choices of the caged ladder and the staircase.
#include "catalogue/stringer_lists.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue_forms_fixture.h"
#include "catalogue/profile_change.h"

namespace kalvo {
namespace {

using testing::Texts;

// Fixture filling two section sheets with (row, column, text) cells. Row 1 holds a catalogue name,
// row 2 a profile and rows 4 on the sections, so each column is one profile under one catalogue.
class StringerTest : public testing::CatalogueFormsFixture {
protected:
    StringerTest() {
        // Columns 1 and 7 are "Indian" MC, column 4 is " Indian" (padded) JC, column 70 lies
        // beyond the columns the lists read, and column 10 is "British" PFC. Row 5 of column 1 is
        // a blank between two sections.
        Fill("WeiChaHR", {{1, 1, "Indian"}, {2, 1, "MC"}, {4, 1, "MC 75"}, {5, 1, "  "}, {6, 1, "MC 100"},
                          {1, 4, " Indian"}, {2, 4, "JC"}, {1, 7, "Indian"}, {2, 7, "MC"}, {1, 70, "Indian"},
                          {2, 70, "Far"}, {1, 10, "British"}, {2, 10, "PFC"}, {4, 10, "PFC 100"}});
        Fill("WeiTee", {{1, 1, "Indian"}, {2, 1, "ISNT"}, {4, 1, "ISNT 40"}});
        Choose(4, "Indian");
        Choose(2, "Indian");
    }
    // Loads the form and writes the type into the box it belongs to. A type starting with 'T',
    // such as "T-SECTION", goes to the bracing type box and any other type to the stringer type
    // box.
    host::Form& With(const char* form, const char* type) {
        host::Form& f = Load(form);
        f.Controls(type[0] == 'T' ? "cmbBracingProTyp" : "cmbStringerProTyp").SetValue(type);
        return f;
    }
};

TEST_F(StringerTest, ProfileListsOfBothForms) {
    host::Form& ladder = With("fmCagLad", "CHANNEL");
    std::string name = "fmCagLad";
    ladder.Controls("txtStringerSecUniWei").SetValue("9");
    FillCagedLadderStringerProfileList(Lib(), name);
    // Repeats kept; " Indian" is not the catalogue here; column 70 is too far.
    EXPECT_EQ(Items(ladder, "cmbStringerPro"), (Texts{"MC", "MC"}));
    EXPECT_EQ(Text(ladder, "txtStringerSecUniWei"), "");
    host::Form& stair = With("fmStaCas", "CHANNEL");
    name = "fmStaCas";
    stair.Controls("cmbStringerPro").SetValue("JC");
    FillStaircaseStringerProfileList(Lib(), name);
    // Here the padded " Indian" of column 4 matches too, giving MC, JC and MC in column order. The
    // chosen "JC" survives because it is still in the list.
    EXPECT_EQ(Items(stair, "cmbStringerPro"), (Texts{"MC", "JC", "MC"}));  // both sides trimmed
    EXPECT_EQ(Text(stair, "cmbStringerPro"), "JC");                        // still offered: kept
    // With a type that keeps its trailing space, the staircase profile list finds no type. The
    // list ends up empty and the choice cleared.
    stair.Controls("cmbStringerProTyp").SetValue("CHANNEL ");               // untrimmed type: no such type
    FillStaircaseStringerProfileList(Lib(), name);
    EXPECT_TRUE(Items(stair, "cmbStringerPro").empty());
    EXPECT_EQ(Text(stair, "cmbStringerPro"), "");
}

TEST_F(StringerTest, SectionListsKeepOrDropTheSection) {
    // The trailing space here is harmless because FillSectionList's type lookup trims it.
    host::Form& stair = With("fmStaCas", "CHANNEL ");  // GetSectionSheetForType trims
    std::string name = "fmStaCas";
    stair.Controls("cmbStringerPro").SetValue("PFC");  // under another catalogue: still listed
    stair.Controls("cmbStringerSec").SetValue(" PFC 100");
    // Profile PFC is found in the British column 10, so the sections are listed whatever the
    // catalogue. The padded " PFC 100" choice is kept, trimmed, because it matches an item.
    FillSectionList(Lib(), name, "cmbStringerProTyp", "cmbStringerPro", "cmbStringerSec");
    EXPECT_EQ(Items(stair, "cmbStringerSec"), (Texts{"PFC 100"}));
    EXPECT_EQ(Text(stair, "cmbStringerSec"), "PFC 100");
    stair.Controls("cmbStringerPro").SetValue("MC");
    FillSectionList(Lib(), name, "cmbStringerProTyp", "cmbStringerPro", "cmbStringerSec");
    // MC's sections come from rows 4 and 6 of column 1, with blank row 5 skipped. The old choice
    // "PFC 100" is not among them, so it is cleared.
    EXPECT_EQ(Items(stair, "cmbStringerSec"), (Texts{"MC 75", "MC 100"}));  // blanks left out
    EXPECT_EQ(Text(stair, "cmbStringerSec"), "");                           // no longer offered
    // A profile that is only padded " 0 " ends with the profile box itself emptied.
    stair.Controls("cmbStringerPro").SetValue(" 0 ");
    FillSectionList(Lib(), name, "cmbStringerProTyp", "cmbStringerPro", "cmbStringerSec");
    EXPECT_EQ(Text(stair, "cmbStringerPro"), "");

    host::Form& ladder = With("fmCagLad", "CHANNEL ");
    name = "fmCagLad";
    ladder.Controls("cmbStringerPro").SetValue("MC");
    ladder.Controls("cmbStringerSec").SetValue("MC 75");
    // Unlike FillSectionList, the caged ladder's section refill clears the section choice even
    // when "MC 75" is listed.
    FillCagedLadderStringerSectionList(Lib(), name);
    EXPECT_EQ(Items(ladder, "cmbStringerSec"), (Texts{"MC 75", "MC 100"}));
    EXPECT_EQ(Text(ladder, "cmbStringerSec"), "");  // never kept
}

TEST_F(StringerTest, FunctionsThroughTheirEntryPoints) {
    // WeiSHS is removed first, so the "TUBE (SHS)" lookup below finds no sheet.
    Remove("WeiSHS");
    // The type lookup trims " CHANNEL " but is case-sensitive, so "channel" gives Nothing.
    EXPECT_EQ(stub.Call("GetSectionSheetForType", {" CHANNEL "}), rt::Variant(&Sheet("WeiChaHR")));
    EXPECT_TRUE(stub.Call("GetSectionSheetForType", {"channel"}).IsNothing());
    EXPECT_TRUE(stub.Call("GetSectionSheetForType", {"TUBE (SHS)"}).IsNothing());  // no such sheet here
    host::Form& form = Load("fmCagLad");
    host::Control& box = form.Controls("cmbStringerPro");
    box.AddItem(" MC 75 ");
    // Items are compared trimmed but case-sensitively, and an empty list contains nothing, not
    // even "".
    EXPECT_EQ(stub.Call("ComboListContains", {&box, "MC 75"}), rt::Variant(true));
    EXPECT_EQ(stub.Call("ComboListContains", {&box, "mc 75"}), rt::Variant(false));
    box.Clear();
    EXPECT_EQ(stub.Call("ComboListContains", {&box, ""}), rt::Variant(false));
}

TEST_F(StringerTest, ChangesHoldTheHandlersOffAndRestoreTheFlags) {
    // One handler: its entry name, the form it runs on, the type written beforehand and the boxes
    // it must empty, with the box the loading check reuses listed last.
    struct Case {
        const char* entry;
        const char* form;
        const char* type;
        std::vector<const char*> emptied;
    };
    const Case cases[] = {
        {"OnCagedLadderStringerProfileTypeChange", "fmCagLad", "CHANNEL",
         {"cmbStringerPro", "cmbStringerSec", "txtStringerSecUniWei"}},
        {"OnStaircaseBracingProfileTypeChange", "fmStaCas", "T-SECTION",
         {"cmbBracingPro", "cmbBracingSec", "txtBracingSecUniWei"}},
        {"OnStaircaseBracingProfileChange", "fmStaCas", "T-SECTION", {"cmbBracingSec", "txtBracingSecUniWei"}},
        {"OnStringerProfileChange", "fmCagLad", "CHANNEL", {"cmbStringerSec", "txtStringerSecUniWei"}},
        {"OnStaircaseStringerProfileTypeChange", "fmStaCas", "CHANNEL",
         {"cmbStringerPro", "cmbStringerSec", "txtStringerSecUniWei"}},
    };
    // For each handler, three checks run. A normal run must empty its boxes and leave events on
    // and screen updating back on. A missing form must still leave events on. While loading,
    // nothing may change, not even screen updating.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        host::Form& form = With(c.form, c.type);
        for (const char* box : c.emptied) form.Controls(box).SetValue("x");
        Lib().state.blnEventsOn = true;
        host.Application().SetScreenUpdating(false);
        EXPECT_EQ(Invoke(c.entry, {c.form, true}), kEntryCompleted);
        for (const char* box : c.emptied) EXPECT_EQ(Text(form, box), "") << box;
        EXPECT_TRUE(Lib().state.blnEventsOn);
        EXPECT_TRUE(ScreenUpdating());
        // A missing sheet or form: flags restored all the same.
        Lib().state.blnEventsOn = true;
        EXPECT_EQ(Invoke(c.entry, {"fmNone", true}), kEntryCompleted);
        EXPECT_TRUE(Lib().state.blnEventsOn);
        // Loading: nothing changes, not even screen updating.
        form.Controls(c.emptied.back()).SetValue("y");
        Lib().state.blnLoading = true;
        host.Application().SetScreenUpdating(false);
        EXPECT_EQ(Invoke(c.entry, {c.form, true}), kEntryCompleted);
        EXPECT_EQ(Text(form, c.emptied.back()), "y");
        EXPECT_FALSE(ScreenUpdating());
        Lib().state.blnLoading = false;
        // Forms are released and unloaded so the next case loads its form afresh.
        Lib().state.forms.ReleaseAll();
        host.Forms().Unload(form);
    }
}

TEST_F(StringerTest, AnErrorInTheRefillStillRestoresTheFlags) {
    // The bracing refill raises error 9 on this form, yet the entry completes and both flags end
    // up restored.
    Load("fmCagLad");  // has no bracing boxes: the refill raises 9
    Lib().state.blnEventsOn = true;
    host.Application().SetScreenUpdating(false);
    EXPECT_EQ(Invoke("OnStaircaseBracingProfileTypeChange", {"fmCagLad", true}), kEntryCompleted);
    EXPECT_TRUE(Lib().state.blnEventsOn);
    EXPECT_TRUE(ScreenUpdating());
}

}  // namespace
}  // namespace kalvo
