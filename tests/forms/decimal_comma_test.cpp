// A decimal comma typed key by key on the program's workbook: a text that is
// no number only because of a comma ("2,5", "0,250", "2,") is never read as
// another number. Its row shows no weight and keeps its other inputs, a box
// the program writes back keeps it as typed, and a key holding one does not
// empty the row. "1,250" is 1250, "12abc" and "abc" read as they always did.
//
// Figures by hand (steel 7850 kg/m3):
//   round bar 12 mm: 7850 x pi x 12^2 / 4 / 1e6 = 0.887814 kg/m
//     x 3 m x 2 = 5.3269 -> 5.33; x 2.5 m x 2 = 4.4391 -> 4.44
//     1250 mm: 7850 x pi x 1250^2 / 4 / 1e6 x 3 x 2 = 57800.4 -> 57800.4
//   sag rod 12 mm: 0.887814 x 1.5 m x 2 a line x 2 lines x 5 bays = 26.634 -> 26.64
//   anchor bolt M24: 2.815 kg x 40 = 112.6; connection bolt M16: 0.164 x 4 = 0.656 -> 0.66
//   IPE-360 57.1 kg/m x 3 m = 171.3; with 2.5 % extra 175.5825 -> 175.59;
//     x 12 m = 685.2; x 1250 m = 71375
//   chequered plate 6 mm 47.1 kg/m2 x 3 x 1 = 141.3
//   tapered column (flanges 0.2 x 10, web 0.5 to 0.3 x 8, 6 m, 2 off, 5 %): 712.16
//   handrail, Default's row 1 of 10 m: 266.46 (from 266.45..., rounded up),
//     so 2.5 m: a quarter of it, 66.61... -> 66.62
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/member_schema.h"
#include "forms/assemblies_fixture.h"

