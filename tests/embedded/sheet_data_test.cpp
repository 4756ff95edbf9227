// The cell store under SheetData: ordering whatever the write order, and
// copies that share cells and formats until one of them writes.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "embedded/host.h"
#include "embedded/sheet_data.h"

namespace kalvo::embedded {
namespace {

using host::CellArea;
using rt::Variant;
using Cells = std::vector<std::tuple<int32_t, int32_t, Variant>>;

// Collects every cell that ForEachCell visits in the area, in the order it visits them, so one
// EXPECT_EQ checks both the contents and the order. The default area runs from row 1, column 1 to
// kSheetRows by kSheetColumns, which is the whole sheet.
Cells AllCells(const SheetData& data, const CellArea& area = {1, 1, host::kSheetRows, host::kSheetColumns}) {
    Cells cells;
    data.ForEachCell(area, [&](int32_t row, int32_t column, const Variant& value) {
        cells.emplace_back(row, column, value);
    });
    return cells;
}

// std::vector moves its elements when it grows only if the move is noexcept. Otherwise it copies
// every sheet, so this check fails the build instead of letting those copies happen silently.
static_assert(std::is_nothrow_move_constructible_v<SheetData> && std::is_nothrow_move_assignable_v<SheetData>,
              "vectors of sheets must grow by moving");

// Cells are visited column by column, and down each column. So (9,1) comes before (1,2), even
// though it was written later and sits lower.
TEST(SheetDataTest, CellsComeColumnByColumnAndDownWhateverTheWriteOrder) {
    SheetData data;
    data.Set(5, 2, Variant(5.0));
    data.Set(1, 2, Variant("top"));
    data.Set(3, 2, Variant(true));
    data.Set(9, 1, Variant(int32_t{9}));
    data.Set(3, 2, Variant("again"));  // overwrites in place
    data.Set(2, 7, Variant("a text longer than any small-string buffer holds"));
    data.Set(4, 7, Variant("gone"));
    data.Set(4, 7, Variant(""));  // erases, as Empty does
    // Writing "" at (4,7) erases that cell, and the second write to (3,2) replaces the first
    // rather than adding a cell. That leaves five cells.
    const Cells expected{{9, 1, Variant(int32_t{9})},
                         {1, 2, Variant("top")},
                         {3, 2, Variant("again")},
                         {5, 2, Variant(5.0)},
                         {2, 7, Variant("a text longer than any small-string buffer holds")}};
    EXPECT_EQ(AllCells(data), expected);
    EXPECT_EQ(data.CellCount(), 5u);
    // The area is top, left, bottom, right: rows 2 to 5 across columns 2 to 7. So (1,2) above it
    // and (9,1) left of it fall outside.
    EXPECT_EQ(AllCells(data, {2, 2, 5, 7}), (Cells{{3, 2, Variant("again")},
                                                    {5, 2, Variant(5.0)},
                                                    {2, 7, Variant("a text longer than any small-string buffer holds")}}));
    // Rows 1 to 3 of columns 2 to 7 are cleared, which removes (1,2), (3,2) and (2,7). (5,2) is
    // below row 3 and stays.
    data.SetBlock({1, 2, 3, 7}, Variant());  // clears a block across columns
    EXPECT_EQ(AllCells(data), (Cells{{9, 1, Variant(int32_t{9})}, {5, 2, Variant(5.0)}}));
    EXPECT_TRUE(data.Get(2, 7).IsEmpty());
}

TEST(SheetDataTest, ACopyAndItsOriginalNeverSeeEachOthersWrites) {
    CellFormat bold;
    bold.bold = true;
    SheetData original;
    original.Set(1, 1, Variant("kept"));
    original.Set(2, 1, Variant(2.0));
    original.SetFormat({1, 1, 1, 1}, bold);

    // The copy starts with the original's two cells and one formatted cell. Each side's later
    // writes stay on that side only.
    SheetData copy = original;
    original.Set(1, 1, Variant("changed in the original"));
    original.Set(3, 3, Variant("new in the original"));
    original.SetFormat({2, 2, 2, 2}, bold);
    copy.Set(2, 1, Variant(""));
    copy.Set(4, 4, Variant("new in the copy"));

    // The copy erased (2,1) and added (4,4), but it still sees "kept" at (1,1), which the original
    // overwrote after copying.
    EXPECT_EQ(AllCells(copy), (Cells{{1, 1, Variant("kept")}, {4, 4, Variant("new in the copy")}}));
    EXPECT_EQ(AllCells(original), (Cells{{1, 1, Variant("changed in the original")},
                                         {2, 1, Variant(2.0)},
                                         {3, 3, Variant("new in the original")}}));
    // The original's second SetFormat formats one more cell, giving 2. The copy still counts only
    // the (1,1) cell it started with.
    EXPECT_EQ(copy.FormatCount(), 1u);
    EXPECT_EQ(original.FormatCount(), 2u);

    // Copy assignment follows the same rule as copy construction: clearing all of assigned leaves
    // copy's two cells untouched.
    SheetData assigned;
    assigned = copy;
    assigned.SetBlock({1, 1, 10, 10}, Variant());
    EXPECT_EQ(assigned.CellCount(), 0u);
    EXPECT_EQ(copy.CellCount(), 2u);
}

// Formats come row by row and across, whatever the order they were given
// in; equal formats are one, held once; a copy keeps its own.
TEST(SheetDataTest, FormatsAreSortedInAndEachDistinctOneHeldOnce) {
    CellFormat bold;
    bold.bold = true;
    CellFormat framed;
    framed.borders = kBorderAll;
    SheetData data;
    data.SetFormat({5, 1, 6, 3}, bold);
    data.SetFormat({1, 2, 5, 2}, framed);            // above and across the bold ones
    data.SetFormat({9, 9, 9, 9}, CellFormat(bold));  // an equal format given apart
    data.SetFormat({3, 2, 3, 2}, bold);              // once more over a framed cell
    std::vector<std::tuple<int32_t, int32_t, bool>> formatted;
    data.ForEachFormat([&](int32_t row, int32_t column, const CellFormat& format) {
        formatted.emplace_back(row, column, format.bold);
    });
    // Rows come in ascending order, then columns. The framed run covers (1..5,2) and the bold
    // block covers rows 5 to 6 by columns 1 to 3. The later framed write takes (5,2) from bold, so
    // its flag is false. The later bold write takes (3,2) back from framed.
    EXPECT_EQ(formatted, (std::vector<std::tuple<int32_t, int32_t, bool>>{{1, 2, false},
                                                                          {2, 2, false},
                                                                          {3, 2, true},
                                                                          {4, 2, false},
                                                                          {5, 1, true},
                                                                          {5, 2, false},
                                                                          {5, 3, true},
                                                                          {6, 1, true},
                                                                          {6, 2, true},
                                                                          {6, 3, true},
                                                                          {9, 9, true}}));
    // Equal formats are stored once, so the bold given at (5,1) and the separately constructed
    // equal one at (9,9) are the same object.
    EXPECT_EQ(&data.FormatAt(5, 1), &data.FormatAt(9, 9));
    EXPECT_EQ(&data.FormatAt(3, 2), &data.FormatAt(6, 3));
    // A cell with no format reads as a default CellFormat.
    EXPECT_EQ(data.FormatAt(4, 1), CellFormat{});

    // The copy lives on the heap, and the original is then replaced by an empty sheet. The copy's
    // formats must therefore not depend on the original's storage. The copy counts 11 formatted
    // cells plus (7,1), giving 12.
    auto copy = std::make_unique<SheetData>(data);
    copy->SetFormat({7, 1, 7, 1}, framed);  // the copy's own store now
    data = SheetData();
    EXPECT_EQ(copy->FormatAt(6, 3), bold);
    EXPECT_EQ(copy->FormatAt(7, 1), framed);
    EXPECT_EQ(copy->FormatCount(), 12u);
    EXPECT_EQ(data.FormatCount(), 0u);
}

// Both sheets read through one CellStore. A write through either sheet goes to that sheet's own
// cells, so the store keeps its two values.
TEST(SheetDataTest, ASharedStoreIsNeverWrittenThroughASheet) {
    auto store = std::make_shared<CellStore>();
    store->Put(1, 1, Variant("catalogue"));
    store->Put(2, 1, Variant(12.5));
    SheetData first;
    SheetData second;
    first.ShareCells(store);
    second.ShareCells(store);
    EXPECT_EQ(first.SharedCells(), second.SharedCells());

    first.Set(1, 1, Variant("edited"));
    second.SetBlock({2, 1, 2, 1}, Variant());
    EXPECT_EQ(first.Get(1, 1), Variant("edited"));
    EXPECT_EQ(first.Get(2, 1), Variant(12.5));
    // second cleared (2,1) for itself only, so it sees just (1,1). first still reads 12.5 there
    // from the store.
    EXPECT_EQ(AllCells(second), (Cells{{1, 1, Variant("catalogue")}}));
    EXPECT_EQ(store->CellCount(), 2u);
    EXPECT_EQ(*store->Find(1, 1), Variant("catalogue"));
    // Once dropped by everyone else, the store is still not the sheet's to write.
    SheetData only;
    // The sheet now holds the only reference to the store, yet a write still gives it a different
    // store rather than writing into this one.
    only.ShareCells(std::move(store));
    const CellStore* shared = only.SharedCells().get();
    only.Set(3, 1, Variant("mine"));
    EXPECT_NE(only.SharedCells().get(), shared);
}

// A stamp changes whenever a sheet's contents may differ. A copy gets its own stamp, a move gives
// a stamp that differs from both earlier ones, and ShareCells gives a new stamp too.
TEST(SheetDataTest, StampsAreFreshOnEveryWriteCopyMoveAndShare) {
    SheetData data;
    const uint64_t empty = data.Stamp();
    data.Set(1, 1, Variant("x"));
    const uint64_t written = data.Stamp();
    EXPECT_NE(written, empty);
    const SheetData copy = data;
    EXPECT_NE(copy.Stamp(), data.Stamp());
    EXPECT_EQ(data.Stamp(), written);  // copying is no write to the original
    const uint64_t copied = copy.Stamp();
    data.Set(2, 2, Variant("y"));
    EXPECT_EQ(copy.Stamp(), copied);  // nor is a write to the original one to the copy
    SheetData moved = std::move(data);
    EXPECT_NE(moved.Stamp(), copied);
    EXPECT_NE(moved.Stamp(), written);
    const uint64_t beforeShare = moved.Stamp();
    // After sharing the copy's store, moved reads exactly the copy's cells, that is "x" at (1,1).
    moved.ShareCells(copy.SharedCells());
    EXPECT_NE(moved.Stamp(), beforeShare);
    EXPECT_EQ(AllCells(moved), AllCells(copy));
}

// Worksheet Copy takes the same sharing path: the copy keeps "before" after the original changes,
// and its write at (2,1) does not reach the original.
TEST(SheetDataTest, CopyAfterCarriesCellsThatLaterWritesDoNotReach) {
    EmbeddedHost host;
    EmbeddedWorkbook& book = host.Workbooks().Create("Book.xlsx");
    EmbeddedWorksheet& sheet = book.AddSheet("Data");
    sheet.Cells(1, 1).SetValue(Variant("before"));
    // Copy returns a reference of a base type, and the cast reaches Cells and ContentStamp on the
    // new sheet.
    auto& copy = static_cast<EmbeddedWorksheet&>(sheet.Copy(sheet));
    sheet.Cells(1, 1).SetValue(Variant("after"));
    copy.Cells(2, 1).SetValue(Variant("only in the copy"));
    EXPECT_EQ(copy.Cells(1, 1).Value(), Variant("before"));
    EXPECT_TRUE(sheet.Cells(2, 1).Value().IsEmpty());
    EXPECT_NE(copy.ContentStamp(), sheet.ContentStamp());
}

}  // namespace
}  // namespace kalvo::embedded
