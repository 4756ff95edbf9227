/*
 * Stores a sheet's cell values column by column: columns_ is sorted by column number and each
 * column's entries by row, so a lookup is two binary searches. Text values are first cut to what a
 * cell holds, counted in UTF-16 units. Put has a fast path for filling across a row, through
 * lastColumn_ (the position of the column last written), and another for filling down a column by
 * appending. PutAll sorts a batch and merges it in, and erasing drops any column left empty.
 */
#include "embedded/cell_store.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace kalvo::embedded {

namespace {

using Entry = CellStore::Entry;

// The UTF-16 units of the character a byte begins: 0 for a continuation
// byte, 2 for the lead of a four-byte sequence.
size_t UnitsOf(unsigned char byte) {
    if ((byte & 0xC0) == 0x80) return 0;
    // So "é" (two bytes) counts 1, and a four-byte character counts 2, for its surrogate pair.
    return (byte & 0xF8) == 0xF0 ? 2 : 1;
}

// A text longer than a cell holds is cut as the cell keeps it.
void KeepWhatACellHolds(rt::Variant& value) {
    if (!value.IsString() || FitsACell(value.AsString())) return;
    value = rt::Variant(std::string(CellTextKept(value.AsString())));
}

std::vector<Entry>::iterator RowAt(std::vector<Entry>& cells, int32_t row) {
    return std::lower_bound(cells.begin(), cells.end(), row, [](const Entry& e, int32_t r) { return e.row < r; });
}

}  // namespace

size_t CellTextLength(std::string_view utf8) {
    size_t units = 0;
    for (const char c : utf8) units += UnitsOf(static_cast<unsigned char>(c));
    return units;
}

std::string_view CellTextKept(std::string_view utf8) {
    // A byte count within the limit means a unit count within it, since no character has more
    // units than bytes.
    if (utf8.size() <= kMaxCellText) return utf8;
    size_t units = 0;
    for (size_t at = 0; at < utf8.size(); ++at) {
        units += UnitsOf(static_cast<unsigned char>(utf8[at]));
        // Continuation bytes add no units, so the limit is first passed at a lead byte. A
        // four-byte character that would straddle the limit is dropped whole, which leaves the
        // text one unit short of the limit.
        if (units > kMaxCellText) return utf8.substr(0, at);  // `at` begins a character
    }
    return utf8;
}

CellStore::ColumnIterator CellStore::ColumnFrom(int32_t column) const {
    return std::lower_bound(columns_.begin(), columns_.end(), column,
                            [](const Column& c, int32_t n) { return c.column < n; });
}

std::vector<Entry>::const_iterator CellStore::RowFrom(const Column& column, int32_t row) {
    return std::lower_bound(column.cells.begin(), column.cells.end(), row,
                            [](const Entry& e, int32_t r) { return e.row < r; });
}

const rt::Variant* CellStore::Find(int32_t row, int32_t column) const {
    const auto col = ColumnFrom(column);
    // Returns nullptr for a column that holds no cells or a row never written.
    if (col == end() || col->column != column) return nullptr;
    const auto cell = RowFrom(*col, row);
    return cell != col->cells.end() && cell->row == row ? &cell->value : nullptr;
}

void CellStore::Put(int32_t row, int32_t column, rt::Variant value) {
    KeepWhatACellHolds(value);
    // Writes across a row go to the column after the last one written.
    const size_t next = lastColumn_ + 1;
    auto col = columns_.begin();
    if (next < columns_.size() && columns_[next].column == column) {
        col += static_cast<std::ptrdiff_t>(next);
    } else {
        col += ColumnFrom(column) - columns_.begin();
        // A column not held yet is inserted at its sorted place.
        if (col == columns_.end() || col->column != column) col = columns_.insert(col, Column{column, {}});
    }
    // Re-read after any insert, because an insert shifts the positions of later columns.
    lastColumn_ = static_cast<size_t>(col - columns_.begin());
    auto& cells = col->cells;
    if (cells.empty() || cells.back().row < row) {  // the usual case: filling downwards
        cells.push_back({row, std::move(value)});
        return;
    }
    // The write lands above cells already there: an existing row is overwritten, otherwise a new
    // entry is inserted in order.
    const auto at = RowAt(cells, row);
    if (at != cells.end() && at->row == row) {
        at->value = std::move(value);
    } else {
        cells.insert(at, Entry{row, std::move(value)});
    }
}

