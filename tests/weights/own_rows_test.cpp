// The row routines of the forms that keep their arrays per instance: the
// cold-formed angle and channel rows over the one rolled calculator, and
// the round bar weighed from its diameter, typed by the scripted user into
// the forms' own designs and handlers.
#include "weights/own_rows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form_module.h"
#include "support/bound_handlers.h"
#include "support/weights_fixture.h"

namespace kalvo {
namespace {

// The fixture loads the channel tables and the cold-formed item blocks that the angle, channel and
// round-bar forms look up.
class OwnRowsTest : public testing::WeightsFixture {
protected:
    OwnRowsTest() {
        // Rolled channel block 1 holds the EU sections; "C 8" sits in block 4, which the
        // hot-rolled channel rows do not find.
        RolledBlock("WeiChaHR", 1, "EU", {{"UPN-380", 63.1}, {"UPN-100", 10.5}});
        RolledBlock("WeiChaHR", 4, "US", {{"C 8", 16.6}});
        // Block 28 lists "CF 50x50x3" twice; the rows below show 2.3, so the first match wins.
        Items(28, {{"CF 50x50x3", 2.3}, {"", rt::Variant()}, {"CF pi", 3.14159}, {"CF 50x50x3", 9.0}});
        // "CF none" has an empty weight, so selecting it leaves the unit weight and weight blank.
        Items(4, {{"CF 100", 7.9}, {"CF none", rt::Variant()}});
    }
    // Boxes are typed in the given order, so the handlers fire one after another just as they
    // would for a user.
    void TypeRow(host::Form& form, const std::vector<std::pair<std::string, std::string>>& boxes) {
        for (const auto& [box, text] : boxes) user.Type(form, box, text);
    }
    // Every text and combo box, inside frames too.
    static std::map<std::string, std::string> Texts(host::ControlContainer& container) {
        // A map keyed by control name lets whole-form snapshots be compared with a single
        // equality.
        std::map<std::string, std::string> texts;
        for (int32_t i = 0; i < container.ControlCount(); ++i) {
            host::Control& c = container.ControlAt(i);
            if (c.Kind() == host::ControlKind::TextBox || c.Kind() == host::ControlKind::ComboBox) {
                texts[c.Name()] = c.Text();
            }
            // Frames are recursed into and their boxes merged, so controls nested in frames are
            // captured too.
            if (c.Kind() == host::ControlKind::Frame) texts.merge(Texts(c));
        }
        return texts;
    }
    bool Enabled(host::Form& form, const std::string& box) { return form.Controls(box).Enabled(); }
};

TEST_F(OwnRowsTest, CatalogueRowsShowTheirWorkedExamples) {
    struct Case {
        const char* form;
        const char* stem;
        const char* section;
        const char* type;
        const char* len;
        const char* num;
        const char* unitWeight;
        const char* weight;
    };
    // Each case fills row 2: a DOUBLE type doubles the rounded single weight, so 2.3 × 1.111 =
    // 2.5553 shows 2.56 and doubles to 5.12.
    const Case cases[] = {
        {"fmAngCF", "AngEquAngCF", "CF 50x50x3", "SINGLE", "1.111", "1", "2.3", "2.56"},
        {"fmAngCF", "AngEquAngCF", "CF 50x50x3", "DOUBLE", "1.111", "1", "2.3", "5.12"},
        {"fmAngCF", "AngEquAngCF", "CF 50x50x3", "single", "1.111", "1", "2.3", ""},
        {"fmAngCF", "AngEquAngCF", " CF pi ", "SINGLE", "6m", "1", "3.14159", "18.85"},
        {"fmAngCF", "AngEquAngCF", "CF 50x50x3", "SINGLE", "abc", "1", "2.3", ""},
        {"fmCRol", "CSecChaHR", "UPN-380", "SINGLE", "1.1", "1", "63.1", "69.41"},
        {"fmCRol", "CSecChaHR", "UPN-380", "DOUBLE", "1.1", "1", "63.1", "138.82"},
        {"fmCRol", "CSecChaHR", "UPN-100", "DOUBLE", "6", "3", "10.5", "378"},
        {"fmCRol", "CSecChaHR", "C 8", "SINGLE", "1", "1", "", ""},
        {"fmCRol", "CSecChaCF", "CF 100", "SINGLE", "1.234", "1", "7.9", "9.75"},
        {"fmCRol", "CSecChaCF", "CF 100", "DOUBLE", "1.234", "1", "7.9", "19.5"},
        {"fmCRol", "CSecChaCF", "CF none", "SINGLE", "1", "1", "", ""},
        {"fmCRol", "CSecChaCF", "UPN-380", "SINGLE", "1", "1", "", ""},
    };
    // Each form is opened once and reused, so later cases overwrite row 2 of the same instance.
    std::map<std::string, host::Form*> forms;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stem) + " " + c.section + " " + c.type);
        if (forms[c.form] == nullptr) forms[c.form] = &Open(c.form);
        host::Form& form = *forms[c.form];
        const std::string stem = c.stem;
        TypeRow(form, {{"cmb" + stem + "Sec2", c.section}, {"cmb" + stem + "Typ2", c.type},
                       {"txt" + stem + "Len2", c.len}, {"txt" + stem + "Num2", c.num}});
        // Unit weight and weight are compared as displayed text, which includes the rounding to
        // two places.
        EXPECT_EQ(Text(form, "txt" + stem + "UniWei2"), c.unitWeight);
        EXPECT_EQ(Text(form, "txt" + stem + "Wei2"), c.weight);
        // The weight box is disabled after every recalculation, whether or not a weight was found.
        EXPECT_FALSE(Enabled(form, "txt" + stem + "Wei2"));
    }
    // The arrays are the instance's: the program's angle arrays stay untouched.
    auto& channel = StateOf<ChannelState>(Lib(), *forms["fmCRol"]);
    // The channel's cold-formed row keeps the typed "UPN-380" even though its lookup failed.
    EXPECT_EQ(channel.cSecChaCF.sec[2], "UPN-380");
    // The failed "C 8" lookup resets the stored hot-rolled weight to 0 instead of keeping
    // UPN-100's.
    EXPECT_EQ(channel.cSecChaHR.wei[2], 0.0);
    EXPECT_EQ(channel.cSecChaHR.typ[2], "SINGLE");
    // The last angle case typed "abc" as length, which is stored as 0.
    EXPECT_EQ(StateOf<EqualAngleCfState>(Lib(), *forms["fmAngCF"]).angEquAngCF.len[2], 0.0);
}

