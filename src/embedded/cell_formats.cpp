/*
 * Implements FormatStore. Intern numbers each distinct format in order of first appearance and
 * keeps it once as a map key, which byNumber_ points at. Cells live in one vector sorted by row
 * and then column, and are found by binary search. Set appends directly when the area lies after
 * the last cell; otherwise it goes through PutAll's sort-and-merge.
 */
#include "embedded/cell_formats.h"

#include <algorithm>
#include <tuple>

namespace kalvo::embedded {

namespace {

using Placed = FormatStore::Placed;

bool Before(const Placed& a, const Placed& b) { return std::tie(a.row, a.column) < std::tie(b.row, b.column); }

}  // namespace

FormatStore::FormatStore(const FormatStore& other) : numbers_(other.numbers_), cells_(other.cells_) {
    // byNumber_ is rebuilt rather than copied, since the other store's pointers point into that
    // store's own map.
    byNumber_.resize(numbers_.size());
    for (const auto& [format, number] : numbers_) byNumber_[number] = &format;
}

FormatStore& FormatStore::operator=(const FormatStore& other) {
    // Copied into a temporary and moved in, so byNumber_ is rebuilt here too.
    if (this != &other) *this = FormatStore(other);
    return *this;
}

uint32_t FormatStore::Intern(const CellFormat& format) {
    // A new format gets the next number: the first gets 0 and the second gets 1, while a known
    // format keeps its number. Map keys don't move as others are added, so the stored pointer
    // stays valid.
    const auto [it, added] = numbers_.try_emplace(format, static_cast<uint32_t>(byNumber_.size()));
    if (added) byNumber_.push_back(&it->first);
    return it->second;
}

std::vector<Placed>::const_iterator FormatStore::RowFrom(int32_t row) const {
    return std::lower_bound(cells_.begin(), cells_.end(), row, [](const Placed& p, int32_t r) { return p.row < r; });
}

const CellFormat* FormatStore::Find(int32_t row, int32_t column) const {
    // The format number plays no part in the comparison.
    const Placed key{row, column, 0};
    const auto it = std::lower_bound(cells_.begin(), cells_.end(), key, Before);
    return it != cells_.end() && !Before(key, *it) ? &Format(it->format) : nullptr;
}

void FormatStore::Set(const host::CellArea& area, uint32_t format) {
    std::vector<Placed> cells;
    // An area past the last cell given a format, as a file is read, appends.
    const bool past = cells_.empty() || Before(cells_.back(), Placed{area.top, area.left, 0});
    std::vector<Placed>& into = past ? cells_ : cells;
    for (int32_t r = area.top; r <= area.bottom; ++r)
        for (int32_t c = area.left; c <= area.right; ++c) into.push_back({r, c, format});
    if (!past) PutAll(std::move(cells));
}

// For example, stored (1,1,f0),(1,3,f0) with writes (1,3,f2),(1,2,f1),(1,3,f5) ends as
// (1,1,f0),(1,2,f1),(1,3,f5).
void FormatStore::PutAll(std::vector<Placed> cells) {
    std::stable_sort(cells.begin(), cells.end(), Before);
    std::vector<Placed> merged;
    merged.reserve(cells_.size() + cells.size());
    auto old = cells_.begin();
    for (auto next = cells.begin(); next != cells.end(); ++next) {
        // The sort is stable, so of several writes to one cell the last one given is kept.
        if (next + 1 != cells.end() && !Before(*next, next[1])) continue;  // a later one to the same cell wins
        for (; old != cells_.end() && Before(*old, *next); ++old) merged.push_back(*old);
        // An old cell at the same place is dropped in favour of the new one.
        if (old != cells_.end() && !Before(*next, *old)) ++old;
        merged.push_back(*next);
    }
    merged.insert(merged.end(), old, cells_.end());
    cells_ = std::move(merged);
}

}  // namespace kalvo::embedded
