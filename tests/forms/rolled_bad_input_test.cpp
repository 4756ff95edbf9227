// Bad input in every input family of the seven rolled-section forms: one
// table of texts, typed by the scripted user into every box a row of each
// table takes input in, on a row weighed beforehand. Whatever is typed, no
// message shows, no error escapes, no other row changes, the weight is blank
// or a finite number, and the row weighs as before once its good values are
// typed again. Beyond that, each family keeps its rule: a remark and an SST
// are kept as typed and recalculate nothing; a profile, section or type that
// is not one blanks the weight; a length, number or extra counts its
// leading number.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "forms/own_rows_form_fixture.h"
#include "runtime/convert.h"

namespace kalvo {
namespace {

// A bad text and the number a catalogue row's length, number or extra reads
// in it, as typed ("6m" counts as 6); nullptr where the text is that number.
struct BadText {
    std::string text;
    const char* readsAs;
};

const std::vector<BadText>& BadTexts() {
    static const std::vector<BadText> kTexts = {
        {"abc", "0"},        {"6m", "6"},       {"2,5", nullptr},  // no number only because of its comma: no weight
        {"1,250", "1250"},   {"1e3", "1000"},   {"--1", "0"},         {" 12 ", "12"},
        {".", "0"},          {"-100", nullptr}, {"1E+300", nullptr},  {"1E+308", nullptr},  // any product overflows
        {"40000", nullptr},                                                                 // beyond an Integer
        {"0", nullptr},      {"0.0", nullptr},  {"   ", "0"},         {"", "0"},
        {"\"quoted\"", "0"}, {"=SUM(A1)", "0"}, {"line\nbreak", "0"}, {std::string(10000, 'a'), "0"},
    };
    return kTexts;
}

// One value of a good row: selected from the combo's list, or typed.
struct GoodValue {
    const char* field;
    const char* value;
    bool select;
};

// One table of a form: the row the texts go into, that row's good values in
// typing order, and the weight they give.
struct RowDriver {
    const char* form;
    const char* stem;
    std::vector<GoodValue> good;
    const char* weight;
};

constexpr int32_t kRow = 2;

const std::vector<RowDriver>& Drivers() {
    const GoodValue sst{"SST", "4", true};
    const GoodValue remark{"Rem", "r", false};
    static const std::vector<RowDriver> kDrivers = {
        {"fmIRol", "IRol",
         {{"Pro", "IPE", true}, {"Sec", "IPE-200", true}, {"Len", "6", false}, {"Num", "2", false},
          {"Ext", "5", false}, sst, remark},
         "282.24"},
        {"fmTRol", "Tee",
         {{"Pro", "", false}, {"Sec", "FX-10", false}, {"Len", "2", false}, {"Num", "3", false}, sst, remark},
         "63"},
        {"fmAngHR", "AngEquAngHR",
         {{"Pro", "L (EN)", true}, {"Sec", "100x100x10.0", true}, {"Typ", "SINGLE", true}, {"Len", "6", false},
          {"Num", "3", false}, sst, remark},
         "270"},
        {"fmAngHR", "AngUneAngHR",
         {{"Pro", "L (EN)", true}, {"Sec", "250x90x14", true}, {"Typ", "SINGLE", true}, {"Len", "1.1", false},
          {"Num", "2", false}, sst, remark},
         "79.42"},
        {"fmAngCF", "AngEquAngCF",
         {{"Sec", "CF-FX 2.3", true}, {"Typ", "SINGLE", true}, {"Len", "2", false}, {"Num", "2", false}, sst,
          remark},
         "9.2"},
        {"fmCRol", "CSecChaHR",
         {{"Pro", "UPN", true}, {"Sec", "UPN-380", true}, {"Typ", "SINGLE", true}, {"Len", "1.1", false},
          {"Num", "1", false}, sst, remark},
         "69.41"},
        {"fmCRol", "CSecChaCF",
         {{"Sec", "CF-FX 7.9", true}, {"Typ", "SINGLE", true}, {"Len", "1.234", false}, {"Num", "1", false}, sst,
          remark},
         "9.75"},
        {"fmTubSec", "TubSecSHS",
         {{"Pro", "HF", true}, {"Sec", "60x60x6.3", true}, {"Len", "1.1", false}, {"Num", "3", false}, sst, remark},
         "33.99"},
        {"fmTubSec", "TubSecRHS",
         {{"Pro", "HF", true}, {"Sec", "80x40x8.0", true}, {"Len", "1.1", false}, {"Num", "1", false}, sst, remark},
         "13.75"},
        {"fmCirSec", "CirSecCHS",
         {{"Pro", "HF", true}, {"Sec", "76.1x6.3", true}, {"Len", "1.1", false}, {"Num", "1", false}, sst, remark},
         "11.88"},
        {"fmCirSec", "CirSecRod",
         {{"Dia", "20", false}, {"Len", "6", false}, {"Num", "10", false}, sst, remark},
         "147.97"},
    };
    return kDrivers;
}

bool IsBlankOrFinite(const std::string& text) {
    if (text.empty()) return true;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

class RolledBadInputTest : public testing::OwnRowsFormFixture {
protected:
    RolledBadInputTest() {
        // No European tee block ships: one of the fixture's own, right of the five shipped.
        embedded::EmbeddedWorksheet& tees = Sheet("WeiTee");
        tees.Cells(1, kTeeColumn).SetValue("European");
        tees.Cells(2, kTeeColumn).SetValue("FX");
        tees.Cells(4, kTeeColumn).SetValue("FX-10");
        tees.Cells(4, kTeeColumn + 1).SetValue(10.5);
    }

    static std::string Box(const RowDriver& d, const GoodValue& v) {
        const std::string field = v.field;
        const bool combo = field == "Pro" || field == "Sec" || field == "Typ" || field == "SST";
        return (combo ? "cmb" : "txt") + std::string(d.stem) + field + std::to_string(kRow);
    }
    static std::string WeightBox(const RowDriver& d) {
        return std::string("txt") + d.stem + "Wei" + std::to_string(kRow);
    }

    void Fill(host::Form& form, const RowDriver& d) {
        for (const GoodValue& v : d.good) {
            if (v.select) {
                user.Select(form, Box(d, v), v.value);
            } else {
                user.Type(form, Box(d, v), v.value);
            }
        }
    }

    // One text into one box of the good row, and what must hold after it.
    void TypeBadText(host::Form& form, const RowDriver& d, const GoodValue& field, const BadText& bad) {
        const std::string box = Box(d, field);
        const std::string weightBox = WeightBox(d);
        const auto others = OtherRows(form, d.stem, kRow);
        const size_t messages = host.Ui().Messages().size();
        // Typed key by key; a page of text is pasted, as a user would.
        if (bad.text.size() > 100) {
            user.Paste(form, box, bad.text);
        } else {
            user.Type(form, box, bad.text);
        }
        const std::string weight = Text(form, weightBox);

        EXPECT_EQ(host.Ui().Messages().size(), messages);
        EXPECT_EQ(escapes.Count(), 0u);
        EXPECT_TRUE(OtherRows(form, d.stem, kRow) == others) << "another row changed";
        EXPECT_TRUE(IsBlankOrFinite(weight)) << weight;

        const std::string family = field.field;
        const bool catalogueRow = std::string(d.stem) != "CirSecRod";
        if (bad.text == field.value) {
            EXPECT_EQ(weight, d.weight) << "no change, nothing recalculated";
        } else if (family == "Rem" || family == "SST") {
            EXPECT_EQ(Text(form, box), bad.text);
            EXPECT_EQ(weight, d.weight);
        } else if (family == "Pro" || family == "Sec" || family == "Typ") {
            EXPECT_EQ(weight, "");
        } else if (rt::IsNumberButForComma(bad.text)) {
            EXPECT_EQ(Text(form, box), bad.text);
            EXPECT_EQ(weight, "");
        } else if (catalogueRow && bad.readsAs != nullptr) {
            user.Type(form, box, bad.readsAs);
            EXPECT_EQ(weight, Text(form, weightBox)) << "read as " << bad.readsAs;
        }

        // Its good values typed again, the row weighs as before.
        Fill(form, d);
        EXPECT_EQ(Text(form, weightBox), d.weight) << "after the good values again";
    }

    static constexpr int32_t kTeeColumn = 16;
};

TEST_F(RolledBadInputTest, EveryTextInEveryInputOfEveryTable) {
    for (const RowDriver& d : Drivers()) {
        host::Form& form = Show(d.form);
        Fill(form, d);
        ASSERT_EQ(Text(form, WeightBox(d)), d.weight) << d.form << " " << d.stem;
        // The driver names every box the row takes input in.
        std::set<std::string> inputs;
        host::Control& frame = form.Controls(std::string("fra") + d.stem);
        for (int32_t i = 0; i < frame.ControlCount(); ++i) {
            host::Control& box = frame.ControlAt(i);
            const std::string name = box.Name();
            const size_t digits = name.find_last_not_of("0123456789") + 1;
            if (!box.Locked() && name.substr(digits) == std::to_string(kRow)) inputs.insert(name);
        }
        std::set<std::string> driven;
        for (const GoodValue& v : d.good) driven.insert(Box(d, v));
        EXPECT_EQ(driven, inputs) << d.stem;
        for (const GoodValue& field : d.good) {
            for (const BadText& bad : BadTexts()) {
                SCOPED_TRACE(std::string(d.form) + " " + Box(d, field) + " \"" + bad.text.substr(0, 12) + "\"");
                TypeBadText(form, d, field, bad);
            }
        }
        user.Click(form, "cmdClear");
    }
}

}  // namespace
}  // namespace kalvo
