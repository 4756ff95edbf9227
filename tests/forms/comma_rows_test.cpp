// A number typed with a comma means what it looks like on every kind of row:
// a comma between thousands reads ("1,250" is 1250 m); a text that is no
// number only because of a comma ("2,5") is never read as another number:
// the row shows no weight and the input keeps it as typed (never 25 m, nor
// the 2 m in front of the comma, nor the last number).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/assemblies_fixture.h"

namespace kalvo::testing {
namespace {

// A text with a comma and the plain number it reads as; nullptr where it is
// no number.
struct CommaText {
    const char* text;
    const char* plain;
};

const CommaText kCommaTexts[] = {
    {"2,5", nullptr}, {"1,250", "1250"}, {"1,250,000", "1250000"}, {"12,500.5", "12500.5"}, {"1,2,3", nullptr},
    {",5", nullptr},  {"5,", nullptr},   {"2,50", nullptr},        {"0,250", nullptr},
};

// One kind of row: the form, a good row (combo boxes chosen from their
// lists, the rest typed), the input the texts go into and the weight box.
struct RowKind {
    const char* what;
    const char* form;
    std::vector<std::pair<const char*, const char*>> good;
    const char* input;
    const char* weightBox;
    const char* weight;  // of the good row
};

// Flanges 0.2 x 10, web 0.5 to 0.3 x 8, 6 m, 2 off, 5 % extra: 712.16.
std::vector<std::pair<const char*, const char*>> TaperedColumnRow() {
    static const std::vector<std::string> kBoxes = [] {
        std::vector<std::string> boxes;
        for (const char* field : {"FlaWid", "FlaThi", "WebDepSta", "WebDepEnd", "WebThi", "Len", "Num", "Ext"})
            boxes.push_back(std::string("txtICol") + field + "1");
        return boxes;
    }();
    const char* const values[] = {"0.2", "10", "0.5", "0.3", "8", "6", "2", "5"};
    std::vector<std::pair<const char*, const char*>> row;
    for (size_t i = 0; i < kBoxes.size(); ++i) row.emplace_back(kBoxes[i].c_str(), values[i]);
    return row;
}

const std::vector<RowKind>& RowKinds() {
    static const std::vector<RowKind> kKinds = {
        // Read strictly on leaving the box: 6 mm at 47.1 kg/m2, 3 x 1 m.
        {"chequered plate",
         "fmChePla",
         {{"cmbChePlaThi1", "6"}, {"txtChePlaLen1", "3"}, {"txtChePlaWid1", "1"}, {"txtChePlaNum1", "1"}},
         "txtChePlaLen1",
         "txtChePlaWei1",
         "141.3"},
        // The leading number, on every key: IPE-360 at 57.1 kg/m, 3 m.
        {"rolled I-section",
         "fmIRol",
         {{"cmbIRolPro1", "IPE"}, {"cmbIRolSec1", "IPE-360"}, {"txtIRolLen1", "3"}, {"txtIRolNum1", "1"}},
         "txtIRolLen1",
         "txtIRolWei1",
         "171.3"},
        // Read strictly on leaving the box, the leading number for its key.
        {"tapered column", "fmTapICol", TaperedColumnRow(), "txtIColLen1", "txtIColWei1", "712.16"},
        // An assembly: the handrail's row length after the Default button.
        {"handrail", "fmHanRai", {}, "txtHanRaiLen1", "txtHanRaiWei1", "266.46"},
    };
    return kKinds;
}

class CommaRowsTest : public AssemblyFixture {
protected:
    host::Form& Fill(const RowKind& kind) {
        host::Form& form = Show(kind.form);
        if (std::string_view(kind.form) == "fmHanRai") user.Click(form, "cmdDefault");
        for (const auto& [box, text] : kind.good) {
            if (std::string_view(box).starts_with("cmb")) {
                user.Select(form, box, text);
            } else {
                user.Type(form, box, text);
            }
        }
        EXPECT_EQ(Text(form, kind.weightBox), kind.weight) << kind.what;
        return form;
    }

    // The good row, then the text pasted into the input: what the input and
    // the weight then show. Pasted, as the handrail writes a number back on
    // every key: typed, "1,250,000" would show 1250 at "1,250" (a thousands
    // comma is a number, shown plain) before the rest comes.
    std::pair<std::string, std::string> Enter(const RowKind& kind, const char* text) {
        host::Form& form = Fill(kind);
        user.Paste(form, kind.input, text);
        return {Text(form, kind.input), Text(form, kind.weightBox)};
    }
};

TEST_F(CommaRowsTest, EveryKindOfRowReadsAThousandsCommaAndWeighsNoDecimalComma) {
    for (const RowKind& kind : RowKinds()) {
        for (const CommaText& comma : kCommaTexts) {
            SCOPED_TRACE(std::string(kind.what) + " \"" + comma.text + "\"");
            const auto [input, weight] = Enter(kind, comma.text);
            if (comma.plain != nullptr) {
                EXPECT_EQ(weight, Enter(kind, comma.plain).second);
            } else {
                EXPECT_EQ(input, comma.text);
                EXPECT_EQ(weight, "");
            }
        }
    }
    EXPECT_TRUE(host.Ui().Messages().empty());
}

// The figures by hand, typed key by key as a user types them.
TEST_F(CommaRowsTest, ADecimalCommaIsNeitherTenTimesNorTheWholePart) {
    const struct {
        const RowKind* kind;
        const char* text;
        const char* shown;  // in the input afterwards
        const char* weight;
    } cases[] = {
        // 25 m would be 1177.5, 2 m 94.2 and the 3 m typed before 141.3.
        {&RowKinds()[0], "2,5", "2,5", ""},
        {&RowKinds()[0], "1,250", "1250", "58875"},  // 47.1 x 1250
        // 2 m would be 114.2: no length, no weight, as for "abc".
        {&RowKinds()[1], "2,5", "2,5", ""},
        {&RowKinds()[1], "1,250", "1,250", "71375"},  // 57.1 x 1250, not 57.1
        {&RowKinds()[1], "12,500.5", "12,500.5", "713778.55"},
        {&RowKinds()[2], "2,5", "2,5", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind->what) + " \"" + c.text + "\"");
        host::Form& form = Fill(*c.kind);
        user.Type(form, c.kind->input, c.text);
        EXPECT_EQ(Text(form, c.kind->input), c.shown);
        EXPECT_EQ(Text(form, c.kind->weightBox), c.weight);
    }
}

}  // namespace
}  // namespace kalvo::testing
