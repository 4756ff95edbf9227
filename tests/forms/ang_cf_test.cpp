// fmAngCF typed key by key on the default workbook: the worked example, the
// row's life, the form's own arrays (per instance, kept while hidden, gone
// with the instance), and the entry names of the four forms with their own
// row routines or two tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "forms/own_rows_form_fixture.h"
#include "forms/form_module.h"
#include "weights/own_rows.h"

namespace kalvo {
namespace {

// Fixture for fmAngCF on OwnRowsFormFixture; its helpers reach a row's boxes by name and the form
// instance's own arrays.
class AngleCfFormTest : public testing::OwnRowsFormFixture {
protected:
    // Names are the column stem plus the row number, so row 10's section box is
    // cmbAngEquAngCFSec10; the tests read the weight only after all four entries are in.
    void FillRow(host::Form& form, int32_t row, const char* section, const char* type, const char* len,
                 const char* num) {
        const std::string n = std::to_string(row);
        user.Select(form, "cmbAngEquAngCFSec" + n, section);
        user.Select(form, "cmbAngEquAngCFTyp" + n, type);
        user.Type(form, "txtAngEquAngCFLen" + n, len);
        user.Type(form, "txtAngEquAngCFNum" + n, num);
    }
    // Reads the arrays held in the library's state for this form instance, not what the text boxes
    // show.
    OwnTableArrays& Arrays(host::Form& form) { return StateOf<EqualAngleCfState>(Lib(), form).angEquAngCF; }
};

TEST_F(AngleCfFormTest, WorkedExample) {
    host::Form& form = Show("fmAngCF");
    // 2.3 x 1.111 is 2.5553: rounded up, not to the nearest.
    FillRow(form, 1, "CF-FX 2.3", "SINGLE", "1.111", "1");
    EXPECT_EQ(Text(form, "txtAngEquAngCFUniWei1"), "2.3");
    EXPECT_EQ(Text(form, "txtAngEquAngCFWei1"), "2.56");
    user.Select(form, "cmbAngEquAngCFTyp1", "DOUBLE");
    // The double weight is recomputed, not the single one doubled: 2 x 2.3 x 1.111 = 5.1106,
    // rounded up to 0.01 gives 5.12.
    EXPECT_EQ(Text(form, "txtAngEquAngCFWei1"), "5.12");
    // The weight box is left disabled, so the user cannot type over a computed weight.
    EXPECT_FALSE(Enabled(form, "txtAngEquAngCFWei1"));
    // A shipped section, listed in every row.
    FillRow(form, 10, "L50x50x3", "SINGLE", "1", "1");
    EXPECT_EQ(Text(form, "txtAngEquAngCFUniWei10"), "2.284");
    // 2.284 x 1 m x 1 = 2.284, rounded up to 0.01 gives 2.29.
    EXPECT_EQ(Text(form, "txtAngEquAngCFWei10"), "2.29");
}

TEST_F(AngleCfFormTest, RowLife) {
    host::Form& form = Show("fmAngCF");
    FillRow(form, 1, "CF-FX 2.3", "SINGLE", "2", "2");
    // 2.3 x 2 m x 2 = 9.2, already exact at 0.01.
    ASSERT_EQ(Text(form, "txtAngEquAngCFWei1"), "9.2");
    user.Select(form, "cmbAngEquAngCFSST3", "5");
    user.Type(form, "txtAngEquAngCFRem3", "x");
    // Snapshot of every row but row 3, taken before the change, to prove the clearing touches row
    // 3 only.
    const auto others = OtherRows(form, "AngEquAngCF", 3);
    // Row 3 has no section, so picking a type clears the type along with its SST and remark.
    user.Select(form, "cmbAngEquAngCFTyp3", "SINGLE");
    for (const char* box : {"cmbAngEquAngCFTyp3", "cmbAngEquAngCFSST3", "txtAngEquAngCFRem3"}) {
        EXPECT_EQ(Text(form, box), "") << box;
    }
    EXPECT_FALSE(Enabled(form, "txtAngEquAngCFWei3"));
    EXPECT_EQ(OtherRows(form, "AngEquAngCF", 3), others);
    // A section of blanks or "0" empties the row, the section box too.
    for (const char* key : {"0", "  "}) {
        FillRow(form, 2, "CF-FX 2.3", "SINGLE", "1", "1");
        user.Type(form, "cmbAngEquAngCFSec2", key);
        EXPECT_EQ(Text(form, "cmbAngEquAngCFSec2"), "") << key;
        EXPECT_EQ(Text(form, "txtAngEquAngCFUniWei2"), "") << key;
        EXPECT_EQ(Text(form, "txtAngEquAngCFLen2"), "") << key;
    }
    // Row 1 keeps its weight through row 2 being emptied twice.
    EXPECT_EQ(Text(form, "txtAngEquAngCFWei1"), "9.2");
}

TEST_F(AngleCfFormTest, ArraysAreTheInstancesOwn) {
    host::Form& form = Show("fmAngCF");
    // A fresh instance starts with zeroed weights.
    EXPECT_EQ(Arrays(form).wei[1], 0.0);
    EXPECT_EQ(Arrays(form).sec.UBound(), 31);
    FillRow(form, 1, "CF-FX 2.3", "DOUBLE", "1", "1");
    // 2.3 x 1 m x 1 x 2 for DOUBLE = 4.6, stored in the array as well as shown.
    EXPECT_EQ(Arrays(form).wei[1], 4.6);
    // Kept while the form is hidden and shown again (a weighted row needs its SST to leave).
    user.Select(form, "cmbAngEquAngCFSST1", "1");
    // cmdNext only hides the form; the next Show must hand back the same instance, which the
    // pointer check below confirms.
    user.Click(form, "cmdNext");
    host::Form& again = Show("fmAngCF");
    ASSERT_EQ(&again, &form);
    EXPECT_EQ(Arrays(form).wei[1], 4.6);
    EXPECT_EQ(Arrays(form).typ[1], "DOUBLE");
    // Dropped with the instance; a new one starts at zero.
    host.Forms().Unload(form);
    // Unloading erases the instance's entry from formStates, so nothing outlives it.
    EXPECT_EQ(Lib().formStates.count(&form), 0u);
    host::Form& fresh = Show("fmAngCF");
    EXPECT_EQ(Arrays(fresh).wei[1], 0.0);
    EXPECT_EQ(Arrays(fresh).sec[1], "");
    // The stored row comes back as stored, without a recalculation.
    EXPECT_EQ(Text(fresh, "txtAngEquAngCFWei1"), "4.6");
}

// Counts each form's registry entries by name prefix: every name ending in _Change counts as a row
// handler, framework entries are skipped, and what is left must be exactly the seven shared
// procedures plus that form's own row routines.
TEST_F(AngleCfFormTest, EntryNamesOfTheFourForms) {
    const Registry& registry = Lib().registry;
    EXPECT_THAT(registry.Rejected(), ::testing::IsEmpty());
    struct Counts {
        const char* form;
        size_t rowHandlers;
        std::vector<std::string> procedures;
    };
    const Counts forms[] = {
        {"fmAngHR", 125, {}},
        {"fmAngCF", 40, {"RecalcEqualAngleCfRow"}},
        {"fmCRol", 70, {"RecalcChannelHrRow", "RecalcChannelCfRow"}},
        {"fmCirSec", 75, {"RecalcCircularRodRow"}},
    };
    for (const Counts& c : forms) {
        SCOPED_TRACE(c.form);
        // The trailing dot keeps one form's prefix from matching a longer form name that starts
        // the same way.
        const std::string prefix = std::string(c.form) + ".";
        size_t handlers = 0;
        std::vector<std::string> others;
        for (const auto& [name, entry] : registry.Entries()) {
            if (!name.starts_with(prefix)) continue;
            if (name.ends_with("_Change")) {
                ++handlers;
            } else if (!testing::IsFormFrameworkEntry(name)) {
                others.push_back(name.substr(prefix.size()));
            }
        }
        EXPECT_EQ(handlers, c.rowHandlers);
        std::vector<std::string> expected = {"SwitchToForm", "ValidateFormSst", "cmdClear_Click",
                                             "cmdGoTo_Click", "cmdNext_Click", "cmdOpenDatabase_Click",
                                             "cmdPrevious_Click"};
        expected.insert(expected.end(), c.procedures.begin(), c.procedures.end());
        EXPECT_THAT(others, ::testing::UnorderedElementsAreArray(expected));
    }
    // Edge rows that must carry a handler, one or two per form.
    for (const char* name : {"fmAngHR.txtAngUneAngHRLen10_Change", "fmAngHR.cmbAngEquAngHRPro15_Change",
                             "fmCRol.cmbCSecChaCFTyp5_Change", "fmCirSec.txtCirSecRodDia5_Change",
                             "fmCirSec.cmbCirSecCHSPro15_Change", "fmAngCF.cmbAngEquAngCFSec10_Change"}) {
        EXPECT_NE(registry.Find(name), nullptr) << name;
    }
    // Rows past each table's last one, and columns whose change recalculates nothing (SST, remark,
    // weight, unit weight), must have no handler at all.
    for (const char* name : {"fmAngHR.txtAngUneAngHRLen11_Change", "fmAngHR.txtAngEquAngHRLen16_Change",
                             "fmCRol.cmbCSecChaCFSec6_Change", "fmCirSec.txtCirSecRodDia6_Change",
                             "fmAngCF.txtAngEquAngCFLen31_Change", "fmCRol.cmbCSecChaHRSST1_Change",
                             "fmCirSec.txtCirSecRodRem1_Change", "fmCirSec.txtCirSecRodWei1_Change",
                             "fmAngCF.txtAngEquAngCFUniWei1_Change", "fmCirSec.cmbCirSecRodSST1_Change"}) {
        EXPECT_EQ(registry.Find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace kalvo
