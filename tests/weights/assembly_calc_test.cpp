// The handrail, caged ladder and staircase rows, typed by the scripted user.
#include "weights/assembly_calc.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/weights_fixture.h"

namespace kalvo {
namespace {

using Boxes = std::vector<std::pair<std::string, std::string>>;

class AssemblyTest : public testing::WeightsFixture {
protected:
    // Fill writes boxes through the fixture's Set and is used for setup. TypeAll types them as the
    // scripted user and is used for the rows under test.
    void Fill(host::Form& form, const Boxes& boxes) {
        for (const auto& [box, text] : boxes) Set(form, box, text);
    }
    void TypeAll(host::Form& form, const Boxes& boxes) {
        for (const auto& [box, text] : boxes) user.Type(form, box, text);
    }
};

class HandrailTest : public AssemblyTest {
protected:
    // The form member is initialised before this body runs, so the items, the catalogue block and
    // the common boxes go into an open fmHanRai.
    HandrailTest() {
        Items(7, {{"12", 0.113}, {"16", 0.226}, {"20", 0.352}});
        RolledBlock("WeiCHS", 1, "EU", {{"CHS 48", 3.0}, {"CHS 42", 2.44}});
        // End distances of 300 left and 250 right are both given, so a test can show which of the
        // two the weight uses.
        Fill(form, {{"cmbHanRaiHSec", "CHS 48"}, {"cmbHanRaiPSec", "CHS 42"}, {"txtHanRaiHei", "1000"},
                    {"txtHanRaiVerSid", "1100"}, {"txtHanRaiTPWid", "100"}, {"txtHanRaiTPThi", "6"},
                    {"txtHanRaiEndDisL", "300"}, {"txtHanRaiEndDisR", "250"}, {"txtHanRaiMidDis", "1500"},
                    {"txtHanRaiCleGap", "100"}});
    }
    host::Form& form = Open("fmHanRai");
};

// Each case types into row 2 and leaves its text there. The numbers fit the extra being a
// percentage: 414.59 kg at 22.48 m (the flags test) times 1.10 gives 456.05, half the length gives
// 228.03, and -100 gives 0. With no base type or no length, the weight stays empty.
TEST_F(HandrailTest, WorkedRows) {
    struct Case {
        const char* baseType;
        const char* length;
        const char* extra;
        const char* weight;
    };
    const Case cases[] = {
        {"1", "22.48", "10", "456.05"}, {"1", "11.24", "10", "228.03"}, {"7", "4.496", "", "82.71"},
        {"1", "22.48", "-100", "0"},    {"", "22.48", "10", ""},       {"1", "", "10", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.baseType) + " " + c.length + " " + c.extra);
        TypeAll(form, {{"cmbHanRaiBT2", c.baseType}, {"txtHanRaiLen2", c.length}, {"txtHanRaiExt2", c.extra}});
        EXPECT_EQ(Text(form, "txtHanRaiWei2"), c.weight);
        EXPECT_EQ(Text(form, "txtHanRaiLen2"), c.length);
        EXPECT_EQ(Text(form, "txtHanRaiExt2"), c.extra);
    }
    // The unit weights show the catalogue values (3.0 and 2.44) without trailing zeros.
    EXPECT_EQ(Text(form, "txtHanRaiHUniWei"), "3");
    EXPECT_EQ(Text(form, "txtHanRaiPUniWei"), "2.44");
    // The right end distance keeps its entry; the weight uses the left one at both ends.
    EXPECT_EQ(Text(form, "txtHanRaiEndDisR"), "250");
    // After every recalculation, events are back on, loading is off and screen updating is on.
    EXPECT_TRUE(State().blnEventsOn);
    EXPECT_FALSE(State().blnLoading);
    EXPECT_TRUE(host.Application().ScreenUpdating());
}

// The shown text is what was typed, even in forms like ".5", "12.50" or "1,5". Only "abc" in the
// length box is replaced, by the last number used (22.48).
TEST_F(HandrailTest, TypedTextStaysWhileItSaysTheNumberUsed) {
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"txtHanRaiLen3", "22.48", "22.48"}, {"txtHanRaiExt3", "-10", "-10"},     {"txtHanRaiExt3", "0.5", "0.5"},
        {"txtHanRaiExt3", "0", "0"},         {"txtHanRaiLen3", "abc", "22.48"},   {"txtHanRaiExt3", "1,5", "1,5"},
        {"txtHanRaiExt3", ".5", ".5"},       {"txtHanRaiLen3", "12.50", "12.50"},
    };
    // A base type is typed first so that row 3 has something to calculate.
    user.Type(form, "cmbHanRaiBT3", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        user.Type(form, c.box, c.typed);
        EXPECT_EQ(Text(form, c.box), c.shown);
    }
    // A common box holding text that is no number shows its last value again.
    user.Type(form, "txtHanRaiCleGap", "x");
    int16_t row = 3;
    // Called directly rather than through a typed event, which shows the common box is reset by
    // the recalculation itself, to the 100 set in the constructor.
    RecalcHandrailRow(Lib(), row);
    EXPECT_EQ(Text(form, "txtHanRaiCleGap"), "100");
}

