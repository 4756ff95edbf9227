// The SST check of one member table.
#include "catalogue/sst_check.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue_forms_fixture.h"
#include "runtime/msgbox.h"

namespace kalvo {
namespace {

// Fixture for the SST check: each test starts with fmAncBol loaded and shown, and with
// intCheckFailed cleared, so a 1 seen afterwards can only come from the check itself.
class SstCheckTest : public testing::CatalogueFormsFixture {
protected:
    SstCheckTest() : form(Load("fmAncBol")) {
        form.Show(0);
        Lib().state.intCheckFailed = 0;
    }
    // Fills row 1's weight and SST boxes, clears the failure flag, runs ValidateSstColumn over
    // that single row and reports whether the flag became 1. For example, Fails("12.5", "31") is
    // true and Fails("12.5", "7") is false.
    bool Fails(const std::string& weight, const std::string& sst) {
        form.Controls("txtAncBolWei1").SetValue(weight);
        form.Controls("cmbAncBolSST1").SetValue(sst);
        Lib().state.intCheckFailed = 0;
        std::string name = "fmAncBol";
        int16_t rows = 1;
        ValidateSstColumn(Lib(), name, rows, "txtAncBolWei", "cmbAncBolSST");
        return Lib().state.intCheckFailed == 1;
    }
    host::Form& form;
};

TEST_F(SstCheckTest, FilledRowsNeedAWholeCategoryFrom1To30) {
    // With a weight filled in, a blank, zero, out-of-range, fractional or non-numeric SST fails.
    // Both ends, 1 and 30, pass, and so does a space-padded " 7 ". A row whose weight is empty,
    // zero or not a number is not checked, so an empty SST there passes.
    for (const char* sst : {"", "  ", "0", "31", "2.5", "abc"}) EXPECT_TRUE(Fails("12.5", sst)) << "[" << sst << "]";
    for (const char* sst : {"1", "30", " 7 "}) EXPECT_FALSE(Fails("12.5", sst)) << sst;
    for (const char* weight : {"", "0", "abc"}) EXPECT_FALSE(Fails(weight, "")) << weight;
}

TEST_F(SstCheckTest, OnlyTheFirstFailingRowIsReportedAndFocused) {
    // All ten rows get weight 4, and rows 2 and 5 get no SST, so two rows fail while only one
    // message is expected.
    for (int row = 1; row <= 10; ++row) {
        const std::string n = std::to_string(row);
        form.Controls("txtAncBolWei" + n).SetValue("4");
        form.Controls("cmbAncBolSST" + n).SetValue(row == 2 || row == 5 ? "" : "3");
    }
    const size_t before = host.Ui().Messages().size();
    // Through the entry point, the first failing row (2) alone is reported: one critical message
    // naming Row-2, focus on cmbAncBolSST2 and the flag set to 1.
    EXPECT_EQ(Invoke("ValidateSstColumn", {"fmAncBol", int16_t{10}, "txtAncBolWei", "cmbAncBolSST"}), kEntryCompleted);
    ASSERT_EQ(host.Ui().Messages().size(), before + 1);
    const embedded::MessageRecord& box = host.Ui().Messages().back();
    EXPECT_EQ(box.prompt,
              "Select a value for SST (1\u2013"
              "30) for member in Row-2");
    EXPECT_EQ(box.style, rt::vbCritical);
    EXPECT_EQ(box.title, std::optional<std::string>("Wendlor Technologies"));
    ASSERT_NE(form.ActiveControl(), nullptr);
    EXPECT_EQ(form.ActiveControl()->Name(), "cmbAncBolSST2");
    EXPECT_EQ(Lib().state.intCheckFailed, 1);
    // No rows: nothing examined.
    Lib().state.intCheckFailed = 0;
    // With zero rows the loop never runs, so the flag stays 0 and no message is added.
    EXPECT_EQ(Invoke("ValidateSstColumn", {"fmAncBol", int16_t{0}, "txtAncBolWei", "cmbAncBolSST"}), kEntryCompleted);
    EXPECT_EQ(Lib().state.intCheckFailed, 0);
    EXPECT_EQ(host.Ui().Messages().size(), before + 1);
}

}  // namespace
}  // namespace kalvo
