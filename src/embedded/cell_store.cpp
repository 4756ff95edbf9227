#include "embedded/cell_store.h"

#include <algorithm>

namespace kalvo::embedded {

namespace {

using Entry = CellStore::Entry;

std::vector<Entry>::iterator RowAt(std::vector<Entry>& cells, int32_t row) {
    return std::lower_bound(cells.begin(), cells.end(), row, [](const Entry& e, int32_t r) { return e.row < r; });
}

}  // namespace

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
    if (col == end() || col->column != column) return nullptr;
    const auto cell = RowFrom(*col, row);
    return cell != col->cells.end() && cell->row == row ? &cell->value : nullptr;
}

void CellStore::Put(int32_t row, int32_t column, rt::Variant value) {
    // Writes across a row go to the column after the last one written.
    const size_t next = lastColumn_ + 1;
    auto col = columns_.begin();
    if (next < columns_.size() && columns_[next].column == column) {
        col += static_cast<std::ptrdiff_t>(next);
    } else {
        col += ColumnFrom(column) - columns_.begin();
        if (col == columns_.end() || col->column != column) col = columns_.insert(col, Column{column, {}});
    }
    lastColumn_ = static_cast<size_t>(col - columns_.begin());
    auto& cells = col->cells;
    if (cells.empty() || cells.back().row < row) {  // the usual case: filling downwards
        cells.push_back({row, std::move(value)});
        return;
    }
    const auto at = RowAt(cells, row);
    if (at != cells.end() && at->row == row) {
        at->value = std::move(value);
    } else {
        cells.insert(at, Entry{row, std::move(value)});
    }
}

void CellStore::Reserve(int32_t column, size_t cells) {
    const auto col = ColumnFrom(column);
    if (col != end() && col->column == column) columns_[static_cast<size_t>(col - begin())].cells.reserve(cells);
}

void CellStore::Erase(int32_t row, int32_t column) { EraseBlock({row, column, row, column}); }

void CellStore::EraseBlock(const host::CellArea& area) {
    auto col = columns_.begin() + (ColumnFrom(area.left) - columns_.begin());
    while (col != columns_.end() && col->column <= area.right) {
        auto& cells = col->cells;
        const auto past = std::upper_bound(cells.begin(), cells.end(), area.bottom,
                                           [](int32_t r, const Entry& e) { return r < e.row; });
        cells.erase(RowAt(cells, area.top), past);
        col = cells.empty() ? columns_.erase(col) : col + 1;
    }
}

size_t CellStore::CellCount() const {
    size_t count = 0;
    for (const Column& col : columns_) count += col.cells.size();
    return count;
}

void CellStore::ShrinkToFit() {
    columns_.shrink_to_fit();
    for (Column& col : columns_) col.cells.shrink_to_fit();
}

}  // namespace kalvo::embedded