TEST_F(HandrailTest, FlagsHoldTheCalculationOffAndComeBack) {
    TypeAll(form, {{"cmbHanRaiBT1", "1"}, {"txtHanRaiLen1", "22.48"}});
    ASSERT_EQ(Text(form, "txtHanRaiWei1"), "414.59");
    // The first pass holds loading on with events on; the second holds both off. Either guard
    // alone must keep the weight at 414.59 while the length halves.
    for (bool loading : {true, false}) {
        State().blnLoading = loading;
        State().blnEventsOn = loading;  // one of the two guards holds
        // Turned on first, so the check after the guarded change shows the guarded path leaves it
        // on.
        host.Application().SetScreenUpdating(true);
        Set(form, "txtHanRaiLen1", "11.24");
        EXPECT_EQ(Text(form, "txtHanRaiWei1"), "414.59");
        EXPECT_TRUE(host.Application().ScreenUpdating());
        // The length is put back so the second pass starts from the same 22.48 m.
        Set(form, "txtHanRaiLen1", "22.48");
    }
    State().blnLoading = false;
    State().blnEventsOn = true;
    // A missing row still ends with the flags restored.
    std::vector<rt::Variant> args{int16_t{40}};
    // Run by name with one int16_t argument; it must complete without an error escaping.
    EXPECT_EQ(RunWith("RecalcHandrailRow", args), kEntryCompleted);
    EXPECT_TRUE(State().blnEventsOn);
    EXPECT_FALSE(State().blnLoading);
    EXPECT_TRUE(host.Application().ScreenUpdating());
}

class CagedLadderTest : public AssemblyTest {
protected:
    // As in the handrail test, the form is open before this body runs; only the EU block of equal
    // angles is loaded.
    CagedLadderTest() {
        Items(7, {{"16", 0.226}});
        RolledBlock("WeiEquAngHR", 1, "EU", {{"L 50", 5.42}});
        // The options first: choosing one blanks its group's boxes.
        form.Controls("optStrBar").SetValue(true);
        form.Controls("optCagLadHooTypCon").SetValue(true);
        form.Controls("optCagLadVerNum7").SetValue(true);
        Fill(form, {{"txtCagLadStrBarWid", "65"}, {"txtCagLadStrBarThi", "10"}, {"txtCagLadHooConRad", "450"},
                    {"txtCagLadHooConRun", "450"}, {"txtCagLadInnHooWid", "50"}, {"txtCagLadInnHooThi", "6"},
                    {"txtCagLadHooSpa", "700"}, {"txtCagLadEndHooWid", "65"}, {"txtCagLadEndHooThi", "8"},
                    {"txtCagLadVerWid", "50"}, {"txtCagLadVerThi", "6"}, {"txtCagLadBasHei", "2200"},
                    {"txtCagLadRunDia", "20"}, {"txtCagLadRunSpa", "300"}});
    }
    host::Form& form = Open("fmCagLad");
};

