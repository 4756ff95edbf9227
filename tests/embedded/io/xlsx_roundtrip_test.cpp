// What survives a save and an open: values, formats, layout, page set-up,
// pictures, sheet order and visibility, copy origins and the restorer.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>

#include "embedded/host.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/io/xlsx_zip.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using rt::Variant;
using testing::TempFolder;

// Packs the channels with red in the lowest byte: Rgb(255, 242, 204) = 255 + 242*256 + 204*65536 =
// 13,431,551.
int32_t Rgb(int r, int g, int b) { return r + g * 256 + b * 65536; }

// The raw bits of a double, so a value is checked exactly, including cases that double == treats
// alike.
uint64_t Bits(double d) {
    uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// One visible sheet holding `data`, named "Data" unless another name is given.
WorkbookImage OneSheet(SheetData data, std::string name = "Data") {
    WorkbookImage image;
    image.sheets.push_back({std::move(name), host::xlSheetVisible, std::move(data)});
    return image;
}

// Writes and reads through one XlsxPersistence, which takes the restorer if one is given; the read
// happens before the temporary folder goes out of scope.
WorkbookImage RoundTrip(const WorkbookImage& image, XlsxPersistence::Restorer restorer = {}) {
    TempFolder folder;
    XlsxPersistence files(std::move(restorer));
    files.Write(folder.File("book.xlsx"), image);
    return files.Read(folder.File("book.xlsx"));
}

// Each value comes back with the same kind and value, except where the
// expected value differs (Integer and Long come back as Double).
TEST(XlsxRoundTrip, ValuesComeBackExactly) {
    // Exactly the 32,767-unit limit, so it must come back whole.
    const std::string longText(32767, 'x');
    const std::string kEmoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
    std::string controls;                           // 20,000 characters, 10,000 of them escaped in the file
    for (int i = 0; i < 10000; ++i) controls += i % 2 == 0 ? "a\x01" : "b\x1F";
    std::string notCharacters;  // U+FFFF is escaped too
    for (int i = 0; i < 10000; ++i) notCharacters += "c\xEF\xBF\xBF";
    // Each pair is the value written and the value expected back. Worked limits: 40,000 'y' come
    // back as 32,767; 32,765 'x' plus the two-unit emoji make exactly 32,767 units and fit; 32,766
    // 'x' plus the emoji would need 32,768, so the emoji and the 'z' after it are dropped rather
    // than half the emoji kept. Texts that look like the file's own escapes, such as "_x0041_",
    // must come back literally.
    const std::vector<std::pair<Variant, Variant>> cases = {
        {Variant(" a "), Variant(" a ")},
        {Variant("a\r\nb"), Variant("a\r\nb")},
        {Variant("_x0041_"), Variant("_x0041_")},
        {Variant("a_x005F_b_x00e9_"), Variant("a_x005F_b_x00e9_")},
        {Variant("\xC3\xA9\xE2\x80\x93\xF0\x9F\x98\x80"), Variant("\xC3\xA9\xE2\x80\x93\xF0\x9F\x98\x80")},
        {Variant("tab\there\x01\x1F"), Variant("tab\there\x01\x1F")},
        {Variant("1/2"), Variant("1/2")},
        {Variant(longText), Variant(longText)},
        // A cell keeps a longer text's first 32,767 UTF-16 units, never half
        // a character; the escapes the file needs do not count.
        {Variant(std::string(40000, 'y')), Variant(std::string(32767, 'y'))},
        {Variant(std::string(32765, 'x') + kEmoji), Variant(std::string(32765, 'x') + kEmoji)},
        {Variant(std::string(32766, 'x') + kEmoji + "z"), Variant(std::string(32766, 'x'))},
        {Variant(controls), Variant(controls)},
        {Variant(std::string(32760, 'x') + "_x0041_"), Variant(std::string(32760, 'x') + "_x0041_")},
        {Variant(notCharacters), Variant(notCharacters)},
        {Variant(22.4), Variant(22.4)},
        {Variant(268.8), Variant(268.8)},
        {Variant(1E+15), Variant(1E+15)},
        {Variant(5e-324), Variant(5e-324)},
        {Variant(-1.797693134862315e308), Variant(-1.797693134862315e308)},
        {Variant(int16_t{5}), Variant(5.0)},
        {Variant(int32_t{70000}), Variant(70000.0)},
        {Variant(true), Variant(true)},
        {Variant(false), Variant(false)},
        {Variant(rt::Date{45291.75}), Variant(rt::Date{45291.75})},
    };
    SheetData data;
    // Case i sits in row i + 1 of column A, so the last row holds the Date case checked at the
    // end.
    for (size_t i = 0; i < cases.size(); ++i) data.Set(static_cast<int32_t>(i + 1), 1, cases[i].first);
    const int32_t errors[] = {2000, 2007, 2015, 2023, 2029, 2036, 2042};
    // The seven error numbers go in rows 1 to 7 of column B.
    for (int i = 0; i < 7; ++i) data.Set(i + 1, 2, rt::ErrorValue{errors[i]});
    const WorkbookImage back = RoundTrip(OneSheet(data));
    const SheetData& got = back.sheets.at(0).data;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Variant& value = got.Get(static_cast<int32_t>(i + 1), 1);
        EXPECT_EQ(value, cases[i].second) << "row " << i + 1 << ": " << rt::DebugString(value);
        // A Double is also checked bit for bit, so values such as 5e-324 must come back exactly,
        // not just equal.
        if (value.Type() == rt::VarType::Double) {
            EXPECT_EQ(Bits(value.AsDouble()), Bits(cases[i].second.AsDouble())) << "row " << i + 1;
        }
    }
    for (int i = 0; i < 7; ++i) EXPECT_EQ(got.Get(i + 1, 2), Variant(rt::ErrorValue{errors[i]})) << errors[i];
    // A date in a General cell keeps its General format.
    EXPECT_EQ(got.FormatAt(static_cast<int32_t>(cases.size()), 1).numberFormat, "General");
}

