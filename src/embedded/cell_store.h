// The values of a sheet's cells, and the sharing that lets copies of a sheet
// use one store until one of them writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "host/worksheet.h"
#include "runtime/variant.h"

namespace kalvo::embedded {

// The longest text a cell holds, counted as the platform counts it: in
// UTF-16 code units, so a character past U+FFFF counts two.
inline constexpr size_t kMaxCellText = 32767;
// The text's length in those units (a byte that is not UTF-8 counts one).
size_t CellTextLength(std::string_view utf8);
// True when a cell holds the whole text.
inline bool FitsACell(std::string_view utf8) {
    return utf8.size() <= kMaxCellText || CellTextLength(utf8) <= kMaxCellText;
}
// What a cell keeps of a text: its first kMaxCellText units, never half a
// character.
std::string_view CellTextKept(std::string_view utf8);

// Cells column by column: each column a vector of (row, value) sorted by
// row, the columns sorted by number. A number, an empty cell or a short text
// needs no allocation of its own, and writes in row order append.
class CellStore {
public:
    struct Entry {
        int32_t row;
        rt::Variant value;
    };
    struct Column {
        int32_t column;
        std::vector<Entry> cells;  // never empty
    };
    using ColumnIterator = std::vector<Column>::const_iterator;
    struct Placed {
        int32_t row;
        int32_t column;
        rt::Variant value;
    };

    // The cell's value; nullptr for a cell never written or since erased.
    const rt::Variant* Find(int32_t row, int32_t column) const;
    // Stores the value as it is (the caller decides what erases a cell),
    // but for a text longer than a cell holds: as on the platform, the cell
    // keeps what CellTextKept gives of it. Every cell write passes here or
    // in PutAll.
    void Put(int32_t row, int32_t column, rt::Variant value);
    // Many writes at once, in any order, the later of two to one cell
    // winning: sorted once and merged in, so no write moves the cells below
    // it, as Put's insertion does. Texts are kept as Put keeps them.
    void PutAll(std::vector<Placed> writes);
    void Erase(int32_t row, int32_t column);
    // Room for this many cells in a column already written, for a builder
    // that knows how far the column will grow.
    void Reserve(int32_t column, size_t cells);
    void EraseBlock(const host::CellArea& area);
    size_t CellCount() const;
    bool Empty() const { return columns_.empty(); }
    // Gives back what growing by appends left unused: for a store built once
    // and then shared.
    void ShrinkToFit();

    // The first stored column at or after `column`, and the end.
    ColumnIterator ColumnFrom(int32_t column) const;
    ColumnIterator begin() const { return columns_.begin(); }
    ColumnIterator end() const { return columns_.end(); }
    // The column's cell at or after `row`.
    static std::vector<Entry>::const_iterator RowFrom(const Column& column, int32_t row);

    // Every stored cell inside the area, column by column and down each
    // column: visit(row, column, value).
    template <class Visit>
    void ForEachIn(const host::CellArea& area, Visit&& visit) const {
        for (auto col = ColumnFrom(area.left); col != end() && col->column <= area.right; ++col)
            for (auto cell = RowFrom(*col, area.top); cell != col->cells.end() && cell->row <= area.bottom; ++cell)
                visit(cell->row, col->column, cell->value);
    }

private:
    std::vector<Column> columns_;
    size_t lastColumn_ = 0;  // where the last Put went: a guess, checked before use
};

// A value shared by copies until one of them writes: the writer then takes
// its own copy first, so no copy ever sees another's writes.
template <class T>
class CopyOnWrite {
public:
    const T& Read() const {
        static const T kNone{};
        return value_ ? *value_ : kNone;
    }
    T& Write() {
        if (!value_ || value_.use_count() > 1 || !ours_) {
            auto own = value_ ? std::make_shared<T>(*value_) : std::make_shared<T>();
            value_ = own;
            ours_ = true;
            return *own;
        }
        // Created non-const by make_shared<T> above and not shared.
        return const_cast<T&>(*value_);
    }
    const std::shared_ptr<const T>& Shared() const { return value_; }
    // Takes a value no one else holds: written in place while unshared.
    void Adopt(T value) {
        value_ = std::make_shared<T>(std::move(value));
        ours_ = true;
    }
    // Takes a value that others may hold, const, for good: a later write copies it.
    void Share(std::shared_ptr<const T> value) {
        value_ = std::move(value);
        ours_ = false;
    }

private:
    std::shared_ptr<const T> value_;
    bool ours_ = false;  // value_ was made by Write, so it may be written once unshared
};

}  // namespace kalvo::embedded