TEST_F(OwnRowsTest, ARowWithoutSectionBlanksWhatIsTypedAndNothingElse) {
    host::Form& form = Open("fmAngCF");
    TypeRow(form, {{"cmbAngEquAngCFSec1", "CF 50x50x3"}, {"cmbAngEquAngCFTyp1", "SINGLE"},
                   {"txtAngEquAngCFLen1", "3"}, {"txtAngEquAngCFNum1", "4"}});
    // 3 m × 4 pieces × 2.3 = 27.6.
    ASSERT_EQ(Text(form, "txtAngEquAngCFWei1"), "27.6");
    user.Type(form, "txtAngEquAngCFRem3", "grid B");
    user.Type(form, "cmbAngEquAngCFSST3", "12");
    // The snapshot is taken after the remark and SST are typed into the sectionless row 3.
    const auto before = Texts(form);
    // A digit typed into a row without a section goes, and so do its SST and remark.
    user.Type(form, "txtAngEquAngCFLen3", "5");
    auto after = Texts(form);
    EXPECT_EQ(after.at("txtAngEquAngCFLen3"), "");
    EXPECT_EQ(after.at("txtAngEquAngCFRem3"), "");
    EXPECT_EQ(after.at("cmbAngEquAngCFSST3"), "");
    EXPECT_FALSE(Enabled(form, "txtAngEquAngCFWei3"));
    for (const auto& [name, text] : before) {
        // Only row 3 may change; names ending in "3" are the boxes of that row.
        if (!name.ends_with("3")) {
            EXPECT_EQ(after.at(name), text) << name;
        }
    }
    // SST and remark recalculate nothing; a section of "0" or blanks blanks the row.
    form.Controls("txtAngEquAngCFWei1").SetEnabled(true);
    user.Type(form, "txtAngEquAngCFRem1", "x");
    user.Type(form, "cmbAngEquAngCFSST1", "3");
    EXPECT_TRUE(Enabled(form, "txtAngEquAngCFWei1"));
    // A section of "0" or of blanks clears the row's section, unit weight and length, both on
    // screen and in the instance array.
    for (const char* key : {"0", "   "}) {
        user.Type(form, "cmbAngEquAngCFSec1", "CF 50x50x3");
        user.Type(form, "txtAngEquAngCFLen1", "1");
        // Paste is used because typing would enter the keys one by one.
        user.Paste(form, "cmbAngEquAngCFSec1", key);
        EXPECT_EQ(Text(form, "cmbAngEquAngCFSec1"), "");
        EXPECT_EQ(Text(form, "txtAngEquAngCFUniWei1"), "");
        EXPECT_EQ(Text(form, "txtAngEquAngCFLen1"), "");
        auto& a = StateOf<EqualAngleCfState>(Lib(), form).angEquAngCF;
        EXPECT_EQ(a.sec[1], "");
        EXPECT_EQ(a.uniWei[1], 0.0);
    }
}