// Long texts reach the file each once, whatever the cells that show them,
// each in its own place: the same text in cells of its own and a text one
// character apart, with and without the escapes the file needs.
TEST(XlsxRoundTrip, LongTextsAreHeldOnceAndEachComesBackToItsCells) {
    // Three texts of 5,000 characters or more: `other` adds one ordinary character to `plain`, and
    // `escaped` adds one control character.
    const std::string plain(5000, 'p');
    const std::string other = plain + "q";
    const std::string escaped = plain + "\x01";
    SheetData data;
    for (int32_t row = 1; row <= 300; ++row) {
        data.Set(row, 1, Variant(plain));  // each cell its own copy
        // Even rows get `other` and odd rows get `escaped`, 150 cells each.
        data.Set(row, 2, Variant(row % 2 == 0 ? other : escaped));
    }
    TempFolder folder;
    XlsxPersistence files;
    files.Write(folder.File("book.xlsx"), OneSheet(data));
    const auto parts = xlsx::ReadZip(testing::ReadBytes(folder.File("book.xlsx")), {});
    const std::string& strings = parts.at("xl/sharedStrings.xml");
    // 600 cells show these texts; the shared strings stay under 20,000 bytes only if each of the
    // three long texts is stored once.
    EXPECT_LT(strings.size(), 4 * plain.size());
    // Three distinct texts: plain, other and escaped.
    EXPECT_NE(strings.find("uniqueCount=\"3\""), std::string::npos) << strings.substr(0, 200);
    const WorkbookImage back = files.Read(folder.File("book.xlsx"));
    const SheetData& got = back.sheets.at(0).data;
    for (int32_t row = 1; row <= 300; ++row) {
        ASSERT_EQ(got.Get(row, 1), Variant(plain)) << row;
        ASSERT_EQ(got.Get(row, 2), Variant(row % 2 == 0 ? other : escaped)) << row;
    }
}

