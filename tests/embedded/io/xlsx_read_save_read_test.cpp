// What the reader opens, the save writes, and the saved file reads back to
// the same workbook as the program keeps it; or the reader refuses it,
// naming where. The shapes a file can take past one of the bounds the
// reader and the save share, and the reader's hostile fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "embedded/io/xlsx_bounds.h"
#include "embedded/io/xlsx_persistence.h"
#include "xlsx_hostile_files.h"
#include "xlsx_round_trip.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using testing::MakeZip;
using testing::MinimalWorkbookParts;
using testing::WithSheet;

// Puts the given cells into row 1 of the workbook's one sheet, with the given styles part, through
// WithSheet; each caller writes its cells' references itself, A1 or B1.
std::string Cell(const std::string& cells, const std::string& styles = "") {
    return WithSheet("<row r=\"1\">" + cells + "</row>", "", styles);
}

// The minimal workbook with `find` replaced by `replace` in the part of that
// name, for each pair.
std::string Edited(std::vector<std::tuple<std::string, std::string, std::string>> edits,
                   std::vector<testing::ZipPart> parts = MinimalWorkbookParts()) {
    // Edits are applied in order, each to every part of its name, and only the first match of
    // `find` is replaced. `find` must occur in the part: a missing one gives npos, and
    // std::string::replace then throws std::out_of_range. The parts are taken by value, so the
    // caller's vector is left as it was.
    for (const auto& [part, find, replace] : edits)
        for (auto& p : parts)
            if (p.name == part) p.data.replace(p.data.find(find), find.size(), replace);
    return MakeZip(parts);
}

// Inserts the markup just after the cell data, where elements such as mergeCells and pageSetup
// follow sheetData in a worksheet.
std::string WithSheetXml(const std::string& afterSheetData) {
    return Edited({{"xl/worksheets/sheet1.xml", "</sheetData>", "</sheetData>" + afterSheetData}});
}

// Edits only the workbook part: a sheet's attributes, or definedNames added after </sheets>.
std::string WithBook(const std::string& find, const std::string& replace) {
    return Edited({{"xl/workbook.xml", find, replace}});
}

// A style of a second font, its name and size as given.
std::string FontStyles(const std::string& name, const std::string& size = "11") {
    // Font 0 is plain 11-point Arial, and style 1 points at font 1, so only a cell with s="1"
    // shows the font under test. The size is a string so it can be written with more digits than a
    // double keeps.
    return "<fonts><font><sz val=\"11\"/><name val=\"Arial\"/></font><font><sz val=\"" + size + "\"/><name val=\"" +
           name + "\"/></font></fonts><cellXfs><xf/><xf fontId=\"1\"/></cellXfs>";
}

std::string NumberFormatStyles(const std::string& id, const std::string& code) {
    // The id and code go into the attributes as written, so an entity such as &#9; in `code`
    // becomes a real tab once the XML is parsed. Style 1 is the only style that uses the format.
    return "<numFmts><numFmt numFmtId=\"" + id + "\" formatCode=\"" + code +
           "\"/></numFmts><cellXfs><xf/><xf numFmtId=\"" + id + "\"/></cellXfs>";
}

// Two sheets, the second hidden with a print area.
std::string HiddenSheetWithPrintArea() {
    auto parts = MinimalWorkbookParts();
    // The new part is a copy of the fifth part of the minimal set, added as sheet2.xml.
    parts.push_back({"xl/worksheets/sheet2.xml", parts[4].data});
    // localSheetId counts sheets from 0, so 1 ties the print area to the second sheet, Hidden.
    // rId2 in the workbook's relationships is what links that sheet to sheet2.xml.
    return Edited({{"xl/workbook.xml", "</sheets>",
                    "<sheet name=\"Hidden\" sheetId=\"2\" state=\"hidden\" r:id=\"rId2\"/></sheets><definedNames>"
                    "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"1\">Hidden!$A$1:$C$3</definedName>"
                    "</definedNames>"},
                   {"xl/_rels/workbook.xml.rels", "</Relationships>",
                    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/worksheet\" Target=\"worksheets/sheet2.xml\"/></Relationships>"}},
                  parts);
}

// The sheet recorded as built from a template of that name.
std::string WithOrigin(const std::string& origin) {
    auto parts = MinimalWorkbookParts();
    // The property's name ties the origin to the sheet named Data. The origin is inserted as
    // written, so &#10; arrives as a line break after parsing.
    parts.push_back({"docProps/custom.xml",
                     "<?xml version=\"1.0\"?><Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "custom-properties\" xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "docPropsVTypes\"><property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" "
                     "name=\"KalvoOrigin:Data\"><vt:lpwstr>" +
                         origin + "</vt:lpwstr></property></Properties>"});
    // The package relationship is what lets a reader find docProps/custom.xml; without it the
    // custom part is never reached.
    return Edited({{"_rels/.rels", "</Relationships>",
                    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/custom-properties\" Target=\"docProps/custom.xml\"/></Relationships>"}},
                  parts);
}