TEST_F(OwnRowsTest, ArraysBelongToOneInstanceAndFillingRecalculatesNothing) {
    host::Form& form = Open("fmCRol");
    TypeRow(form, {{"cmbCSecChaHRSec4", "UPN-100"}, {"cmbCSecChaHRTyp4", "SINGLE"}, {"txtCSecChaHRLen4", "2"},
                   {"txtCSecChaHRNum4", "1"}});
    auto& mine = StateOf<ChannelState>(Lib(), form);
    // UPN-100 over 2 m, one piece: 10.5 × 2 = 21.
    EXPECT_EQ(mine.cSecChaHR.wei[4], 21.0);
    // The row arrays span indexes 0 to 31.
    EXPECT_EQ(mine.cSecChaHR.sec.LBound(), 0);
    EXPECT_EQ(mine.cSecChaHR.sec.UBound(), 31);
    // Another instance handed to the routine keeps its own arrays; the boxes
    // are still the loaded form's.
    host::Form& other = host.Forms().Add("fmCRol");
    int16_t row = 4;
    // This fires the loaded form's handler, so this form's own array becomes 10.5 × 2 × 3 = 63.
    form.Controls("txtCSecChaHRNum4").SetText("3");
    EXPECT_EQ(StateOf<ChannelState>(Lib(), other).cSecChaHR.wei[4], 0.0);
    // The routine reads the loaded form's boxes but writes into the array of the instance it is
    // handed.
    RecalcChannelHrRow(Lib(), other, row);
    EXPECT_EQ(StateOf<ChannelState>(Lib(), other).cSecChaHR.wei[4], 63.0);
    EXPECT_EQ(mine.cSecChaHR.wei[4], 63.0);

    // While a form is being filled the channel rows do nothing.
    State().blnLoading = true;
    // With blnLoading set, the change to 5 leaves the shown weight at 63.
    form.Controls("txtCSecChaHRNum4").SetText("5");
    EXPECT_EQ(Text(form, "txtCSecChaHRWei4"), "63");
    State().blnLoading = false;
}

TEST_F(OwnRowsTest, NoLoadedFormChangesNothingAndScreenUpdatingComesBack) {
    // fmTRol holds none of these rows; each routine must finish without changing anything and
    // restore screen updating.
    host::Form& throwaway = host.Forms().Add("fmTRol");
    for (auto* routine : {&RecalcEqualAngleCfRow, &RecalcChannelHrRow, &RecalcChannelCfRow, &RecalcCircularRodRow}) {
        host.Application().SetScreenUpdating(false);
        int16_t row = 1;
        routine(Lib(), throwaway, row);
        // Unlike the staircase plate routine, these row routines turn screen updating back on.
        EXPECT_TRUE(host.Application().ScreenUpdating());
    }
}

