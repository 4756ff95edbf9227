// How a sheet lies on printed pages: title rows repeated, header codes.
#ifdef KALVO_HAS_PDF

#include "embedded/io/pdf_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "embedded/io/printed_text.h"

namespace kalvo::embedded::pdf {
namespace {

TEST(PdfLayout, HeaderCodes) {
    struct Case {
        const char* text;
        const char* printed;
    };
    const Case cases[] = {
        {"Sheet &P of &N", "Sheet 2 of 7"}, {"Hall A && B", "Hall A & B"}, {"&p/&n", "2/7"},
        {"&D stays", "&D stays"},           {"ends in &", "ends in &"},    {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HeaderText(c.text, 2, 7), c.printed) << c.text;
    // A header of many codes is built as far as a page prints it.
    std::string codes;
    for (int i = 0; i < 100000; ++i) codes += "&P&&";
    const std::string printed = HeaderText(codes, 123, 7);
    EXPECT_LE(printed.size(), 4 * kPrintedUnits + 8);
    EXPECT_EQ(PrintedPart(printed).substr(0, 8), "123&123&");
    EXPECT_EQ(PrintedPart(printed).size(), kPrintedUnits);
}

// A page over the whole sheet visits only what its cells hold: values,
// formats (a border, a fill), row by row; nothing outside the area or rows.
TEST(PdfLayout, PaintedCellsAreThoseThatHoldSomething) {
    SheetData sheet;
    sheet.Set(1, 1, rt::Variant(std::string("A1")));
    sheet.Set(host::kSheetRows, host::kSheetColumns, rt::Variant(std::string("stray")));
    CellFormat ruled;
    ruled.borders = kBorderTop;
    sheet.SetFormat({3, 2, 3, 3}, ruled);
    const host::CellArea whole{1, 1, host::kSheetRows, host::kSheetColumns};
    using Cells = std::vector<CellKey>;
    EXPECT_EQ(CellsToPaint(sheet, whole, 1, host::kSheetRows),
              (Cells{{1, 1}, {3, 2}, {3, 3}, {host::kSheetRows, host::kSheetColumns}}));
    EXPECT_EQ(CellsToPaint(sheet, whole, 2, 3), (Cells{{3, 2}, {3, 3}}));
    EXPECT_EQ(CellsToPaint(sheet, {1, 1, 3, 2}, 1, 3), (Cells{{1, 1}, {3, 2}}));
}

// A list of 120 rows, one page wide: every page after the first starts with
// the title row, and no page holds more than its room.
TEST(PdfLayout, TitleRowsRepeatOnEveryLaterPage) {
    SheetData sheet;
    for (int32_t row = 1; row <= 120; ++row) sheet.Set(row, 1, rt::Variant(static_cast<double>(row)));
    sheet.SetRowHeight(1, 30.0);
    EmbeddedPageSetup& page = sheet.PageSetup();
    page.SetZoom(false);
    page.SetFitToPagesTall(false);
    page.SetPrintArea("A1:E120");
    page.SetPrintTitleRows("$1:$1");
    const SheetLayout layout = LayOut(sheet, PrintedAreas(sheet).front());
    ASSERT_GE(layout.pages.size(), 2u);
    const double room = layout.pageHeight - page.TopMargin() - page.BottomMargin();
    int32_t next = 1;
    for (size_t i = 0; i < layout.pages.size(); ++i) {
        const PageSlice& slice = layout.pages[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(slice.firstRow, next);
        EXPECT_EQ(slice.HasTitles(), i > 0);
        if (i > 0) {
            EXPECT_EQ(slice.titleFirst, 1);
            EXPECT_EQ(slice.titleLast, 1);
        }
        const double titles = i > 0 ? 30.0 : 0.0;
        EXPECT_LE((layout.RowY(slice.lastRow + 1) - layout.RowY(slice.firstRow) + titles) * layout.scale,
                  room + 1e-6);
        next = slice.lastRow + 1;
    }
    EXPECT_EQ(next, 121);

    page.SetPrintTitleRows("");  // no titles: nothing repeats
    for (const PageSlice& slice : LayOut(sheet, PrintedAreas(sheet).front()).pages) EXPECT_FALSE(slice.HasTitles());
    EXPECT_THROW(page.SetPrintTitleRows("A1"), rt::Error);
}

}  // namespace
}  // namespace kalvo::embedded::pdf

#endif
