// The output sheets' helpers: project information and sheet numbers in the
// embedded controls, and fixed-decimal text.
#include <gtest/gtest.h>

#include "embedded/workbook.h"
#include "support/program_fixture.h"

namespace kalvo {
namespace {

using testing::ProgramFixture;

class OutputSheetsTest : public ProgramFixture {
protected:
    // A template with the numbering boxes, and its copies as output sheets.
    void MakeOutputSheets(int count) {
        embedded::EmbeddedWorksheet& master = Sheet("Master1");
        master.AddTextBox("txtSheNum");
        master.AddTextBox("txtTotSheNum");
        master.AddTextBox("txtCliNam");
        master.AddCheckBox("chkYesNo2");
        master.AddTextBox("txtRevNum2");
        master.AddTextBox("txtPreBy2");
        for (int n = 1; n <= count; ++n) {
            host::Worksheet& copy = master.Copy(master);
            copy.SetName("Out_Sheet" + std::to_string(n));
        }
    }
    std::string Box(int sheet, const char* box) {
        return Sheet("Out_Sheet" + std::to_string(sheet)).OLEObjects(box).Text();
    }
};

TEST_F(OutputSheetsTest, NumbersFollowTheSplitUpSwitch) {
    MakeOutputSheets(2);
    struct Case {
        rt::Variant b8;
        bool splitUpBefore;
        const char* sheet1Total;
        const char* sheet2Number;  // "" when untouched
    };
    const Case cases[] = {
        {true, false, "2", "2"},
        {false, true, "1", ""},
        {rt::Variant(), true, "1", ""},
        {"maybe", true, "1", ""},
    };
    for (const Case& c : cases) {
        Sheet("Out_Sheet2").OLEObjects("txtSheNum").SetText("");
        Sheet("FormData").Range("B8").SetValue(c.b8);
        State().blnSplitUp = c.splitUpBefore;
        Run("NumberOutputSheets");
        EXPECT_EQ(Box(1, "txtSheNum"), "1");
        EXPECT_EQ(Box(1, "txtTotSheNum"), c.sheet1Total);
        EXPECT_EQ(Box(2, "txtSheNum"), c.sheet2Number);
        EXPECT_EQ(State().blnSplitUp, std::string(c.sheet1Total) == "2");
    }
}

TEST_F(OutputSheetsTest, ProjectInformationReachesTheControls) {
    MakeOutputSheets(1);
    std::vector<rt::Variant> args{int16_t{1}};
    for (int i = 2; i <= 28; ++i) args.push_back("v" + std::to_string(i));
    args[10] = true;   // chkYesNo1
    args[16] = false;  // chkYesNo2
    args[22] = false;  // chkYesNo3
    args[11] = "P1";
    args[17] = "A";
    args[23] = "3";
    EXPECT_EQ(RunWith("WriteProjectInfoToOutputSheet", args), kEntryCompleted);
    EXPECT_EQ(Box(1, "txtCliNam"), "v2");
    EXPECT_EQ(Sheet("Out_Sheet1").OLEObjects("chkYesNo2").Value(), rt::Variant(false));
    // A row not in use prints blank, even where its boxes held text.
    EXPECT_EQ(Box(1, "txtRevNum2"), "");
    EXPECT_EQ(Box(1, "txtPreBy2"), "");

    args[16] = true;  // in use: the revision as typed, never a number
    EXPECT_EQ(RunWith("WriteProjectInfoToOutputSheet", args), kEntryCompleted);
    EXPECT_EQ(Box(1, "txtRevNum2"), "A");
    EXPECT_EQ(Box(1, "txtPreBy2"), "v19");

    args[0] = int16_t{4};  // no such sheet: nothing written, nothing escapes
    EXPECT_EQ(RunWith("WriteProjectInfoToOutputSheet", args), kEntryCompleted);
}

TEST_F(OutputSheetsTest, FormatFixed) {
    const std::vector<std::tuple<double, double, const char*>> cases{
        {1234.567, 1, "1,234.6"}, {0, 0, "0"},          {0.125, 2, "0.13"},
        {2.5, 0, "3"},            {-1234.5, 0, "-1,235"}, {1234567.891, 2, "1,234,567.89"},
    };
    for (const auto& [value, decimals, text] : cases) {
        EXPECT_EQ(Call("FormatFixed", {value, decimals}), rt::Variant(text)) << value;
    }
    EXPECT_TRUE(Call("FormatFixed", {1.0, 200.0}).IsEmpty());
}

}  // namespace
}  // namespace kalvo