namespace kalvo::testing {
namespace {

using Boxes = std::vector<std::pair<const char*, const char*>>;

// One kind of row and the good row typed before each case: buttons are
// clicked, lists chosen from, the rest typed.
struct GoodRow {
    const char* form;
    Boxes row;
    const char* weightBox;
    const char* weight;
};

const GoodRow kRoundBar{"fmCirSec",
                        {{"txtCirSecRodDia1", "12"},
                         {"txtCirSecRodLen1", "3"},
                         {"txtCirSecRodNum1", "2"},
                         {"txtCirSecRodRem1", "gate bars"}},
                        "txtCirSecRodWei1",
                        "5.33"};
const GoodRow kSagRod{"fmSagRod",
                      {{"txtSagRodDia1", "12"},
                       {"txtSagRodLen1", "1.5"},
                       {"cmbSagRodLinPerBay1", "2"},
                       {"txtSagRodBay1", "5"},
                       {"txtSagRodPerLin1", "2"},
                       {"txtSagRodRem1", "roof"}},
                      "txtSagRodWei1",
                      "26.64"};
const GoodRow kAnchorBolt{"fmAncBol",
                          {{"cmbAncBolDia1", "24"}, {"txtAncBolNum1", "40"}, {"txtAncBolRem1", "four a base"}},
                          "txtAncBolWei1",
                          "112.6"};
const GoodRow kConnectionBolt{"fmCon", {{"cmbConBolDia1", "16"}, {"txtConBolNum1", "4"}}, "txtConBolWei1", "0.66"};
const GoodRow kHandrail{"fmHanRai", {{"cmdDefault", ""}}, "txtHanRaiWei1", "266.46"};
const GoodRow kIRolRow{"fmIRol",
                       {{"cmbIRolPro1", "IPE"},
                        {"cmbIRolSec1", "IPE-360"},
                        {"txtIRolLen1", "3"},
                        {"txtIRolNum1", "1"},
                        {"txtIRolExt1", ""}},
                       "txtIRolWei1",
                       "171.3"};
const GoodRow kChequered{
    "fmChePla",
    {{"cmbChePlaThi1", "6"}, {"txtChePlaLen1", "3"}, {"txtChePlaWid1", "1"}, {"txtChePlaNum1", "1"}},
    "txtChePlaWei1",
    "141.3"};
const GoodRow kTapered{"fmTapICol",
                       {{"txtIColFlaWid1", "0.2"},
                        {"txtIColLen1", "6"},
                        {"txtIColNum1", "2"},
                        {"txtIColExt1", "5"},
                        {"txtIColFlaThi1", "10"},
                        {"txtIColWebThi1", "8"},
                        {"txtIColWebDepSta1", "0.5"},
                        {"txtIColWebDepEnd1", "0.3"}},
                       "txtIColWei1",
                       "712.16"};

class DecimalCommaTest : public AssemblyFixture {
protected:
    host::Form& Fill(const GoodRow& good) {
        host::Form& form = Show(good.form);
        for (const auto& [box, text] : good.row) {
            const std::string_view name(box);
            if (name.starts_with("cmd")) {
                user.Click(form, box);
            } else if (name.starts_with("cmb") && !name.starts_with("cmbAncBolDia")) {
                user.Select(form, box, text);
            } else {
                user.Type(form, box, text);
            }
        }
        EXPECT_EQ(Text(form, good.weightBox), good.weight) << good.form;
        return form;
    }
};

// The issue's table: (row, box, keys typed) -> (box after, weight shown),
// and the other inputs the row keeps.
TEST_F(DecimalCommaTest, TypedKeyByKeyACommaTextWeighsNothingAndStaysAsTyped) {
    struct Case {
        const GoodRow* good;
        const char* box;
        const char* keys;
        const char* after;
        const char* weight;
        Boxes kept;
    };
    const Case cases[] = {
        // Round bar: every box is written back, the diameter is its key.
        {&kRoundBar, "txtCirSecRodLen1", "0,250", "0,250", "", {{"txtCirSecRodNum1", "2"}}},
        {&kRoundBar, "txtCirSecRodLen1", "2,5", "2,5", "", {}},
        {&kRoundBar, "txtCirSecRodLen1", "2,", "2,", "", {}},
        {&kRoundBar, "txtCirSecRodLen1", ",5", ",5", "", {}},
        {&kRoundBar, "txtCirSecRodLen1", "2.5", "2.5", "4.44", {}},
        {&kRoundBar, "txtCirSecRodNum1", "2,5", "2,5", "", {{"txtCirSecRodLen1", "3"}}},
        {&kRoundBar,
         "txtCirSecRodDia1",
         "12,5",
         "12,5",
         "",
         {{"txtCirSecRodLen1", "3"}, {"txtCirSecRodNum1", "2"}, {"txtCirSecRodRem1", "gate bars"}}},
        {&kRoundBar, "txtCirSecRodDia1", "2,", "2,", "", {{"txtCirSecRodLen1", "3"}}},
        {&kRoundBar, "txtCirSecRodDia1", "1,250", "1250", "57800.4", {}},
        {&kRoundBar, "txtCirSecRodDia1", "12abc", "12", "5.33", {}},
        {&kRoundBar, "txtCirSecRodDia1", "abc", "", "", {{"txtCirSecRodLen1", ""}, {"txtCirSecRodRem1", ""}}},
        {&kRoundBar, "txtCirSecRodDia1", "0", "", "", {{"txtCirSecRodLen1", ""}}},
        {&kRoundBar, "txtCirSecRodDia1", "", "", "", {{"txtCirSecRodNum1", ""}}},
        // Sag rod and anchor bolt: a comma in the key keeps the row.
        {&kSagRod,
         "txtSagRodDia1",
         "12,5",
         "12,5",
         "",
         {{"txtSagRodLen1", "1.5"}, {"txtSagRodBay1", "5"}, {"txtSagRodRem1", "roof"}}},
        {&kSagRod, "txtSagRodDia1", "12abc", "12", "26.64", {}},
        {&kSagRod, "txtSagRodBay1", "2,5", "2,5", "", {{"txtSagRodDia1", "12"}}},
        {&kAnchorBolt,
         "cmbAncBolDia1",
         "24,0",
         "24,0",
         "",
         {{"txtAncBolNum1", "40"}, {"txtAncBolRem1", "four a base"}}},
        {&kAnchorBolt, "txtAncBolNum1", "2,5", "2,5", "", {{"cmbAncBolDia1", "24"}}},
        {&kAnchorBolt, "cmbAncBolDia1", "abc", "", "", {{"txtAncBolNum1", ""}}},
        // A connection bolt's diameter not in the list weighs 0; with a
        // decimal comma it weighs nothing.
        {&kConnectionBolt, "cmbConBolDia1", "16,5", "16,5", "", {{"txtConBolNum1", "4"}}},
        {&kConnectionBolt, "cmbConBolDia1", "17", "17", "0", {}},
        // Handrail: the row's length and a common input, both written back.
        {&kHandrail, "txtHanRaiLen1", "2,5", "2,5", "", {}},
        {&kHandrail, "txtHanRaiLen1", "2,", "2,", "", {}},
        {&kHandrail, "txtHanRaiLen1", ",5", ",5", "", {}},
        {&kHandrail, "txtHanRaiLen1", "2.5", "2.5", "66.62", {}},
        {&kHandrail, "txtHanRaiTPThi", "6,5", "6,5", "", {}},
        // A rolled row reads the leading number; a comma there is no number.
        {&kIRolRow, "txtIRolLen1", "2,5", "2,5", "", {{"txtIRolNum1", "1"}}},
        {&kIRolRow, "txtIRolExt1", "2,5", "2,5", "", {{"txtIRolLen1", "3"}}},
        {&kIRolRow, "txtIRolExt1", "2.5", "2.5", "175.59", {}},
        {&kIRolRow, "txtIRolLen1", "12abc", "12abc", "685.2", {}},
        {&kIRolRow, "txtIRolLen1", "1,250", "1,250", "71375", {}},
        {&kIRolRow, "txtIRolLen1", "abc", "abc", "", {}},
        // Chequered plate: read on leaving the box, written back.
        {&kChequered, "txtChePlaLen1", "2,5", "2,5", "", {{"txtChePlaWid1", "1"}}},
        {&kChequered, "txtChePlaLen1", "abc", "3", "141.3", {}},
        // Tapered column: its key is the flange width.
        {&kTapered, "txtIColLen1", "2,5", "2,5", "", {{"txtIColNum1", "2"}}},
        {&kTapered, "txtIColFlaWid1", "0,2", "0,2", "", {{"txtIColLen1", "6"}, {"txtIColWebThi1", "8"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.good->form) + " " + c.box + " \"" + c.keys + "\"");
        host::Form& form = Fill(*c.good);
        user.Type(form, c.box, c.keys);
        EXPECT_EQ(Text(form, c.box), c.after);
        EXPECT_EQ(Text(form, c.good->weightBox), c.weight);
        for (const auto& [box, text] : c.kept) EXPECT_EQ(Text(form, box), text) << box;
    }
    EXPECT_TRUE(Ui().Messages().empty());
}

// The key tests convert as a step does: "1e400" pasted into a round bar's
// diameter or typed into an anchor bolt's overflows, the failing test counts
// as met and blanks the row, and nothing escapes.
TEST_F(DecimalCommaTest, AnOverflowingDiameterBlanksTheRowAndEscapesNothing) {
    host::Form& bars = Fill(kRoundBar);
    user.Paste(bars, "txtCirSecRodDia1", "1e400");
    for (const char* box : {"txtCirSecRodDia1", "txtCirSecRodLen1", "txtCirSecRodWei1", "txtCirSecRodRem1"})
        EXPECT_EQ(Text(bars, box), "") << box;
    host::Form& bolts = Fill(kAnchorBolt);
    user.Type(bolts, "cmbAncBolDia1", "1e400");
    for (const char* box : {"cmbAncBolDia1", "txtAncBolNum1", "txtAncBolWei1", "txtAncBolRem1"})
        EXPECT_EQ(Text(bolts, box), "") << box;
    escapes.Verify();
    EXPECT_TRUE(Ui().Messages().empty());
}

// Every number input of every table's first row, with a row the lists'
// items and 2s make up (the assemblies start from their Default): "2,5"
// stays as typed and empties the weight, the number back weighs as before.
// And one common input of each assembly.
TEST_F(DecimalCommaTest, EveryNumberInputOfEveryTableWeighsNothingWhileItHoldsACommaText) {
    const auto typed = [](const schema::SchemaField& field) {
        using schema::FieldRole;
        return field.kind == host::ControlKind::TextBox && field.read != schema::FieldRead::Text &&
               field.read != schema::FieldRead::TextOrBlank && field.read != schema::FieldRead::None &&
               !schema::Has(field.roles, FieldRole::Weight) && !schema::Has(field.roles, FieldRole::UnitWeight) &&
               field.name != "Are";
    };
    for (const schema::MemberSchema& table : schema::kMemberSchemas) {
        SCOPED_TRACE(std::string(table.stem));
        host::Form& form = Show(table.form);
        // An assembly's common input besides its row's; the staircase's
        // Default wants a stringer profile.
        const char* common = table.index == lngIdxHanRai   ? "txtHanRaiHei"
                             : table.index == lngIdxCagLad ? "txtCagLadHooSpa"
                             : table.index == lngIdxStaCas ? "txtStaCasWidFli"
                                                           : nullptr;
        if (table.index == lngIdxStaCas) {
            user.Select(form, "cmbStringerProTyp", 0);
            user.Select(form, "cmbStringerPro", 0);
        }
        if (common != nullptr) user.Click(form, "cmdDefault");
        for (const schema::SchemaField& field : table.fields) {
            const std::string box = schema::ControlStem(table, field) + "1";
            const std::string text = Text(form, box);
            if (!Enabled(form, box) || !(text.empty() || text == "0") ||
                schema::Has(field.roles, schema::FieldRole::Sst))
                continue;
            if (field.kind == host::ControlKind::ComboBox) {
                const bool key = schema::Has(field.roles, schema::FieldRole::Key);
                const std::string_view item = field.name == "Sha"                                    ? "R"
                                              : (field.name == "Typ" && !key) || field.name == "Mod" ? "SINGLE"
                                                                                                     : "";
                item.empty() ? user.Select(form, box, 0) : user.Select(form, box, item);
            } else if (typed(field)) {
                user.Type(form, box, "2");
            }
        }
        const std::string weightBox =
            schema::ControlStem(table, *schema::FieldWith(table, schema::FieldRole::Weight)) + "1";
        const std::string weight = Text(form, weightBox);
        EXPECT_NE(weight, "");
        EXPECT_NE(weight, "0");
        std::vector<std::string> inputs;
        for (const schema::SchemaField& field : table.fields) {
            const std::string box = schema::ControlStem(table, field) + "1";
            if (typed(field) && Enabled(form, box)) inputs.push_back(box);
        }
        if (common != nullptr) inputs.emplace_back(common);
        for (const std::string& box : inputs) {
            SCOPED_TRACE(box);
            const std::string number = Text(form, box);
            user.Type(form, box, "2,5");
            EXPECT_EQ(Text(form, box), "2,5");
            EXPECT_EQ(Text(form, weightBox), "");
            user.Type(form, box, number);
            EXPECT_EQ(Text(form, weightBox), weight);
        }
    }
    EXPECT_TRUE(Ui().Messages().empty());
}

}  // namespace
}  // namespace kalvo::testing
