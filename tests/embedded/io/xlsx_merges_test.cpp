// The overlap check of merged areas: the pair it names is the one comparing
// every area with each later one names, on sets built to collide often;
// a sheet of distinct merged areas at the reader's limit is read, checked,
// saved and read back whole.
#include <gtest/gtest.h>

#include <random>

#include "embedded/io/xlsx_merges.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/io/xlsx_reader.h"
#include "runtime/error.h"
#include "xlsx_hostile_files.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using Pair = std::optional<std::pair<size_t, size_t>>;

// Every pair in turn: what the check must name.
Pair ComparingEveryPair(const std::vector<host::CellArea>& areas) {
    const auto single = [](const host::CellArea& a) { return a.RowCount() * int64_t{a.ColumnCount()} == 1; };
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = i + 1; j < areas.size(); ++j) {
            const auto& a = areas[i];
            const auto& b = areas[j];
            if (single(a) || single(b)) continue;
            if (a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom)
                return std::pair{i, j};
        }
    return std::nullopt;
}

TEST(XlsxMerges, TheFirstOverlappingPairIsTheOneEveryPairGives) {
    const std::vector<host::CellArea> table[] = {
        {},
        {{1, 1, 2, 2}},
        {{1, 1, 2, 2}, {2, 2, 3, 3}},
        {{1, 1, 1, 1}, {1, 1, 2, 2}},                              // a single cell shares with nothing
        {{1, 1, 2, 2}, {1, 1, 2, 2}},                              // the same area twice
        {{1, 1, 5, 5}, {6, 1, 7, 2}, {2, 2, 3, 3}},                // nested, the outer one first
        {{2, 2, 3, 3}, {9, 9, 9, 10}, {1, 1, 5, 5}},               // nested, the inner one first
        {{1, 3, 1, 4}, {5, 1, 6, 2}, {1, 1, 9, 1}, {4, 1, 4, 3}},  // a later pair found first down the rows
        {{1, 2, 9, 2}, {5, 1, 5, 3}},                              // crossing, no corner inside the other
        {{1, 1, 1, 2}, {1, 3, 1, 4}, {2, 1, 2, 2}},                // touching only
    };
    for (const auto& areas : table) {
        const Pair want = ComparingEveryPair(areas);
        EXPECT_EQ(xlsx::FirstOverlappingMerges(areas), want) << areas.size() << " areas";
    }
    // Random sets on small sheets, where many areas meet; the same seed every run.
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        const int32_t side = 1 + static_cast<int32_t>(random() % 12);
        const size_t count = random() % 14;
        std::vector<host::CellArea> areas;
        for (size_t k = 0; k < count; ++k) {
            const auto at = [&] { return 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(side)); };
            areas.push_back(host::CellArea::Spanning(at(), at(), at(), at()));
        }
        ASSERT_EQ(xlsx::FirstOverlappingMerges(areas), ComparingEveryPair(areas)) << "round " << round;
    }
}

// The limit's worth of distinct areas in a pattern that crosses rows and
// columns, saved and read back; one overlap added at the end is refused
// naming it and the area it meets.
TEST(XlsxMerges, DistinctAreasAtTheReadersLimitAreSavedAndOneOverlapIsRefused) {
    const size_t limit = xlsx::ReadLimits{}.maxMergedAreas;
    testing::TempFolder folder;
    WorkbookImage image;
    image.sheets.push_back({"Data", -1, {}});
    SheetData& data = image.sheets[0].data;
    for (size_t k = 0; data.MergedAreas().size() < limit; ++k) {
        const int32_t row = 1 + static_cast<int32_t>(k / 50) * 2;
        const int32_t column = 1 + static_cast<int32_t>(k % 50) * 3;
        data.Merge({row, column, row + (k % 2 ? 1 : 0), column + (k % 2 ? 1 : 2)});
    }
    XlsxPersistence files;
    files.Write(folder.File("merged.xlsx"), image);
    EXPECT_EQ(files.Read(folder.File("merged.xlsx")).sheets[0].data.MergedAreas(), data.MergedAreas());

    data.Merge({400, 149, 401, 150});  // meets the last area, ER399:ES400, in one cell
    try {
        files.Write(folder.File("overlap.xlsx"), image);
        ADD_FAILURE() << "saved";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Description(), "Cannot save Data!ES400:ET401: it overlaps the merged area ER399:ES400.");
    }
}

}  // namespace
}  // namespace kalvo::embedded
