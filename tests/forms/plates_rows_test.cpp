// The three row families of the plate and fastener forms, typed key by key
// by the scripted user: bolt rows, plate shapes and weights, area-unit rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/entry_args.h"
#include "base/form_registry.h"
#include "forms/plates/plates.h"
#include "support/program_workbook_fixture.h"

namespace kalvo {
namespace {

// One catalogue item to append: the name goes in one column and its unit weight in the next.
struct CatalogueRow {
    const char* name;
    double weight;
};

// The program's own catalogue, with a few fixture items below each block.
class PlateRowsTest : public testing::ProgramWorkbookFixture {
protected:
    // Each test gets a fresh program workbook, and these fixture items are added before any form
    // is shown.
    PlateRowsTest() {
        SetFormData(8, 2, true);  // the SST boxes are open
        // Adds bolt keys "98" and "97" under the existing block in column 7. The connection-bolt
        // cases then expect unit weights of 2.5 and 0.333 for them, e.g. 2.5 × 4 = 10.
        Append(7, {{"98", 2.5}, {"97", 0.333}});
        // Adds the grating size "G1" with unit weight 28.4. In the area-row case 1.2 × 0.9 = 1.08,
        // and 1.08 × 2 × 28.4 = 61.344, which is shown rounded up as 61.35.
        Append(22, {{"G1", 28.4}});
    }

