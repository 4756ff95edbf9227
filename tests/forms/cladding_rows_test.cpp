// The cladding rows: catalogue-weighed tables and the sag rods, their
// worked examples, key tests, row memory and misuse of their entry points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "embedded/scripted_ui.h"
#include "forms/cladding_rows_fixture.h"
#include "host/application.h"
#include "runtime/msgbox.h"

namespace kalvo {
namespace {

// Compares each listed box's text and names the box on failure.
class CladdingRowsTest : public testing::CladdingRowsFixture {
protected:
    void Check(host::Form& form, const testing::Typed& expected) {
        for (const auto& [box, text] : expected) EXPECT_EQ(Shown(form, box), text) << box;
    }
};

// Cases run in order on form instances that Form reuses, so later cases build on rows filled
// earlier; the second case, for instance, only switches the mode of purlin row 1.
TEST_F(CladdingRowsTest, WorkedExamples) {
    struct Case {
        const char* form;
        testing::Typed typed;
        testing::Typed shown;
    };
    // Purlins fit unit weight x length x number x bays plus the extra in percent, doubled for
    // DOUBLE and rounded up to 0.01: 3.333 x 6 x 2 x 3 x 1.1 = 131.9868 gives 131.99, while a
    // lower-case mode weighs 0. Sheets fit area x unit weight x number plus extra: 7.5 x 4.5 x 3 x
    // 1.07 = 108.3375 gives 108.34. Purlin row 2, 5.5 x 7 x 4 x 2 x 2 x 1.05 = 646.8, must not
    // round up to 646.81.
    const Case cases[] = {
        {"fmPur",
         {{"cmbPurSec1", "FX-Z"},
          {"txtPurLen1", "6"},
          {"txtPurNum1", "2"},
          {"txtPurBay1", "3"},
          {"txtPurExt1", "10"},
          {"cmbPurMod1", "SINGLE"}},
         {{"txtPurUniWei1", "3.333"}, {"txtPurWei1", "131.99"}}},
        {"fmPur", {{"cmbPurMod1", "DOUBLE"}}, {{"txtPurWei1", "263.98"}}},
        {"fmPur", {{"cmbPurMod1", "single"}}, {{"txtPurWei1", "0"}, {"txtPurUniWei1", "3.333"}}},
        // 646.8 exactly where a plain ceiling gives 646.81.
        {"fmPur",
         {{"cmbPurSec2", "FX-Z2"},
          {"cmbPurMod2", "DOUBLE"},
          {"txtPurLen2", "7"},
          {"txtPurNum2", "4"},
          {"txtPurBay2", "2"},
          {"txtPurExt2", "5"}},
         {{"txtPurWei2", "646.8"}}},
        {"fmGir",
         {{"cmbGirSec1", "FX-Z"},
          {"txtGirLen1", "6"},
          {"txtGirNum1", "2"},
          {"txtGirBay1", "3"},
          {"txtGirExt1", "10"},
          {"cmbGirMod1", "DOUBLE"}},
         {{"txtGirWei1", "263.98"}}},
        {"fmShe",
         {{"cmbSheRooThi1", "FX-S"},
          {"txtSheRooLen1", "6"},
          {"txtSheRooWid1", "1.25"},
          {"txtSheRooNum1", "3"},
          {"txtSheRooExt1", "7"}},
         {{"txtSheRooUniWei1", "4.5"}, {"txtSheRooAre1", "7.5"}, {"txtSheRooWei1", "108.34"}}},
        {"fmShe",
         {{"cmbSheSidThi1", "FX-S"},
          {"txtSheSidLen1", "6"},
          {"txtSheSidWid1", "1.25"},
          {"txtSheSidNum1", "3"},
          {"txtSheSidExt1", "7"}},
         {{"txtSheSidAre1", "7.5"}, {"txtSheSidWei1", "108.34"}}},
        {"fmShe",
         {{"cmbSheRooThi2", "FX-S5"}, {"txtSheRooLen2", "0.1"}, {"txtSheRooWid2", "3"}, {"txtSheRooNum2", "1"}},
         {{"txtSheRooAre2", "0.3"}, {"txtSheRooWei2", "1.5"}}},
        {"fmDecShe",
         {{"cmbDecSheThi1", "FX-D"},
          {"txtDecSheLen1", "3.5"},
          {"txtDecSheWid1", "0.9"},
          {"txtDecSheNum1", "12"},
          {"txtDecSheExt1", "5"}},
         {{"txtDecSheUniWei1", "9.42"}, {"txtDecSheAre1", "3.15"}, {"txtDecSheWei1", "373.88"}}},
        {"fmEavStr",
         {{"cmbEavStrSec1", "FX-E"}, {"txtEavStrLen1", "6.2"}, {"txtEavStrNum1", "2"}},
         {{"txtEavStrWei1", "54.19"}}},
        {"fmEavStr",
         {{"cmbEavStrSec2", "FX-E2"}, {"txtEavStrLen2", "7.25"}, {"txtEavStrNum2", "4"}},
         {{"txtEavStrWei2", "178.35"}}},
        {"fmSagRod",
         {{"txtSagRodDia1", "12"},
          {"txtSagRodLen1", "1.5"},
          {"cmbSagRodLinPerBay1", "2"},
          {"txtSagRodBay1", "5"},
          {"txtSagRodPerLin1", "2"}},
         {{"txtSagRodWei1", "26.64"}}},
        {"fmSagRod", {{"cmbSagRodLinPerBay1", "4"}}, {{"txtSagRodWei1", "53.27"}, {"cmbSagRodLinPerBay1", "4"}}},
        {"fmSagRod", {{"cmbSagRodLinPerBay1", "1.5"}}, {{"cmbSagRodLinPerBay1", "1.5"}}},
        {"fmSagRod", {{"cmbSagRodLinPerBay1", "2"}, {"txtSagRodDia1", "-12"}}, {{"txtSagRodWei1", "26.64"}}},
        {"fmSagRod", {{"txtSagRodDia1", "12abc"}}, {{"txtSagRodDia1", "12"}, {"txtSagRodWei1", "26.64"}}},
        {"fmTriAndFla",
         {{"cmbTriDowTyp1", "FX-T"}, {"txtTriDowLen1", "3"}, {"txtTriDowNum1", "2"}},
         {{"txtTriDowUniWei1", "1.111"}, {"txtTriDowWei1", "6.67"}}},
        {"fmTriAndFla",
         {{"cmbTriDowTyp2", "FX-T2"}, {"txtTriDowLen2", "4.2"}, {"txtTriDowNum2", "5"}},
         {{"txtTriDowWei2", "49.35"}}},
    };
    // Among the sag rod cases, a diameter of -12 weighs as 12, "12abc" is written back as 12, and
    // four lines per bay give 53.27 rather than 2 x 26.64 = 53.28.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.typed.front().first + " " + c.typed.front().second);
        host::Form& form = Form(c.form);
        TypeRow(form, c.typed);
        Check(form, c.shown);
        for (const auto& [box, text] : c.shown) {
            // Only total weight boxes are checked for being disabled; unit weight boxes also
            // contain "Wei" and are left out.
            if (box.find("Wei") != std::string::npos && box.find("UniWei") == std::string::npos) {
                EXPECT_FALSE(form.Controls(box).Enabled()) << box;
            }
        }
        // Filling rows must leave screen updating on.
        EXPECT_TRUE(host.Application().ScreenUpdating());
    }
}

TEST_F(CladdingRowsTest, EaveStrutRowMemory) {
    host::Form& form = Form("fmEavStr");
    user.Type(form, "cmbEavStrSec3", "FX-E");
    // Picking a section in an empty row writes the unit weight and zeros for length, number and
    // weight.
    Check(form, {{"txtEavStrUniWei3", "4.37"}, {"txtEavStrLen3", "0"}, {"txtEavStrNum3", "0"}, {"txtEavStrWei3", "0"}});
    user.Type(form, "txtEavStrLen3", "6.2");
    // A length without a number still weighs 0.
    Check(form, {{"txtEavStrWei3", "0"}});
    user.Type(form, "txtEavStrNum3", "2");
    Check(form, {{"txtEavStrWei3", "54.19"}});
    // An empty box, plain text, a unit suffix and the out-of-range 1e400 all bring back the
    // remembered length and weight.
    for (const char* text : {"", "abc", "6m", "1e400"}) {
        user.Type(form, "txtEavStrLen3", text);
        Check(form, {{"txtEavStrLen3", "6.2"}, {"txtEavStrWei3", "54.19"}});
    }
    // A decimal comma stays as typed and weighs nothing until it is a number.
    user.Type(form, "txtEavStrLen3", "1,5");
    Check(form, {{"txtEavStrLen3", "1,5"}, {"txtEavStrWei3", ""}});
    // Unlike "1,5", "1,500" is read as a number and written back as 1500.
    user.Type(form, "txtEavStrLen3", "1,500");
    Check(form, {{"txtEavStrLen3", "1500"}});
    user.Type(form, "cmbEavStrSST3", "5");
    user.Type(form, "txtEavStrRem3", "a \"quoted\"\nremark");
    Check(form, {{"txtEavStrRem3", "a \"quoted\"\nremark"}});
    // " 0 " as section is a blank key: the whole row empties, SST and remark included.
    user.Type(form, "cmbEavStrSec3", " 0 ");
    for (const char* f : {"cmbEavStrSec3", "txtEavStrUniWei3", "txtEavStrLen3", "txtEavStrNum3", "txtEavStrWei3",
                          "cmbEavStrSST3", "txtEavStrRem3"}) {
        EXPECT_EQ(Shown(form, f), "") << f;
    }
    EXPECT_FALSE(host.Application().ScreenUpdating());
    // The memory went with the blanking: the next pick starts from 0.
    user.Type(form, "cmbEavStrSec3", "FX-E");
    Check(form, {{"txtEavStrLen3", "0"}, {"txtEavStrWei3", "0"}});
}

TEST_F(CladdingRowsTest, CatalogueKeysBlankOnlyOnEmptyOrZero) {
    host::Form& form = Form("fmDecShe");
    // These keys are not blank keys: the section text stays, no catalogue item matches (the
    // trailing blank counts), so unit weight and weight are 0 while the length is kept.
    for (const char* key : {"00", "0.0", "FX-D "}) {
        SCOPED_TRACE(key);
        testing::Typed row = {
            {"cmbDecSheThi4", "FX-D"}, {"txtDecSheLen4", "2"}, {"txtDecSheWid4", "1"}, {"txtDecSheNum4", "1"}};
        TypeRow(form, row);
        user.Type(form, "cmbDecSheThi4", key);
        Check(form,
              {{"cmbDecSheThi4", key}, {"txtDecSheUniWei4", "0"}, {"txtDecSheWei4", "0"}, {"txtDecSheLen4", "2"}});
    }
    // Only an empty key, "0", "0" with blanks around it, or blanks alone empty the row.
    for (const char* key : {"", "0", " 0 ", "   "}) {
        user.Type(form, "cmbDecSheThi4", "FX-D");
        user.Type(form, "cmbDecSheThi4", key);
        Check(form, {{"cmbDecSheThi4", ""}, {"txtDecSheLen4", ""}, {"txtDecSheWei4", ""}});
    }
    // Roof and side rows keep apart.
    host::Form& sheets = Form("fmShe");
    TypeRow(sheets, {{"cmbSheRooThi3", "FX-S"}, {"txtSheRooLen3", "2"}});
    EXPECT_EQ(Shown(sheets, "txtSheSidLen3"), "");
    user.Type(sheets, "cmbSheSidThi3", "0");
    EXPECT_EQ(Shown(sheets, "txtSheRooLen3"), "2");
    // Extra -100 gives 0.
    TypeRow(form, {{"cmbDecSheThi5", "FX-D"},
                   {"txtDecSheLen5", "2"},
                   {"txtDecSheWid5", "1"},
                   {"txtDecSheNum5", "1"},
                   {"txtDecSheExt5", "-100"}});
    // 2 x 1 x 9.42 x 1 with -100 % extra is 0.
    Check(form, {{"txtDecSheWei5", "0"}});
}

TEST_F(CladdingRowsTest, PurlinClearKeepsTheRowMemory) {
    host::Form& form = Form("fmPur");
    TypeRow(form, {{"cmbPurSec3", "FX-Z"},
                   {"cmbPurMod3", "SINGLE"},
                   {"txtPurLen3", "6"},
                   {"txtPurNum3", "2"},
                   {"txtPurBay3", "3"},
                   {"txtPurExt3", "10"}});
    // Writing empty values straight into the boxes leaves the row memory as it was.
    for (const char* f : {"cmbPurSec3", "txtPurUniWei3", "cmbPurMod3", "txtPurLen3", "txtPurNum3", "txtPurBay3",
                          "txtPurExt3", "txtPurWei3"}) {
        form.Controls(f).SetValue(std::string());
    }
    user.Type(form, "cmbPurSec3", "FX-Z");
    // Retyping the section brings back length, number, bays and extra from memory; the mode comes
    // back empty, so the weight is 0.
    Check(form, {{"txtPurLen3", "6"},
                 {"txtPurNum3", "2"},
                 {"txtPurBay3", "3"},
                 {"txtPurExt3", "10"},
                 {"cmbPurMod3", ""},
                 {"txtPurWei3", "0"}});
    // A stored row keeps its weight after the catalogue changes, until it is edited.
    Cell("WeiNonRolSec", 3, 11, 4.0);
    // Changing the catalogue cell does not recalculate the row, so the shown unit weight stays
    // 3.333.
    Check(form, {{"txtPurUniWei3", "3.333"}});
    // Purlin and girt keep apart.
    EXPECT_EQ(Shown(Form("fmGir"), "txtGirLen3"), "");
}

TEST_F(CladdingRowsTest, NonFiniteWeightLeavesAnEmptyBoxAndZero) {
    host::Form& form = Form("fmEavStr");
    // 1e300 x 1e300 overflows to infinity; the weight box stays empty and the memory holds 0, not
    // infinity.
    TypeRow(form, {{"cmbEavStrSec5", "FX-E"}, {"txtEavStrLen5", "1e300"}, {"txtEavStrNum5", "1e300"}});
    Check(form, {{"txtEavStrWei5", ""}});
    const auto& memory = std::any_cast<const CladdingMemory&>(Lib().formStates.at(&form));
    EXPECT_EQ(memory.tables[0][5].wei, 0.0);
}

TEST_F(CladdingRowsTest, EntryPointMisuse) {
    embedded::ScriptedUi& ui = host.Ui();
    const size_t before = ui.Messages().size();
    host::Form& girt = Form("fmGir");
    // fmPur not loaded: its routine reports it once, whatever form it is given.
    int16_t one = 1;
    // Called with the girt form while fmPur is not loaded, the purlin routine shows one critical
    // message.
    RecalcPurlinRow(Lib(), girt, one);
    ASSERT_EQ(ui.Messages().size(), before + 1);
    EXPECT_EQ(ui.Messages().back().prompt, "Unable to load/ open input UserForm.");
    EXPECT_EQ(ui.Messages().back().style, rt::vbCritical);
    EXPECT_EQ(ui.Messages().back().title.value_or(""), "Wendlor Technologies");
    // The girt stays silent; with fmPur loaded, the girt form has no purlin memory.
    host::Form& purlin = Form("fmPur");
    purlin.Controls("cmbPurSec1").SetValue("FX-Z");
    // With fmPur loaded but given the girt form, the routine leaves the purlin row untouched and
    // shows no message.
    RecalcPurlinRow(Lib(), girt, one);
    EXPECT_EQ(Shown(purlin, "txtPurUniWei1"), "");
    // Rows 0, 11 and 32 go to both routines; the final count shows that none of these calls adds a
    // message.
    for (int16_t row : {int16_t{0}, int16_t{11}, int16_t{32}}) {
        int16_t r = row;
        RecalcPurlinRow(Lib(), purlin, r);
        RecalcSagRodRow(Lib(), purlin, r);
    }
    host::Form& sag = Form("fmSagRod");
    sag.Controls("txtSagRodDia1").SetValue("12");
    // The sag rod routine, given the purlin form, does not fill the sag rod row.
    RecalcSagRodRow(Lib(), purlin, one);
    EXPECT_EQ(Shown(sag, "txtSagRodWei1"), "");
    EXPECT_EQ(ui.Messages().size(), before + 1);
}

}  // namespace
}  // namespace kalvo
