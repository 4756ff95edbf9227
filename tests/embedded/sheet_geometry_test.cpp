// The one conversion of column widths and row heights into points.
#include "embedded/sheet_geometry.h"

#include <gtest/gtest.h>

#include "embedded/sheet_data.h"

namespace kalvo::embedded {
namespace {

TEST(SheetGeometry, ColumnWidthsToWholePixels) {
    struct Case {
        double chars;
        double points;
    };
    // (chars * 7 + 5) pixels, truncated, at 0.75 points a pixel.
    const Case cases[] = {
        {8.43, 48.0},  // the platform's default column: 64 pixels
        {3.5, 21.75},  // 29.5 pixels: the half pixel is not drawn
        {0.0, 3.75},   {10.0, 56.25}, {40.0, 213.75},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ColumnPoints(c.chars), c.points) << c.chars;
}

TEST(SheetGeometry, EdgesAddUpTheColumnsAndRowsBefore) {
    SheetData sheet;
    sheet.SetColumnWidth(2, 3.5);
    sheet.SetRowHeight(2, 12.75);
    EXPECT_DOUBLE_EQ(SheetX(sheet, 1), 0.0);
    EXPECT_DOUBLE_EQ(SheetX(sheet, 3), 48.0 + 21.75);
    EXPECT_DOUBLE_EQ(SheetX(sheet, 4), 48.0 + 21.75 + 48.0);
    EXPECT_DOUBLE_EQ(SheetY(sheet, 1), 0.0);
    EXPECT_DOUBLE_EQ(SheetY(sheet, 4), 15.0 + 12.75 + 15.0);
    EXPECT_DOUBLE_EQ(ColumnWidthPoints(sheet, 2), 21.75);
    EXPECT_DOUBLE_EQ(RowHeightPoints(sheet, 3), kDefaultRowHeight);
}

}  // namespace
}  // namespace kalvo::embedded
