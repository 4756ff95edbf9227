// The examples play as written, print the bill of quantities kept beside
// them, and what they save opens again with the same values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "cli_fixture.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;

// The saved shed opened again: the data last saved comes back into the
// forms (the last form on screen), and a second Finish without the PDF
// gives the same bill.
constexpr const char* kReopenAndFinish =
    "answer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer yes\n"
    "form fmChePla\n"
    "expect chkPdf True\n"
    "choose cmbLis \"Project Information\"\n"
    "click cmdGoTo\n"
    "form fmProInf\n"
    "expect txtCliNam \"Harbour Logistics Ltd\"\n"
    "click cmdNext\n"
    "form fmSecPro\n"
    "expect chkBOQSpliUp True\n"
    "choose cmbLis \"I-Section (Rolled)\"\n"
    "click cmdGoTo\n"
    "form fmIRol\n"
    "expect cmbIRolSec2 IPE-330\n"
    "expect txtIRolWei2 2991.67\n"
    "choose cmbLis \"Chequered Plate\"\n"
    "click cmdGoTo\n"
    "form fmChePla\n"
    "untick chkPdf\n"
    "click cmdFinish\n"
    "expect-message \"Kalvo calculated!\"\n";

using ExamplesTest = CliTest;

TEST_F(ExamplesTest, TheShedPrintsItsExpectedBillAndItsWorkbookOpensAgain) {
    const std::string expected = ExpectedTable(KALVO_EXAMPLES_DIR "/shed.expected.txt");
    ASSERT_THAT(expected, HasSubstr("Total"));
    CliResult r = Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = File("shed.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(r.out, HasSubstr("Open application with the data last saved?\n  -> No\n"));
    EXPECT_THAT(r.out, HasSubstr("\nBill of quantities\n\n" + expected));
    // The PDF box was ticked: the export lands beside the saved copy.
    EXPECT_THAT(r.out, HasSubstr("PDF created successfully:"));
    EXPECT_THAT(r.out, HasSubstr("PDF written: " + File("Shed S1_")));

    // The saved output sheet holds the same summary.
    CliResult shown = Show(File("shed.xlsx"), "Out_Sheet1");
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_THAT(shown.out, HasSubstr("I-Section (Rolled)"));
    EXPECT_THAT(shown.out, HasSubstr("6,417.7"));
    EXPECT_THAT(shown.out, HasSubstr("14,493"));
    // And the split-up by the categories the rows were given.
    shown = Show(File("shed.xlsx"), "Out_Sheet2");
    for (const char* total : {"SST 1", "7,312.9", "3,166.5", "978.5", "3,034.9"})
        EXPECT_THAT(shown.out, HasSubstr(total));

    r = RunText(kReopenAndFinish, {.workbook = File("shed.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_THAT(r.out, HasSubstr("\nBill of quantities\n\n" + expected));
}

}  // namespace
}  // namespace kalvo::testing