    // Appends after the last filled cell of the column in sheet WeiNonRolSec, so the shipped items
    // stay in place and the new ones read as part of the same block.
    void Append(int32_t column, const std::vector<CatalogueRow>& rows) {
        embedded::EmbeddedWorksheet& sheet = Sheet("WeiNonRolSec");
        // The scan starts at row 3 and stops at the first cell whose text is empty. A gap inside a
        // block would therefore place the new items in that gap.
        int32_t row = 3;
        while (!rt::CStr(sheet.Cells(row, column).Value()).empty()) ++row;
        // The row counter advances once per item, so each name stays level with its weight in
        // column + 1.
        for (const CatalogueRow& r : rows) {
            sheet.Cells(row, column).SetValue(r.name);
            sheet.Cells(row++, column + 1).SetValue(r.weight);
        }
    }
    // Show returns the form by name; the tests call it once per case, so a case may reuse a form
    // that an earlier case left filled.
    host::Form& Form(std::string_view name) { return Show(name); }
    // Goes through the scripted user so the text arrives key by key and the form's change handlers
    // run as they would for a person typing.
    void Type(host::Form& form, const std::string& box, std::string_view text) { user.Type(form, box, text); }
    // Reads what a control displays, which is what every expectation compares.
    std::string T(host::Form& form, const std::string& box) { return form.Controls(box).Text(); }
};

// ---- bolts ---------------------------------------------------------------

struct BoltCase {
    // Form class name; the same form serves several cases in turn.
    const char* form;
    // Prefix placed between "cmb"/"txt" and the field name to build box names such as
    // "txtConBolNum3".
    const char* stem;
    // Text typed into the diameter combo; it is the key looked up in the catalogue.
    const char* diameter;
    // Several entries check what a later bad text does to the number an earlier good one set.
    std::vector<const char*> numbers;  // typed one after the other
    // Expected unit-weight text; "0" where the key matches no catalogue row.
    const char* unitWeight;
    // Expected text of the number box after the last entry has been typed.
    const char* number;
    // Expected weight text; empty where the number could not be read.
    const char* weight;
};

TEST_F(PlateRowsTest, BoltRowsWeighUnitWeightTimesNumberRoundedUp) {
    const BoltCase cases[] = {
        {"fmAncBol", "AncBol", "20", {"4"}, "1.628", "4", "6.52"},
        {"fmAncBol", "AncBol", "20", {"2.5"}, "1.628", "2.5", "4.07"},
        {"fmCon", "ConBol", "16", {"12"}, "0.164", "12", "1.97"},
        {"fmCon", "ConBol", "16", {"25"}, "0.164", "25", "4.1"},
        {"fmCon", "ConBol", "98", {"4"}, "2.5", "4", "10"},
        {"fmCon", "ConBol", "97", {"3"}, "0.333", "3", "1"},
        // Bad numbers bring the last one back; a decimal comma stays and
        // weighs nothing; thousands commas read.
        {"fmCon", "ConBol", "16", {"4", "12abc"}, "0.164", "4", "0.66"},
        {"fmCon", "ConBol", "16", {"4", "abc"}, "0.164", "4", "0.66"},
        {"fmCon", "ConBol", "16", {"4", ""}, "0.164", "4", "0.66"},
        {"fmCon", "ConBol", "16", {"4", "-"}, "0.164", "4", "0.66"},
        {"fmCon", "ConBol", "16", {"4", "1,5"}, "0.164", "1,5", ""},
        {"fmCon", "ConBol", "16", {"1,000"}, "0.164", "1000", "164"},
        {"fmCon", "ConBol", "16", {"04"}, "0.164", "4", "0.66"},
        {"fmCon", "ConBol", "16", {"2."}, "0.164", "2", "0.33"},
        // Keys that match nothing weigh 0 on connection bolts.
        {"fmCon", "ConBol", "00", {"4"}, "0", "4", "0"},
        {"fmCon", "ConBol", "M20", {"4"}, "0", "4", "0"},
        {"fmCon", "ConBol", " 16", {"4"}, "0", "4", "0"},
        {"fmAncBol", "AncBol", " 16", {"4"}, "0", "4", "0"},
    };
    // All cases use row 3, so each case has to reset that row first.
    for (const BoltCase& c : cases) {
        // Names the form and diameter in any failure, because every case runs through the same
        // row.
        SCOPED_TRACE(std::string(c.form) + " " + c.diameter);
        // Fetches the form for this case; an earlier case may already have left it with values in
        // row 3.
        host::Form& form = Form(c.form);
        // Copied to std::string so the box names below can be joined with +.
        const std::string stem = c.stem;
        // Keying "0" first blanks the row, so the case does not start from a previous case's
        // diameter or number.
        Type(form, "cmb" + stem + "Dia3", "0");
        // The diameter is typed after the reset, so the row starts over with this key.
        Type(form, "cmb" + stem + "Dia3", c.diameter);
        // A fresh diameter restarts the number at "0" and not at the previous case's number.
        EXPECT_EQ(T(form, "txt" + stem + "Num3"), "0");
        // With the number at 0, the weight reads "0" until a number is typed.
        EXPECT_EQ(T(form, "txt" + stem + "Wei3"), "0");
        // Typed in order: a bad last entry has to restore the number from the entry before it.
        for (const char* n : c.numbers) Type(form, "txt" + stem + "Num3", n);
        // Shows the unit weight that the diameter key found, or "0" when the key matched nothing.
        EXPECT_EQ(T(form, "txt" + stem + "UniWei3"), c.unitWeight);
        // The number box shows the value the row actually uses: "04" becomes "4", "1,000" becomes
        // "1000", and "1,5" stays as typed.
        EXPECT_EQ(T(form, "txt" + stem + "Num3"), c.number);
        // The weight follows the number shown above; a decimal comma leaves it empty instead of
        // "0".
        EXPECT_EQ(T(form, "txt" + stem + "Wei3"), c.weight);
        // Computing a weight disables its box.
        EXPECT_FALSE(form.Controls("txt" + stem + "Wei3").Enabled());
        // Re-enabled so that the next case on the same form has to disable the box again by its
        // own computation; otherwise the check above would pass on the earlier state.
        form.Controls("txt" + stem + "Wei3").SetEnabled(true);
    }
}

// Keys that blank the whole row on one bolt form can leave the row standing on the other.
TEST_F(PlateRowsTest, BoltKeysThatBlankTheRow) {
    // A diameter text, and whether it blanks the anchor-bolt row and the connection-bolt row.
    struct Key {
        const char* text;
        bool anchorBlank;
        bool connectionBlank;
    };
    // Empty, blank and zero-like keys blank both forms. "00", "0.0" and "M20" blank only anchor
    // bolts. " 16", with its leading space, blanks neither but matches no catalogue row.
    const Key keys[] = {{"", true, true},    {"  ", true, true},   {"0", true, true},    {" 0 ", true, true},
                        {"00", true, false}, {"0.0", true, false}, {"M20", true, false}, {" 16", false, false}};
    // Each key is tried on both forms, one after the other.
    for (const Key& k : keys) {
        // Pairs each form with its stem and the blank flag that applies to it.
        for (const auto& [name, stem, blank] :
             {std::tuple{"fmAncBol", "AncBol", k.anchorBlank}, std::tuple{"fmCon", "ConBol", k.connectionBlank}}) {
            // Names the form and the exact key text, spaces included, in any failure.
            SCOPED_TRACE(std::string(name) + " key '" + k.text + "'");
            // Fetches the bolt form, which the previous key's loop may have left filled.
            host::Form& form = Form(name);
            // Copied to std::string for the joins and the replace below.
            const std::string s = stem;
            // Fills every field of row 2, so a blanking key has something to clear.
            Type(form, "cmb" + s + "Dia2", "20");
            Type(form, "txt" + s + "Num2", "4");
            Type(form, "cmb" + s + "SST2", "3");
            Type(form, "txt" + s + "Rem2", "r");
            // The key under test replaces the good diameter; this is the only change that should
            // blank the row.
            Type(form, "cmb" + s + "Dia2", k.text);
            // Every box of the row, the SST and the remark included, has to empty when the key
            // blanks the row.
            for (const char* f : {"cmb%Dia2", "txt%UniWei2", "txt%Num2", "txt%Wei2", "cmb%SST2", "txt%Rem2"}) {
                // Copies the pattern so the placeholder can be filled in.
                std::string box = f;
                // The placeholder is always at index 3, right after the three-letter prefix, e.g.
                // "txt%Num2" → "txtAncBolNum2".
                box.replace(3, 1, s);
                // A key that blanks the row leaves every box empty; other keys are checked only
                // through the weight below.
                if (blank) {
                    EXPECT_EQ(T(form, box), "") << box;
                }
            }
            // A key that does not blank the row but matches nothing still weighs "0" and not an
            // empty text.
            if (!blank) {
                // The row stays standing, and its weight is "0" because the key matched nothing.
                EXPECT_EQ(T(form, "txt" + s + "Wei2"), "0");
            }
            // In both outcomes the weight box ends up disabled.
            EXPECT_FALSE(form.Controls("txt" + s + "Wei2").Enabled());
        }
    }
}

// Without a diameter a row refuses a number, and choosing a diameter again restarts the number.
TEST_F(PlateRowsTest, BoltRowLifeKeylessRowsBlankAndNumbersRestart) {
    // Uses row 1 of the anchor-bolt form.
    host::Form& form = Form("fmAncBol");
    // The number is typed before any diameter is chosen.
    Type(form, "txtAncBolNum1", "5");  // no diameter: the row blanks itself
    // The number typed without a diameter is discarded.
    EXPECT_EQ(T(form, "txtAncBolNum1"), "");
    // A diameter makes the row able to hold a number.
    Type(form, "cmbAncBolDia1", "20");
    // A good number now stays in the row.
    Type(form, "txtAncBolNum1", "4");
    // Keying "0" blanks the row and forgets its number.
    Type(form, "cmbAncBolDia1", "0");
    // Choosing the same diameter again starts the row over.
    Type(form, "cmbAncBolDia1", "20");
    // After the reset the number shows "0", not the 4 typed before.
    EXPECT_EQ(T(form, "txtAncBolNum1"), "0");
    // Remarks and SST recompute nothing; another row is never touched.
    EXPECT_EQ(T(form, "txtAncBolWei2"), "");
    // Row 2 was never computed, so its weight box keeps its initial enabled state.
    EXPECT_TRUE(form.Controls("txtAncBolWei2").Enabled());
}

// ---- plates ----------------------------------------------------------------

struct PlateCase {
    // Form class name; the base-plate and connection-plate forms both appear in the cases.
    const char* form;
    // Prefix used to build this table's box names, e.g. "txtBasPlaAre5".
    const char* stem;
    // The shape has to come first, because choosing a shape resets the other fields of the row.
    std::vector<std::pair<const char*, const char*>> typed;  // shape first
    // Expected area text: width × length for R, computed from the diameter for C, and as typed for
    // O.
    const char* area;
    // Expected weight text for the case.
    const char* weight;
};

TEST_F(PlateRowsTest, PlateRowsWeighThicknessAreaNumberAndExtra) {
    // The first eight cases are ordinary rows; the last two use a negative number and a negative
    // extra.
    const PlateCase cases[] = {
        {"fmBasPla",
         "BasPla",
         {{"Sha", "R"}, {"Thi", "20"}, {"Wid", "0.3"}, {"Len", "0.4"}, {"Num", "4"}, {"Ext", "5"}},
         "0.12",
         "79.13"},
        {"fmBasPla",
         "BasPla",
         {{"Sha", "R"}, {"Thi", "8"}, {"Wid", "0.5"}, {"Len", "0.4"}, {"Num", "1"}},
         "0.2",
         "12.56"},
        {"fmBasPla",
         "BasPla",
         {{"Sha", "r"}, {"Thi", "20"}, {"Wid", "0.1234"}, {"Len", "0.5"}, {"Num", "1"}},
         "0.0617",
         "9.69"},
        {"fmBasPla", "BasPla", {{"Sha", "C"}, {"Thi", "20"}, {"Dia", "0.3"}, {"Num", "2"}}, "0.071", "22.3"},
        {"fmBasPla", "BasPla", {{"Sha", "O"}, {"Are", "0.125"}, {"Thi", "250"}, {"Num", "1"}}, "0.125", "245.32"},
        {"fmCon",
         "ConPla",
         {{"Sha", "R"}, {"Thi", "16"}, {"Wid", "0.25"}, {"Len", "0.35"}, {"Num", "6"}, {"Ext", "10"}},
         "0.0875",
         "72.54"},
        {"fmCon", "ConPla", {{"Sha", "c"}, {"Thi", "10"}, {"Dia", "0.1"}, {"Num", "1"}}, "0.008", "0.63"},
        {"fmCon", "ConPla", {{"Sha", "o"}, {"Are", "0.37"}, {"Thi", "12"}, {"Num", "1"}}, "0.37", "34.86"},
        // Negative numbers weigh negative, rounded toward +infinity.
        {"fmBasPla",
         "BasPla",
         {{"Sha", "R"}, {"Thi", "20"}, {"Wid", "0.3"}, {"Len", "0.4"}, {"Num", "-4"}, {"Ext", "5"}},
         "0.12",
         "-79.12"},
        {"fmBasPla",
         "BasPla",
         {{"Sha", "R"}, {"Thi", "20"}, {"Wid", "0.3"}, {"Len", "0.4"}, {"Num", "4"}, {"Ext", "-100"}},
         "0.12",
         "0"},
    };
    // All cases use row 5.
    for (const PlateCase& c : cases) {
        // Names the form, the shape and the expected weight in any failure.
        SCOPED_TRACE(std::string(c.form) + " " + c.typed.front().second + " -> " + c.weight);
        // Fetches the plate form, which an earlier case may have left filled.
        host::Form& form = Form(c.form);
        // Keying "0" empties the row, so no box keeps a value from an earlier case.
        Type(form, std::string("cmb") + c.stem + "Sha5", "0");
        // Fields are typed in the order listed, the shape first.
        for (const auto& [field, text] : c.typed) {
            // Only the shape is a combo; every other field is a text box.
            const std::string kind = std::string(field) == "Sha" ? "cmb" : "txt";
            // Builds the row-5 box name, e.g. "txtBasPlaThi5", and types the text into it.
            Type(form, kind + c.stem + field + "5", text);
        }
        // The area is checked as well as the weight, since the weight depends on it.
        EXPECT_EQ(T(form, std::string("txt") + c.stem + "Are5"), c.area);
        // The weight that the typed values give.
        EXPECT_EQ(T(form, std::string("txt") + c.stem + "Wei5"), c.weight);
        // A computed weight disables its box.
        EXPECT_FALSE(form.Controls(std::string("txt") + c.stem + "Wei5").Enabled());
    }
}

// Each shape decides which boxes take input. The base-plate form differs from the connection-plate
// form only in whether the area box stays enabled after an unknown shape.
TEST_F(PlateRowsTest, ShapesOpenAndCloseTheBoxes) {
    // The third value marks the base-plate form.
    for (const auto& [name, stem, baseForm] :
         {std::tuple{"fmBasPla", std::string("BasPla"), true}, std::tuple{"fmCon", std::string("ConPla"), false}}) {
        // Names the form in any failure.
        SCOPED_TRACE(name);
        // Uses row 1 of each plate form.
        host::Form& form = Form(name);
        // Builds row-1 text-box names, e.g. "txtConPlaDia1".
        auto box = [&](const char* field) -> host::Control& { return form.Controls("txt" + stem + field + "1"); };
        // Width and length always share one expected text and state, since each shape opens or
        // closes them together.
        auto expectBoxes = [&](const char* wid, bool widOpen, const char* dia, bool diaOpen, int32_t color,
                               bool areaOpen) {
            // Expected width text.
            EXPECT_EQ(box("Wid").Text(), wid);
            // The length is expected to match the width.
            EXPECT_EQ(box("Len").Text(), wid);
            // Width open or closed.
            EXPECT_EQ(box("Wid").Enabled(), widOpen);
            // The length follows the width.
            EXPECT_EQ(box("Len").Enabled(), widOpen);
            // Expected diameter text.
            EXPECT_EQ(box("Dia").Text(), dia);
            // Diameter open or closed.
            EXPECT_EQ(box("Dia").Enabled(), diaOpen);
            // The color of the area box shows whether the area is computed or entered.
            EXPECT_EQ(box("Are").BackColor(), color);
            // Area open or closed.
            EXPECT_EQ(box("Are").Enabled(), areaOpen);
        };
        // Before any shape every box is open and white.
        EXPECT_TRUE(box("Are").Enabled());
        // SST and remark are set before any shape, to show below that shape changes keep them.
        Type(form, "cmb" + stem + "SST1", "3");
        // The remark "bp1" has to survive every shape change below.
        Type(form, "txt" + stem + "Rem1", "bp1");
        // R opens width and length at "0", shows "-" in the closed diameter box, and locks the
        // area as a computed value.
        Type(form, "cmb" + stem + "Sha1", "R");
        // R: width and length open at "0", diameter closed showing "-", area computed and closed.
        expectBoxes("0", true, "-", false, kComputedAreaColor, false);
        // A thickness is typed so the next shape change has something to zero.
        Type(form, "txt" + stem + "Thi1", "20");
        // A number is typed for the same reason.
        Type(form, "txt" + stem + "Num1", "4");
        // A lower-case "o" is accepted. It closes width and length and opens the area for entry.
        Type(form, "cmb" + stem + "Sha1", "o");
        // O: width, length and diameter all closed showing "-", area open for entry.
        expectBoxes("-", false, "-", false, kEnteredAreaColor, true);
        // Switching shape restarts the area at "0".
        EXPECT_EQ(box("Are").Text(), "0");
        // Switching shape also zeroes thickness, number, extra and weight.
        for (const char* f : {"Thi", "Num", "Ext", "Wei"}) EXPECT_EQ(box(f).Text(), "0") << f;
        // An area is entered under O before switching again.
        Type(form, "txt" + stem + "Are1", "0.37");
        // The area entered under O is dropped when C makes it a computed value again.
        Type(form, "cmb" + stem + "Sha1", "C");
        // C: only the diameter is open, at "0"; the area is computed and closed.
        expectBoxes("-", false, "0", true, kComputedAreaColor, false);
        // The area 0.37 entered under O does not carry over.
        EXPECT_EQ(box("Are").Text(), "0");
        // SST and remark are left as they were through all these shape changes.
        EXPECT_EQ(T(form, "cmb" + stem + "SST1"), "3");
        // The remark is kept as well.
        EXPECT_EQ(box("Rem").Text(), "bp1");
        // A text that is no shape zeroes T, N, E and the weight and keeps the rest.
        Type(form, "txt" + stem + "Dia1", "0.3");
        // The thickness is typed again so the next step can show it zeroed.
        Type(form, "txt" + stem + "Thi1", "20");
        // "X" is no shape. It zeroes the weight inputs but leaves the diameter and the last
        // computed area.
        Type(form, "cmb" + stem + "Sha1", "X");
        // Thickness, number, extra and weight all read "0".
        for (const char* f : {"Thi", "Num", "Ext", "Wei"}) EXPECT_EQ(box(f).Text(), "0") << f;
        // The diameter is kept.
        EXPECT_EQ(box("Dia").Text(), "0.3");
        // The area computed under C is kept.
        EXPECT_EQ(box("Are").Text(), "0.071");
        // After an unknown shape the area box is enabled on base plates but not on connection
        // plates.
        EXPECT_EQ(box("Are").Enabled(), baseForm);
        // "0" empties all eleven and keeps the states.
        Type(form, "cmb" + stem + "Sha1", "0");
        // Every text box of the row reads empty.
        for (const char* f : {"Thi", "Wid", "Len", "Dia", "Are", "Num", "Ext", "Wei", "Rem"})
            EXPECT_EQ(box(f).Text(), "") << f;
        // The shape itself is emptied.
        EXPECT_EQ(T(form, "cmb" + stem + "Sha1"), "");
        // Unlike a shape change, "0" also empties the SST.
        EXPECT_EQ(T(form, "cmb" + stem + "SST1"), "");
        // The width box stays closed, as C left it.
        EXPECT_FALSE(box("Wid").Enabled());
        // The diameter box stays open, as C left it.
        EXPECT_TRUE(box("Dia").Enabled());
        // The area box keeps the computed color.
        EXPECT_EQ(box("Are").BackColor(), kComputedAreaColor);
        // An emptied number comes back from the row's memory.
        Type(form, "cmb" + stem + "Sha1", "R");
        // Emptying the number right after the clear restores "0", because the clear also reset the
        // row's remembered number.
        Type(form, "txt" + stem + "Num1", "");
        // No number has been remembered since the clear, so "0" comes back.
        EXPECT_EQ(box("Num").Text(), "0");
        // Now a number is typed and remembered.
        Type(form, "txt" + stem + "Num1", "4");
        // Emptying the box brings back the last good number.
        Type(form, "txt" + stem + "Num1", "");
        // The remembered 4 returns.
        EXPECT_EQ(box("Num").Text(), "4");
    }
}

// Only the row's own shape decides whether it has an area.
TEST_F(PlateRowsTest, ARowWithoutAShapeWeighsNothing) {
    // Uses rows 2 and 3 of the base-plate form.
    host::Form& form = Form("fmBasPla");
    // Fills row 2 with the same values as the first base-plate case.
    for (const auto& [f, v] :
         {std::pair{"Sha", "R"}, {"Thi", "20"}, {"Wid", "0.3"}, {"Len", "0.4"}, {"Num", "4"}, {"Ext", "5"}}) {
        // The shape goes into a combo and the other fields into text boxes.
        Type(form, std::string(f == std::string("Sha") ? "cmb" : "txt") + "BasPla" + f + "2", v);
    }
    // Same values as the first base-plate case, so the same weight.
    EXPECT_EQ(T(form, "txtBasPlaWei2"), "79.13");
    // Another row computes an area first; this row must not borrow it.
    Type(form, "cmbBasPlaSha3", "R");
    // Width of row 3.
    Type(form, "txtBasPlaWid3", "2");
    // Length of row 3.
    Type(form, "txtBasPlaLen3", "3");
    // Sets the shape directly instead of typing it, giving row 2 an empty shape while its other
    // values stay.
    form.Controls("cmbBasPlaSha2").SetValue("");  // as Clear leaves it
    // Typing a thickness recalculates row 2. Without a shape of its own, its area stays empty and
    // its weight is "0", not a figure based on row 3's area of 6.
    Type(form, "txtBasPlaThi2", "20");
    // The number is left as it was.
    EXPECT_EQ(T(form, "txtBasPlaNum2"), "4");
    // The extra is left as it was.
    EXPECT_EQ(T(form, "txtBasPlaExt2"), "5");
    // The area stays empty.
    EXPECT_EQ(T(form, "txtBasPlaAre2"), "");
    // The weight is "0", not a figure based on row 3's area.
    EXPECT_EQ(T(form, "txtBasPlaWei2"), "0");
}

// When a product goes beyond the range of a double, the result boxes are emptied instead of
// keeping the last finite results.
TEST_F(PlateRowsTest, OverflowEmptiesAreaAndWeightInsteadOfKeepingOldFigures) {
    // Starts with row 1 of the base-plate form.
    host::Form& plates = Form("fmBasPla");
    // Row 1 first weighs normally, with area 0.12.
    for (const auto& [f, v] : {std::pair{"Sha", "R"}, {"Thi", "20"}, {"Wid", "0.3"}, {"Len", "0.4"}, {"Num", "4"}})
        Type(plates, std::string(f == std::string("Sha") ? "cmb" : "txt") + "BasPla" + f + "1", v);
    // A huge width; the area still fits after this box alone.
    Type(plates, "txtBasPlaWid1", "1E+200");
    // 1E+200 × 1E+200 = 1E+400, beyond the largest double, so both area and weight go empty
    // instead of staying at 0.12 and the earlier weight.
    Type(plates, "txtBasPlaLen1", "1E+200");
    // The area of 0.12 is not kept.
    EXPECT_EQ(T(plates, "txtBasPlaAre1"), "");
    // The weight is not kept either.
    EXPECT_EQ(T(plates, "txtBasPlaWei1"), "");
    // Width back to 1.
    Type(plates, "txtBasPlaWid1", "1");
    // Length back to 1, so the area is 1.
    Type(plates, "txtBasPlaLen1", "1");
    // The area stays finite at 1, but the number 1E+308 carries the weight past the double range,
    // so only the weight empties.
    Type(plates, "txtBasPlaNum1", "1E+308");
    // The area is unaffected by the number.
    EXPECT_EQ(T(plates, "txtBasPlaAre1"), "1");
    // Only the weight goes empty.
    EXPECT_EQ(T(plates, "txtBasPlaWei1"), "");

    // The chequered-plate form follows the same rule.
    host::Form& chequered = Form("fmChePla");
    // Fills row 1: thickness 6, length 2, width 1, number 1.
    for (const auto& [f, v] :
         {std::pair{"cmbChePlaThi1", "6"}, {"txtChePlaLen1", "2"}, {"txtChePlaWid1", "1"}, {"txtChePlaNum1", "1"}})
        Type(chequered, f, v);
    // The finite weight before the overflow.
    EXPECT_EQ(T(chequered, "txtChePlaWei1"), "94.2");
    // Huge length.
    Type(chequered, "txtChePlaLen1", "1E+200");
    // 1E+200 × 1E+200 again overflows the area.
    Type(chequered, "txtChePlaWid1", "1E+200");
    // Area emptied.
    EXPECT_EQ(T(chequered, "txtChePlaAre1"), "");
    // Weight emptied.
    EXPECT_EQ(T(chequered, "txtChePlaWei1"), "");
}

// ---- area-unit rows ----------------------------------------------------------

struct AreaCase {
    // Form class name; the grating form and the chequered-plate form appear in the cases.
    const char* form;
    // Prefix used to build this table's box names.
    const char* stem;
    // Field of the combo that keys the row: "Siz" for gratings, "Thi" for chequered plates.
    const char* key;
    // Text typed into that combo; it is looked up in the catalogue.
    const char* keyText;
    // Length, width, number and extra, typed after the key.
    std::vector<std::pair<const char*, const char*>> typed;
    // Expected area: length × width, e.g. 2.5 × 1.25 = 3.125.
    const char* area;
    // Expected weight. A key that matches nothing, such as " 25x3" or "0.0", gives "0" even though
    // the area is computed.
    const char* weight;
};

// The weight is unit weight × area × number, with the extra added on top.
TEST_F(PlateRowsTest, AreaRowsWeighUnitWeightLengthWidthNumberAndExtra) {
    // Includes the fixture grating "G1" and two keys that match nothing.
    const AreaCase cases[] = {
        {"fmGra", "Gra", "Siz", "25x3", {{"Len", "1.2"}, {"Wid", "0.9"}, {"Num", "2"}}, "1.08", "48.5"},
        {"fmGra", "Gra", "Siz", "G1", {{"Len", "1.2"}, {"Wid", "0.9"}, {"Num", "2"}}, "1.08", "61.35"},
        {"fmChePla",
         "ChePla",
         "Thi",
         "6",
         {{"Len", "2.5"}, {"Wid", "1.25"}, {"Num", "2"}, {"Ext", "0"}},
         "3.125",
         "294.38"},
        {"fmChePla",
         "ChePla",
         "Thi",
         "6",
         {{"Len", "2.5"}, {"Wid", "1.25"}, {"Num", "2"}, {"Ext", "5"}},
         "3.125",
         "309.1"},
        {"fmChePla", "ChePla", "Thi", "6", {{"Len", "3"}, {"Wid", "1.1"}, {"Num", "2"}}, "3.3", "310.86"},
        {"fmChePla", "ChePla", "Thi", "0.0", {{"Len", "3"}, {"Wid", "1.1"}, {"Num", "2"}}, "3.3", "0"},
        {"fmGra", "Gra", "Siz", " 25x3", {{"Len", "1.2"}, {"Wid", "0.9"}, {"Num", "2"}}, "1.08", "0"},
    };
    // All cases use row 4.
    for (const AreaCase& c : cases) {
        // Names the form, the key and the expected weight in any failure.
        SCOPED_TRACE(std::string(c.form) + " " + c.keyText + " -> " + c.weight);
        // Fetches the form, which an earlier case may have left filled.
        host::Form& form = Form(c.form);
        // Copied to std::string for the joins below.
        const std::string stem = c.stem;
        // Keying "0" first clears the row, as in the other families.
        Type(form, "cmb" + stem + c.key + "4", "0");
        // Then the key under test.
        Type(form, "cmb" + stem + c.key + "4", c.keyText);
        // A freshly keyed row shows "0" in every numeric box, the area included.
        for (const char* f : {"Len", "Wid", "Are", "Num", "Ext", "Wei"})
            EXPECT_EQ(T(form, "txt" + stem + f + "4"), "0");
        // Each input is typed into its row-4 box.
        for (const auto& [field, text] : c.typed) Type(form, "txt" + stem + field + "4", text);
        // The area is length × width.
        EXPECT_EQ(T(form, "txt" + stem + "Are4"), c.area);
        // The weight the inputs give.
        EXPECT_EQ(T(form, "txt" + stem + "Wei4"), c.weight);
        // A computed weight disables its box.
        EXPECT_FALSE(form.Controls("txt" + stem + "Wei4").Enabled());
        // A bad length brings the last one back.
        Type(form, "txt" + stem + "Len4", "abc");
        // The weight is unchanged.
        EXPECT_EQ(T(form, "txt" + stem + "Wei4"), c.weight);
    }
}

// Recalculation entries return normally even when their form is not loaded or the row has no
// controls.
TEST_F(PlateRowsTest, NotLoadedAndMissingRowsWriteNothing) {
    // fmChePla not loaded: its message, and nothing written.
    host::Form& gratings = Form("fmGra");
    // Makes sure the chequered-plate form is not loaded before its entry is called.
    if (host::Form* opened = Loaded("fmChePla")) Lib().UnloadForm(*opened);
    // The entry takes the row number as a 16-bit integer.
    std::vector<rt::Variant> args{int16_t{1}};
    // The entry still completes, but it reports that it could not load its form.
    EXPECT_EQ(stub.Invoke("fmChePla.RecalcChequeredPlateRow", &gratings, args), kEntryCompleted);
    // At least one message was shown.
    ASSERT_FALSE(host.Ui().Messages().empty());
    // The last message is the one about the form that could not be loaded.
    EXPECT_EQ(host.Ui().Messages().back().prompt, "Unable to load/ open input UserForm.");
    // Rows without controls: nothing of any row changes.
    host::Form& bolts = Form("fmAncBol");
    // Diameter 20 for row 1.
    Type(bolts, "cmbAncBolDia1", "20");
    // 1.628 × 4 = 6.512 → 6.52.
    Type(bolts, "txtAncBolNum1", "4");
    // Zero, negative, and row numbers above those the forms have controls for.
    for (int16_t row : {int16_t{0}, int16_t{11}, int16_t{31}, int16_t{-1}, int16_t{200}}) {
        // Wraps this row number for the entry call.
        std::vector<rt::Variant> rowArg{row};
        // Each call completes without touching anything.
        EXPECT_EQ(stub.Invoke("fmAncBol.RecalcAnchorBoltRow", &bolts, rowArg), kEntryCompleted);
        // The grating entry gets the same row numbers.
        EXPECT_EQ(stub.Invoke("fmGra.RecalcGratingRow", &gratings, rowArg), kEntryCompleted);
    }
    // Row 1 keeps its 6.52.
    EXPECT_EQ(T(bolts, "txtAncBolWei1"), "6.52");
    // Row 10's weight box is still enabled, so none of these calls computed a row.
    EXPECT_TRUE(bolts.Controls("txtAncBolWei10").Enabled());
}

}  // namespace
}  // namespace kalvo
