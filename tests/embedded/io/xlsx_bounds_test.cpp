// The reader's work is bounded by what a file holds: column ranges stay
// ranges, shared strings are counted and each held once, and the
// DOCTYPE check sees the part as the parser does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "embedded/io/xlsx_persistence.h"
#include "embedded/io/xlsx_reader.h"
#include "embedded/io/xlsx_text.h"
#include "runtime/error.h"
#include "xlsx_hostile_files.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using testing::MakeZip;
using testing::MinimalWorkbookParts;
using testing::WithSheet;

// The sheet with that <cols> block before its cells.
std::string WithColumns(const std::string& cols) {
    // Element 4 is the part that holds <sheetData>. The <cols> block goes before it, which is
    // where a worksheet lists column widths.
    auto parts = MinimalWorkbookParts();
    parts[4].data.insert(parts[4].data.find("<sheetData>"), "<cols>" + cols + "</cols>");
    return MakeZip(parts);
}

// The reason a file is refused with, or "read".
std::string Outcome(const std::string& zip, const xlsx::ReadLimits& limits = {}) {
    // Any error other than rt::Error propagates and fails the test instead of being turned into a
    // description.
    try {
        xlsx::ReadWorkbookBytes(zip, "bounds.xlsx", limits);
    } catch (const rt::Error& e) {
        return e.Description();
    }
    return "read";
}

// 16384 identical full-width ranges must merge into one run. Expanding each range would mean 16384
// times 16384 column entries.
TEST(XlsxBounds, EveryColumnGivenAWidthManyTimesIsOneRun) {
    std::string cols;
    for (int i = 0; i < 16384; ++i)
        cols += "<col min=\"1\" max=\"16384\" width=\"" + std::to_string(8 + i % 7) + "\" customWidth=\"1\"/>";
    const WorkbookImage image = xlsx::ReadWorkbookBytes(WithColumns(cols), "cols.xlsx");
    const SheetData& data = image.sheets[0].data;
    EXPECT_EQ(data.ColumnWidths().size(), 1u);
    // The last range given wins: 16383 % 7 is 3, so the stored width is 11.
    const double last = xlsx::StoredWidthToCharacters(8 + 16383 % 7);
    EXPECT_EQ(data.ColumnWidth(1), last);
    EXPECT_EQ(data.ColumnWidth(16384), last);
}

// The 2 to 5 range is split by column 4's width of 20 into 2 to 3, 4 and 5. Columns 6 to 15999 get
// no width at all.
TEST(XlsxBounds, OverlappingColumnRangesReadAsTheLastOneGiven) {
    const WorkbookImage image = xlsx::ReadWorkbookBytes(
        WithColumns("<col min=\"2\" max=\"5\" width=\"10\"/><col min=\"4\" max=\"4\" width=\"20\"/>"
                    "<col min=\"16000\" max=\"16384\" width=\"30\"/>"),
        "cols.xlsx");
    const SheetData& data = image.sheets[0].data;
    const double ten = xlsx::StoredWidthToCharacters(10);
    const double twenty = xlsx::StoredWidthToCharacters(20);
    EXPECT_FALSE(data.ColumnWidth(1));
    EXPECT_EQ(data.ColumnWidth(2), ten);
    EXPECT_EQ(data.ColumnWidth(3), ten);
    EXPECT_EQ(data.ColumnWidth(4), twenty);
    EXPECT_EQ(data.ColumnWidth(5), ten);
    EXPECT_FALSE(data.ColumnWidth(6));
    EXPECT_FALSE(data.ColumnWidth(15999));
    EXPECT_EQ(data.ColumnWidth(16384), xlsx::StoredWidthToCharacters(30));
    EXPECT_EQ(data.ColumnWidths().size(), 4u);  // 2-3, 4, 5, 16000-16384
}

// A width over every column with column 3 changed must round-trip as three ranges: 1 to 2, 3, and
// 4 to the last column.
TEST(XlsxBounds, AWidthOverEveryColumnIsSavedAsOneRange) {
    testing::TempFolder folder;
    XlsxPersistence files;
    WorkbookImage image;
    image.sheets.push_back({"Data", host::xlSheetVisible, {}});
    image.sheets[0].data.SetColumnWidths(1, host::kSheetColumns, 12.71);
    image.sheets[0].data.SetColumnWidth(3, 20);
    files.Write(folder.File("wide.xlsx"), image);
    const WorkbookImage back = files.Read(folder.File("wide.xlsx"));
    const SheetData& data = back.sheets[0].data;
    EXPECT_EQ(data.ColumnWidths().size(), 3u);
    EXPECT_EQ(data.ColumnWidth(1), 12.71);
    EXPECT_EQ(data.ColumnWidth(3), 20.0);
    EXPECT_EQ(data.ColumnWidth(host::kSheetColumns), 12.71);
}