// Height 6, two ladders and 5 % extra give 444.97. The stored weight matches that to 1e-12, so it
// is kept rounded to two decimals. The stringer unit weight is blank because flat-bar stringers
// are chosen.
TEST_F(CagedLadderTest, WorkedRows) {
    TypeAll(form, {{"txtCagLadHei1", "6"}, {"txtCagLadNum1", "2"}, {"txtCagLadExt1", "5"}});
    EXPECT_EQ(Text(form, "txtCagLadWei1"), "444.97");
    EXPECT_NEAR(State().arrDblCagLadWei[1], 444.97, 1e-12);
    EXPECT_EQ(Text(form, "txtStringerSecUniWei"), "");
    // No height: the end hoops and the fixed item remain.
    TypeAll(form, {{"txtCagLadNum2", "1"}});
    // With only the count typed, the weight is 25.64 kg.
    EXPECT_EQ(Text(form, "txtCagLadWei2"), "25.64");
    TypeAll(form, {{"txtCagLadHei3", "6"}, {"txtCagLadNum3", "2"}, {"txtCagLadExt3", "-100"}});
    // Unlike the handrail, which shows "0" for -100, the ladder leaves the box empty and stores 0.
    EXPECT_EQ(Text(form, "txtCagLadWei3"), "");
    EXPECT_EQ(State().arrDblCagLadWei[3], 0.0);
    // Text that is not a number reads as its leading number.
    TypeAll(form, {{"txtCagLadHei4", "6m"}, {"txtCagLadNum4", "2"}, {"txtCagLadExt4", "5abc"}});
    // The same 444.97 as row 1, so "6m" reads as 6 and "5abc" as 5.
    EXPECT_EQ(Text(form, "txtCagLadWei4"), "444.97");
}

TEST_F(CagedLadderTest, RolledStringersFromTheAngleCatalogue) {
    form.Controls("optStrRol").SetValue(true);
    Fill(form, {{"cmbStringerProTyp", "EQUAL ANGLE"}, {"cmbStringerSec", "L 50"}});
    TypeAll(form, {{"txtCagLadHei1", "6"}, {"txtCagLadNum1", "1"}});
    EXPECT_EQ(Text(form, "txtStringerSecUniWei"), "5.42");
    const double withStringers = State().arrDblCagLadWei[1];
    // With US in FormData row 3 column 2, the EU-only angle block no longer matches, so the unit
    // weight blanks. The weight drops by two stringers × 6 m × 5.42 = 65.04 kg, within two-decimal
    // rounding.
    Cell("FormData", 3, 2, "US");
    // The cell write raises no form event, so boxes in the row are retyped to make it recalculate.
    user.Type(form, "txtCagLadNum1", "1");
    user.Type(form, "txtCagLadExt1", "0");
    EXPECT_EQ(Text(form, "txtStringerSecUniWei"), "");
    EXPECT_NEAR(withStringers - State().arrDblCagLadWei[1], 2 * 6 * 5.42, 0.011);
}

class StaircaseTest : public AssemblyTest {
protected:
    // Bar items sit in table 7, gratings in table 22 and plates in table 25; the stringers are
    // channels and the bracing is angles, each from an EU block.
    StaircaseTest() {
        Items(7, {{"12", 0.25}, {"16", 0.2}});
        Items(22, {{"G30", 30.0}});
        Items(25, {{"6", 40.0}});
        RolledBlock("WeiChaHR", 1, "EU", {{"C 100", 10.0}});
        RolledBlock("WeiEquAngHR", 1, "EU", {{"L 30", 3.0}});
        // Bracing first: choosing it blanks the bracing boxes.
        form.Controls("optBraYes").SetValue(true);
        Fill(form, {{"cmbStringerProTyp", "CHANNEL"}, {"cmbStringerSec", "C 100"}, {"cmbBracingProTyp", "EQUAL ANGLE"},
                    {"cmbBracingSec", "L 30"}, {"txtStaCasWidOve", "1.2"}, {"txtStaCasWidFli", "1.0"},
                    {"txtStaCasTreWid", "250"}, {"txtStaCasTreNsg", "25"}, {"TxtStaCasFlaPlaWid", "200"},
                    {"TxtStaCasFlaPlaThi", "10"}});
    }
    // Types one full flight into the given row. The floor boxes are filled only when the floor
    // type has enabled them, after it blanked them.
    void TypeFlight(int row, const char* floorType) {
        const std::string r = std::to_string(row);
        TypeAll(form, {{"cmbStaCasID" + r, "S1"}, {"txtStaCasA" + r, "1"}, {"txtStaCasB" + r, "3"},
                       {"txtStaCasC" + r, "1"}, {"txtStaCasH" + r, "2"}, {"txtStaCasRisNum" + r, "12"},
                       {"txtStaCasFliNum" + r, "2"}, {"txtStaCasExt" + r, "5"}, {"cmbStaCasFloTyp" + r, floorType}});
        // The floor type enables the floor boxes it needs and blanks both.
        if (form.Controls("cmbStaCasGraSiz" + r).Enabled()) user.Type(form, "cmbStaCasGraSiz" + r, "G30");
        if (form.Controls("cmbStaCasCheThi" + r).Enabled()) user.Type(form, "cmbStaCasCheThi" + r, "6");
    }
    host::Form& form = Open("fmStaCas");
};

