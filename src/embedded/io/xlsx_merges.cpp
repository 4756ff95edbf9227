#include "embedded/io/xlsx_merges.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "embedded/cell_address.h"

namespace kalvo::embedded::xlsx {

namespace {

constexpr int32_t kNone = std::numeric_limits<int32_t>::min();

// The largest of the values set at positions [from, to), kNone when none.
class MaxTree {
public:
    explicit MaxTree(size_t size) : size_(size), nodes_(2 * size, kNone) {}
    void Set(size_t at, int32_t value) {
        at += size_;
        nodes_[at] = value;
        for (at /= 2; at > 0; at /= 2) nodes_[at] = std::max(nodes_[2 * at], nodes_[2 * at + 1]);
    }
    int32_t Max(size_t from, size_t to) const {
        int32_t best = kNone;
        for (from += size_, to += size_; from < to; from /= 2, to /= 2) {
            if (from & 1) best = std::max(best, nodes_[from++]);
            if (to & 1) best = std::max(best, nodes_[--to]);
        }
        return best;
    }

private:
    size_t size_;
    std::vector<int32_t> nodes_;
};

bool Overlap(const host::CellArea& a, const host::CellArea& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool SingleCell(const host::CellArea& a) { return a.RowCount() * int64_t{a.ColumnCount()} == 1; }

// The areas' positions sorted by a key, ties in the areas' order.
template <class Key>
std::vector<size_t> SortedBy(const std::vector<host::CellArea>& areas, const std::vector<size_t>& which, Key key) {
    std::vector<size_t> order = which;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(areas[a]) < key(areas[b]); });
    return order;
}

// For each area, whether it shares a cell with another. Two areas that
// share one, taken in the order of their top rows (ties in the areas'
// order), are an earlier one reaching down to the later one's top row, and
// their columns meet. One sweep down the rows finds, for each area, the
// earlier ones still open at its top row whose columns meet its own (by
// their left columns, the largest right column); another, across the
// columns, finds the later ones starting within its rows among those whose
// left column is not right of its right one.
std::vector<bool> Overlapping(const std::vector<host::CellArea>& areas, const std::vector<size_t>& which) {
    std::vector<bool> found(areas.size(), false);
    const auto byTop = SortedBy(areas, which, [](const host::CellArea& a) { return a.top; });
    const auto byBottom = SortedBy(areas, which, [](const host::CellArea& a) { return a.bottom; });
    const auto byLeft = SortedBy(areas, which, [](const host::CellArea& a) { return a.left; });
    const auto byRight = SortedBy(areas, which, [](const host::CellArea& a) { return a.right; });
    std::vector<size_t> topRank(areas.size());
    std::vector<size_t> leftRank(areas.size());
    for (size_t k = 0; k < byTop.size(); ++k) topRank[byTop[k]] = k;
    for (size_t k = 0; k < byLeft.size(); ++k) leftRank[byLeft[k]] = k;
    const auto lefts = [&](int32_t column) {  // how many areas begin at or left of column
        return static_cast<size_t>(std::upper_bound(byLeft.begin(), byLeft.end(), column,
                                                    [&](int32_t c, size_t a) { return c < areas[a].left; }) -
                                   byLeft.begin());
    };
    MaxTree open(which.size());
    size_t closed = 0;
    for (const size_t a : byTop) {
        for (; closed < byBottom.size() && areas[byBottom[closed]].bottom < areas[a].top; ++closed)
            open.Set(leftRank[byBottom[closed]], kNone);
        if (open.Max(0, lefts(areas[a].right)) >= areas[a].left) found[a] = true;
        open.Set(leftRank[a], areas[a].right);
    }
    MaxTree started(which.size());
    size_t added = 0;
    for (const size_t a : byRight) {
        for (; added < byLeft.size() && areas[byLeft[added]].left <= areas[a].right; ++added)
            started.Set(topRank[byLeft[added]], areas[byLeft[added]].right);
        const size_t end =
            static_cast<size_t>(std::upper_bound(byTop.begin(), byTop.end(), areas[a].bottom,
                                                 [&](int32_t row, size_t b) { return row < areas[b].top; }) -
                                byTop.begin());
        if (started.Max(topRank[a] + 1, std::max(end, topRank[a] + 1)) >= areas[a].left) found[a] = true;
    }
    return found;
}

}  // namespace

// The first area of the pairwise order that shares a cell with a later one
// is the first that shares a cell with any other: an earlier partner would
// come first itself. Its first later partner completes the pair.
std::optional<std::pair<size_t, size_t>> FirstOverlappingMerges(const std::vector<host::CellArea>& areas) {
    std::vector<size_t> which;
    for (size_t i = 0; i < areas.size(); ++i)
        if (!SingleCell(areas[i])) which.push_back(i);
    const std::vector<bool> found = Overlapping(areas, which);
    const auto first = std::find_if(which.begin(), which.end(), [&](size_t i) { return found[i]; });
    if (first == which.end()) return std::nullopt;
    for (auto later = first + 1; later != which.end(); ++later)
        if (Overlap(areas[*first], areas[*later])) return std::pair{*first, *later};
    return std::nullopt;  // not reached: the area shares a cell with a later one
}

bool HasMergedAreas(const std::vector<host::CellArea>& areas) {
    return std::any_of(areas.begin(), areas.end(), [](const host::CellArea& area) { return !SingleCell(area); });
}

std::optional<std::string> WithMergedAreas(std::string sheetPart, const std::vector<host::CellArea>& areas) {
    // libxlsxwriter writes no element between the sheet data and the merged
    // areas unless asked for one (a protection, an auto filter) we never ask for.
    size_t at = sheetPart.find("</sheetData>");
    if (at != std::string::npos) {
        at += std::string_view("</sheetData>").size();
    } else if ((at = sheetPart.find("<sheetData/>")) != std::string::npos) {
        at += std::string_view("<sheetData/>").size();
    } else {
        return std::nullopt;
    }
    std::string list;
    size_t count = 0;
    for (const host::CellArea& area : areas) {
        if (SingleCell(area)) continue;
        list += "<mergeCell ref=\"" + FormatAddress(area) + "\"/>";
        ++count;
    }
    if (count == 0) return sheetPart;
    sheetPart.insert(at, "<mergeCells count=\"" + std::to_string(count) + "\">" + list + "</mergeCells>");
    return sheetPart;
}

}  // namespace kalvo::embedded::xlsx