TEST(XlsxBounds, SharedStringsAreCountedBoundedAndEachHeldOnce) {
    const std::string oneCell = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    // With the limit set to three, three <si/> entries are read and a fourth is refused with the
    // count in the message.
    xlsx::ReadLimits three;
    three.maxSharedStrings = 3;
    EXPECT_EQ(Outcome(WithSheet(oneCell, "<si/><si/><si/>"), three), "read");
    EXPECT_NE(Outcome(WithSheet(oneCell, "<si/><si/><si/><si/>"), three).find("more than 3 shared strings"),
              std::string::npos);

    // Text of exactly kMaxCellText characters is read, and one more is refused. The message gives
    // the limit as 32,767.
    const std::string longest = "<si><t>" + std::string(xlsx::kMaxCellText, 'x') + "</t></si>";
    EXPECT_EQ(Outcome(WithSheet(oneCell, longest)), "read");
    EXPECT_NE(Outcome(WithSheet(oneCell, "<si><t>" + std::string(xlsx::kMaxCellText + 1, 'x') + "</t></si>"))
                  .find("a shared string is longer than 32,767 characters"),
              std::string::npos);

    // One long text in every cell of a small file: every cell refers to the one text.
    std::string rows;
    // These cells carry no r attribute, so each one lands in the first column of its row.
    for (int row = 1; row <= 5000; ++row)
        rows += "<row r=\"" + std::to_string(row) + "\"><c t=\"s\"><v>0</v></c></row>";
    const WorkbookImage image = xlsx::ReadWorkbookBytes(WithSheet(rows, longest), "repeat.xlsx");
    const SheetData& data = image.sheets.at(0).data;
    EXPECT_EQ(data.Get(1, 1).AsString().size(), xlsx::kMaxCellText);
    // The same data pointer in rows 1 and 5000 shows that the one shared string is held once.
    // Copying it would hold 5000 times 32,767, about 164 million characters.
    EXPECT_EQ(data.Get(1, 1).AsString().data(), data.Get(5000, 1).AsString().data());
    // Inline strings are bounded like shared ones.
    EXPECT_NE(Outcome(WithSheet("<row r=\"1\"><c t=\"inlineStr\"><is><t>" + std::string(xlsx::kMaxCellText + 1, 'y') +
                                "</t></is></c></row>"))
                  .find("a cell text is longer than 32,767 characters"),
              std::string::npos);

    // Characters are counted, not bytes: 32,767 two-byte characters fit.
    std::string accents;
    // 32,767 two-byte characters make 65,534 bytes, yet they pass because characters are counted.
    for (size_t i = 0; i < xlsx::kMaxCellText; ++i) accents += "\xC3\xA9";
    const auto inlineText = [](const std::string& text) {
        return WithSheet("<row r=\"1\"><c t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>");
    };
    EXPECT_EQ(Outcome(inlineText(accents)), "read");
    EXPECT_NE(Outcome(inlineText(accents + "\xC3\xA9")).find("a cell text is longer than 32,767 characters"),
              std::string::npos);
    // As the cells count them, in UTF-16 units: a character past U+FFFF
    // counts two, so 16,384 of them pass a cell's 32,767.
    std::string emoji;
    // Integer halving gives 16,383 four-byte characters, each counting two units, so 32,766 units.
    // The "x" makes 32,767, which passes; one more such character makes 32,768, which is refused.
    for (size_t i = 0; i < xlsx::kMaxCellText / 2; ++i) emoji += "\xF0\x9F\x98\x80";
    EXPECT_EQ(Outcome(inlineText(emoji + "x")), "read");
    EXPECT_NE(Outcome(inlineText(emoji + "\xF0\x9F\x98\x80")).find("a cell text is longer than 32,767 characters"),
              std::string::npos);
}

// The part in UTF-16 (little-endian, with its byte-order mark).
std::string Utf16(const std::string& ascii) {
    // A little-endian byte-order mark, then each ASCII byte followed by a zero byte. Only ASCII
    // input comes out as valid UTF-16.
    std::string out = "\xFF\xFE";
    for (const char c : ascii) out += std::string{c, '\0'};
    return out;
}

