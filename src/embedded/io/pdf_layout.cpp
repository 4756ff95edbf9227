/*
 * Works out where a sheet's printed blocks lie on pages. PrintedAreas finds the blocks, and LayOut
 * turns column widths and row heights into running edges. It then takes a scale from Zoom or
 * fit-to-pages through ScaleOf and cuts the rows into page slices whose origins come from margins
 * and centring. PrintScale uses the same PaperOf and ScaleOf, so its result matches the layout's
 * scale. CellsToPaint, HeaderText and DisplayText serve drawing: the cells a page visits, the
 * header's page codes, and how a value is shown.
 */
#include "embedded/io/pdf_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "embedded/cell_address.h"
#include "embedded/io/printed_text.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"

namespace kalvo::embedded::pdf {

namespace {

constexpr double kMinScale = 0.10;
constexpr double kMaxScale = 1.00;

// The cell a point of the sheet (from A1) falls in.
int32_t ColumnAt(const SheetData& sheet, double x) {
    // Column widths are added from column 1 until the running right edge passes x. A point exactly
    // on an edge falls in the next column, and a point past every column gives the last. For
    // example, with 48-point columns and x = 50, the edge is 48 after column 1 and 96 after column
    // 2, so the result is 2.
    int32_t column = 1;
    for (double left = 0; column < host::kSheetColumns; ++column) {
        left += ColumnWidthPoints(sheet, column);
        if (left > x) break;
    }
    return column;
}

// Row heights are added the same way.
int32_t RowAt(const SheetData& sheet, double y) {
    int32_t row = 1;
    for (double top = 0; row < host::kSheetRows; ++row) {
        top += RowHeightPoints(sheet, row);
        if (top > y) break;
    }
    return row;
}

// Only the bottom and right grow; the used range always starts at A1.
void Extend(host::CellArea& used, int32_t row, int32_t column) {
    used.bottom = std::max(used.bottom, row);
    used.right = std::max(used.right, column);
}

// Zoom, or the fit: False (or a missing count) leaves that direction free.
double ScaleOf(const SheetData& sheet, double width, double height, double printWidth, double printHeight) {
    const EmbeddedPageSetup& page = sheet.PageSetup();
    const rt::Variant zoom = page.Zoom();
    double scale = kMaxScale;
    // A numeric, non-boolean Zoom wins: 75 gives 0.75.
    if (zoom.Type() != rt::VarType::Boolean && rt::IsNumeric(zoom)) {
        scale = rt::CDbl(zoom) / 100.0;
    } else {
        // Each direction scales by pages * room / extent. A width of 1200 points, 500 points of
        // room and one page wide give 0.4167. With FitToPagesTall False, the tall direction gives
        // 1.0, and the smaller value, 0.4167, is used.
        auto fit = [](const rt::Variant& pages, double extent, double room) {
            // A boolean, a non-number, a count below 1 or a zero extent leaves that direction at
            // full size.
            if (pages.Type() == rt::VarType::Boolean || !rt::IsNumeric(pages) || rt::CDbl(pages) < 1) return kMaxScale;
            return extent <= 0 ? kMaxScale : rt::CDbl(pages) * room / extent;
        };
        scale = std::min(fit(page.FitToPagesWide(), width, printWidth), fit(page.FitToPagesTall(), height, printHeight));
    }
    // The clamp means fitting never enlarges: a Zoom of 400 prints at 1.0, and 5 prints at 0.10.
    return std::clamp(scale, kMinScale, kMaxScale);
}

// The paper under the page set-up's orientation, and the room its margins
// leave to print in.
struct Paper {
    double width = kA4Width, height = kA4Height;
    double printWidth = 0, printHeight = 0;
};

Paper PaperOf(const EmbeddedPageSetup& page) {
    Paper paper;
    // Landscape swaps the A4 sides before the margins are taken off.
    if (page.Orientation() == host::xlLandscape) std::swap(paper.width, paper.height);
    paper.printWidth = paper.width - page.LeftMargin() - page.RightMargin();
    paper.printHeight = paper.height - page.TopMargin() - page.BottomMargin();
    return paper;
}

// The title rows that lie inside the printed block, first and last.
std::optional<std::pair<int32_t, int32_t>> TitlesWithin(const SheetData& sheet, const host::CellArea& area) {
    const auto span = sheet.PageSetup().TitleRowSpan();
    if (!span) return std::nullopt;
    // The title span is cut to the block; if the two do not overlap, top exceeds bottom and there
    // are no titles.
    const int32_t top = std::max(span->first, area.top);
    const int32_t bottom = std::min(span->second, area.bottom);
    if (top > bottom) return std::nullopt;
    return std::pair{top, bottom};
}

}  // namespace

double PrintScale(const SheetData& sheet, const host::CellArea& area) {
    double width = 0;
    // Sums the same widths and heights LayOut uses, with the same paper, so the result equals the
    // layout's scale.
    for (int32_t column = area.left; column <= area.right; ++column) width += ColumnWidthPoints(sheet, column);
    const Paper paper = PaperOf(sheet.PageSetup());
    return ScaleOf(sheet, width, RowsHeightPoints(sheet, area.top, area.bottom), paper.printWidth, paper.printHeight);
}

std::vector<host::CellArea> PrintedAreas(const SheetData& sheet) {
    // A print area that parses wins. Otherwise the block runs from A1 to the farthest value,
    // non-default format, merge corner, control anchor or shape.
    if (auto areas = ParseAreas(sheet.PageSetup().PrintArea())) return *areas;
    host::CellArea used{1, 1, 1, 1};
    sheet.ForEachCell([&](int32_t row, int32_t column, const rt::Variant&) { Extend(used, row, column); });
    sheet.ForEachFormat([&](int32_t row, int32_t column, const CellFormat& format) {
        if (!(format == CellFormat{})) Extend(used, row, column);
    });
    for (const host::CellArea& merged : sheet.MergedAreas()) Extend(used, merged.bottom, merged.right);
    for (const EmbeddedOleObject& control : sheet.Controls()) {
        if (control.Anchor()) Extend(used, control.Anchor()->bottom, control.Anchor()->right);
    }
    for (const EmbeddedShape& shape : sheet.Shapes()) {
        // The 0.01 is taken off so that a shape ending exactly on a row or column edge does not
        // reach into the next one, which RowAt and ColumnAt would otherwise choose.
        Extend(used, RowAt(sheet, shape.Top() + shape.Height() - 0.01),
               ColumnAt(sheet, shape.Left() + shape.Width() - 0.01));
    }
    return {used};
}

std::vector<CellKey> CellsToPaint(const SheetData& sheet, const host::CellArea& area, int32_t firstRow,
                                  int32_t lastRow) {
    // The set drops cells found both by value and by format, and orders them by (row, column),
    // that is, row by row.
    std::set<CellKey> cells;
    sheet.ForEachFormat(firstRow, lastRow, [&](int32_t row, int32_t column, const CellFormat&) {
        if (column >= area.left && column <= area.right) cells.insert({row, column});
    });
    sheet.ForEachCell({firstRow, area.left, lastRow, area.right},
                      [&](int32_t row, int32_t column, const rt::Variant&) { cells.insert({row, column}); });
    return {cells.begin(), cells.end()};
}

SheetLayout LayOut(const SheetData& sheet, const host::CellArea& area) {
    const EmbeddedPageSetup& page = sheet.PageSetup();
    const Paper paper = PaperOf(page);
    SheetLayout layout;
    layout.area = area;
    layout.pageWidth = paper.width;
    layout.pageHeight = paper.height;
    double x = 0;
    // Each column gets its left edge, plus one final entry for the right edge, so Width is the
    // last entry and ColumnX(right + 1) is valid.
    for (int32_t c = layout.area.left; c <= layout.area.right; ++c) {
        layout.columnLeft.push_back(x);
        x += ColumnWidthPoints(sheet, c);
    }
    layout.columnLeft.push_back(x);
    double y = 0;
    for (int32_t r = layout.area.top; r <= layout.area.bottom; ++r) {
        layout.rowTop.push_back(y);
        y += RowHeightPoints(sheet, r);
    }
    layout.rowTop.push_back(y);
    const double printWidth = paper.printWidth, printHeight = paper.printHeight;
    layout.scale = ScaleOf(sheet, layout.Width(), layout.Height(), printWidth, printHeight);
    const double s = layout.scale;
    const double originX =
        page.LeftMargin() + (page.CenterHorizontally() ? std::max(0.0, (printWidth - layout.Width() * s) / 2) : 0);
    const auto titles = TitlesWithin(sheet, layout.area);
    // The title height is measured in unscaled sheet points. RowY(second + 1) stays in range
    // because TitlesWithin keeps second at or above bottom.
    const double titleHeight = titles ? layout.RowY(titles->second + 1) - layout.RowY(titles->first) : 0;
    int32_t first = layout.area.top;
    while (first <= layout.area.bottom) {
        // Titles repeat only on pages that start below the title rows.
        const bool withTitles = titles && first > titles->second;
        const double room = printHeight - (withTitles ? titleHeight * s : 0);
        int32_t last = first;
        // At least one row a page; more while they fit.
        while (last < layout.area.bottom && (layout.RowY(last + 2) - layout.RowY(first)) * s <= room + 1e-6) ++last;
        // The block height includes the repeated titles and is used only for vertical centring.
        const double blockHeight = (layout.RowY(last + 1) - layout.RowY(first) + (withTitles ? titleHeight : 0)) * s;
        const double originY =
            page.TopMargin() + (page.CenterVertically() ? std::max(0.0, (printHeight - blockHeight) / 2) : 0);
        PageSlice slice{first, last, originX, originY};
        // Without titles, the slice keeps titleFirst 1 and titleLast 0, so HasTitles is false.
        if (withTitles) std::tie(slice.titleFirst, slice.titleLast) = *titles;
        layout.pages.push_back(slice);
        first = last + 1;
    }
    return layout;
}

std::string HeaderText(std::string_view text, int32_t page, int32_t pages) {
    std::string out;
    // Only what a page can print is built: a page's header costs as much
    // whatever its codes would expand to.
    for (size_t i = 0; i < text.size() && out.size() < 4 * kPrintedUnits; ++i) {
        // The code is the character after an '&', or '\0' for a plain character or a trailing '&'.
        // With "Page &P of &N" on page 2 of 5, the result is "Page 2 of 5". An unknown code such
        // as &D copies '&' and then, on the next pass, 'D'.
        const char code = i + 1 < text.size() && text[i] == '&' ? text[i + 1] : '\0';
        if (code == 'P' || code == 'p') out += std::to_string(page);
        else if (code == 'N' || code == 'n') out += std::to_string(pages);
        else if (code == '&') out += '&';
        else {
            out += text[i];
            continue;
        }
        // Skips the code character of a recognised pair.
        ++i;
    }
    return out;
}

std::string DisplayText(const rt::Variant& value, const std::string& numberFormat) {
    const bool number = value.Type() == rt::VarType::Double || value.Type() == rt::VarType::Integer ||
                        value.Type() == rt::VarType::Long;
    // Only Double, Integer and Long count as numbers. Any other type, or the text format "@",
    // prints as CStr gives it.
    if (!number || numberFormat == "@") return rt::CStr(value);
    struct Pattern {
        const char* format;
        int decimals;
        bool commas;
    };
    static constexpr Pattern kPatterns[] = {{"0", 0, false},     {"0.0", 1, false},     {"0.00", 2, false},
                                            {"#,##0", 0, true},  {"#,##0.0", 1, true},  {"#,##0.00", 2, true}};
    for (const Pattern& p : kPatterns) {
        // Formats must match exactly. Fixed takes the pattern's decimals and the inverse of its
        // commas flag, so 1234.5 under "#,##0.00" gives decimals 2 with commas.
        if (numberFormat == p.format) return rt::wsf::Fixed(rt::CDbl(value), p.decimals, !p.commas);
    }
    return rt::CStr(value);
}

}  // namespace kalvo::embedded::pdf