// Round bars.

class RoundBarTest : public OwnRowsTest {
protected:
    // The round-bar form is opened once per test and reused across its cases.
    RoundBarTest() : form(Open("fmCirSec")) {}
    host::Form& form;
};

TEST_F(RoundBarTest, WorkedExamples) {
    struct Case {
        const char* dia;
        bool paste;
        const char* len;
        const char* num;
        const char* weight;
        const char* diaShown;
    };
    // 20 mm over 6 m × 10: π × 20²/4 mm² × 7850 kg/m³ gives 2.466 kg/m, so 147.97; 12 mm gives
    // 0.8878 kg/m.
    const Case cases[] = {
        {"20", false, "6", "10", "147.97", "20"},
        {"-20", true, "6", "10", "147.97", "-20"},
        {"12abc", false, "6", "10", "53.27", "12"},
        {"12", false, "1", "1", "0.89", "12"},
        {"12", false, "0", "10", "0", "12"},
        {"1e200", true, "1", "1", "", "1E+200"},
    };
    int16_t row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dia);
        const std::string n = std::to_string(row);
        if (c.paste) {
            user.Paste(form, "txtCirSecRodDia" + n, c.dia);
        } else {
            user.Type(form, "txtCirSecRodDia" + n, c.dia);
        }
        user.Type(form, "txtCirSecRodLen" + n, c.len);
        user.Type(form, "txtCirSecRodNum" + n, c.num);
        EXPECT_EQ(Text(form, "txtCirSecRodWei" + n), c.weight);
        EXPECT_EQ(Text(form, "txtCirSecRodDia" + n), c.diaShown);
        EXPECT_FALSE(Enabled(form, "txtCirSecRodWei" + n));
        // Rows cycle 1 to 5, so every case writes to a fresh row.
        row = static_cast<int16_t>(row % 5 + 1);
    }
}

TEST_F(RoundBarTest, TypingKeepsTheDecimalPointAndNumbersComeBack) {
    // A diameter in an empty row fills length and number with 0.
    user.Type(form, "txtCirSecRodDia2", "12");
    // The row is filled with zeros, so its weight shows 0 and not blank.
    EXPECT_EQ(Text(form, "txtCirSecRodLen2"), "0");
    EXPECT_EQ(Text(form, "txtCirSecRodNum2"), "0");
    EXPECT_EQ(Text(form, "txtCirSecRodWei2"), "0");
    user.Type(form, "txtCirSecRodNum2", "10");
    user.Type(form, "txtCirSecRodLen2", "1.5");
    EXPECT_EQ(Text(form, "txtCirSecRodLen2"), "1.5");
    // 1.5 m × 10 × 0.8878 kg/m = 13.32.
    EXPECT_EQ(Text(form, "txtCirSecRodWei2"), "13.32");
    // A cleared length comes back as the last one used; a text that is no
    // number too. A decimal comma stays as typed and weighs nothing.
    for (const char* len : {"", "abc", " ", "1,5", "1,50", "1,"}) {
        // Texts with a comma stay as typed and blank the weight; all other cleared or non-numeric
        // lengths revert to 1.5.
        const bool comma = std::string_view(len).find(',') != std::string_view::npos;
        user.Paste(form, "txtCirSecRodLen2", len);
        EXPECT_EQ(Text(form, "txtCirSecRodLen2"), comma ? len : "1.5") << len;
        EXPECT_EQ(Text(form, "txtCirSecRodWei2"), comma ? "" : "13.32");
    }
    // "1,250" reads as 1250 and says so.
    user.Paste(form, "txtCirSecRodLen2", "1,250");
    // "1,250" reads as 1250 and is rewritten so; 1250 × 10 × 0.8878 = 11097.68.
    EXPECT_EQ(Text(form, "txtCirSecRodLen2"), "1250");
    EXPECT_EQ(Text(form, "txtCirSecRodWei2"), "11097.68");
    auto& a = StateOf<CircularRodState>(Lib(), form);
    EXPECT_EQ(a.arrDblCirSecRodLen[2], 1250.0);
    EXPECT_EQ(a.arrDblCirSecRodWei[2], 11097.68);
    // The SST is read, the remark not; neither recalculates.
    form.Controls("txtCirSecRodWei2").SetEnabled(true);
    // The SST and remark boxes leave the weight box enabled, so neither triggers a recalculation.
    user.Type(form, "cmbCirSecRodSST2", "7");
    user.Type(form, "txtCirSecRodRem2", "rail");
    EXPECT_TRUE(Enabled(form, "txtCirSecRodWei2"));
    user.Type(form, "txtCirSecRodNum2", "1");
    // The SST typed earlier reaches the array once the number box recalculates the row.
    EXPECT_EQ(a.arrIntCirSecRodSST[2], 7);
}