std::string TextBox(const std::string& name, const std::string& text) {
    // One text box of that name and text, anchored by the strings "1" and "1".
    return testing::WithDrawing(testing::TextBoxAnchor(name, "1", "1", text));
}

// A sheet with a picture of those bytes, placed by that anchor.
std::string Picture(const std::string& bytes, const std::string& offset = "x=\"0\"") {
    std::string anchor = testing::PictureAnchor("rIdP1");
    // 5 is the length of x="0", the text being replaced, so the default offset leaves the anchor
    // unchanged. -12700 EMU is one point, since a point is 12700 EMU, which puts the picture left
    // of the sheet's edge.
    anchor.replace(anchor.find("x=\"0\""), 5, offset);
    return MakeZip(testing::SheetsSharingADrawing(1, anchor, {{"xl/media/image1.png", bytes}}));
}

std::string Png() {
    // A real 4 by 4 picture, for cases where the bytes must be a picture the save knows.
    const auto png = testing::MakePng(4, 4);
    return {png.begin(), png.end()};
}

// One shape of file. `make` builds its bytes fresh each time it is called.
struct Shape {
    const char* name;
    std::function<std::string()> make;
    // The words of the reader's refusal, from its start where they give it
    // ("is damaged" only for a file that is); nullptr: it reads and comes back.
    const char* refused = nullptr;
};