// Cells a sheet lists out of order land where they belong, with their
// formats, the later of two for one cell winning, whether the cells are
// scanned or parsed.
TEST(XlsxBounds, CellsListedOutOfOrderReadAsInOrder) {
    // Style 1 is bold, style 2 a number format; a cell's value gives its style.
    const std::string styles =
        "<fonts><font/><font><b/></font></fonts><cellXfs><xf/><xf fontId=\"1\"/><xf numFmtId=\"4\"/></cellXfs>";
    // A cell's style is its value mod 3: "1" and "4" are bold, "2" and "5" have the number format,
    // and "3" is unstyled.
    const auto cell = [](const char* ref, const char* value) {
        const std::string style = std::to_string(std::atoi(value) % 3);
        return std::string("<c r=\"") + ref + "\" s=\"" + style + "\"><v>" + value + "</v></c>";
    };
    // A blank cell with the bold style and no value, so it exists only for its format.
    const auto blank = [](const char* ref) { return std::string("<c r=\"") + ref + "\" s=\"1\"/>"; };
    const auto row = [](int r, const std::string& cells) {
        return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>";
    };
    const struct {
        const char* name;
        std::string listed, inOrder;
    } cases[] = {
        {"rows bottom to top", row(3, cell("A3", "3")) + row(2, cell("A2", "2")) + row(1, cell("A1", "1")),
         row(1, cell("A1", "1")) + row(2, cell("A2", "2")) + row(3, cell("A3", "3"))},
        {"columns right to left", row(1, cell("C1", "3") + cell("A1", "1") + cell("B1", "2")),
         row(1, cell("A1", "1") + cell("B1", "2") + cell("C1", "3"))},
        {"one cell twice, the later wins", row(2, cell("B2", "1")) + row(1, cell("A1", "5")) + row(2, cell("B2", "2")),
         row(1, cell("A1", "5")) + row(2, cell("B2", "2"))},
        {"one cell twice in a row", row(1, cell("A1", "1") + cell("A1", "2") + cell("B1", "3")),
         row(1, cell("A1", "2") + cell("B1", "3"))},
        {"one out of place among cells in order",
         row(1, cell("A1", "1") + cell("B1", "2")) + row(3, cell("A3", "4")) + row(2, cell("B2", "3")) +
             row(4, cell("A4", "5")),
         row(1, cell("A1", "1") + cell("B1", "2")) + row(2, cell("B2", "3")) + row(3, cell("A3", "4")) +
             row(4, cell("A4", "5"))},
        {"formatted blanks bottom to top", row(3, blank("B3") + cell("C3", "5")) + row(1, blank("A1")),
         row(1, blank("A1")) + row(3, blank("B3") + cell("C3", "5"))},
    };
    for (const auto& c : cases)
        for (const bool scan : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (scan ? ", scanned" : ", parsed"));
            // The in-order file read the same way is the reference. The two outcomes must match as
            // text, formats included.
            const std::string expected = testing::ReadOutcome(WithSheet(c.inOrder, "", styles), scan);
            EXPECT_EQ(testing::ReadOutcome(WithSheet(c.listed, "", styles), scan), expected);
            // Every case has an A1 with a nonzero style. This stops a pass where both reads
            // dropped formats alike.
            EXPECT_NE(expected.find("\nformat 1,1 "), std::string::npos) << expected;
        }
}

TEST(XlsxBounds, TheDoctypeCheckReadsThePartAsTheParserDoes) {
    auto hidden = MinimalWorkbookParts();
    std::string sheet = hidden[4].data;
    // 21 is the length of the declaration being replaced. The new one names UTF-16 so the parser
    // decodes the part.
    sheet.replace(sheet.find("<?xml version=\"1.0\"?>"), 21, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
    hidden[4].data = Utf16(sheet);
    EXPECT_EQ(Outcome(MakeZip(hidden)), "read");  // the parser reads UTF-16 parts
    // In UTF-16 each letter of the DOCTYPE is followed by a zero byte. A search of the raw bytes
    // would miss it, so the check has to decode the part as the parser does.
    sheet.insert(sheet.find("<worksheet"), "<!DOCTYPE w [<!ENTITY a \"aaaa\">]>");
    hidden[4].data = Utf16(sheet);
    EXPECT_NE(Outcome(MakeZip(hidden)).find("has a DOCTYPE"), std::string::npos);

    // Text that only spells it is text.
    const WorkbookImage image = xlsx::ReadWorkbookBytes(
        WithSheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[<!DOCTYPE a>]]></t></is></c>"
                  "<c r=\"B1\" t=\"inlineStr\"><is><t>&lt;!DOCTYPE b&gt;</t></is></c>"
                  "<c r=\"C1\" t=\"s\"><v>0</v></c></row>",
                  "<si><t><![CDATA[<!doctype c>]]></t></si>"),
        "text.xlsx");
    const SheetData& data = image.sheets[0].data;
    EXPECT_EQ(data.Get(1, 1), rt::Variant("<!DOCTYPE a>"));
    // The &lt; and &gt; entities come back as the characters.
    EXPECT_EQ(data.Get(1, 2), rt::Variant("<!DOCTYPE b>"));
    EXPECT_EQ(data.Get(1, 3), rt::Variant("<!doctype c>"));
}

}  // namespace
}  // namespace kalvo::embedded
