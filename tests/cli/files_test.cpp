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

// Nor does it reorder the line: bidirectional embeddings, overrides and
// isolates show as codes, and bytes that are not UTF-8 as their values.
TEST(EscapeControls, BidiControlsAndBytesThatAreNoUtf8) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"plain Gr\xc3\xbc\xc3\x9f"
         "e \xe2\x82\xac \xf0\x9f\x94\xa9",
         "plain Gr\xc3\xbc\xc3\x9f"
         "e \xe2\x82\xac \xf0\x9f\x94\xa9"},
        {"txt\xe2\x80\xaegnp.exe", "txt<U+202E>gnp.exe"},
        {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "<U+202A><U+202B><U+202C><U+202D>"},
        {"\xe2\x81\xa6"
         "a\xe2\x81\xa7"
         "b\xe2\x81\xa8"
         "c\xe2\x81\xa9",
         "<U+2066>a<U+2067>b<U+2068>c<U+2069>"},
        {"a\xff"
         "b\xc3",
         "a<0xFF>b<0xC3>"},  // no UTF-8; cut short
        {"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80", "<0xC0><0xAF> <0xED><0xA0><0x80> <0xF4><0x90><0x80><0x80>"},
        {"\xc2\x9b"
         "2J\x1b",
         "<U+009B>2J<U+001B>"},
    };
    for (const Case& c : cases) EXPECT_EQ(cli::EscapeControls(c.text), c.shown) << c.shown;
}

std::string Utf8(uint32_t code) {
    std::string bytes;
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xE0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (code >> 18));
        bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    return bytes + static_cast<char>(0x80 | (code & 0x3F));
}

// Every character that changes how a line shows without being seen is a
// code: the controls, the format characters (each run's first and last),
// the line and paragraph separators and the tag block. Their neighbours,
// seen as they are (or, unassigned, left to the terminal), stay.
TEST(EscapeControls, EveryInvisibleCharacterShowsAsItsCode) {
    const uint32_t escaped[] = {
        0x0000,  0x0009,  0x001F,  0x007F,  0x0085,  0x009F,  0x00AD,  0x0600,  0x0605,  0x061C,
        0x06DD,  0x070F,  0x0890,  0x0891,  0x08E2,  0x180E,  0x200B,  0x200C,  0x200D,  0x200E,
        0x200F,  0x2028,  0x2029,  0x202A,  0x202E,  0x2060,  0x2064,  0x2066,  0x2069,  0x206A,
        0x206F,  0xFEFF,  0xFFF9,  0xFFFB,  0x110BD, 0x110CD, 0x13430, 0x1343F, 0x1BCA0, 0x1BCA3,
        0x1D173, 0x1D17A, 0xE0000, 0xE0001, 0xE0002, 0xE001F, 0xE0020, 0xE0041, 0xE007F,
    };
    const uint32_t kept[] = {
        0x0020,  0x007E,  0x00A0,  0x00AC,  0x00AE,  0x0606,  0x061B,  0x061D,  0x06DC,  0x06DE,
        0x0710,  0x088F,  0x0898,  0x08E1,  0x08E3,  0x180D,  0x180F,  0x200A,  0x2010,  0x2027,
        0x202F,  0x205F,  0x2065,  0x2070,  0xFEFE,  0xFF00,  0xFFF8,  0xFFFC,  0x110BC, 0x110BE,
        0x110CC, 0x110CE, 0x1342F, 0x13440, 0x1BC9F, 0x1BCA4, 0x1D172, 0x1D17B, 0xE0080, 0xE0100,
    };
    for (const uint32_t code : escaped)
        EXPECT_EQ(cli::EscapeControls("a" + Utf8(code) + "b"), "a<" + cli::CodeName(code) + ">b")
            << cli::CodeName(code);
    for (const uint32_t code : kept)
        EXPECT_EQ(cli::EscapeControls("a" + Utf8(code) + "b"), "a" + Utf8(code) + "b") << cli::CodeName(code);
    // Line breaks stay where lines are kept.
    EXPECT_EQ(cli::EscapeLines("a\tb\nc\xe2\x80\xa8"
                               "d"),
              "a<U+0009>b\nc<U+2028>d");
}

// A cell's text is cut at a width a terminal shows, saying where; its line
// breaks are " / " however many there are.
TEST(PrintUsedRange, LongTextIsCutAndSaysWhere) {
    embedded::SheetData data;
    data.Set(1, 1, rt::Variant(std::string(20000, 'x')));
    std::string breaks;
    for (int i = 0; i < 16000; ++i) breaks += i % 2 ? "\r\n" : "\n";
    data.Set(2, 1, rt::Variant(breaks));
    data.Set(3, 1, rt::Variant("short"));
    std::ostringstream out;
    cli::PrintUsedRange(out, data);
    EXPECT_THAT(out.str(), HasSubstr("1  " + std::string(120, 'x') + " ... (cut after 120 of 20000 characters)\n"));
    std::string shown;
    for (int i = 0; i < 40; ++i) shown += " / ";
    EXPECT_THAT(out.str(), HasSubstr("2  " + shown + " ... (cut after 120 of 48000 characters)\n"));
    EXPECT_THAT(out.str(), HasSubstr("3  short\n"));
}

// Long texts spread over rows and columns of their own would pad every line
// of a table to their widths: the output stays in proportion to the cells,
// which are listed instead.
TEST(PrintUsedRange, ATableTooWideForWhatItHoldsIsAList) {
    embedded::SheetData data;
    for (int32_t i = 1; i <= 500; ++i) data.Set(i, i, rt::Variant(std::string(150, 'w')));
    std::ostringstream out;
    cli::PrintUsedRange(out, data);
    const std::string text = out.str();
    EXPECT_THAT(text, HasSubstr("(500 rows by 500 columns hold values, too wide for a table: the cells one a line)\n"));
    EXPECT_THAT(text, HasSubstr("\nSF500  " + std::string(120, 'w') + " ... (cut after 120 of 150 characters)\n"));
    EXPECT_LT(text.size(), 100000u);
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
