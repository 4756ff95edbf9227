// Cells read by scanning a sheet's text come out exactly as when read from
// the parsed tree of the part, errors included; text the scan does not read
// exactly is left to the parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embedded/io/xlsx_scan.h"
#include "xlsx_hostile_files.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using testing::ReadOutcome;
using testing::WithSheet;

// A sink that discards every row and cell, so Scans measures only whether the scan takes a part.
class NoSink final : public xlsx::CellSink {
public:
    void Row(const xlsx::RawRow&) override {}
    void Cell(const xlsx::RawCell&) override {}
};

// Returns the scanned flag of ScanSheetData: false means the part is left to the parser.
bool Scans(const std::string& sheetPart) {
    NoSink sink;
    return xlsx::ScanSheetData(sheetPart, sink).scanned;
}

// The declaration and worksheet root that Scans wraps around a snippet and its sheetData.
// ReadOutcome instead goes through the whole workbook that WithSheet builds.
const std::string kSheetOpen =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

// Two shared strings. Index 0 is "one"; index 1 is made of two runs, "ri" and "ch". The snippet
// pointing at index 7 lies past both.
const char* const kSst = "<si><t>one</t></si><si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r></si>";
// Three cell formats. Index 0 uses number format 0, index 1 the custom format 164, index 2 format
// 22. Style s="9" in "bad style" is therefore past the list.
const char* const kStyles =
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/></numFmts>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"22\" applyNumberFormat=\"1\"/></cellXfs>";

struct Snippet {
    const char* name;
    const char* sheetData;
    // The expected result of Scans for the snippet.
    bool scans;  // false: the parser reads it
};

