// How a sheet lies on printed pages: its print area, the sizes of its rows
// and columns in points, the scale and the page breaks. No drawing here.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "embedded/sheet_data.h"
#include "embedded/sheet_geometry.h"
#include "host/worksheet.h"

namespace kalvo::embedded::pdf {

// A4 in points.
inline constexpr double kA4Width = 595.28;
inline constexpr double kA4Height = 841.89;

// The blocks that print, in order: the print area's, else A1 to the last
// cell with a value, a format, a merge, a control or a shape.
std::vector<host::CellArea> PrintedAreas(const SheetData& sheet);

// The scale a printed block prints at under the sheet's page set-up, as
// LayOut finds it.
double PrintScale(const SheetData& sheet, const host::CellArea& area);

// One page: the rows it holds and where the block starts on it. A page that
// does not hold the title rows prints them first, above its own rows.
struct PageSlice {
    int32_t firstRow = 1;
    int32_t lastRow = 1;
    double originX = 0;  // page points of the area's left edge
    double originY = 0;  // page points of the printed block's top edge
    int32_t titleFirst = 1;
    int32_t titleLast = 0;  // below titleFirst: no title rows on this page

    bool HasTitles() const { return titleLast >= titleFirst; }
};

struct SheetLayout {
    host::CellArea area;
    double pageWidth = kA4Width;
    double pageHeight = kA4Height;
    double scale = 1.0;
    std::vector<double> columnLeft;  // sheet points from the area's left, per area column, plus the right edge
    std::vector<double> rowTop;      // sheet points from the area's top, per area row, plus the bottom edge
    std::vector<PageSlice> pages;

    // A column or row of the area, or the one just past its end (the edge).
    double ColumnX(int32_t column) const {
        assert(column >= area.left && static_cast<size_t>(column - area.left) < columnLeft.size());
        return columnLeft[static_cast<size_t>(column - area.left)];
    }
    double RowY(int32_t row) const {
        assert(row >= area.top && static_cast<size_t>(row - area.top) < rowTop.size());
        return rowTop[static_cast<size_t>(row - area.top)];
    }
    double Width() const { return columnLeft.back(); }
    double Height() const { return rowTop.back(); }
};

// A printed block's layout under the sheet's page set-up: paper,
// orientation, margins, centring, Zoom or fit to pages (scaled between 10 %
// and 100 %); pages break between rows. The title rows (those inside the
// block) repeat at the top of every page after the one that holds them.
SheetLayout LayOut(const SheetData& sheet, const host::CellArea& area);

// The cells of rows firstRow..lastRow inside the area that hold a value or
// a format, row by row: the only ones a page has to draw, however large its
// area.
using CellKey = std::pair<int32_t, int32_t>;  // (row, column)
std::vector<CellKey> CellsToPaint(const SheetData& sheet, const host::CellArea& area, int32_t firstRow,
                                  int32_t lastRow);

// The page header's distance from the paper's top edge (the platform's
// default header margin, 0.3 inch), in points.
inline constexpr double kHeaderMargin = 21.6;

// A header part as printed on page `page` of `pages`: &P the page number,
// &N the number of pages, && an ampersand; any other code prints as it is.
// At least the part a page prints (printed_text.h), not much more.
std::string HeaderText(std::string_view text, int32_t page, int32_t pages);

// A cell value as its number format shows it: General, 0, 0.0, 0.00,
// #,##0, #,##0.0, #,##0.00 and @; any other format prints as General.
std::string DisplayText(const rt::Variant& value, const std::string& numberFormat);

}  // namespace kalvo::embedded::pdf