TEST(XlsxRoundTrip, ComputedNumbersComeBackToFifteenDigits) {
    SheetData data;
    // These results are not exact decimal values, so they are compared through CStr's text rather
    // than bit for bit.
    const double computed[] = {0.1 + 0.2, 1.0 / 3, 2.0 / 3 * 1e-200, 9.8 * 4.5 * 3};
    for (int i = 0; i < 4; ++i) data.Set(i + 1, 1, computed[i]);
    const WorkbookImage back = RoundTrip(OneSheet(data));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rt::CStr(back.sheets[0].data.Get(i + 1, 1)), rt::CStr(computed[i]));
}

// A cell holding "" or Null is not written, so the sheet read back has no cells at all.
TEST(XlsxRoundTrip, EmptyTextAndNullLeaveTheCellEmpty) {
    SheetData data;
    data.Set(1, 1, Variant(""));
    data.Set(2, 1, Variant(rt::Null));
    const WorkbookImage back = RoundTrip(OneSheet(data));
    EXPECT_EQ(back.sheets[0].data.CellCount(), 0u);
}

TEST(XlsxRoundTrip, FormatsWidthsAndMerges) {
    SheetData data;
    CellFormat filled;
    filled.fillColor = Rgb(255, 242, 204);
    filled.bold = true;
    filled.fontSize = 10.5;
    filled.numberFormat = "#,##0.000";
    filled.horizontalAlignment = xlRight;
    filled.fontName = "Arial";
    data.SetFormat({1, 1, 1, 1}, filled);
    data.Set(1, 1, 1234.5678);
    // The values 0 to 15 cover every mix of four border bits, in row 2, columns 1 to 16; odd
    // values are centred and even ones left-aligned, so alignment is checked beside each mix.
    for (uint8_t edges = 0; edges < 16; ++edges) {
        CellFormat bordered;
        bordered.borders = edges;
        bordered.horizontalAlignment = edges % 2 ? xlCenter : xlLeft;
        data.SetFormat({2, edges + 1, 2, edges + 1}, bordered);
    }
    CellFormat percent;
    percent.numberFormat = "0%";
    data.SetFormat({3, 1, 3, 1}, percent);
    data.Set(3, 1, 0.25);
    CellFormat text;
    text.numberFormat = "@";
    data.SetFormat({3, 2, 3, 2}, text);
    CellFormat black;
    // A fill colour of 0 must come back equal to the format that set it.
    black.fillColor = 0;
    data.SetFormat({3, 3, 3, 3}, black);
    // Each pair is the width set and the width read back: 10.5 comes back as 10.57, and the others
    // come back unchanged.
    const std::pair<double, double> widths[] = {{8.43, 8.43}, {12.71, 12.71}, {20, 20}, {10.5, 10.57}, {0.5, 0.5}};
    for (int i = 0; i < 5; ++i) data.SetColumnWidth(i + 1, widths[i].first);
    data.SetRowHeight(2, 30);
    data.SetRowHeight(7, 12.75);
    data.Merge({5, 1, 5, 3});
    data.Merge({6, 2, 9, 2});

    const WorkbookImage back = RoundTrip(OneSheet(data));
    const SheetData& got = back.sheets[0].data;
    EXPECT_EQ(got.FormatAt(1, 1), filled);
    for (uint8_t edges = 0; edges < 16; ++edges) {
        EXPECT_EQ(got.FormatAt(2, edges + 1).borders, edges);
        EXPECT_EQ(got.FormatAt(2, edges + 1).horizontalAlignment, edges % 2 ? xlCenter : xlLeft);
    }
    EXPECT_EQ(got.FormatAt(3, 1), percent);
    EXPECT_EQ(got.FormatAt(3, 2), text);
    EXPECT_EQ(got.FormatAt(3, 3), black);
    EXPECT_EQ(got.Get(1, 1), Variant(1234.5678));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(got.ColumnWidth(i + 1), widths[i].second) << "column " << i + 1;
    // Column 6 and row 1 were never sized, so nothing is read back for them.
    EXPECT_FALSE(got.ColumnWidth(6));
    EXPECT_EQ(got.RowHeight(2), 30);
    EXPECT_EQ(got.RowHeight(7), 12.75);
    EXPECT_FALSE(got.RowHeight(1));
    // Both merges come back in the order they were made.
    EXPECT_EQ(got.MergedAreas(), (std::vector<host::CellArea>{{5, 1, 5, 3}, {6, 2, 9, 2}}));
}

