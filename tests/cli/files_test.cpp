// kalvo new and kalvo show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "cli/tables.h"
#include "cli_fixture.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;

using FilesTest = CliTest;

TEST_F(FilesTest, NewWritesTheDefaultWorkbookAndShowListsItsSheets) {
    CliResult r = New(File("Kalvo.xlsx"));
    ASSERT_EQ(r.code, 0) << r.err;
    r = Show(File("Kalvo.xlsx"));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Sheet           Visible  Cells\n"));
    EXPECT_THAT(r.out, HasSubstr("\nKalvo           yes"));
    EXPECT_THAT(r.out, HasSubstr("\nFormData        no"));
    EXPECT_THAT(r.out, HasSubstr("\nWeiTri          no"));
}

TEST_F(FilesTest, ShowPrintsTheUsedRangeAligned) {
    ASSERT_EQ(New(File("Kalvo.xlsx")).code, 0);
    const CliResult r = Show(File("Kalvo.xlsx"), "master1");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr(" 1  BILL OF QUANTITIES"));
    EXPECT_THAT(r.out, HasSubstr("Weight (kg)"));
    EXPECT_THAT(r.out, HasSubstr("  Baseplate"));
}

// The output sheets write weights as text with thousands separators.
TEST(PrintTable, WeightsWithThousandsSeparatorsLineUpToTheRight) {
    std::ostringstream out;
    cli::PrintTable(out, {{"Item", "kg"}, {"Plate", "212.0"}, {"Column", "6,417.7"}, {"Note", "see below"}});
    EXPECT_EQ(out.str(),
              "Item    kg\n"
              "-----------------\n"
              "Plate       212.0\n"
              "Column    6,417.7\n"
              "Note    see below\n");
}

TEST_F(FilesTest, RefusalsNameTheFile) {
    ASSERT_EQ(New(File("Kalvo.xlsx")).code, 0);
    CliResult r = Show(File("Kalvo.xlsx"), "Nowhere");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("Kalvo.xlsx: no sheet named 'Nowhere'"));

    r = Show(Write("text.xlsx", "plain text"));
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("text.xlsx: "));

    r = New(File("no/such/folder/Kalvo.xlsx"));
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("cannot write here: the folder"));
}

TEST_F(FilesTest, BoqRefusesWhatIsNoBackupBeforeAnyWork) {
    ASSERT_EQ(New(File("Kalvo.xlsx")).code, 0);
    CliResult r = Boq({.backup = Write("junk.xlsx", "junk"), .save = File("out.xlsx")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(Exists("out.xlsx"));

    r = Boq({.backup = File("Kalvo.xlsx"), .save = File("missing/out.xlsx")});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("cannot write here"));
}

}  // namespace
}  // namespace kalvo::testing
