// The rolled-section rows, typed by the scripted user: unit weight from the
// catalogue, weight rounded up to 0.01, blank rows, and the guards.
#include "weights/rolled_calc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/bound_handlers.h"
#include "support/weights_fixture.h"

namespace kalvo {
namespace {

class RolledCalcTest : public testing::WeightsFixture {
protected:
    RolledCalcTest() {
        // Two blocks of one catalogue: the first that lists a section decides.
        RolledBlock("WeiIRol", 1, "EU", {{"IPE 200", 20.0}, {"HE 300", 52.1}, {"IPE 100", 10.13}, {"BIG", 1e300}});
        // HEB 400 is listed only in this second block, so the worked case that expects 155 shows
        // the lookup still reaches a later block when the first one lacks the section.
        RolledBlock("WeiIRol", 4, "EU", {{"IPE 200", 99.0}, {"HEB 400", 155.0}});
        // The US block is read only while the catalogue choice cell reads "US". Until then W 8
        // finds nothing, and the W 8 worked case expects blank unit weight and weight.
        RolledBlock("WeiIRol", 7, "US", {{"W 8", 30.0}});
        RolledBlock("WeiTee", 1, "EU", {{"T 50", 7.5}, {"T 60", 9.8}});
        RolledBlock("WeiEquAngHR", 1, "EU", {{"L 50", 7.5}});
        RolledBlock("WeiUneAngHR", 1, "EU", {{"L 60x40", 7.5}});
        RolledBlock("WeiSHS", 1, "EU", {{"SHS 50", 4.0}});
        RolledBlock("WeiRHS", 1, "EU", {{"RHS 50", 5.0}});
        RolledBlock("WeiCHS", 1, "EU", {{"CHS 48", 3.0}});
    }
    // Types each box of a row, in order.
    void TypeRow(host::Form& form, const std::vector<std::pair<std::string, std::string>>& boxes) {
        // Each typed box fires its change handler. The row's weight therefore appears only once
        // the section, length and count boxes all hold text.
        for (const auto& [box, text] : boxes) user.Type(form, box, text);
    }
    // The text of every box, inside frames too.
    std::map<std::string, std::string> Texts(host::ControlContainer& container) {
        std::map<std::string, std::string> texts;
        for (int32_t i = 0; i < container.ControlCount(); ++i) {
            host::Control& c = container.ControlAt(i);
            // std::map::merge leaves a name that is already collected in place, so on a duplicate
            // name the first control met keeps its text.
            if (c.Kind() == host::ControlKind::Frame) texts.merge(Texts(c));
            // Only text and combo boxes are collected. Check and option boxes are skipped, so
            // comparing two of these maps ignores them.
            if (c.Kind() == host::ControlKind::TextBox || c.Kind() == host::ControlKind::ComboBox)
                texts[c.Name()] = c.Text();
        }
        return texts;
    }
};

TEST_F(RolledCalcTest, WorkedExamplesShowTheirTexts) {
    // A null type or ext means that table's form has no such box, and the loop does not type it.
    struct Case {
        const char* form;
        const char* stem;
        const char* section;
        const char* type;  // angle tables
        const char* len;
        const char* num;
        const char* ext;  // I-sections
        const char* unitWeight;
        const char* weight;
    };
    // Weight is unit weight × length × count. For example, 7.5 × 2.5 × 3 = 56.25, and 6 m of IPE
    // 200 is 20 × 6 × 2 = 240, raised by the 50% extra to 360. For HE 300, 52.1 × 6.5 × 2 × 1.05 =
    // 711.165, which rounds up to 711.17. An extra of -100 gives 0, which shows blank. DOUBLE
    // angles count twice (90), lowercase "single" gives no weight, and "6m" reads as 6.
    const Case cases[] = {
        {"fmTRol", "Tee", "T 50", nullptr, "2.5", "3", nullptr, "7.5", "56.25"},
        {"fmTRol", "Tee", "T 60", nullptr, "4.5", "3", nullptr, "9.8", "132.3"},
        {"fmIRol", "IRol", "IPE 200", nullptr, "6", "2", "50", "20", "360"},
        {"fmIRol", "IRol", "IPE 200", nullptr, "6", "2", "-100", "20", ""},
        {"fmIRol", "IRol", "HE 300", nullptr, "6.5", "2", "5", "52.1", "711.17"},
        {"fmIRol", "IRol", "IPE 100", nullptr, "1", "1", "", "10.13", "10.13"},
        {"fmIRol", "IRol", "HEB 400", nullptr, "1", "1", "", "155", "155"},
        {"fmIRol", "IRol", "W 8", nullptr, "1", "1", "", "", ""},
        {"fmAngHR", "AngEquAngHR", "L 50", "SINGLE", "2", "3", nullptr, "7.5", "45"},
        {"fmAngHR", "AngEquAngHR", "L 50", "DOUBLE", "2", "3", nullptr, "7.5", "90"},
        {"fmAngHR", "AngEquAngHR", "L 50", "single", "2", "3", nullptr, "7.5", ""},
        {"fmAngHR", "AngUneAngHR", "L 60x40", "DOUBLE", "2", "3", nullptr, "7.5", "90"},
        {"fmTubSec", "TubSecSHS", "SHS 50", nullptr, "6m", "2", nullptr, "4", "48"},
        {"fmTubSec", "TubSecRHS", "RHS 50", nullptr, "abc", "2", nullptr, "5", ""},
        // A decimal comma is no number, as "abc": no length, no weight.
        {"fmCirSec", "CirSecCHS", " CHS 48 ", nullptr, "1,5", "1", nullptr, "3", ""},
        {"fmCirSec", "CirSecCHS", " CHS 48 ", nullptr, "1,250", "1", nullptr, "3", "3750"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stem) + " " + c.section + " " + c.len);
        host::Form* form = nullptr;
        // Forms already loaded are reused, so cases for one table share row 3 and each case
        // overwrites the previous one.
        for (int32_t i = 0; i < Lib().LoadedForms().Count(); ++i) {
            if (Lib().LoadedForms().Item(i).Name() == c.form) form = &Lib().LoadedForms().Item(i);
        }
        if (form == nullptr) form = &Open(c.form);
        const std::string stem = c.stem;
        // The section goes in first, then type, length, count and extra, and each box recalculates
        // on its own change.
        user.Type(*form, "cmb" + stem + "Sec3", c.section);
        if (c.type != nullptr) user.Type(*form, "cmb" + stem + "Typ3", c.type);
        user.Type(*form, "txt" + stem + "Len3", c.len);
        user.Type(*form, "txt" + stem + "Num3", c.num);
        if (c.ext != nullptr) user.Type(*form, "txt" + stem + "Ext3", c.ext);
        EXPECT_EQ(Text(*form, "txt" + stem + "UniWei3"), c.unitWeight);
        EXPECT_EQ(Text(*form, "txt" + stem + "Wei3"), c.weight);
        // The weight box stays disabled after every calculation, whether it shows a number or a
        // blank.
        EXPECT_FALSE(form->Controls("txt" + stem + "Wei3").Enabled());
    }
    // After the loop the arrays hold each table's last case. T 60 gives 9.8 × 4.5 × 3 = 132.3, W 8
    // gives 0, and the padded CHS section is stored trimmed.
    EXPECT_EQ(State().arrDblTeeWei[3], 132.3);
    EXPECT_EQ(State().arrDblIRolWei[3], 0.0);
    EXPECT_EQ(State().arrStrCirSecCHSSec[3], "CHS 48");
}

TEST_F(RolledCalcTest, ArraysHoldTheRowAndAZeroWeightShowsBlank) {
    host::Form& form = Open("fmIRol");
    TypeRow(form, {{"cmbIRolSec12", "IPE 200"}, {"txtIRolLen12", "6"}, {"txtIRolNum12", "2"}, {"txtIRolExt12", "50"}});
    Set(form, "cmbIRolSST12", "7");
    user.Type(form, "txtIRolNum12", "2");  // same text: recalculated with the SST
    EXPECT_EQ(State().arrStrIRolSec[12], "IPE 200");
    EXPECT_EQ(State().arrDblIRolUniWei[12], 20.0);
    // 20 × 6 × 2 × 1.5 = 360. The SST value of 7 leaves the weight unchanged.
    EXPECT_EQ(State().arrDblIRolWei[12], 360.0);
    // An extra of -100% gives 240 × 0 = 0. The zero is stored and shown blank, while the extra
    // itself is kept as -100.
    user.Type(form, "txtIRolExt12", "-100");
    EXPECT_EQ(Text(form, "txtIRolWei12"), "");
    EXPECT_EQ(State().arrDblIRolWei[12], 0.0);
    EXPECT_EQ(State().arrDblIRolExt[12], -100.0);
}

TEST_F(RolledCalcTest, ABlankSectionClearsTheRowOneChangePerBox) {
    host::Form& form = Open("fmIRol");
    TypeRow(form, {{"cmbIRolPro4", "IPE"},
                   {"cmbIRolSec4", "IPE 200"},
                   {"txtIRolLen4", "6"},
                   {"txtIRolNum4", "2"},
                   {"txtIRolExt4", "5"},
                   {"cmbIRolSST4", "3"},
                   {"txtIRolRem4", "note"}});
    // 20 × 6 × 2 × 1.05 = 252 before the section is cleared.
    ASSERT_EQ(Text(form, "txtIRolWei4"), "252");
    std::map<std::string, int> changes;
    // Every entry invoked during the paste is counted by name, so a handler that fired twice would
    // show up below.
    stub.onInvoke = [&](std::string_view name, int32_t) { ++changes[std::string(name)]; };
    // Pasting "0" into the section box is expected to blank the section and every dependent box of
    // row 4.
    user.Paste(form, "cmbIRolSec4", "0");
    stub.onInvoke = nullptr;
    for (const char* box :
         {"cmbIRolSST4", "txtIRolUniWei4", "txtIRolLen4", "txtIRolNum4", "txtIRolExt4", "txtIRolWei4", "txtIRolRem4"}) {
        SCOPED_TRACE(box);
        EXPECT_EQ(Text(form, box), "");
        EXPECT_EQ(changes["fmIRol." + std::string(box) + "_Change"], 1);
    }
    EXPECT_EQ(Text(form, "cmbIRolSec4"), "");
    EXPECT_EQ(Text(form, "cmbIRolPro4"), "IPE");  // the profile is not the row's to clear
    EXPECT_FALSE(form.Controls("txtIRolWei4").Enabled());
    EXPECT_EQ(State().arrStrIRolSec[4], "");
    EXPECT_EQ(State().arrDblIRolLen[4], 0.0);
    EXPECT_EQ(State().arrIntIRolSST[4], 0);
}

TEST_F(RolledCalcTest, RecalculatingARowChangesThatRowOnly) {
    host::Form& form = Open("fmTRol");
    TypeRow(form, {{"cmbTeeSec3", "T 50"}, {"txtTeeLen3", "1"}, {"txtTeeNum3", "1"}});
    TypeRow(form, {{"cmbTeeSec5", "T 60"}, {"txtTeeLen5", "1"}, {"txtTeeNum5", "1"}});
    const auto before = Texts(form);
    // Replacing the tee block after both rows are computed means only rows recalculated afterwards
    // can show the new unit weights.
    RolledBlock("WeiTee", 1, "EU", {{"T 50", 8.5}, {"T 60", 11.0}});
    int16_t row = 4;
    user.Type(form, "txtTeeLen4", "2");
    row = 3;
    // Only row 3 is recalculated: 8.5 × 1 × 1 = 8.5. Row 5 keeps 9.8 even though T 60 now lists
    // 11.0.
    RecalcTeeRow(Lib(), row);
    const auto after = Texts(form);
    for (const auto& [name, text] : before) {
        // These are the only boxes expected to differ: row 3's results and the length typed into
        // row 4.
        if (name == "txtTeeUniWei3" || name == "txtTeeWei3" || name == "txtTeeLen4") continue;
        EXPECT_EQ(after.at(name), text) << name;
    }
    EXPECT_EQ(after.at("txtTeeWei3"), "8.5");
    EXPECT_EQ(after.at("txtTeeWei5"), "9.8");
}

TEST_F(RolledCalcTest, FlagsFormsAndRowsOutsideTheTableChangeNothing) {
    host::Form& form = Open("fmIRol");
    // While a form is being filled, no calculator runs: the I-section one too.
    State().blnLoading = true;
    host.Application().SetScreenUpdating(true);
    Set(form, "cmbIRolSec1", "IPE 200");
    Set(form, "txtIRolLen1", "2");
    Set(form, "txtIRolNum1", "1");
    EXPECT_EQ(Text(form, "txtIRolWei1"), "");
    EXPECT_TRUE(host.Application().ScreenUpdating());
    State().blnLoading = false;
    // Once loading ends, typing the count recalculates: 20 × 2 × 3 = 120, with no extra.
    user.Type(form, "txtIRolNum1", "3");
    EXPECT_EQ(Text(form, "txtIRolWei1"), "120");
    EXPECT_TRUE(host.Application().ScreenUpdating());

    // A row the form lacks: nothing on the form changes, no other row is read.
    const auto before = Texts(form);
    // Rows 0, 31 and 40 lie outside the form's rows. Each call must complete without error and
    // leave every box as it was.
    for (int16_t row : {int16_t{0}, int16_t{31}, int16_t{40}}) {
        std::vector<rt::Variant> args{row};
        EXPECT_EQ(RunWith("RecalcRolledIRow", args), kEntryCompleted);
    }
    EXPECT_EQ(Texts(form), before);

    // The form not loaded: nothing, and screen updating stays off.
    std::vector<rt::Variant> args{int16_t{1}};
    // fmTRol is not loaded in this test, yet the entry still completes.
    EXPECT_EQ(RunWith("RecalcTeeRow", args), kEntryCompleted);
    EXPECT_FALSE(host.Application().ScreenUpdating());
}

TEST_F(RolledCalcTest, AnOverflowingWeightBlanksTheBoxInsteadOfKeepingTheLastOne) {
    host::Form& form = Open("fmIRol");
    TypeRow(form, {{"cmbIRolSec2", "BIG"}, {"txtIRolNum2", "1"}, {"txtIRolLen2", "2"}});
    // 1e300 × 2 × 1 = 2e300, which is still finite and is shown in exponent form.
    ASSERT_EQ(Text(form, "txtIRolWei2"), "2E+300");
    // 1e300 × 1e300 exceeds the double range. The box is expected to go blank and the stored
    // weight to become 0, rather than keeping 2E+300.
    user.Paste(form, "txtIRolLen2", "1e300");
    EXPECT_EQ(Text(form, "txtIRolWei2"), "");
    EXPECT_EQ(State().arrDblIRolWei[2], 0.0);
}

TEST_F(RolledCalcTest, CatalogueChoiceIsReadAtEveryCall) {
    host::Form& form = Open("fmIRol");
    TypeRow(form, {{"cmbIRolSec1", "W 8"}, {"txtIRolLen1", "1"}, {"txtIRolNum1", "1"}});
    EXPECT_EQ(Text(form, "txtIRolWei1"), "");
    // FormData row 1, column 2 selects the catalogue block. With "US", W 8 weighs 30 × 1 × 2 = 60.
    Cell("FormData", 1, 2, "US");
    user.Type(form, "txtIRolNum1", "2");
    EXPECT_EQ(Text(form, "txtIRolWei1"), "60");
    // An untrimmed or empty choice, or an error value, names no block.
    for (const rt::Variant& choice : {rt::Variant("US "), rt::Variant(), rt::Variant(rt::ErrorValue{2042})}) {
        // Each bad choice must blank both the unit weight and the weight.
        Cell("FormData", 1, 2, choice);
        user.Type(form, "txtIRolNum1", "1");
        EXPECT_EQ(Text(form, "txtIRolUniWei1"), "");
        EXPECT_EQ(Text(form, "txtIRolWei1"), "");
        // Typing 2 again before the next pass means each pass types the same pair of counts.
        user.Type(form, "txtIRolNum1", "2");
    }
}

// A form that keeps its own arrays and weighs from an item column.
struct OwnArrays {
    // These arrays are separate from the shared state, so the test can check that a row's results
    // land here and not in the hot-rolled angle arrays.
    PublicArray<std::string> sec, typ;
    PublicArray<double> uniWei, len, num, wei;
    PublicArray<int16_t> sst;
};
// Function-local static, so this test and OwnRolledArrays see the same arrays.
OwnArrays& Own() {
    static OwnArrays arrays;
    return arrays;
}
RolledArrays OwnRolledArrays(Library&, host::Form&) {
    OwnArrays& a = Own();
    // Pointers in the field order of RolledArrays. The sixth slot is left null.
    return {&a.sec, &a.typ, &a.uniWei, &a.len, &a.num, nullptr, &a.wei, &a.sst};
}

TEST_F(RolledCalcTest, AFormWithItsOwnArraysAndAnItemColumn) {
    OwnArrays& a = Own();
    // Rows 0 to 31 are allocated, covering row 2 used below.
    for (auto* d : {&a.uniWei, &a.len, &a.num, &a.wei}) d->Allocate(0, 31);
    a.sec.Allocate(0, 31), a.typ.Allocate(0, 31), a.sst.Allocate(0, 31);
    const RolledTable coldFormed{.table = lngIdxAngEquAngCF,
                                 .formDataRow = 0,
                                 .formula = RolledFormula::Angle,
                                 .returnsWhileLoading = true,
                                 .arrays = &OwnRolledArrays};
    // The item column gives CF 50 a unit weight of 2.5.
    Items(coldFormed.items->column, {{"CF 50", 2.5}});
    host::Form& form = Open("fmAngCF");
    for (const auto& [box, text] : std::vector<std::pair<std::string, std::string>>{{"cmbAngEquAngCFSec2", "CF 50"},
                                                                                    {"cmbAngEquAngCFTyp2", "DOUBLE"},
                                                                                    {"txtAngEquAngCFLen2", "2"},
                                                                                    {"txtAngEquAngCFNum2", "1"}}) {
        Set(form, box, text);
    }
    // The boxes were only set, and the row is recalculated through the table passed here rather
    // than through a bound handler.
    RecalcRolledRow(Lib(), coldFormed, 2);
    EXPECT_EQ(Text(form, "txtAngEquAngCFUniWei2"), "2.5");
    // 2.5 × 2 × 1, doubled for DOUBLE, = 10.
    EXPECT_EQ(Text(form, "txtAngEquAngCFWei2"), "10");
    EXPECT_EQ(a.wei[2], 10.0);
    EXPECT_EQ(a.typ[2], "DOUBLE");
    EXPECT_EQ(State().arrDblAngEquAngHRWei[2], 0.0);
}

TEST_F(RolledCalcTest, EveryBoundRowHandlerNamesARealControl) {
    for (const char* form :
         {"fmIRol", "fmTRol", "fmAngHR", "fmTubSec", "fmCirSec", "fmHanRai", "fmCagLad", "fmStaCas"}) {
        // Each listed form must have no bound row handler whose control name is missing from that
        // form.
        EXPECT_THAT(testing::UnboundHandlers(Lib().registry, host.Forms(), form), ::testing::IsEmpty()) << form;
    }
}

}  // namespace
}  // namespace kalvo
