// The tapered I-member rows: weighed from their plates, the public arrays
// for the bill of quantities, the key test and the row memory.
#include <gtest/gtest.h>

#include "forms/cladding_rows_fixture.h"
#include "host/application.h"

namespace kalvo {
namespace {

class TaperedRowsTest : public testing::CladdingRowsFixture {};

// The order of a row's inputs. RowOf pairs them with its texts by position.
const char* const kInputs[] = {"FlaWid", "FlaThi", "WebDepSta", "WebDepEnd", "WebThi", "Len", "Num", "Ext"};

// Builds control names from "txt", the stem, the input and the row, so RowOf("ICol", 3, ...)
// starts with "txtIColFlaWid3". Passing fewer texts leaves the later inputs untyped: seven texts
// leave Ext out.
testing::Typed RowOf(const std::string& stem, int row, std::vector<std::string> texts) {
    testing::Typed typed;
    for (size_t i = 0; i < texts.size(); ++i) {
        typed.emplace_back("txt" + stem + kInputs[i] + std::to_string(row), texts[i]);
    }
    return typed;
}

TEST_F(TaperedRowsTest, WorkedExamples) {
    struct Case {
        const char* form;
        const char* stem;
        int row;
        std::vector<std::string> typed;
        const char* shown;
        double flangeWeight;
        double webWeight;
    };
    // Each case gives the typed inputs, the shown weight, and the flange and web weights. The
    // shown weight is their sum taken up to the next hundredth: 395.64 + 316.512 = 712.152 shows
    // 712.16. Ext acts as a percentage: 376.8 × 1.05 = 395.64.
    const Case cases[] = {
        {"fmTapICol", "ICol", 1, {"0.2", "10", "0.5", "0.3", "8", "6", "2", "5"}, "712.16", 395.64, 316.512},
        {"fmTapICol", "ICol", 2, {"0.2", "10", "0.5", "0.3", "8", "6", "2"}, "678.24", 376.8, 301.44},
        {"fmTapIBea", "IRaf", 1, {"0.25", "12", "0.6", "0.9", "6", "7.5", "1", "0"}, "618.19", 353.25, 264.9375},
        {"fmTapIBea", "IRaf", 2, {"0.25", "12", "0.6", "0.9", "6", "7.5", "1", "10"}, "680.01", 388.575, 291.43125},
        // 395.64 exactly, although the double product is 395.64000000000001.
        {"fmTapIBea", "IRaf", 16, {"0.15", "8", "0.3", "0.5", "6", "5", "2", "5"}, "395.64", 197.82, 197.82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " row " + std::to_string(c.row));
        host::Form& form = Form(c.form);
        TypeRow(form, RowOf(c.stem, c.row, c.typed));
        const std::string wei = "txt" + std::string(c.stem) + "Wei" + std::to_string(c.row);
        // The weight box shows the rounded sum and stays disabled. The weight array holds that
        // same rounded value.
        EXPECT_EQ(Shown(form, wei), c.shown);
        EXPECT_FALSE(form.Controls(wei).Enabled());
        const bool column = std::string(c.stem) == "ICol";
        ProgramState& s = State();
        EXPECT_NEAR((column ? s.arrDblIColWei : s.arrDblIRafWei)[c.row], std::stod(c.shown), 1e-9);
        EXPECT_NEAR((column ? s.arrDblIColFlaWei : s.arrDblIRafFlaWei)[c.row], c.flangeWeight, 1e-9);
        EXPECT_NEAR((column ? s.arrDblIColWebWei : s.arrDblIRafWebWei)[c.row], c.webWeight, 1e-9);
        // Screen updating is back on after each recalculation.
        EXPECT_TRUE(host.Application().ScreenUpdating());
    }
}

TEST_F(TaperedRowsTest, KeyTestBlanksTheWholeRow) {
    host::Form& form = Form("fmTapICol");
    // The flange width is the row's key. An empty text, any spelling of zero, text, an overflowing
    // number or blanks each count as no key.
    for (const char* key : {"", "0", "0.0", ".0", "abc", "1e400", "  "}) {
        SCOPED_TRACE(key);
        // The row is filled again on every pass, with SST and remark too, so each key blanks a
        // complete row.
        TypeRow(form, RowOf("ICol", 3, {"0.2", "10", "0.5", "0.3", "8", "6", "2", "5"}));
        user.Type(form, "cmbIColSST3", "4");
        user.Type(form, "txtIColRem3", "grid A");
        ASSERT_EQ(Shown(form, "txtIColWei3"), "712.16");
        // One bad key empties every box of the row, SST and remark included. It sets the length
        // and weight elements to 0 and leaves the weight box disabled.
        user.Type(form, "txtIColFlaWid3", key);
        for (const char* field : {"FlaWid", "FlaThi", "WebDepSta", "WebDepEnd", "WebThi", "Len", "Num", "Ext", "Wei",
                                  "Rem"}) {
            EXPECT_EQ(Shown(form, std::string("txtICol") + field + "3"), "") << field;
        }
        EXPECT_EQ(Shown(form, "cmbIColSST3"), "");
        EXPECT_EQ(State().arrDblIColLen[3], 0.0);
        EXPECT_EQ(State().arrDblIColFlaWei[3], 0.0);
        EXPECT_EQ(State().arrDblIColWei[3], 0.0);
        EXPECT_FALSE(form.Controls("txtIColWei3").Enabled());
        // In contrast with the worked examples, screen updating is off after this path.
        EXPECT_FALSE(host.Application().ScreenUpdating());
    }
}

TEST_F(TaperedRowsTest, RowMemoryAndLeadingNumber) {
    host::Form& form = Form("fmTapICol");
    // The flange width alone: every other input shows 0, SST and remark stay empty.
    user.Type(form, "txtIColFlaWid4", "0.2");
    for (const char* field : {"FlaThi", "WebDepSta", "WebDepEnd", "WebThi", "Len", "Num", "Ext", "Wei"}) {
        EXPECT_EQ(Shown(form, std::string("txtICol") + field + "4"), "0") << field;
    }
    EXPECT_EQ(Shown(form, "txtIColRem4"), "");
    EXPECT_EQ(Shown(form, "cmbIColSST4"), "");
    // "200mm" weighs 200 and shows 200; an emptied length comes back.
    TypeRow(form, RowOf("ICol", 5, {"200mm", "10", "0.5", "0.3", "8", "6", "2", "5"}));
    EXPECT_EQ(Shown(form, "txtIColFlaWid5"), "200");
    EXPECT_EQ(State().arrDblIColFlaWid[5], 200.0);
    const std::string weight = Shown(form, "txtIColWei5");
    // An empty, unreadable or overflowing length brings back the remembered 6, so the weight stays
    // as it was.
    for (const char* text : {"", "abc", "6m", "1e400"}) {
        user.Type(form, "txtIColLen5", text);
        EXPECT_EQ(Shown(form, "txtIColLen5"), "6") << text;
        EXPECT_EQ(Shown(form, "txtIColWei5"), weight) << text;
    }
    // A digit typed into a keyless row blanks it again.
    user.Type(form, "txtIColLen6", "7");
    EXPECT_EQ(Shown(form, "txtIColLen6"), "");
    // Non-finite weight: an empty box and element 0.
    TypeRow(form, RowOf("ICol", 7, {"0.2", "10", "0.5", "0.3", "8", "1e300", "1e300"}));
    EXPECT_EQ(Shown(form, "txtIColWei7"), "");
    EXPECT_EQ(State().arrDblIColWei[7], 0.0);
}

TEST_F(TaperedRowsTest, SstAndRemarkWeighNothingAndRowsStayApart) {
    host::Form& form = Form("fmTapIBea");
    TypeRow(form, RowOf("IRaf", 20, {"0.25", "12", "0.6", "0.9", "6", "7.5", "1", "0"}));
    // The weight is set directly to "1". Typing into SST and remark afterwards does not
    // recalculate it.
    form.Controls("txtIRafWei20").SetValue("1");
    user.Type(form, "cmbIRafSST20", "3");
    user.Type(form, "txtIRafRem20", "=SUM(A1)");
    EXPECT_EQ(Shown(form, "txtIRafWei20"), "1");
    // Row 19 stays empty, and the remark keeps a formula-like text as typed.
    EXPECT_EQ(Shown(form, "txtIRafFlaWid19"), "");
    EXPECT_EQ(Shown(form, "txtIRafRem20"), "=SUM(A1)");
}

TEST_F(TaperedRowsTest, EntryPointMisuseTouchesNothing) {
    host::Form& form = Form("fmTapICol");
    // The column entry point leaves the length element untouched for rows 0, 16, 31 and -1. For
    // -1, element 1 is checked instead.
    for (int16_t row : {int16_t{0}, int16_t{16}, int16_t{31}, int16_t{-1}}) {
        State().arrDblIColLen[row == -1 ? 1 : row] = 9.0;
        int16_t r = row;
        RecalcTaperedColumnRow(Lib(), form, r);
        EXPECT_EQ(State().arrDblIColLen[row == -1 ? 1 : row], 9.0) << row;
    }
    // Not loaded: nothing.
    int16_t one = 1;
    State().arrDblIRafLen[1] = 9.0;
    // The beam entry point is called with the column form while the beam form is not loaded, and
    // the beam length stays at 9.
    RecalcTaperedBeamRow(Lib(), form, one);
    EXPECT_EQ(State().arrDblIRafLen[1], 9.0);
}

}  // namespace
}  // namespace kalvo
