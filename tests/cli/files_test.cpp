// kalvo new and kalvo show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "cli/tables.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/sheet_data.h"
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

// A file of a few KB can claim the whole grid: the table holds the rows
// and columns that hold something and names the empty ones it left out.
TEST_F(FilesTest, ShowOfCellsAtTheGridsCornersPrintsThemAlone) {
    embedded::WorkbookImage image;
    image.sheets.push_back({"Corners", host::xlSheetVisible, {}});
    embedded::SheetData& data = image.sheets.back().data;
    data.Set(1, 1, rt::Variant("first"));
    data.Set(3, 2, rt::Variant(2.5));
    data.Set(1048576, 16384, rt::Variant("last"));
    embedded::XlsxPersistence().Write(File("corners.xlsx"), image);
    const CliResult r = Show(File("corners.xlsx"), "Corners");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "         A      B    XFD\n"
              "-------------------------\n"
              "      1  first\n"
              "      3         2.5\n"
              "1048576              last\n"
              "(empty rows not shown: 2, 4-1048575)\n"
              "(empty columns not shown: C-XFC)\n");
}

// Cells spread so that few share a row or a column would make a table of
// their rows times their columns: they are listed one a line instead.
TEST(PrintUsedRange, CellsThatShareNoRowOrColumnAreListed) {
    embedded::SheetData data;
    for (int32_t i = 1; i <= 600; ++i) data.Set(i * 100, i * 20, rt::Variant(static_cast<double>(i)));
    std::ostringstream out;
    cli::PrintUsedRange(out, data);
    const std::string text = out.str();
    EXPECT_THAT(text, HasSubstr("(600 rows by 600 columns hold values, too many for a table: the cells one a line)\n"));
    EXPECT_THAT(text, HasSubstr("\nT100          1\n"));
    EXPECT_THAT(text, HasSubstr("\nQSN60000    600\n"));
    EXPECT_LT(text.size(), 20000u);
}

// A cell's text never drives the terminal: control characters show as codes.
TEST(PrintUsedRange, ControlCharactersInCellsAreEscaped) {
    embedded::SheetData data;
    data.Set(1, 1, rt::Variant(std::string("bell\x07 \x1b[31mred\x7f \xc2\x9b" "2J Gr\xc3\xbc\xc3\x9f" "e\r\nnext")));
    std::ostringstream out;
    cli::PrintUsedRange(out, data);
    EXPECT_THAT(out.str(), HasSubstr("bell<U+0007> <U+001B>[31mred<U+007F> <U+009B>2J Gr\xc3\xbc\xc3\x9f" "e / next\n"));
    EXPECT_EQ(out.str().find('\x1b'), std::string::npos);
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
