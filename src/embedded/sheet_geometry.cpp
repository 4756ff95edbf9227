/*
 * Turns a sheet's column widths and row heights into point distances for placing things on it.
 * Widths in characters go through ColumnPoints; unset columns and rows take the platform defaults.
 * SheetX and SheetY sum column by column and row by row from A1.
 */
#include "embedded/sheet_geometry.h"

#include <cmath>

#include "embedded/sheet_data.h"

namespace kalvo::embedded {

double ColumnPoints(double chars) {
    // The small allowance keeps a width that is meant to be a whole number
    // of pixels from losing one to binary rounding.
    return std::floor(chars * 7.0 + 5.0 + 1e-9) * 0.75;
}

double ColumnWidthPoints(const SheetData& sheet, int32_t column) {
    return ColumnPoints(sheet.ColumnWidth(column).value_or(kDefaultColumnChars));
}

double RowHeightPoints(const SheetData& sheet, int32_t row) {
    return sheet.RowHeight(row).value_or(kDefaultRowHeight);
}

double RowsHeightPoints(const SheetData& sheet, int32_t top, int32_t bottom) {
    if (bottom < top) return 0;
    // Rows 1 to 10 with row 3 at 30 points: 150, plus 15 for row 3, gives 165.
    double height = static_cast<double>(bottom - top + 1) * kDefaultRowHeight;
    const auto& custom = sheet.RowHeights();
    for (auto it = custom.lower_bound(top); it != custom.end() && it->first <= bottom; ++it)
        height += it->second - kDefaultRowHeight;
    return height;
}

double SheetX(const SheetData& sheet, int32_t column) {
    double x = 0;
    for (int32_t c = 1; c < column; ++c) x += ColumnWidthPoints(sheet, c);
    return x;
}

double SheetY(const SheetData& sheet, int32_t row) {
    double y = 0;
    for (int32_t r = 1; r < row; ++r) y += RowHeightPoints(sheet, r);
    return y;
}

}  // namespace kalvo::embedded
