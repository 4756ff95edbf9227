// Cells of the embedded host: values kept as assigned, End, block reads and
// writes, addresses and reversed corners.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include "embedded/cell_address.h"
#include "embedded/host.h"
#include "runtime/error.h"
#include "support/error_number.h"

namespace kalvo::embedded {
namespace {

using host::CellArea;
using rt::Variant;

// Each test gets a fresh host with one workbook, "Book.xlsx", which holds one sheet, "Data".
class CellsTest : public ::testing::Test {
protected:
    CellsTest() : book(host.Workbooks().Create("Book.xlsx")), sheet(book.AddSheet("Data")) {}

    // Members are initialized in declaration order. host must come before book and sheet, because
    // they are references taken from it in the constructor.
    EmbeddedHost host;
    EmbeddedWorkbook& book;
    EmbeddedWorksheet& sheet;
};

using kalvo::testing::ErrorNumberOf;

// A value comes back with the Variant type it was stored with. Text that looks like a number, a
// date or a formula stays text, and an Integer stays an Integer.
TEST_F(CellsTest, CellsKeepTheVariantAsAssigned) {
    const Variant values[] = {Variant("12"), Variant("1/2/2025"), Variant("=A1"), Variant(12.5), Variant(true),
                              Variant(int16_t{3}), Variant(rt::ErrorValue{rt::xlErrNA})};
    int32_t row = 1;
    for (const Variant& value : values) {
        sheet.Cells(row, 2).SetValue(value);
        EXPECT_EQ(sheet.Cells(row, 2).Value(), value) << rt::DebugString(value);
        ++row;
    }
    EXPECT_TRUE(sheet.Cells(100, 100).Value().IsEmpty());
    sheet.Cells(1, 2).SetValue(Variant());
    EXPECT_TRUE(sheet.Cells(1, 2).Value().IsEmpty());
    // "" empties a cell, as on the platform, in one cell or a block.
    sheet.Cells(2, 2).SetValue(Variant(""));
    EXPECT_TRUE(sheet.Cells(2, 2).Value().IsEmpty());
    // "" empties every cell when it is written as a scalar to a block.
    sheet.Range("B3:B4").SetValue(Variant(""));
    EXPECT_TRUE(sheet.Cells(3, 2).Value().IsEmpty());
    EXPECT_TRUE(sheet.Cells(4, 2).Value().IsEmpty());
}

// A block write checks every value before it writes one: a refused value
// leaves the whole block as it was.
TEST_F(CellsTest, ARefusedBlockWriteWritesNothing) {
    // A one-based 2 by 2 block whose last value is an object reference. The write fails with
    // errTypeMismatch, and the three text values before it are not written either.
    rt::Array block(1, 2, 1, 2);
    block.At(1, 1) = Variant("new");
    block.At(1, 2) = Variant("new");
    block.At(2, 1) = Variant("new");
    block.At(2, 2) = Variant(static_cast<rt::Object*>(&sheet));
    sheet.Cells(1, 1).SetValue(Variant("old"));
    EXPECT_EQ(ErrorNumberOf([&] { sheet.Range("A1:B2").SetValue(Variant(block)); }), rt::errTypeMismatch);
    EXPECT_EQ(sheet.Cells(1, 1).Value(), Variant("old"));
    EXPECT_TRUE(sheet.Cells(1, 2).Value().IsEmpty());
    // Only the "old" cell written before the failed block remains.
    EXPECT_EQ(sheet.Data().CellCount(), 1u);
}

// Valid rows are 1 to 1048576 and valid columns are 1 to 16384. The last corner cell can be
// written, but 0 or one past either edge is refused with errHostRefused.
TEST_F(CellsTest, SheetSizeAndCellsOutsideIt) {
    EXPECT_EQ(sheet.RowsCount(), 1048576);
    EXPECT_EQ(sheet.ColumnsCount(), 16384);
    sheet.Cells(1048576, 16384).SetValue(Variant(1.0));
    for (auto [row, column] : {std::pair{0, 1}, {1, 0}, {1048577, 1}, {1, 16385}}) {
        EXPECT_EQ(ErrorNumberOf([&] { sheet.Cells(row, column); }), rt::errHostRefused) << row << "," << column;
    }
    EXPECT_THROW(sheet.Cells(1, 1).Offset(-1, 0), rt::Error);
}

// filledRows lists the positions written with "x" before the move: rows of column C for xlUp and
// xlDown, or columns of row 5 for left and right. from and expected are positions on that same
// line.
struct EndCase {
    const char* name;
    std::vector<int32_t> filledRows;  // in column C (3) / row 5 for the left cases
    int32_t from;
    int32_t direction;
    int32_t expected;
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class EndTest : public CellsTest, public ::testing::WithParamInterface<EndCase> {};

// The direction picks the axis. The second check makes sure End never leaves the starting column
// (3) or row (5).
TEST_P(EndTest, FindsTheCellThePlatformFinds) {
    const EndCase& c = GetParam();
    const bool vertical = c.direction == host::xlUp || c.direction == host::xlDown;
    for (int32_t at : c.filledRows) (vertical ? sheet.Cells(at, 3) : sheet.Cells(5, at)).SetValue(Variant("x"));
    const host::Range start = vertical ? sheet.Cells(c.from, 3) : sheet.Cells(5, c.from);
    const host::Range end = start.End(c.direction);
    EXPECT_EQ(vertical ? end.Row() : end.Column(), c.expected);
    EXPECT_EQ(vertical ? end.Column() : end.Row(), vertical ? 3 : 5);
}

// From an empty start, End skips the blanks to the nearest filled cell: from row 7 up past 6 and
// 5, it lands on 4, the bottom of the run 3 to 4. From a filled cell whose neighbour is filled, it
// goes to the end of that run: from 2 down through 3 and 4, it lands on 4. With nothing to find,
// it stops at the sheet edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndTest,
    ::testing::Values(EndCase{"EmptyColumnUpFromBottom", {}, 1048576, host::xlUp, 1},
                      EndCase{"LastFilledRow", {1, 2, 3, 10}, 1048576, host::xlUp, 10},
                      EndCase{"GapsAllowed", {1, 5, 200}, 1048576, host::xlUp, 200},
                      EndCase{"FullBlockFromBottomOfIt", {1, 2, 3, 4}, 4, host::xlUp, 1},
                      EndCase{"FilledBottomRow", {1, 1048576}, 1048576, host::xlUp, 1},
                      EndCase{"FromTopRowStays", {1, 2}, 1, host::xlUp, 1},
                      EndCase{"BlankStartJumpsToNext", {3, 4}, 7, host::xlUp, 4},
                      EndCase{"RunEndBelow", {2, 3, 4, 9}, 2, host::xlDown, 4},
                      EndCase{"EmptyColumnDown", {}, 1, host::xlDown, 1048576},
                      EndCase{"RunAtTheBottom", {1048574, 1048575, 1048576}, 1048576, host::xlUp, 1048574},
                      EndCase{"DownIntoTheBottomRun", {1048575, 1048576}, 1, host::xlDown, 1048575},
                      EndCase{"EmptyRowLeft", {}, 16384, host::xlToLeft, 1},
                      EndCase{"EmptyRowRight", {}, 1, host::xlToRight, 16384},
                      EndCase{"LastColumnFilled", {16384}, 1, host::xlToRight, 16384},
                      EndCase{"LastFilledColumn", {1, 4, 40}, 16384, host::xlToLeft, 40},
                      EndCase{"RunStartLeft", {3, 4, 5, 6}, 6, host::xlToLeft, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Writing "" erases, so rows 3 to 1000 are truly empty, and End from the bottom stops at row 2,
// the last real value.
TEST_F(CellsTest, EndPassesOverCellsHoldingTheEmptyText) {
    sheet.Cells(1, 1).SetValue(Variant("Size"));
    sheet.Cells(2, 1).SetValue(Variant("A"));
    for (int32_t row = 3; row <= 1000; ++row) sheet.Cells(row, 1).SetValue(Variant(""));
    EXPECT_EQ(sheet.Cells(1048576, 1).End(host::xlUp).Row(), 2);
}

// C1:C1048576 fills every row. From the bottom going up, End walks the whole run to row 1. From
// row 1 going down, it reaches the last row.
TEST_F(CellsTest, EndRunsThroughAFullColumn) {
    sheet.Range("C1:C1048576").SetValue(Variant("x"));
    EXPECT_EQ(sheet.Cells(1048576, 3).End(host::xlUp).Row(), 1);
    EXPECT_EQ(sheet.Cells(1, 3).End(host::xlDown).Row(), 1048576);
    EXPECT_EQ(sheet.Cells(1048576, 3).End(host::xlDown).Row(), 1048576);  // at the edge: stays
}

// A single cell reads as its scalar value, whether it is given as "B2", "B2:B2" or two equal
// corners. Two cells in one row or one column still read as a 2-D array.
TEST_F(CellsTest, OneCellReadsAsItsValueABlockAsA2DArray) {
    sheet.Cells(2, 2).SetValue(Variant(4.5));
    EXPECT_EQ(sheet.Range("B2").Value(), Variant(4.5));
    EXPECT_EQ(sheet.Range("B2:B2").Value(), Variant(4.5));
    EXPECT_EQ(sheet.Range(sheet.Cells(2, 2), sheet.Cells(2, 2)).Value(), Variant(4.5));
    for (const char* address : {"B2:B3", "B2:C2"}) {
        const Variant block = sheet.Range(address).Value();
        ASSERT_TRUE(block.IsArray()) << address;
        EXPECT_EQ(block.AsArray().Dimensions(), 2) << address;
        EXPECT_EQ(block.AsArray().At(1, 1), Variant(4.5)) << address;
    }
}

// B2:D3 reads as rows 1 to 2 by columns 1 to 3. D3 is row 3 minus 1 plus 1, by column 4 minus 2
// plus 1, which gives At(2,3). Empty cells read as Empty.
TEST_F(CellsTest, BlockReadIsOneBasedRowsByColumns) {
    sheet.Cells(2, 2).SetValue(Variant("b2"));
    sheet.Cells(3, 4).SetValue(Variant(7.0));
    const Variant block = sheet.Range("B2:D3").Value();
    ASSERT_TRUE(block.IsArray());
    const rt::Array& a = block.AsArray();
    EXPECT_EQ(a.LBound(1), 1);
    EXPECT_EQ(a.UBound(1), 2);
    EXPECT_EQ(a.LBound(2), 1);
    EXPECT_EQ(a.UBound(2), 3);
    EXPECT_EQ(a.At(1, 1), Variant("b2"));
    EXPECT_EQ(a.At(2, 3), Variant(7.0));
    EXPECT_TRUE(a.At(1, 2).IsEmpty());
}

// The whole 500 by 40 block is read into one array and written in one assignment. The empty source
// cell at (250,20) clears "stale" in the target.
TEST_F(CellsTest, BlockCopyBetweenSheetsInOneAssignment) {
    EmbeddedWorksheet& other = book.AddSheet("Other");
    sheet.Cells(1, 1).SetValue(Variant(false));
    sheet.Cells(500, 40).SetValue(Variant("last"));
    other.Cells(250, 20).SetValue(Variant("stale"));
    other.Range(other.Cells(1, 1), other.Cells(500, 40)).SetValue(sheet.Range("A1:AN500").Value());
    EXPECT_EQ(other.Cells(1, 1).Value(), Variant(false));
    EXPECT_EQ(other.Range("AN500").Value(), Variant("last"));
    EXPECT_TRUE(other.Cells(250, 20).Value().IsEmpty());
}

// A scalar fills every cell of A1:B2.
TEST_F(CellsTest, BlockWriteOfScalarSmallArrayAndSingleRow) {
    sheet.Range("A1:B2").SetValue(Variant("z"));
    EXPECT_EQ(sheet.Cells(2, 2).Value(), Variant("z"));

    // A 1 by 2 array written into the 2 by 3 block D1:F2. Its one row repeats down both rows, and
    // column F, past the array's two columns, gets #N/A.
    rt::Array small(1, 1, 1, 2);
    small.At(1, 1) = Variant("x");
    small.At(1, 2) = Variant("y");
    sheet.Range("D1:F2").SetValue(Variant(small));
    EXPECT_EQ(sheet.Range("D2").Value(), Variant("x"));   // a single row repeats down
    EXPECT_EQ(sheet.Range("F1").Value(), Variant(rt::ErrorValue{rt::xlErrNA}));  // beyond the columns
}

// Any corner order gives top 2, left 3 (C), bottom 10, right 5 (E).
TEST_F(CellsTest, CornersInEitherOrderGiveTheSameBlock) {
    const CellArea expected{2, 3, 10, 5};
    EXPECT_EQ(sheet.Range("E10:C2").Area(), expected);
    EXPECT_EQ(sheet.Range("C10:E2").Area(), expected);
    EXPECT_EQ(sheet.Range(sheet.Cells(10, 5), sheet.Cells(2, 3)).Area(), expected);
    EXPECT_EQ(sheet.Range(sheet.Cells(2, 5), sheet.Cells(10, 3)).Area(), expected);
}

// Addresses may use $ and lower case. CV is 3×26+22, which is column 100, and AN is 26+14, which
// is 40. Parsing returns nullopt for a column past XFD, row 0, a row past 1048576, empty text, a
// trailing colon, digits first, or a trailing space. A single-cell area is formatted without a
// colon.
TEST(CellAddressTest, ParsesAndFormatsAddresses) {
    struct Case {
        const char* text;
        std::optional<CellArea> area;
    };
    const Case cases[] = {
        {"B8", CellArea{8, 2, 8, 2}},         {"CV1", CellArea{1, 100, 1, 100}},
        {"A1:AN500", CellArea{1, 1, 500, 40}}, {"$a$1:$e$40", CellArea{1, 1, 40, 5}},
        {"XFD1048576", CellArea{1048576, 16384, 1048576, 16384}},
        {"XFE1", std::nullopt},               {"A0", std::nullopt},
        {"A1048577", std::nullopt},           {"", std::nullopt},
        {"A1:", std::nullopt},                {"1A", std::nullopt},
        {"A1 ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseAddress(c.text), c.area) << c.text;
    EXPECT_EQ(ColumnLetters(40), "AN");
    EXPECT_EQ(ColumnLetters(16384), "XFD");
    EXPECT_EQ(FormatAddress({1, 1, 40, 5}), "A1:E40");
    EXPECT_EQ(FormatAddress({8, 2, 8, 2}), "B8");
}

// Offset(1,2) moves both corners of B2:C3, giving rows 3 to 4 and columns 4 to 5. Cells(2,2)
// counts from the block's top-left cell, so row 2+2−1 is 3 and column 2+2−1 is 3.
TEST_F(CellsTest, OffsetAndRelativeCells) {
    const host::Range block = sheet.Range("B2:C3");
    EXPECT_EQ(block.Offset(1, 2).Area(), (CellArea{3, 4, 4, 5}));
    EXPECT_EQ(block.Cells(2, 2).Area(), (CellArea{3, 3, 3, 3}));
    EXPECT_EQ(block.RowCount(), 2);
    EXPECT_THROW(sheet.Range("not an address"), rt::Error);
    const host::Range corner = sheet.Range("XFD1048576");
    EXPECT_EQ(corner.Offset(-1048575, -16383).Area(), (CellArea{1, 1, 1, 1}));
    EXPECT_EQ(sheet.Range("A1").Cells(1048576, 16384).Area(), corner.Area());
}

// Moves are computed without wrapping: a Long that would overflow a row or
// column sum is simply off the sheet.
TEST_F(CellsTest, MovesOffTheSheetAreRefusedEvenAtTheLimitsOfLong) {
    // Each move lands off the sheet and must be refused rather than wrap around. For example,
    // 1048576 plus kMax is beyond int32_t, and 1 plus kMin is far below row 1.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const host::Range corner = sheet.Range("XFD1048576");
    const host::Range origin = sheet.Range("A1");
    const std::function<void()> moves[] = {
        [&] { corner.Offset(1, 0); },       [&] { corner.Offset(0, 1); },
        [&] { corner.Offset(kMax, 0); },    [&] { corner.Offset(0, kMax); },
        [&] { origin.Offset(kMin, 0); },    [&] { origin.Offset(0, kMin); },
        [&] { corner.Cells(kMax, 1); },     [&] { origin.Cells(kMin, 1); },
        [&] { origin.Cells(1, kMin); },     [&] { corner.Cells(2, 1); },
        [&] { origin.Cells(0, 1); },        [&] { sheet.Cells(kMax, kMax); },
    };
    for (size_t i = 0; i < std::size(moves); ++i)
        EXPECT_EQ(ErrorNumberOf(moves[i]), rt::errHostRefused) << "move " << i;
}

// A block as large as A1:E1048576, which is 5,242,880 cells, is refused with errOutOfMemory both
// for reading and for writing a value. Clearing the whole sheet with an empty Variant is allowed,
// and it removes all three cells, including the " " cell, which is not the empty text.
TEST_F(CellsTest, HugeBlocksAreRefusedButCanBeCleared) {
    sheet.Cells(1, 1).SetValue(Variant("a"));
    sheet.Cells(1048576, 16384).SetValue(Variant("z"));
    sheet.Cells(7, 9).SetValue(Variant(" "));
    const host::Range all = sheet.Range("A1:XFD1048576");
    EXPECT_EQ(ErrorNumberOf([&] { all.Value(); }), errOutOfMemory);
    EXPECT_EQ(ErrorNumberOf([&] { all.SetValue(Variant("x")); }), errOutOfMemory);
    EXPECT_EQ(ErrorNumberOf([&] { sheet.Range("A1:E1048576").Value(); }), errOutOfMemory);
    EXPECT_EQ(sheet.Data().CellCount(), 3u);  // a refused write writes nothing
    all.SetValue(Variant());
    EXPECT_EQ(sheet.Data().CellCount(), 0u);
}

// The bad areas have row 0, column 0, a bottom or right past the edge, top below bottom, or left
// past right. A Range built straight from such an area is refused on read, write and End rather
// than reordered.
TEST_F(CellsTest, BlocksOutsideTheSheetOrWithUnorderedCornersAreRefused) {
    const CellArea bad[] = {{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1048577, 1}, {1, 1, 1, 16385}, {5, 1, 1, 1},
                            {1, 5, 1, 1}};
    for (const CellArea& area : bad) {
        const host::Range range(sheet, area);
        SCOPED_TRACE(std::to_string(area.top) + "," + std::to_string(area.left) + ":" +
                     std::to_string(area.bottom) + "," + std::to_string(area.right));
        EXPECT_EQ(ErrorNumberOf([&] { range.Value(); }), rt::errHostRefused);
        EXPECT_EQ(ErrorNumberOf([&] { range.SetValue(Variant("x")); }), rt::errHostRefused);
        EXPECT_EQ(ErrorNumberOf([&] { range.End(host::xlUp); }), rt::errHostRefused);
    }
    // None of the refused writes stored a cell.
    EXPECT_EQ(sheet.Data().CellCount(), 0u);
}

// Widths are kept as runs of columns: a new run replaces what it covers of
// the earlier ones and leaves the rest.
TEST(ColumnWidthRunsTest, ANewRunReplacesWhatItCovers) {
    // Each case applies its runs in order, then checks columns 1 to 8 and the number of runs left.
    // For "inside a run", {2,7,5} is split by {4,5,9} into 2–3 at 5, 4–5 at 9 and 6–7 at 5, which
    // is three runs. "column by column" keeps three runs, so adjacent runs of equal width are not
    // merged.
    struct Case {
        const char* what;
        std::vector<std::tuple<int32_t, int32_t, double>> runs;  // applied in order
        std::vector<std::optional<double>> widths;                // of columns 1..8
        size_t runCount;
    };
    const auto none = std::nullopt;
    const Case cases[] = {
        {"one column", {{3, 3, 9}}, {none, none, 9, none, none, none, none, none}, 1},
        {"inside a run", {{2, 7, 5}, {4, 5, 9}}, {none, 5, 5, 9, 9, 5, 5, none}, 3},
        {"over its left end", {{3, 6, 5}, {1, 4, 9}}, {9, 9, 9, 9, 5, 5, none, none}, 2},
        {"over its right end", {{3, 6, 5}, {5, 8, 9}}, {none, none, 5, 5, 9, 9, 9, 9}, 2},
        {"over several runs", {{1, 2, 1}, {3, 4, 2}, {5, 6, 3}, {2, 5, 9}}, {1, 9, 9, 9, 9, 3, none, none}, 3},
        {"the same run again", {{2, 4, 5}, {2, 4, 9}}, {none, 9, 9, 9, none, none, none, none}, 1},
        {"column by column", {{1, 1, 4}, {2, 2, 4}, {8, 8, 4}}, {4, 4, none, none, none, none, none, 4}, 3},
    };
    for (const Case& c : cases) {
        SheetData data;
        for (const auto& [first, last, width] : c.runs) data.SetColumnWidths(first, last, width);
        for (int32_t column = 1; column <= 8; ++column)
            EXPECT_EQ(data.ColumnWidth(column), c.widths[column - 1]) << c.what << ", column " << column;
        EXPECT_EQ(data.ColumnWidths().size(), c.runCount) << c.what;
    }
}

}  // namespace
}  // namespace kalvo::embedded
