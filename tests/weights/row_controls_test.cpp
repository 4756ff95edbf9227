// The row binder: each control's name comes from its field's kind and name,
// a row the form lacks binds incomplete, and any list of described fields
// (whatever else its elements carry) is viewed field by field.
#include "weights/row_controls.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "host/forms.h"
#include "runtime/error.h"
#include "support/weights_fixture.h"

namespace kalvo {
namespace {

constexpr host::ControlKind kList = host::ControlKind::ComboBox;
constexpr host::ControlKind kText = host::ControlKind::TextBox;

// A field description that carries more than the binder needs, as a form's
// own field list does: the view must step over whole elements.
struct WideField {
    double before;
    host::ControlKind kind;
    std::string_view field;
    const char* after;
};

TEST(RowFieldsTest, ViewsAnyDescribedListFieldByField) {
    constexpr WideField wide[] = {{1.0, kList, "Sec", "x"}, {2.0, kText, "Len", "y"}, {3.0, kText, "Wei", "z"}};
    constexpr std::array<RowField, 2> plain{{{kText, "Num"}, {kList, "SST"}}};
    const RowFields fromWide(wide);
    const RowFields fromPlain(plain);
    ASSERT_EQ(fromWide.size(), 3u);
    EXPECT_EQ(fromWide[1].kind, kText);
    EXPECT_EQ(fromWide[1].field, "Len");
    EXPECT_EQ(fromWide[2].field, "Wei");
    ASSERT_EQ(fromPlain.size(), 2u);
    EXPECT_EQ(fromPlain[1].kind, kList);
    EXPECT_EQ(fromPlain[1].field, "SST");
    EXPECT_EQ(RowFields().size(), 0u);
    // A view of a temporary list would dangle, so it does not compile.
    static_assert(std::is_constructible_v<RowFields, const std::vector<RowField>&>);
    static_assert(!std::is_constructible_v<RowFields, std::vector<RowField>>);
}

class RowControlsTest : public testing::WeightsFixture {};

TEST_F(RowControlsTest, NamesEachControlByItsKindStemFieldAndRow) {
    host::Form& form = Open("fmIRol");
    constexpr RowField fields[] = {{kList, "Sec"}, {kText, "Len"}, {kList, "SST"}};
    const RowOf<lngIdxIRol> row(form, lngIdxIRol, fields, 3);
    ASSERT_TRUE(row.Complete());
    EXPECT_EQ(row["Sec"].Name(), "cmbIRolSec3");
    EXPECT_EQ(row["Len"].Name(), "txtIRolLen3");
    EXPECT_EQ(row.Get("SST")->Name(), "cmbIRolSST3");
    EXPECT_EQ(row.Get("Num"), nullptr);  // not one of the row's fields
    ASSERT_EQ(row.All().size(), 3u);
    EXPECT_EQ(row.All()[1].first, "Len");
}

// A name in a row routine is checked against the fields of the tables the
// row binds when it is compiled (schema::FieldOf): a misspelt name, or one
// only another table has, fails the build.
constexpr schema::TableSet kSagRod{lngIdxSagRod}, kPlates{lngIdxBasPla, lngIdxConPla};
constexpr schema::TableSet kRolled{lngIdxIRol, lngIdxTee};
static_assert(schema::TablesHaveField(kSagRod, "PerLin", schema::InTables::Every));
static_assert(!schema::TablesHaveField(kSagRod, "Num", schema::InTables::Some));  // the round bar's
static_assert(!schema::TablesHaveField(kSagRod, "PerLn", schema::InTables::Some));
static_assert(!schema::TablesHaveField(kSagRod, "perlin", schema::InTables::Some));
static_assert(schema::TablesHaveField(kPlates, "Sha", schema::InTables::Every));
// The I-sections have an extra percentage, the tees none.
static_assert(schema::TablesHaveField(kRolled, "Ext", schema::InTables::Some));
static_assert(!schema::TablesHaveField(kRolled, "Ext", schema::InTables::Every));
static_assert(!schema::TablesHaveField(schema::TableSet{}, "Len", schema::InTables::Every));

TEST_F(RowControlsTest, ATableOutsideTheRowsSetOrAMissingControlIsNoControl) {
    host::Form& form = Open("fmIRol");
    constexpr RowField fields[] = {{kList, "Sec"}, {kText, "Len"}};
    const RowOf<lngIdxTee> row(form, lngIdxIRol, fields, 3);
    EXPECT_FALSE(row.Complete());
    // A field the form lacks raises 9, as the form's own collection does.
    const RowOf<lngIdxIRol> past(form, lngIdxIRol, fields, 31);
    EXPECT_EQ(past.Get("Len"), nullptr);
    try {
        past["Len"].Value();
        ADD_FAILURE() << "no error raised";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::errSubscript);
    }
}

TEST_F(RowControlsTest, ARowOrKindTheFormLacksBindsIncompleteAndTouchesOnlyWhatWasFound) {
    struct Case {
        const char* what;
        RowField described;
        int16_t row;
    };
    const Case cases[] = {
        {"a list described as a text box", {kText, "Sec"}, 2},
        {"a field the table lacks", {kText, "Bay"}, 2},
        {"a row past the table", {kText, "Len"}, 31},
        {"row 0", {kText, "Len"}, 0},
    };
    host::Form& form = Open("fmIRol");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Set(form, "txtIRolRem2", "kept");
        const std::vector<RowField> fields{{kText, "Rem"}, c.described};
        const RowOf<lngIdxIRol> row(form, lngIdxIRol, fields, c.row);
        EXPECT_FALSE(row.Complete());
        const auto field = RowOf<lngIdxIRol>::OptionalField::FromSchema(c.described.field);
        EXPECT_EQ(row.Get(field), nullptr);
        row.Write(field, rt::Variant(1.0));
        row.Disable(field);
        row.Empty();
        EXPECT_EQ(Text(form, "txtIRolRem2"), c.row == 2 ? "" : "kept");
    }
}

}  // namespace
}  // namespace kalvo