TEST(XlsxRoundTrip, PageSetups) {
    WorkbookImage image;
    SheetData fit;
    // Zoom is false, so the fit-to-pages values are the ones that apply on this sheet.
    fit.PageSetup().SetZoom(false);
    fit.PageSetup().SetFitToPagesWide(int32_t{1});
    fit.PageSetup().SetFitToPagesTall(false);
    SheetData zoomed;
    zoomed.PageSetup().SetZoom(int32_t{85});
    zoomed.PageSetup().SetFitToPagesWide(int32_t{2});  // not kept while Zoom is a number
    zoomed.PageSetup().SetOrientation(host::xlLandscape);
    zoomed.PageSetup().SetPaperSize(host::xlPaperA4);
    // Sets all four margins to 36 through member pointers.
    for (auto setter : {&EmbeddedPageSetup::SetLeftMargin, &EmbeddedPageSetup::SetRightMargin,
                        &EmbeddedPageSetup::SetTopMargin, &EmbeddedPageSetup::SetBottomMargin})
        (zoomed.PageSetup().*setter)(36);
    zoomed.PageSetup().SetPrintArea("A1:E40");
    zoomed.PageSetup().SetCenterHorizontally(true);
    zoomed.PageSetup().SetPrintGridlines(true);
    SheetData odd;
    // An odd margin is checked to six decimals; this sheet's top margin, never set, reads back as
    // 54.
    odd.PageSetup().SetLeftMargin(51.123456789);
    image.sheets = {{"Fit", -1, fit}, {"Zoomed", -1, zoomed}, {"Odd", -1, odd}};

    const WorkbookImage back = RoundTrip(image);
    const EmbeddedPageSetup& a = back.sheets[0].data.PageSetup();
    EXPECT_EQ(a.Zoom(), Variant(false));
    EXPECT_EQ(a.FitToPagesWide(), Variant(int32_t{1}));
    EXPECT_EQ(a.FitToPagesTall(), Variant(false));
    // Orientation was never set on this sheet and reads back as portrait.
    EXPECT_EQ(a.Orientation(), host::xlPortrait);
    const EmbeddedPageSetup& b = back.sheets[1].data.PageSetup();
    EXPECT_EQ(b.Zoom(), Variant(int32_t{85}));
    // The fit of 2 wide set beside a numeric Zoom comes back as 1, not 2.
    EXPECT_EQ(b.FitToPagesWide(), Variant(int32_t{1}));
    EXPECT_EQ(b.Orientation(), host::xlLandscape);
    EXPECT_EQ(b.PaperSize(), host::xlPaperA4);
    for (double margin : {b.LeftMargin(), b.RightMargin(), b.TopMargin(), b.BottomMargin()})
        EXPECT_NEAR(margin, 36, 1e-6);
    EXPECT_EQ(b.PrintArea(), "A1:E40");
    EXPECT_TRUE(b.CenterHorizontally());
    EXPECT_FALSE(b.CenterVertically());
    EXPECT_TRUE(b.PrintGridlines());
    const EmbeddedPageSetup& c = back.sheets[2].data.PageSetup();
    EXPECT_NEAR(c.LeftMargin(), 51.123456789, 1e-6);
    EXPECT_NEAR(c.TopMargin(), 54, 1e-6);
    EXPECT_EQ(c.PrintArea(), "");
}

