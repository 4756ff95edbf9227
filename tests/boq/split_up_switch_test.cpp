// The split-up switch, FormData B8, read alike by every reader: the SST
// lists, navigation, the bill, the sheet numbering and fmSecPro's tick box,
// whatever a retrieved or re-saved backup left in the cell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/program_workbook_fixture.h"

namespace kalvo {
namespace {

struct SwitchCase {
    const char* name;
    rt::Variant b8;
    bool on;
};

class SplitUpSwitchTest : public testing::ProgramWorkbookFixture,
                          public ::testing::WithParamInterface<SwitchCase> {
protected:
    SplitUpSwitchTest() {
        for (int32_t row : {1, 3, 4}) SetFormData(row, 2, std::string("European"));
        for (int32_t row : {2, 5, 6, 7}) SetFormData(row, 2, std::string("British"));
        SetFormData(8, 2, GetParam().b8);
    }
    std::string Box(const char* sheet, const char* control) { return Sheet(sheet).OLEObjects(control).Text(); }
};

TEST_P(SplitUpSwitchTest, EveryReaderTakesB8Alike) {
    const bool on = GetParam().on;

    // The tick box loads the switch; leaving the form stores it as a Boolean.
    host::Form& profile = Show("fmSecPro");
    EXPECT_EQ(profile.Controls("chkBOQSpliUp").Value(), rt::Variant(on));
    user.Click(profile, "cmdNext");
    EXPECT_EQ(Sheet("FormData").Cells(8, 2).Value(), rt::Variant(on));
    SetFormData(8, 2, GetParam().b8);

    // The SST lists are enabled only under the switch.
    host::Form& form = Show("fmChePla");
    EXPECT_EQ(form.Controls("cmbChePlaSST1").Enabled(), on);

    // Navigation checks the categories only under the switch: a row of
    // 94.2 kg without one keeps the user on the form.
    for (const auto& [box, text] : {std::pair{"cmbChePlaThi1", "6"}, {"txtChePlaLen1", "2"}, {"txtChePlaWid1", "1"},
                                    {"txtChePlaNum1", "1"}})
        user.Type(form, box, text);
    ASSERT_EQ(Text(form, "txtChePlaWei1"), "94.2");
    const size_t messages = host.Ui().Messages().size();
    user.Select(form, "cmbLis", "Grating");
    user.Click(form, "cmdGoTo");
    EXPECT_EQ(State().blnSplitUpNav, on);
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{on ? "fmChePla" : "fmGra"});
    EXPECT_EQ(host.Ui().Messages().size(), messages + (on ? 1 : 0));

    // The bill: a third output sheet and "of 2" on the summary under the
    // switch. Without it the row went into the store on the way out.
    host::Form& chequered = on ? form : Show("fmChePla");
    if (on) user.Select(chequered, "cmbChePlaSST1", "1");
    user.Click(chequered, "cmdFinish");
    ASSERT_EQ(host.Ui().Messages().back().prompt, "Kalvo calculated!");
    EXPECT_EQ(State().blnSplitUp, on);
    EXPECT_EQ(book.FindSheet("Out_Sheet3") != nullptr, on);
    EXPECT_EQ(Box("Out_Sheet1", "txtTotSheNum"), on ? "2" : "1");

    // The sheet numbering on its own.
    State().blnSplitUp = !on;
    Run("NumberOutputSheets");
    EXPECT_EQ(State().blnSplitUp, on);
    EXPECT_EQ(Box("Out_Sheet1", "txtTotSheNum"), on ? "2" : "1");
}

INSTANTIATE_TEST_SUITE_P(B8, SplitUpSwitchTest,
                         ::testing::Values(SwitchCase{"True", true, true}, SwitchCase{"False", false, false},
                                           SwitchCase{"TextTRUE", "TRUE", true},
                                           SwitchCase{"TextFalse", "false", false}, SwitchCase{"One", 1.0, true},
                                           SwitchCase{"Zero", 0.0, false}, SwitchCase{"Abc", "abc", false},
                                           SwitchCase{"Empty", rt::Variant(), false}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kalvo