// Floor type "1" gives 750.11 and "2" gives 871.49. No floor type gives 369.44, and so does " 1"
// with a leading space, which therefore picks no floor.
TEST_F(StaircaseTest, WorkedFlights) {
    TypeFlight(1, "1");
    EXPECT_EQ(Text(form, "txtStaCasWei1"), "750.11");
    EXPECT_EQ(Text(form, "txtStringerSecUniWei"), "10");
    EXPECT_EQ(Text(form, "txtBracingSecUniWei"), "3");
    TypeFlight(2, "");
    EXPECT_EQ(Text(form, "txtStaCasWei2"), "369.44");
    TypeFlight(3, "2");
    EXPECT_EQ(Text(form, "txtStaCasWei3"), "871.49");
    TypeFlight(4, " 1");
    EXPECT_EQ(Text(form, "txtStaCasWei4"), "369.44");
    // No bracing: no members, node plates or bolts.
    form.Controls("optBraNo").SetValue(true);
    user.Type(form, "txtStaCasExt1", "5");
    // "5" repeats the box's text, while "5.0" changes it and keeps the number, which makes sure
    // the row recalculates; without bracing the weight falls from 750.11 to 672.18.
    user.Type(form, "txtStaCasExt1", "5.0");
    EXPECT_EQ(Text(form, "txtStaCasWei1"), "672.18");
    // Risers as their leading number.
    user.Type(form, "txtStaCasRisNum1", "12abc");
    EXPECT_EQ(Text(form, "txtStaCasWei1"), "672.18");
    // The stored riser count is the leading 12, and the weight is unchanged.
    EXPECT_EQ(State().arrLngStaCasRisNum[1], 12);
}

// Pasting "0" into the row's ID box empties all 13 boxes. A box raises exactly one Change if it
// held text and none if it was already empty.
TEST_F(StaircaseTest, ClearingARowRaisesOneChangePerBox) {
    TypeFlight(5, "1");
    Set(form, "txtStaCasRem5", "landing");
    const char* const boxes[] = {"cmbStaCasFliID5", "cmbStaCasFloTyp5", "cmbStaCasGraSiz5", "cmbStaCasCheThi5",
                                 "txtStaCasA5",     "txtStaCasB5",      "txtStaCasC5",      "txtStaCasH5",
                                 "txtStaCasRisNum5", "txtStaCasFliNum5", "txtStaCasExt5",   "txtStaCasWei5",
                                 "txtStaCasRem5"};
    std::map<std::string, int> filled;  // a box changes only when it held text
    for (const char* box : boxes) filled[box] = Text(form, box).empty() ? 0 : 1;
    std::map<std::string, int> changes;
    // Counts every entry point the stub invokes during the paste, then stops counting.
    stub.onInvoke = [&](std::string_view name, int32_t) { ++changes[std::string(name)]; };
    user.Paste(form, "cmbStaCasID5", "0");
    stub.onInvoke = nullptr;
    EXPECT_EQ(filled["cmbStaCasCheThi5"], 0) << "a grating floor leaves the plate box disabled";
    for (const char* box : boxes) {
        SCOPED_TRACE(box);
        EXPECT_EQ(Text(form, box), "");
        // Change events are named "<form>.<box>_Change".
        EXPECT_EQ(changes["fmStaCas." + std::string(box) + "_Change"], filled[box]);
    }
    // The cleared row leaves its weight box disabled and its stored ID and riser count reset.
    EXPECT_FALSE(form.Controls("txtStaCasWei5").Enabled());
    EXPECT_EQ(State().arrStrStaCasID[5], "");
    EXPECT_EQ(State().arrLngStaCasRisNum[5], 0);
    EXPECT_TRUE(host.Application().ScreenUpdating());
}

}  // namespace
}  // namespace kalvo