// Some programs print every sheet that has a print area, hidden or not: a
// hidden sheet is saved without one; every other page set-up value stays.
TEST(XlsxRoundTrip, OnlyAShownSheetKeepsItsPrintArea) {
    WorkbookImage image;
    // One sheet for each visibility, named Sheet1 to Sheet3 from the count so far.
    for (int32_t visible : {host::xlSheetVisible, host::xlSheetHidden, host::xlSheetVeryHidden}) {
        SheetData data;
        data.Set(1, 1, Variant(std::string("x")));
        data.PageSetup().SetPrintArea("A1:R61");
        data.PageSetup().SetBottomMargin(18);
        image.sheets.push_back({"Sheet" + std::to_string(image.sheets.size() + 1), visible, data});
    }
    const WorkbookImage back = RoundTrip(image);
    ASSERT_EQ(back.sheets.size(), 3u);
    // Only the first, visible sheet keeps its print area.
    const char* const printAreas[] = {"A1:R61", "", ""};
    for (size_t i = 0; i < back.sheets.size(); ++i) {
        SCOPED_TRACE(back.sheets[i].name);
        EXPECT_EQ(back.sheets[i].data.PageSetup().PrintArea(), printAreas[i]);
        EXPECT_NEAR(back.sheets[i].data.PageSetup().BottomMargin(), 18, 1e-6);
    }
    // The hidden sheet stays hidden.
    EXPECT_EQ(back.sheets[1].visible, host::xlSheetHidden);
}

// A print area of several blocks is saved as it is and read back, block
// for block in its order, whatever the sheet's name; one block stays one.
TEST(XlsxRoundTrip, PrintAreasOfSeveralBlocks) {
    // Names with a comma or an apostrophe need quoting in a reference, and the second case's
    // blocks include a single cell.
    const std::pair<std::string, std::string> cases[] = {
        {"Summary", "A1:E10,A20:E30"},
        {"Bill, 2", "B2:C3,A1,D4:F9"},
        {"It's", "A1:E10,A20:E30"},
        {"One", "A1:R61"},
        // A name the writer cannot take as a sheet's keeps the first block.
        {"a!b", "A1:E10,A20:E30"},
    };
    WorkbookImage image;
    for (const auto& [sheet, area] : cases) {
        SheetData data;
        data.Set(1, 1, Variant(std::string("x")));
        data.PageSetup().SetPrintArea(area);
        image.sheets.push_back({sheet, host::xlSheetVisible, std::move(data)});
    }
    const WorkbookImage back = RoundTrip(image);
    ASSERT_EQ(back.sheets.size(), std::size(cases));
    // Every case except the last comes back as the text it was given.
    for (size_t i = 0; i + 1 < std::size(cases); ++i)
        EXPECT_EQ(back.sheets[i].data.PageSetup().PrintArea(), cases[i].second) << cases[i].first;
    // The last sheet, "a!b", keeps only its first block.
    EXPECT_EQ(back.sheets.back().data.PageSetup().PrintArea(), "A1:E10");
}

