// How the assembly forms react to edits: the handrail profile and its
// write-backs, the ladder's stringer choices, the staircase rows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/assemblies_fixture.h"

namespace kalvo::testing {
namespace {

// Each test starts on the handrail form after its Default button, so run 1 already carries a
// weight: 266.46 in the checks below.
class HandrailEdits : public AssemblyFixture {
protected:
    HandrailEdits() : form(Show("fmHanRai")) { user.Click(form, "cmdDefault"); }
    // Bound once in the constructor, this is the form that every test of this fixture reads and
    // edits.
    host::Form& form;
};

TEST_F(HandrailEdits, AProfileChangeBlanksSectionsAndWeights) {
    // A second profile must exist for the index selection below to have something to choose;
    // ASSERT ends the test at once if it does not.
    ASSERT_GT(form.Controls("cmbHanRaiPro").ListCount(), 1);
    ASSERT_EQ(Text(form, "cmbHanRaiPro"), "HF");
    // Selecting by index rather than by name: any other profile must blank both sections, both
    // unit weights and the run's weight.
    user.Select(form, "cmbHanRaiPro", 1);
    for (const char* box : {"cmbHanRaiHSec", "cmbHanRaiPSec", "txtHanRaiHUniWei", "txtHanRaiPUniWei", "txtHanRaiWei1"}) {
        EXPECT_EQ(Text(form, box), "") << box;
    }
    // The section list is refilled for the new profile rather than emptied, so more than ten
    // entries remain to choose from.
    EXPECT_GT(form.Controls("cmbHanRaiHSec").ListCount(), 10);
    // The run length does not depend on the profile, so it keeps the Default's 10.
    EXPECT_EQ(Text(form, "txtHanRaiLen1"), "10");
    // Choosing HF and both sections again gives back 266.46: the selections rebuild everything
    // that the blanking removed.
    user.Select(form, "cmbHanRaiPro", "HF");
    user.Select(form, "cmbHanRaiHSec", "60.3x3.6");
    user.Select(form, "cmbHanRaiPSec", "60.3x3.6");
    EXPECT_EQ(Text(form, "txtHanRaiWei1"), "266.46");
}

TEST_F(HandrailEdits, AnEmptyProfileClearsTheWholeFormWithoutRecalculation) {
    // Three spellings of an empty profile ("0", a padded " 0 " and ""), pasted one by one, must
    // all clear the form the same way.
    for (const char* profile : {"0", " 0 ", ""}) {
        SCOPED_TRACE(std::string("profile '") + profile + "'");
        // Reset before each spelling, so each case clears a full form rather than one the previous
        // case already blanked.
        user.Click(form, "cmdDefault");
        user.Paste(form, "cmbHanRaiPro", profile);
        // A sample across the form, from the profile to the go-to list cmbLis; each entry must
        // read empty.
        for (const char* box : {"cmbHanRaiPro", "cmbHanRaiHSec", "txtHanRaiHei", "txtHanRaiEndDisR", "txtHanRaiLen1",
                                "cmbHanRaiBT1", "txtHanRaiWei1", "cmbLis"}) {
            EXPECT_EQ(Text(form, box), "") << box;
        }
        EXPECT_GT(form.Controls("cmbHanRaiPro").ListCount(), 0) << "the list keeps its items";
        // The clear must leave the shared flags as an edit expects them: blnLoading false and
        // blnEventsOn true.
        EXPECT_FALSE(State().blnLoading);
        EXPECT_TRUE(State().blnEventsOn);
    }
}

// Typing 123 weighs nothing (the weight stays 266.46), and the length edit that follows
// recalculates the run without overwriting the typed 123.
TEST_F(HandrailEdits, TheRightEndDistanceKeepsTheUsersEntryAndWeighsNothing) {
    user.Type(form, "txtHanRaiEndDisR", "123");
    EXPECT_EQ(Text(form, "txtHanRaiWei1"), "266.46");
    // "10.0" is numerically the Default length of 10, so the recalculated weight must come out as
    // the same 266.46.
    user.Type(form, "txtHanRaiLen1", "10.0");
    EXPECT_EQ(Text(form, "txtHanRaiEndDisR"), "123");
    EXPECT_EQ(Text(form, "txtHanRaiWei1"), "266.46");
}

// "22.48" is kept as typed, "abc" is refused and the box goes back to 22.48, and a zero extension
// on run 1 shows "0" and leaves its weight as it was.
TEST_F(HandrailEdits, BoxesKeepTypedDecimalsAndShowTheLastNumberForText) {
    user.Type(form, "txtHanRaiLen2", "22.48");
    EXPECT_EQ(Text(form, "txtHanRaiLen2"), "22.48");
    user.Type(form, "txtHanRaiLen2", "abc");
    EXPECT_EQ(Text(form, "txtHanRaiLen2"), "22.48");
    user.Type(form, "txtHanRaiExt1", "0");
    EXPECT_EQ(Text(form, "txtHanRaiExt1"), "0");
    EXPECT_EQ(Text(form, "txtHanRaiWei1"), "266.46");
}

class LadderEdits : public AssemblyFixture {
protected:
    // Same pattern as the handrail fixture: the caged ladder form, after its Default button.
    LadderEdits() : form(Show("fmCagLad")) { user.Click(form, "cmdDefault"); }
    host::Form& form;
};

TEST_F(LadderEdits, RolledStringersOfferExactlyThreeTypesAndATypeChangeRecalculatesEveryRow) {
    user.Choose(form, "optStrRol");
    host::Control& types = form.Controls("cmbStringerProTyp");
    ASSERT_EQ(types.ListCount(), 3);
    EXPECT_EQ(rt::CStr(types.List(0)), "CHANNEL");
    EXPECT_EQ(rt::CStr(types.List(1)), "EQUAL ANGLE");
    EXPECT_EQ(rt::CStr(types.List(2)), "UNEQUAL ANGLE");
    // With rolled stringers chosen, the flat-bar width is disabled and the profile type is
    // enabled.
    EXPECT_FALSE(Enabled(form, "txtCagLadStrBarWid"));
    EXPECT_TRUE(Enabled(form, "cmbStringerProTyp"));
    // Rows 1 and 2 get the same height 6, count 1 and extension 0, so both must weigh the same as
    // row 1 does before stringers.
    const char* const rows[] = {"1", "2"};
    for (const char* r : rows) {
        for (const auto& [field, text] : {std::pair{"Hei", "6"}, {"Num", "1"}, {"Ext", "0"}})
            user.Type(form, std::string("txtCagLad") + field + r, text);
    }
    // The weight before any stringer section is chosen; it must not be empty for the differences
    // below to mean anything.
    const std::string withoutStringers = Text(form, "txtCagLadWei1");
    EXPECT_NE(withoutStringers, "");
    user.Select(form, "cmbStringerProTyp", "EQUAL ANGLE");
    user.Select(form, "cmbStringerPro", "L (EN)");
    user.Select(form, "cmbStringerSec", "60x60x6.0");
    EXPECT_EQ(Text(form, "txtStringerSecUniWei"), "5.42");
    // Two stringers of 6 m at 5.42 kg/m: 65.04 kg more on each ladder.
    for (const char* r : rows) {
        // 2 x 6 m x 5.42 kg/m = 65.04; the 0.011 tolerance absorbs the two-decimal rounding of
        // both shown weights.
        EXPECT_NEAR(rt::CDbl(Text(form, std::string("txtCagLadWei") + r)) - rt::CDbl(withoutStringers), 65.04, 0.011)
            << r;
    }
    // The new type blanks profile, section and unit weight: every ladder is
    // weighed again without stringers.
    user.Select(form, "cmbStringerProTyp", "CHANNEL");
    // The profile list is refilled for CHANNEL even though its text is blank.
    EXPECT_GT(form.Controls("cmbStringerPro").ListCount(), 0);
    for (const char* box : {"cmbStringerPro", "cmbStringerSec", "txtStringerSecUniWei"})
        EXPECT_EQ(Text(form, box), "") << box;
    for (const char* r : rows) EXPECT_EQ(Text(form, std::string("txtCagLadWei") + r), withoutStringers) << r;
}

TEST_F(LadderEdits, VerticalBarsRecalculateAndOtherRowsStay) {
    // Seven bars is the Default choice, hence the name; choosing nine changes row 1, and choosing
    // seven again must restore it exactly.
    const std::string seven = Text(form, "txtCagLadWei1");
    user.Choose(form, "optCagLadVerNum9");
    EXPECT_NE(Text(form, "txtCagLadWei1"), seven);
    user.Choose(form, "optCagLadVerNum7");
    EXPECT_EQ(Text(form, "txtCagLadWei1"), seven);
    user.Type(form, "txtCagLadHei3", "6");
    user.Type(form, "txtCagLadNum3", "1");
    // SetValue writes the box without a user event, planting the marker "1"; the later edit of row
    // 3 must leave that marker alone.
    form.Controls("txtCagLadWei1").SetValue(std::string("1"));
    user.Type(form, "txtCagLadExt3", "10");
    EXPECT_EQ(Text(form, "txtCagLadWei1"), "1") << "a row edit recalculates its row only";
}

class StaircaseEdits : public AssemblyFixture {
protected:
    // CHANNEL and UPN are chosen before Default, so Default fills a UPN section (UPN-240 in the
    // worked staircase test).
    StaircaseEdits() : form(Show("fmStaCas")) {
        user.Select(form, "cmbStringerProTyp", "CHANNEL");
        user.Select(form, "cmbStringerPro", "UPN");
        user.Click(form, "cmdDefault");
    }
    host::Form& form;
};

TEST_F(StaircaseEdits, AFreshFormHasItsFloorBoxesDisabled) {
    host::Form& fresh = Show("fmStaCas");
    (void)fresh;
    // Rows 2 and 20 stand for the form's later rows; their grating-size and plate-thickness boxes
    // start disabled.
    for (int row : {2, 20}) {
        EXPECT_FALSE(Enabled(form, "cmbStaCasGraSiz" + std::to_string(row)));
        EXPECT_FALSE(Enabled(form, "cmbStaCasCheThi" + std::to_string(row)));
    }
}

TEST_F(StaircaseEdits, TheFloorTypeSwitchesAndBlanksBothFloorBoxes) {
    const struct {
        const char* type;
        bool grating;
        bool plate;
    } cases[] = {{"2", false, true}, {"1", true, false}, {"", true, true}, {" 1", true, true}, {"3", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("floor '") + c.type + "'");
        // Values are planted before each paste so that the blanking can be seen in every case.
        form.Controls("cmbStaCasGraSiz1").SetValue(std::string("25x3"));
        form.Controls("cmbStaCasCheThi1").SetValue(std::string("6"));
        user.Paste(form, "cmbStaCasFloTyp1", c.type);
        EXPECT_EQ(Enabled(form, "cmbStaCasGraSiz1"), c.grating);
        EXPECT_EQ(Enabled(form, "cmbStaCasCheThi1"), c.plate);
        EXPECT_EQ(Text(form, "cmbStaCasGraSiz1"), "");
        EXPECT_EQ(Text(form, "cmbStaCasCheThi1"), "");
    }
    // Over two blank floor boxes a floor change recalculates nothing.
    form.Controls("txtStaCasWei1").SetValue(std::string("5"));
    user.Paste(form, "cmbStaCasFloTyp1", "2");
    EXPECT_EQ(Text(form, "txtStaCasWei1"), "5");
}

TEST_F(StaircaseEdits, ARowWithoutIdIsBlankedButKeepsItsSst) {
    // "", "0" and " 0 " all count as no ID: the row is blanked and its weight box disabled, while
    // the planted SST 4 stays.
    for (const char* id : {"", "0", " 0 "}) {
        SCOPED_TRACE(std::string("ID '") + id + "'");
        user.Click(form, "cmdDefault");
        form.Controls("cmbStaCasSST1").SetValue(std::string("4"));
        user.Paste(form, "cmbStaCasID1", id);
        for (const char* stem : {"cmbStaCasID", "cmbStaCasFliID", "cmbStaCasFloTyp", "cmbStaCasGraSiz", "cmbStaCasCheThi",
                                 "txtStaCasA", "txtStaCasB", "txtStaCasC", "txtStaCasH", "txtStaCasRisNum",
                                 "txtStaCasFliNum", "txtStaCasExt", "txtStaCasWei", "txtStaCasRem"}) {
            EXPECT_EQ(Text(form, std::string(stem) + "1"), "") << stem;
        }
        EXPECT_EQ(Text(form, "cmbStaCasSST1"), "4");
        EXPECT_FALSE(Enabled(form, "txtStaCasWei1"));
    }
    // Input into a row without an ID vanishes at once.
    user.Type(form, "txtStaCasA2", "5");
    EXPECT_EQ(Text(form, "txtStaCasA2"), "");
}

TEST_F(StaircaseEdits, TheFlightWidthIsCopiedAndEveryFlightRecalculated) {
    // The width is copied into row 1's own box, which stays disabled, and the weight moves away
    // from the Default's 587.25; clearing the width clears the copy.
    user.Type(form, "txtStaCasWidFli", "1.5");
    EXPECT_EQ(Text(form, "txtStaCasWidFli1"), "1.5");
    EXPECT_FALSE(Enabled(form, "txtStaCasWidFli1"));
    EXPECT_NE(Text(form, "txtStaCasWei1"), "587.25");
    user.Type(form, "txtStaCasWidFli", "");
    EXPECT_EQ(Text(form, "txtStaCasWidFli1"), "");
}

TEST_F(StaircaseEdits, BracingOptionsRefillAndSwitchTheGroup) {
    // No and then Yes refills the three bracing types (T-SECTION last), enables the type box,
    // keeps the program-written unit weight disabled and leaves the section blank.
    user.Choose(form, "optBraNo");
    user.Choose(form, "optBraYes");
    host::Control& types = form.Controls("cmbBracingProTyp");
    ASSERT_EQ(types.ListCount(), 3);
    EXPECT_EQ(rt::CStr(types.List(2)), "T-SECTION");
    EXPECT_TRUE(Enabled(form, "cmbBracingProTyp"));
    EXPECT_FALSE(Enabled(form, "txtBracingSecUniWei"));
    EXPECT_EQ(Text(form, "cmbBracingSec"), "");
}

}  // namespace
}  // namespace kalvo::testing