void CellStore::PutAll(std::vector<Placed> writes) {
    for (Placed& write : writes) KeepWhatACellHolds(write.value);
    // Stable, so writes to the same cell keep the order they were given in.
    std::stable_sort(writes.begin(), writes.end(), [](const Placed& a, const Placed& b) {
        return a.column != b.column ? a.column < b.column : a.row < b.row;
    });
    std::vector<Column> merged;
    auto old = columns_.begin();
    auto next = writes.begin();
    while (old != columns_.end() || next != writes.end()) {
        // The smaller of the next held column and the next written column is handled first, so the
        // columns come out in order.
        int32_t column = old != columns_.end() ? old->column : next->column;
        if (next != writes.end()) column = std::min(column, next->column);
        std::vector<Entry> kept;
        if (old != columns_.end() && old->column == column) kept = std::move((old++)->cells);
        std::vector<Entry>& cells = merged.emplace_back(Column{column, {}}).cells;
        // Room for the whole column at once: grown by doubling, it could
        // hold room for twice the cells it gets.
        const auto past = std::find_if(next, writes.end(), [&](const Placed& p) { return p.column != column; });
        cells.reserve(kept.size() + static_cast<size_t>(past - next));
        auto from = kept.begin();
        for (; next != writes.end() && next->column == column; ++next) {
            const auto later = next + 1;
            // Only the last write to a cell is kept.
            if (later != writes.end() && later->column == column && later->row == next->row) continue;
            for (; from != kept.end() && from->row < next->row; ++from) cells.push_back(std::move(*from));
            // The held value at that row is replaced.
            if (from != kept.end() && from->row == next->row) ++from;
            cells.push_back({next->row, std::move(next->value)});
        }
        cells.insert(cells.end(), std::make_move_iterator(from), std::make_move_iterator(kept.end()));
    }
    columns_ = std::move(merged);
    // Positions have changed, so the fast path restarts from the first column.
    lastColumn_ = 0;
}

void CellStore::Reserve(int32_t column, size_t cells) {
    const auto col = ColumnFrom(column);
    // A column not held is left alone, and no empty column is made.
    if (col != end() && col->column == column) columns_[static_cast<size_t>(col - begin())].cells.reserve(cells);
}

void CellStore::Erase(int32_t row, int32_t column) { EraseBlock({row, column, row, column}); }

void CellStore::EraseBlock(const host::CellArea& area) {
    auto col = columns_.begin() + (ColumnFrom(area.left) - columns_.begin());
    while (col != columns_.end() && col->column <= area.right) {
        auto& cells = col->cells;
        const auto past = std::upper_bound(cells.begin(), cells.end(), area.bottom,
                                           [](int32_t r, const Entry& e) { return r < e.row; });
        // Removes the rows from top to bottom of this column.
        cells.erase(RowAt(cells, area.top), past);
        // Emptied columns are removed, so no column is held without cells.
        col = cells.empty() ? columns_.erase(col) : col + 1;
    }
}

size_t CellStore::CellCount() const {
    size_t count = 0;
    // Walks every column.
    for (const Column& col : columns_) count += col.cells.size();
    return count;
}

void CellStore::ShrinkToFit() {
    // Frees spare room left by reserve calls and by growth.
    columns_.shrink_to_fit();
    for (Column& col : columns_) col.cells.shrink_to_fit();
}

}  // namespace kalvo::embedded