// The page header line and the rows repeated on every page come back on
// any sheet, shown or not; a header part is kept as the printed page shows
// it, and a left part that would take the header past 255 characters is cut
// short, never the page fields.
TEST(XlsxRoundTrip, HeaderLinesAndPrintTitles) {
    struct Case {
        std::string sheet;
        int32_t visible;
        std::string left, right, titleRows;
        std::string leftBack;  // the left part read back
    };
    const std::string longName(300, 'x');
    std::string longUmlauts;
    for (int i = 0; i < 300; ++i) longUmlauts += "\u00fc";
    const std::string page = "Page &P of &N";  // "&RPage &P of &N": 15 characters, so 238 are left
    // Worked cuts: "Long" keeps the first 238 of its 300 characters; "Wide" keeps 238 ü, which are
    // 476 bytes in UTF-8. A lone trailing "&" comes back doubled. In "Codes", "&&G" and
    // "&&[Picture]" stay, while "&G" and the control character are dropped. The title rows' text
    // comes back unchanged in every case.
    const Case cases[] = {
        {"Out_Sheet3", host::xlSheetVisible, "Shed S1", page, "$1:$1", "Shed S1"},
        {"Bill 'A', 2", host::xlSheetHidden, "Hall A && B", page, "$2:$3", "Hall A && B"},
        {"No name", host::xlSheetVisible, "", page, "", ""},
        {"No page", host::xlSheetVeryHidden, "ends in &", "", "$4:$4", "ends in &&"},
        {"Codes", host::xlSheetVisible, "P&&G &&[Picture] &G\u00fc\x01", page, "", "P&&G &&[Picture] \u00fc"},
        {"Long", host::xlSheetVisible, longName, page, "$1:$1", longName.substr(0, 238)},
        {"Wide", host::xlSheetVisible, longUmlauts, page, "", longUmlauts.substr(0, 238 * 2)},
        {"Plain", host::xlSheetVisible, "", "", "", ""},
    };
    WorkbookImage image;
    for (const Case& c : cases) {
        SheetData data;
        data.Set(1, 1, Variant(std::string("x")));
        data.PageSetup().SetLeftHeader(c.left);
        data.PageSetup().SetRightHeader(c.right);
        data.PageSetup().SetPrintTitleRows(c.titleRows);
        image.sheets.push_back({c.sheet, c.visible, std::move(data)});
    }
    image.sheets.push_back({"Shown", host::xlSheetVisible, SheetData()});
    const WorkbookImage back = RoundTrip(image);
    // Saving what was read once and reading it again must give the same values, so the cuts and
    // escapes are stable.
    const WorkbookImage again = RoundTrip(back);
    for (const WorkbookImage* read : {&back, &again}) {
        ASSERT_EQ(read->sheets.size(), std::size(cases) + 1);
        // Only the case sheets are checked; the extra "Shown" sheet has none of these settings.
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].sheet);
            const EmbeddedPageSetup& setup = read->sheets[i].data.PageSetup();
            EXPECT_EQ(setup.LeftHeader(), cases[i].leftBack);
            EXPECT_EQ(setup.RightHeader(), cases[i].right);
            EXPECT_EQ(setup.PrintTitleRows(), cases[i].titleRows);
        }
    }
}

// Another program's titles may name columns too, its print area several
// blocks, and its header a centre part: the rows, every block in order and
// the left and right parts are what is read.
TEST(XlsxRoundTrip, AnotherProgramsTitleRowsPrintAreasAndHeaderParts) {
    // A file written by hand in another program's form, read without ever being saved.
    std::vector<testing::ZipPart> parts = testing::MinimalWorkbookParts();
    testing::SetPart(
        parts, "xl/workbook.xml",
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets><definedNames>"
        "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">Data!$A:$B,Data!$2:$3</definedName>"
        "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Data!$A$1:$E$10,'Da,ta'!$A$20:$E$30</definedName>"
        "</definedNames></workbook>");
    // The header decodes to "&CTitle&LLeft &&&RPage &P of &N", so the left part is "Left &&", the
    // right part is "Page &P of &N", and the centre part "Title" is not kept.
    testing::SetPart(
        parts, "xl/worksheets/sheet1.xml",
        "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData/><headerFooter><oddHeader>&amp;CTitle&amp;LLeft &amp;&amp;&amp;RPage &amp;P of "
        "&amp;N</oddHeader></headerFooter></worksheet>");
    TempFolder folder;
    testing::WriteBytes(folder.File("other.xlsx"), testing::MakeZip(parts));
    const WorkbookImage image = XlsxPersistence().Read(folder.File("other.xlsx"));
    const EmbeddedPageSetup& setup = image.sheets.at(0).data.PageSetup();
    // Of "$A:$B,$2:$3", only the rows are read.
    EXPECT_EQ(setup.PrintTitleRows(), "$2:$3");
    // Both blocks are read, even though the second names the quoted sheet 'Da,ta'.
    EXPECT_EQ(setup.PrintArea(), "A1:E10,A20:E30");
    EXPECT_EQ(setup.LeftHeader(), "Left &&");
    EXPECT_EQ(setup.RightHeader(), "Page &P of &N");
}