// Shapes without refusal words must read, save and read back with no difference; shapes with them
// must fail to read, with those words somewhere in the reader's message. The first four numbers
// are the largest double, its negative, the double just below it, and the largest a file keeps.
const Shape kShapes[] = {
    {"the largest number", [] { return Cell("<c r=\"A1\"><v>1.7976931348623157e308</v></c>"); }},
    {"its negative", [] { return Cell("<c r=\"A1\"><v>-1.7976931348623157e308</v></c>"); }},
    {"the number just below it", [] { return Cell("<c r=\"A1\"><v>1.7976931348623155E+308</v></c>"); }},
    {"the largest a file keeps", [] { return Cell("<c r=\"A1\"><v>1.797693134862315e308</v></c>"); }},
    {"a number past the largest", [] { return Cell("<c r=\"A1\"><v>1e309</v></c>"); },
     "'outcome.xlsx' is damaged: a cell holds '1e309' as a number"},
    {"a text that is not UTF-8", [] { return Cell("<c r=\"B1\" t=\"inlineStr\"><is><t>a\xFF</t></is></c>"); },
     "'outcome.xlsx' is damaged: Data!B1: the text is not valid UTF-8"},
    {"a shared string that is not UTF-8",
     [] { return WithSheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", "<si><t>a\xFF</t></si>"); },
     "'outcome.xlsx' is damaged: a shared string: the text is not valid UTF-8"},
    {"a sheet name the save refuses", [] { return WithBook("name=\"Data\"", "name=\"Da[ta\""); },
     "'outcome.xlsx' cannot be opened: the sheet 'Da[ta': the name holds what a sheet name may not"},
    {"a sheet name with a tab", [] { return WithBook("name=\"Data\"", "name=\"Da&#9;ta\""); },
     "the name holds what a sheet name may not (a control character"},
    {"no sheet shown", [] { return WithBook("r:id=\"rId1\"", "state=\"hidden\" r:id=\"rId1\""); },
     "'outcome.xlsx' is damaged: the workbook has no visible worksheet"},
    {"merged areas that share a cell",
     [] { return WithSheetXml("<mergeCells><mergeCell ref=\"A1:B2\"/><mergeCell ref=\"B2:C3\"/></mergeCells>"); },
     "'outcome.xlsx' is damaged: the merged area Data!B2:C3 overlaps the merged area A1:B2"},
    {"a merge of one cell",
     [] { return WithSheetXml("<mergeCells><mergeCell ref=\"B2\"/><mergeCell ref=\"C3:D3\"/></mergeCells>"); }},
    {"a column wider than a file's",
     [] {
         // cols must come before sheetData in a worksheet, so the edit targets the opening tag
         // rather than the closing one.
         return Edited({{"xl/worksheets/sheet1.xml", "<sheetData>",
                         "<cols><col min=\"1\" max=\"2\" width=\"1000\"/><col min=\"3\" max=\"3\" width=\"20\"/></cols>"
                         "<sheetData>"}});
     }},
    {"a paper size past a file's", [] { return WithSheetXml("<pageSetup paperSize=\"300\"/>"); }},
    {"a font name longer than a file's",
     [] { return Cell("<c r=\"A1\" s=\"1\"><v>1</v></c>", FontStyles(std::string(32, 'F'))); },
     "'outcome.xlsx' cannot be opened: Data!A1: its font name is longer than the 31 characters a saved workbook keeps"},
    {"a font name with a line break", [] { return Cell("<c r=\"A1\" s=\"1\"><v>1</v></c>", FontStyles("Ari&#10;al")); },
     "'outcome.xlsx' cannot be opened: Data!A1: its font name holds a character a saved workbook cannot keep"},
    {"a cell font named as a saved file's standard one",
     [] { return Cell("<c r=\"A1\" s=\"1\"><v>1</v></c>", FontStyles(std::string(xlsx::kSavedStandardFont))); }},
    {"a font size of 20 digits",
     [] { return Cell("<c r=\"A1\" s=\"1\"><v>1</v></c>", FontStyles("Arial Black", "10.123456789012345678")); }},
    {"a number format longer than the save keeps",
     [] { return Cell("<c r=\"A1\" s=\"1\"><v>1</v></c>", NumberFormatStyles("164", std::string(128, '0'))); },
     "'outcome.xlsx' cannot be opened: Data!A1: its number format is longer than the 127 bytes a saved workbook keeps"},
    {"a number format with a tab",
     [] { return Cell("<c r=\"A1\" s=\"1\"><v>1</v></c>", NumberFormatStyles("164", "0&#9;0")); },
     "'outcome.xlsx' cannot be opened: Data!A1: its number format holds a character a saved workbook cannot keep"},
    {"a date format's id given a number's code",
     [] { return Cell("<c r=\"A1\" s=\"1\"><v>45000</v></c>", NumberFormatStyles("14", "0.00")); }},
    {"a date a moment before the last",
     [] {
         // Style 1 uses the built-in id 14 with no numFmts entry, so the date format comes from
         // the id alone.
         return Cell("<c r=\"A1\" s=\"1\"><v>2958465.9999999995</v></c>",
                     "<cellXfs><xf/><xf numFmtId=\"14\"/></cellXfs>");
     }},
    {"a date given after its cell's number format",
     [] {
         // Both cells name A1; the second, under a date format, is given after the first, and the
         // file must still read and come back.
         return Cell("<c r=\"A1\" s=\"1\"><v>1</v></c><c r=\"A1\" s=\"2\"><v>45000.25</v></c>",
                     "<numFmts><numFmt numFmtId=\"164\" formatCode=\"#,##0.000\"/><numFmt numFmtId=\"165\" "
                     "formatCode=\"yyyy-mm-dd hh:mm:ss\"/></numFmts><cellXfs><xf/><xf numFmtId=\"164\"/>"
                     "<xf numFmtId=\"165\"/></cellXfs>");
     }},
    {"a print area of whole columns",
     [] {
         // Rows 1 through 1048576, the sheet's last row: two whole columns.
         return WithBook("</sheets>",
                         "</sheets><definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">"
                         "Data!$A$1:$B$1048576</definedName></definedNames>");
     }},
    {"a print area of whole rows",
     [] {
         // Columns A through XFD, the sheet's last column: two whole rows.
         return WithBook("</sheets>",
                         "</sheets><definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">"
                         "Data!$A$1:$XFD$2</definedName></definedNames>");
     }},
    {"a hidden sheet's print area", HiddenSheetWithPrintArea},
    {"a template named with a line break", [] { return WithOrigin("Master&#10;1"); },
     "'outcome.xlsx' cannot be opened: the sheet 'Data': the name of its template holds a character a document "
     "property cannot keep"},
    {"a template named past a file's 255 characters", [] { return WithOrigin(std::string(256, 'M')); },
     "the name of its template is longer than the 255 characters a document property keeps"},
    {"a text box whose lines break with CR", [] { return TextBox("Box", "a_x000D_b_x000D__x000A_c"); }},
    {"a text box named with a tab", [] { return TextBox("Bo&#9;x", "text"); }},
    {"a picture of a format the save does not know", [] { return Picture("not a picture"); }},
    {"a picture left of the sheet", [] { return Picture(Png(), "x=\"-12700\""); }},
    {"a text box whose text is not UTF-8", [] { return TextBox("Box", "a\xFF"); },
     "'outcome.xlsx' is damaged: the text box 'Box': the text is not valid UTF-8"},
};

TEST(XlsxReadSaveRead, EachShapeIsRefusedOrComesBack) {
    testing::TempFolder folder;
    for (const Shape& shape : kShapes)
        for (const bool scan : {true, false}) {
            // Each shape runs twice, once with cells scanned and once with them parsed; the trace
            // names which one a failure came from.
            SCOPED_TRACE(std::string(shape.name) + (scan ? ", scanned" : ", parsed"));
            const std::string bytes = shape.make();
            xlsx::ReadLimits limits;
            limits.scanCells = scan;
            // Only scanCells differs from the default limits.
            const testing::RoundTrip trip = testing::ReadSaveReadAgain(bytes, folder.Path().string(), limits);
            if (shape.refused != nullptr) {
                EXPECT_FALSE(trip.read);
                // The words may stand anywhere in the message. The full outcome is printed on a
                // mismatch, so the message that was actually given can be seen.
                EXPECT_NE(testing::ReadOutcome(bytes, scan).find(shape.refused), std::string::npos)
                    << testing::ReadOutcome(bytes, scan);
            } else {
                EXPECT_TRUE(trip.read) << testing::ReadOutcome(bytes, scan);
                // An empty difference means the read-back workbook matches the one first read.
                EXPECT_EQ(trip.difference, "");
            }
        }
}

// The largest double, its negative and the double below it are saved as
// the largest number a file keeps, of their sign; each reads back so.
TEST(XlsxReadSaveRead, TheLargestNumbersAreSavedAsAFileKeepsThem) {
    testing::TempFolder folder;
    const double largest = std::numeric_limits<double>::max();
    // Each row is a value written and the value a file keeps for it. Values past kLargestKept
    // become kLargestKept of their sign, and the smallest negative subnormal is kept exactly.
    const double cases[][2] = {{largest, xlsx::kLargestKept},
                               {-largest, -xlsx::kLargestKept},
                               {std::nextafter(largest, 0.0), xlsx::kLargestKept},
                               {xlsx::kLargestKept, xlsx::kLargestKept},
                               {-5e-324, -5e-324}};
    XlsxPersistence files;
    for (const auto& [value, kept] : cases) {
        WorkbookImage image;
        image.sheets.push_back({"FormData", host::xlSheetVisible, {}});
        // Row 900, column 2 holds the number. A date with more digits than a double keeps sits
        // beside it, so KeptDifference also covers dates.
        image.sheets[0].data.Set(900, 2, value);
        image.sheets[0].data.Set(900, 3, rt::Date{45000.123456789012345});
        files.Write(folder.File("book.xlsx"), image);
        const WorkbookImage back = files.Read(folder.File("book.xlsx"));
        EXPECT_EQ(back.sheets[0].data.Get(900, 2), rt::Variant(kept)) << value;
        // KeptNumber must agree with what the saved file actually reads back.
        EXPECT_EQ(xlsx::KeptNumber(value), kept) << value;
        EXPECT_EQ(testing::KeptDifference(image, back), "") << value;
    }
}

// Every hostile fixture the reader refuses, and those it reads come back.
TEST(XlsxReadSaveRead, TheReadersFixturesComeBack) {
    testing::TempFolder folder;
    // Each hostile fixture must be refused by the first read, so nothing of it is saved.
    for (const auto& c : testing::HostileCases()) {
        const testing::RoundTrip trip = testing::ReadSaveReadAgain(c.make(), folder.Path().string());
        EXPECT_FALSE(trip.read) << c.name;
    }
    // Two text boxes, the second holding a line break, and one picture anchor share one drawing.
    const std::string boxes = testing::TextBoxAnchor("One", "1", "1", "first") +
                              testing::TextBoxAnchor("Two", "2", "3", "second\nline") + testing::PictureAnchor("rIdP1");
    const auto png = testing::MakePng(4, 4);
    // Small versions of the hostile shapes, each of which the reader accepts.
    const struct {
        const char* name;
        std::vector<testing::ZipPart> parts;
    } readable[] = {
        {"a drawing shared by sheets",
         testing::SheetsSharingADrawing(3, boxes, {{"xl/media/image1.png", std::string(png.begin(), png.end())}})},
        {"rows bottom to top", testing::RowsBottomUp(50)},
        {"chart sheet entries", testing::ChartSheetEntries(3)},
        {"text boxes on many sheets", testing::TextBoxesOnManySheets(5, 3, 100)},
        {"bold numbers bottom to top", testing::BoldNumbers(20, 5, true, 100)},
        {"row heights", testing::SheetsSharingAPart(1, testing::RowHeights(30))},
        {"merged areas", testing::SheetsSharingAPart(1, testing::MergedAreas(40))},
        {"empty elements as styles", testing::EmptyElementsAsStyles(1000)},
    };
    for (const auto& c : readable) {
        // Each fixture is zipped here and must read, save and read back with no difference.
        const testing::RoundTrip trip = testing::ReadSaveReadAgain(MakeZip(c.parts), folder.Path().string());
        EXPECT_TRUE(trip.read) << c.name;
        EXPECT_EQ(trip.difference, "") << c.name;
    }
}

}  // namespace
}  // namespace kalvo::embedded
