// The cell store on its own: writes land in order whatever path they take
// (across a row, down a column, into a gap, after the column last written
// was erased).
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "embedded/cell_store.h"

namespace kalvo::embedded {
namespace {

using rt::Variant;
using StoreCells = std::vector<std::tuple<int32_t, int32_t, double>>;

StoreCells StoreContents(const CellStore& store) {
    StoreCells cells;
    store.ForEachIn(
        {1, 1, host::kSheetRows, host::kSheetColumns},
        [&](int32_t row, int32_t column, const Variant& value) { cells.emplace_back(row, column, value.AsDouble()); });
    return cells;
}

TEST(CellStoreTest, WritesLandInOrderWhateverTheOrderTheyCome) {
    struct Write {
        int32_t row, column;
        double value;
    };
    const std::vector<Write> writes{
        {1, 2, 1},  {1, 4, 2},  {1, 6, 3},  // across a row: each goes to the column after the last
        {2, 2, 4},  {2, 4, 5},  {2, 6, 6},  // the next row starts again on the left
        {2, 5, 7},                          // a column between two written ones
        {1, 1, 8},                          // a column before all
        {2, 6, 9},                          // the last column again, overwritten
        {3, 7, 10}, {3, 9, 11},             // columns past all
        {1, 9, 12},                         // above what the column holds
    };
    CellStore store;
    for (const Write& w : writes) store.Put(w.row, w.column, Variant(w.value));
    const StoreCells expected{{1, 1, 8}, {1, 2, 1}, {2, 2, 4},  {1, 4, 2},  {2, 4, 5}, {2, 5, 7},
                              {1, 6, 3}, {2, 6, 9}, {3, 7, 10}, {1, 9, 12}, {3, 9, 11}};
    EXPECT_EQ(StoreContents(store), expected);
    EXPECT_EQ(store.CellCount(), expected.size());

    // Erasing whole columns leaves the store's guess of where the next write
    // goes pointing elsewhere: writes still find their columns.
    store.EraseBlock({1, 4, 3, 6});
    store.Put(4, 9, Variant(13.0));
    store.Put(4, 5, Variant(14.0));
    store.Put(4, 6, Variant(15.0));
    EXPECT_EQ(
        StoreContents(store),
        (StoreCells{
            {1, 1, 8}, {1, 2, 1}, {2, 2, 4}, {4, 5, 14}, {4, 6, 15}, {3, 7, 10}, {1, 9, 12}, {3, 9, 11}, {4, 9, 13}}));
    const CellStore copy = store;
    EXPECT_EQ(StoreContents(copy), StoreContents(store));
}

// Writes all at once land as the same writes one by one would: a store
// already holding cells, writes in any order, the later of two to one cell
// winning, over a kept cell or another write.
TEST(CellStoreTest, WritesAllAtOnceLandAsOneByOne) {
    const std::vector<CellStore::Placed> writes{
        {5, 3, Variant(1.0)}, {1, 3, Variant(2.0)}, {3, 3, Variant(3.0)},  // up and down one column
        {2, 1, Variant(4.0)},                                              // over a kept cell
        {9, 7, Variant(5.0)}, {9, 7, Variant(6.0)},                        // one cell twice
        {4, 2, Variant(7.0)},                                              // a column between kept ones
        {1, 1, Variant(8.0)},                                              // before the kept cells
    };
    CellStore byOne;
    CellStore atOnce;
    for (CellStore* store : {&byOne, &atOnce}) {
        store->Put(2, 1, Variant(10.0));
        store->Put(6, 1, Variant(11.0));
        store->Put(3, 4, Variant(12.0));
    }
    for (const CellStore::Placed& w : writes) byOne.Put(w.row, w.column, w.value);
    atOnce.PutAll(writes);
    EXPECT_EQ(StoreContents(atOnce), StoreContents(byOne));
    EXPECT_EQ(
        StoreContents(atOnce),
        (StoreCells{
            {1, 1, 8}, {2, 1, 4}, {6, 1, 11}, {4, 2, 7}, {1, 3, 2}, {3, 3, 3}, {5, 3, 1}, {3, 4, 12}, {9, 7, 6}}));
    atOnce.Put(7, 3, Variant(13.0));  // the store's guess of the last column still leads a write right
    EXPECT_EQ(atOnce.Find(7, 3)->AsDouble(), 13.0);
}

}  // namespace
}  // namespace kalvo::embedded