TEST(XlsxRoundTrip, PicturesKeepBytesNameAndPlace) {
    TempFolder folder;
    // A 40 by 20 PNG is written to disk and given to the shape by path; the bytes read back must
    // equal these.
    const auto png = testing::MakePng(40, 20);
    testing::WriteBytes(folder.File("logo.png"), std::string(png.begin(), png.end()));
    SheetData data;
    data.SetColumnWidth(1, 20);
    data.SetRowHeight(1, 24);
    // The shape is placed at left 150, top 30, width 90 and height 45, the values checked after
    // the read.
    EmbeddedShape& logo = data.Shapes().emplace_back("Logo", 150, 30, 90, 45);
    logo.Fill().UserPicture(folder.File("logo.png"));
    data.Shapes().emplace_back("EmptyFrame", 0, 0, 10, 10);  // no picture: the restorer's matter
    const WorkbookImage back = RoundTrip(OneSheet(data));
    const SheetData& got = back.sheets[0].data;
    // Only the shape with a picture is saved, so one shape comes back.
    ASSERT_EQ(got.Shapes().size(), 1u);
    const EmbeddedShape& shape = got.Shapes().front();
    EXPECT_EQ(shape.Name(), "Logo");
    EXPECT_EQ(shape.FillState().PictureBytes(), png);
    // Places and sizes may drift by up to 0.75 points through the file.
    EXPECT_NEAR(shape.Left(), 150, 0.75);
    EXPECT_NEAR(shape.Top(), 30, 0.75);
    EXPECT_NEAR(shape.Width(), 90, 0.75);
    EXPECT_NEAR(shape.Height(), 45, 0.75);
}

TEST(XlsxRoundTrip, SheetOrderVisibilityAndOrigins) {
    WorkbookImage image;
    // Covers a hidden first sheet, a very hidden sheet in the middle, and a name with an
    // apostrophe, an ampersand and angle brackets.
    image.sheets = {{"Hidden first", host::xlSheetHidden, {}},
                    {"Kalvo", host::xlSheetVisible, {}},
                    {"Very hidden", host::xlSheetVeryHidden, {}},
                    {"Out_Sheet2", host::xlSheetVisible, {}},
                    {"It's & <odd>", host::xlSheetVisible, {}}};
    image.sheets[3].data.SetTemplateOrigin("Master3");
    image.sheets[4].data.SetTemplateOrigin("Master2");
    const WorkbookImage back = RoundTrip(image);
    ASSERT_EQ(back.sheets.size(), 5u);
    // The very hidden sheet at index 2 comes back as hidden; every other sheet keeps its own
    // visibility.
    const int32_t visibility[] = {host::xlSheetHidden, host::xlSheetVisible, host::xlSheetHidden,
                                  host::xlSheetVisible, host::xlSheetVisible};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(back.sheets[i].name, image.sheets[i].name);
        EXPECT_EQ(back.sheets[i].visible, visibility[i]) << image.sheets[i].name;
        EXPECT_EQ(back.sheets[i].data.TemplateOrigin(), image.sheets[i].data.TemplateOrigin()) << image.sheets[i].name;
    }
    // The read reports the workbook's format as Open XML.
    EXPECT_EQ(back.fileFormat, host::xlOpenXMLWorkbook);
}

// A small stand-in for the template's per-sheet builders: every sheet made
// from Master2 or Master3 gets its project box and logo frame back.
void RestoreProjectBoxes(WorkbookImage& image) {
    // A sheet with no template origin is judged by its own name, so the sheet named Master2 gets a
    // box too.
    for (auto& sheet : image.sheets) {
        const std::string& origin = sheet.data.TemplateOrigin();
        const std::string& from = origin.empty() ? sheet.name : origin;
        if (from != "Master2" && from != "Master3") continue;
        // Every matching sheet gets a new, empty txtProject text box.
        sheet.data.Controls().emplace_back("txtProject", EmbeddedOleObject::Kind::TextBox);
        bool hasLogo = false;
        for (const auto& shape : sheet.data.Shapes()) hasLogo = hasLogo || shape.Name() == "Logo";
        // A Logo is added only when the sheet has none.
        if (!hasLogo) sheet.data.Shapes().emplace_back("Logo", 0, 0, 100, 50);
    }
}