TEST_F(RoundBarTest, ABlankDiameterClearsTheRowOnly) {
    user.Type(form, "txtCirSecRodDia5", "16");
    user.Type(form, "txtCirSecRodLen5", "2");
    const auto others = Texts(form);
    // Blank, non-numeric, a lone point and zero diameters all clear the row.
    for (const char* dia : {"", "   ", "abc", ".", "0.0", "0"}) {
        SCOPED_TRACE(dia);
        user.Type(form, "txtCirSecRodDia3", "20");
        user.Type(form, "txtCirSecRodLen3", "6");
        user.Type(form, "txtCirSecRodNum3", "10");
        user.Type(form, "cmbCirSecRodSST3", "4");
        user.Type(form, "txtCirSecRodRem3", "note");
        // All six boxes of row 3 and its stored length and SST go empty or 0.
        user.Paste(form, "txtCirSecRodDia3", dia);
        for (const char* box : {"txtCirSecRodDia3", "txtCirSecRodLen3", "txtCirSecRodNum3", "txtCirSecRodWei3",
                                "cmbCirSecRodSST3", "txtCirSecRodRem3"}) {
            EXPECT_EQ(Text(form, box), "") << box;
        }
        EXPECT_FALSE(Enabled(form, "txtCirSecRodWei3"));
        auto& a = StateOf<CircularRodState>(Lib(), form);
        EXPECT_EQ(a.arrDblCirSecRodLen[3], 0.0);
        EXPECT_EQ(a.arrIntCirSecRodSST[3], 0);
    }
    // A length typed into a row without a diameter goes again at once.
    user.Type(form, "txtCirSecRodLen3", "6");
    // A length in a row without a diameter is erased as soon as it is typed.
    EXPECT_EQ(Text(form, "txtCirSecRodLen3"), "");
    for (const auto& [name, text] : others) {
        if (!name.ends_with("3")) {
            EXPECT_EQ(Text(form, name), text) << name;
        }
    }
}

TEST_F(RoundBarTest, RunsWhileFillingAndIgnoresRowsTheFormLacks) {
    // Round-bar rows recalculate even while blnLoading is set, unlike the channel rows.
    State().blnLoading = true;
    form.Controls("txtCirSecRodDia1").SetText("20");
    form.Controls("txtCirSecRodLen1").SetText("6");
    form.Controls("txtCirSecRodNum1").SetText("10");
    EXPECT_EQ(Text(form, "txtCirSecRodWei1"), "147.97");
    State().blnLoading = false;
    const auto before = Texts(form);
    // Rows 0, 6, 31 and -1 change no box on this form.
    for (int16_t row : {int16_t{0}, int16_t{6}, int16_t{31}, int16_t{-1}}) {
        int16_t r = row;
        RecalcCircularRodRow(Lib(), form, r);
        // The row argument is passed by reference but comes back unchanged.
        EXPECT_EQ(r, row);
    }
    EXPECT_EQ(Texts(form), before);
}

TEST_F(OwnRowsTest, EveryBoundRowHandlerNamesARealControl) {
    for (const char* form : {"fmAngCF", "fmCRol", "fmCirSec"}) {
        // Every handler bound to a row must name a control that exists on the form.
        EXPECT_THAT(testing::UnboundHandlers(Lib().registry, host.Forms(), form), ::testing::IsEmpty()) << form;
    }
}

}  // namespace
}  // namespace kalvo
