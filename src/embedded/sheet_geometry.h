// Where a sheet's cells lie, in points: the one conversion of column widths
// (characters) and row heights that everything placing things on a sheet
// uses (the printed pages, the templates' shapes), so they never disagree.
#pragma once

#include <cstdint>

namespace kalvo::embedded {

class SheetData;

// The platform's defaults: a column of 8.43 characters, a row of 15 points.
inline constexpr double kDefaultColumnChars = 8.43;
inline constexpr double kDefaultRowHeight = 15.0;

// A column width in characters as points: the width in digits of 7 pixels
// plus 5 pixels of padding, truncated to whole pixels as the platform draws
// them, at 0.75 points a pixel (96 dpi).
double ColumnPoints(double chars);

// One column's width and one row's height in points (the defaults where the
// sheet sets none).
double ColumnWidthPoints(const SheetData& sheet, int32_t column);
double RowHeightPoints(const SheetData& sheet, int32_t row);
// The rows' heights together, top to bottom, in time following the rows
// the sheet sets a height of, not the rows spanned.
double RowsHeightPoints(const SheetData& sheet, int32_t top, int32_t bottom);

// Sheet points from A1's top-left corner to a column's left edge and a
// row's top edge.
double SheetX(const SheetData& sheet, int32_t column);
double SheetY(const SheetData& sheet, int32_t row);

}  // namespace kalvo::embedded