// A hidden master with a text box is copied to a visible sheet, saved and closed; reopening must
// return the sheet order and template origins, and the restorer must put back the controls.
TEST(XlsxRoundTrip, TheRestorerRebuildsControlsFromEachSheetsTemplate) {
    TempFolder folder;
    EmbeddedHost host;
    host.SetPersistence(std::make_unique<XlsxPersistence>(RestoreProjectBoxes));
    host.Application().SetDisplayAlerts(false);
    EmbeddedWorkbook& book = host.Workbooks().Create("Kalvo.xlsx");
    book.AddSheet("Kalvo");
    EmbeddedWorksheet& master = book.AddSheet("Master2", host::xlSheetHidden);
    master.Data().SetTemplateOrigin("Master2");
    master.AddTextBox("txtProject");
    EmbeddedWorksheet& copy = book.CopySheet(master, master);
    copy.SetVisible(host::xlSheetVisible);
    copy.SetName("Out_Sheet2");
    copy.Data().Set(1, 1, Variant("kept"));
    book.SaveAs(folder.File("Kalvo.xlsx"), host::xlOpenXMLWorkbook);
    // Close(false) must return true before the file is opened again.
    ASSERT_TRUE(book.Close(false));

    // Open returns the general workbook type, so it is cast to reach EmbeddedWorkbook members.
    auto& reopened = static_cast<EmbeddedWorkbook&>(host.Workbooks().Open(folder.File("Kalvo.xlsx"), false));
    EXPECT_EQ(reopened.SheetNames(), (std::vector<std::string>{"Kalvo", "Master2", "Out_Sheet2"}));
    EmbeddedWorksheet& out = reopened.Sheet("Out_Sheet2");
    EXPECT_EQ(out.Data().TemplateOrigin(), "Master2");
    // The box comes back empty because the restorer builds it anew.
    EXPECT_EQ(out.OLEObjects("txtProject").Text(), "");
    EXPECT_EQ(out.Shapes("Logo").Name(), "Logo");
    EXPECT_EQ(out.Data().Get(1, 1), Variant("kept"));
    EXPECT_EQ(reopened.Sheet("Master2").OLEObjects("txtProject").TypeName(), "TextBox");
    // "Kalvo" has no origin and is not a master, so the restorer gives it no box and the lookup
    // throws.
    EXPECT_THROW(reopened.Sheet("Kalvo").OLEObjects("txtProject"), rt::Error);
}

// libxlsxwriter prints numbers with the C library; a comma-decimal process
// locale must not reach the file.
TEST(XlsxRoundTrip, ACommaLocaleDoesNotReachTheFile) {
    const char* chosen = nullptr;
    // The first of these locale names the C library accepts is used; if none is accepted, the test
    // is skipped.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name)) {
            chosen = name;
            break;
        }
    if (!chosen) GTEST_SKIP() << "no comma-decimal locale is installed";
    struct Restore {
        // Sets LC_NUMERIC back to "C" on every way out of the test, including a failed ASSERT.
        ~Restore() { std::setlocale(LC_NUMERIC, "C"); }
    } restore;
    // Confirms that the chosen locale really uses a decimal comma before anything is saved.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    SheetData data;
    // Three kinds of numbers go into the file: a cell value, a column width and a margin.
    data.Set(1, 1, 22.4);
    data.SetColumnWidth(1, 12.71);
    data.PageSetup().SetLeftMargin(36);
    const WorkbookImage back = RoundTrip(OneSheet(data));
    const SheetData& got = back.sheets[0].data;
    // Under a comma locale, a number printed as "22,4" would not read back as 22.4.
    EXPECT_EQ(got.Get(1, 1), Variant(22.4));
    EXPECT_EQ(got.ColumnWidth(1), 12.71);
    EXPECT_NEAR(got.PageSetup().LeftMargin(), 36, 1e-6);
}

}  // namespace
}  // namespace kalvo::embedded