// Snippets marked true include values that are wrong but well formed (bad number, reference, row,
// style), so the scanned reads must report the same faults as the parser. The two "fault ...
// malformed text" snippets are false: a value fault found first does not let the scan keep a part
// whose XML later breaks.
const Snippet kSnippets[] = {
    {"numbers", "<row r=\"1\"><c r=\"A1\"><v>1.5</v></c><c r=\"B1\"><v> 2e3 </v></c></row>", true},
    {"entities", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;</v></c></row>", true},
    {"character references", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&#65;&#x42;&#xe9;&#233;&#x1F600;&#x9;</v></c></row>", true},
    {"line ends", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a\r\nb\rc\nd&#13;</v></c></row>", true},
    {"escapes", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x_x000D_y_x005F_x0041_</t></is></c></row>", true},
    {"inline strings", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> a </t></is></c>"
                       "<c r=\"B1\" t=\"inlineStr\"><is><r><rPr><b/><sz val=\"9\"/></rPr><t>ri</t></r><r><t>ch</t></r></is></c>"
                       "<c r=\"C1\" t=\"inlineStr\"><is><r><t>run</t></r><t>plain wins</t></is></c>"
                       "<c r=\"D1\" t=\"inlineStr\"><is/></c><c r=\"E1\" t=\"inlineStr\"/></row>", true},
    {"shared strings", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>", true},
    {"shared string out of range", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>", true},
    {"booleans", "<row r=\"1\"><c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"b\"><v>0</v></c>"
                 "<c r=\"C1\" t=\"b\"><v>true</v></c></row>", true},
    {"errors", "<row r=\"1\"><c r=\"A1\" t=\"e\"><v>#N/A</v></c><c r=\"B1\" t=\"e\"><v>#DIV/0!</v></c>"
               "<c r=\"C1\" t=\"e\"><v>#BOGUS</v></c></row>", true},
    {"formulas", "<row r=\"1\"><c r=\"A1\"><f>1/0</f><v>3</v></c><c r=\"B1\"><f>SUM(A1)</f><v>4</v></c>"
                 "<c r=\"C1\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c><c r=\"D1\"><f>NA()</f></c>"
                 "<c r=\"E1\" t=\"e\"><f t=\"shared\" ref=\"E1:E2\" si=\"0\">#REF!</f><v>#REF!</v></c></row>", true},
    {"missing references", "<row><c><v>1</v></c><c><v>2</v></c><c r=\"E1\"><v>3</v></c><c><v>4</v></c></row>"
                           "<row><c><v>5</v></c></row><row r=\"9\" spans=\"1:2\"><c><v>6</v></c></row>", true},
    {"self-closing", "<row r=\"1\"/><row r=\"2\"><c r=\"A2\"/><c r=\"B2\" s=\"1\"/><c r=\"C2\" t=\"str\"><v/></c></row>",
     true},
    {"empty number", "<row r=\"1\"><c r=\"A1\"><v></v></c></row>", true},
    {"whitespace", "\n  <row r=\"1\" >\n    <c r = 'A1' t='str' >\n      <v> </v>\n    </c >\n  </row>\n", true},
    {"row heights", "<row r=\"1\" ht=\"30\" customHeight=\"1\"/><row r=\"2\" ht=\"20\" customHeight=\"true\"/>"
                    "<row r=\"3\" ht=\"25\"/><row r=\"4\" ht=\"500\" customHeight=\"1\"/>"
                    "<row r=\"5\" ht=\"x\" customHeight=\"yes\"/><row r=\"6\" customHeight=\"0\" ht=\"12\"/>", true},
    {"dates and formats", "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>45000</v></c><c r=\"B1\" s=\"2\"><v>45000.5</v></c>"
                          "<c r=\"C1\" s=\"1\"><v>-1</v></c></row>", true},
    {"ignored elements", "<row r=\"1\"><c r=\"A1\"><v>1</v><extLst><ext uri=\"x\"><x14:y a=\"1\"/></ext></extLst></c>"
                         "<other/>text</row><extra><row r=\"5\"><c r=\"A5\"><v>9</v></c></row></extra>", true},
    {"repeated children", "<row r=\"1\"><c r=\"A1\"><v>1</v><v>2</v></c><c r=\"B1\" r=\"C1\"><v>3</v></c></row>", true},
    {"bad number", "<row r=\"1\"><c r=\"A1\"><v>1,5</v></c></row>", true},
    {"bad reference", "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", true},
    {"bad row", "<row r=\"0\"><c><v>1</v></c></row>", true},
    {"bad style", "<row r=\"1\"><c r=\"A1\" s=\"9\"><v>1</v></c></row>", true},
    {"fault before malformed text", "<row r=\"1\"><c r=\"A1\" s=\"9\"><v>1</v></c><c></row>", false},
    {"fault then malformed text", "<row r=\"1\"><c r=\"A1\" s=\"9\"><v>1</v></c></row><row></wrong>", false},
    {"unclosed", "<row r=\"1\"><c r=\"A1\"><v>1</v></c>", false},
    {"prefixed elements", "<x:row r=\"1\"><x:c r=\"A1\"><x:v>1</x:v></x:c></x:row>", false},
    {"prefixed child", "<row r=\"1\"><c r=\"A1\"><x:v>1</x:v></c></row>", false},
    {"comment", "<row r=\"1\"><!-- note --><c r=\"A1\"><v>1</v></c></row>", false},
    {"cdata", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v><![CDATA[a<b]]></v></c></row>", false},
    {"processing instruction", "<row r=\"1\"><?pi x?><c r=\"A1\"><v>1</v></c></row>", false},
    {"unknown entity", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&nbsp;</v></c></row>", false},
    {"bare ampersand", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a & b</v></c></row>", false},
    {"upper-case hex reference", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&#X41;</v></c></row>", false},
    {"NUL reference", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a&#0;b</v></c></row>", false},
    {"surrogate reference", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>&#xD800;</v></c></row>", false},
    {"entity in attribute", "<row r=\"1\"><c r=\"&#65;1\"><v>1</v></c></row>", false},
    {"line feed in attribute", "<row r=\"1\"><c r=\"A1\" t=\"\nstr\"><v>x</v></c></row>", false},
    {"element in text", "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a<b/>c</v></c></row>", false},
    {"mismatched end", "<row r=\"1\"><c r=\"A1\"><v>1</c></v></row>", false},
};

TEST(XlsxScan, SnippetsReadAsTheParserReadsThem) {
    for (const Snippet& snippet : kSnippets) {
        SCOPED_TRACE(snippet.name);
        // One workbook per snippet, sharing the same strings and styles.
        const std::string bytes = WithSheet(snippet.sheetData, kSst, kStyles);
        const std::string parsed = ReadOutcome(bytes, false);
        EXPECT_EQ(ReadOutcome(bytes, true), parsed);
        // A non-empty reference outcome keeps the comparison above from passing on two empty
        // reads.
        EXPECT_NE(parsed, "");
        // The scan flag is checked on the sheet part alone, with the snippet wrapped in sheetData.
        EXPECT_EQ(Scans(kSheetOpen + "<sheetData>" + snippet.sheetData + "</sheetData></worksheet>"), snippet.scans);
    }
}

// An empty value, of any type, is no value: the cell reads as one without
// a <v> does (its format kept), and the rest of the sheet reads. A shared
// string cell does not take the first string, nor a boolean cell False. A
// text value of blanks stays text.
TEST(XlsxScan, AnEmptyValueReadsAsNoValue) {
    const std::string rest = "<c r=\"B1\"><v>7</v></c></row>";
    // The reference row: A1 with no value but keeping s="1", followed by the same B1.
    const std::string expected = "<row r=\"1\"><c r=\"A1\" s=\"1\"/>" + rest;
    // Six type forms times three empty values, less the one skipped case, gives 17 rows. Each row
    // is read both ways, so there are 34 checks.
    for (const std::string type : {"", " t=\"n\"", " t=\"s\"", " t=\"b\"", " t=\"e\"", " t=\"str\""})
        for (const std::string value : {"<v></v>", "<v/>", "<v> </v>"}) {
            const bool blanks = value == "<v> </v>";
            // Blanks in a str cell stay text, so that row would not match the reference.
            if (blanks && type == " t=\"str\"") continue;
            const std::string listed = "<row r=\"1\"><c r=\"A1\"" + type + " s=\"1\">" + value + "</c>" + rest;
            for (const bool scan : {true, false}) {
                SCOPED_TRACE(listed + (scan ? ", scanned" : ", parsed"));
                const std::string outcome = ReadOutcome(WithSheet(listed, kSst, kStyles), scan);
                EXPECT_EQ(outcome, ReadOutcome(WithSheet(expected, kSst, kStyles), scan));
                // The same fixed piece of outcome must appear in every read. The row must
                // therefore carry on to B1 with its value 7, and A1's format must be kept.
                EXPECT_NE(outcome.find("\n1,2 5 7\nformat 1,1 "), std::string::npos) << outcome;
            }
        }
}

TEST(XlsxScan, TheRestOfThePartIsStillRead) {
    // Besides sheetData, the part holds sheet properties, a dimension, a column range, a row
    // height and a merge. The scan takes only sheetData, yet the rest must still reach the
    // outcome.
    const std::string part = kSheetOpen +
                             "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr><dimension ref=\"A1:B2\"/>"
                             "<cols><col min=\"1\" max=\"3\" width=\"20\" customWidth=\"1\"/></cols>"
                             "<sheetData><row r=\"1\" ht=\"40\" customHeight=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>"
                             "<mergeCells count=\"1\"><mergeCell ref=\"A1:B2\"/></mergeCells></worksheet>";
    auto parts = testing::MinimalWorkbookParts();
    // The part at index 4 of the minimal workbook is given the sheet text.
    parts[4].data = part;
    const std::string bytes = testing::MakeZip(parts);
    EXPECT_TRUE(Scans(part));
    const std::string outcome = ReadOutcome(bytes, true);
    EXPECT_EQ(outcome, ReadOutcome(bytes, false));
    // Worked case: col min 1 max 3 must show as "width 1-3", mergeCell A1:B2 as "merge 1,1:2,2",
    // and row 1 with ht 40 as "height 1 40".
    EXPECT_NE(outcome.find("width 1-3"), std::string::npos);
    EXPECT_NE(outcome.find("merge 1,1:2,2"), std::string::npos);
    EXPECT_NE(outcome.find("height 1 40"), std::string::npos);
}

// Around sheetData: what would change how the parser finds it or decodes
// the part makes the scan give up.
TEST(XlsxScan, PartsTheScanLeavesToTheParser) {
    // The body is the same in every case, so only what surrounds sheetData changes.
    const std::string body = "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>";
    const std::string root = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // The NUL case builds its string from a pointer and a length of 1, because a plain literal
    // would end at the NUL.
    const struct {
        const char* name;
        std::string part;
        bool scans;
    } cases[] = {
        {"plain", root + body + "</worksheet>", true},
        {"byte order mark", "\xEF\xBB\xBF" + kSheetOpen + body + "</worksheet>", true},
        {"no declaration", root + body + "</worksheet>", true},
        {"latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + root + body + "</worksheet>", false},
        {"comment before", "<!-- c -->" + root + body + "</worksheet>", false},
        {"doctype", "<!DOCTYPE worksheet>" + root + body + "</worksheet>", false},
        {"prefixed root", "<x:worksheet xmlns:x=\"u\"><x:sheetData/></x:worksheet>", false},
        {"prefixed sheetData", root + "<x:sheetData xmlns:x=\"u\"/>" + body + "</worksheet>", false},
        {"nested sheetData", root + "<sheetPr>" + body + "</sheetPr></worksheet>", false},
        {"no sheetData", root + "<cols/></worksheet>", false},
        {"other root", "<chartsheet>" + body + "</chartsheet>", false},
        {"NUL", root + body + std::string("\0", 1) + "</worksheet>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scans(c.part), c.scans);
        auto parts = testing::MinimalWorkbookParts();
        parts[4].data = c.part;
        const std::string bytes = testing::MakeZip(parts);
        // Whether the scan takes the part or not, the two reads of the zipped workbook must agree.
        EXPECT_EQ(ReadOutcome(bytes, true), ReadOutcome(bytes, false));
    }
}

// Past two cells, and past the text the file holds (ten copies of a long
// shared string).
TEST(XlsxScan, LimitsHoldAlikeBothWays) {
    // A1 holds a number; B1 to K1 add ten cells pointing at string 0. That makes 11 cells, with
    // ten copies of its 1000 characters, 10000 in all.
    std::string cells = "<row r=\"1\"><c r=\"A1\"><v>1</v></c>";
    for (char column = 'B'; column <= 'K'; ++column) cells += std::string("<c r=\"") + column + "1\" t=\"s\"><v>0</v></c>";
    const std::string bytes = WithSheet(cells + "</row>", "<si><t>" + std::string(1000, 'x') + "</t></si>");
    // A limit of 2 falls below the 11 cells and must refuse. A limit of 11 fits exactly, and
    // 2000000 leaves plenty of room.
    for (const size_t maxCells : {size_t{2}, size_t{11}, size_t{2000000}}) {
        xlsx::ReadLimits limits;
        limits.maxCells = maxCells;
        const std::string outcome = ReadOutcome(bytes, true, limits);
        EXPECT_EQ(outcome, ReadOutcome(bytes, false, limits));
        // Refusal must appear exactly when the limit is under 11, and both reads must agree either
        // way.
        EXPECT_EQ(outcome.find("refused") != std::string::npos, maxCells < 11) << outcome;
    }
}

TEST(XlsxScan, HostileFilesAreRefusedAlikeBothWays) {
    // Each hostile file must come out the same from both reads, refusal included.
    for (const auto& hostile : testing::HostileCases()) {
        SCOPED_TRACE(hostile.name);
        const std::string bytes = hostile.make();
        EXPECT_EQ(ReadOutcome(bytes, true), ReadOutcome(bytes, false));
    }
}

// The snippets with one character taken out or put in: the scan either
// reads the text as the parser does or leaves it to the parser. Every 13th
// place keeps the suite quick (each place passes).
TEST(XlsxScan, DamagedSnippetsReadAlike) {
    // The same fourteen insert characters as in the shared-strings damage test.
    const std::string inserts = "<>&;#x\"'/:= \r\n";
    for (const Snippet& snippet : kSnippets) {
        const std::string text = snippet.sheetData;
        // At each 13th offset: one removal plus 14 insertions, 15 variants.
        for (size_t at = 0; at < text.size(); at += 13) {
            std::vector<std::string> variants{text.substr(0, at) + text.substr(at + 1)};
            for (const char c : inserts) variants.push_back(text.substr(0, at) + c + text.substr(at));
            for (const std::string& variant : variants) {
                auto parts = testing::MinimalWorkbookParts(variant, kSst, kStyles);
                // Every part is marked not to be deflated, as in WithStringsPart.
                for (auto& part : parts) part.deflate = false;
                const std::string bytes = testing::MakeZip(parts);
                // ASSERT ends the test at the first variant whose reads differ and prints that
                // variant.
                ASSERT_EQ(ReadOutcome(bytes, true), ReadOutcome(bytes, false)) << variant;
            }
        }
    }
}

}  // namespace
}  // namespace kalvo::embedded
