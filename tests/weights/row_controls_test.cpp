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
    const RowControls row(form, "IRol", fields, 3);
    ASSERT_TRUE(row.Complete());
    EXPECT_EQ(row["Sec"].Name(), "cmbIRolSec3");
    EXPECT_EQ(row["Len"].Name(), "txtIRolLen3");
    EXPECT_EQ(row.Get("SST")->Name(), "cmbIRolSST3");
    EXPECT_EQ(row.Get("Num"), nullptr);  // not one of the row's fields
    ASSERT_EQ(row.All().size(), 3u);
    EXPECT_EQ(row.All()[1].first, "Len");
}

// A name in a row routine is checked against every table's fields when it
// is compiled (schema::FieldName): a misspelt one fails the build.
static_assert(schema::AnyTableHasField("PerLin") && schema::AnyTableHasField("UniWei"));
static_assert(!schema::AnyTableHasField("PerLn") && !schema::AnyTableHasField("uniwei"));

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
        const RowControls row(form, "IRol", fields, c.row);
        EXPECT_FALSE(row.Complete());
        const auto field = schema::FieldName::FromSchema(c.described.field);
        EXPECT_EQ(row.Get(field), nullptr);
        row.Write(field, rt::Variant(1.0));
        row.Disable(field);
        row.Empty();
        EXPECT_EQ(Text(form, "txtIRolRem2"), c.row == 2 ? "" : "kept");
    }
}

}  // namespace
}  // namespace kalvo
