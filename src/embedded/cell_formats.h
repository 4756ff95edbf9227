// The look of a sheet's cells, each distinct look held once however many
// cells carry it.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "host/worksheet.h"
#include "runtime/shared_text.h"

namespace kalvo::embedded {

// Horizontal alignment values.
inline constexpr int32_t xlGeneral = 1;
inline constexpr int32_t xlLeft = -4131;
inline constexpr int32_t xlCenter = -4108;
inline constexpr int32_t xlRight = -4152;

// Cell borders, as a bit set.
enum BorderEdge : uint8_t { kBorderLeft = 1, kBorderTop = 2, kBorderRight = 4, kBorderBottom = 8, kBorderAll = 15 };

// "General", held once for every format that has it.
inline const rt::SharedText& GeneralNumberFormat() {
    static const rt::SharedText kGeneral("General");
    return kGeneral;
}

// What the templates and output sheets need of a cell's look.
struct CellFormat {
    bool bold = false;
    double fontSize = 11.0;
    // Texts a file may give many formats: held once, however many cells carry them.
    rt::SharedText fontName;           // "" : the workbook's standard font
    std::optional<int32_t> fillColor;  // RGB as the platform packs it; nullopt: no fill
    uint8_t borders = 0;
    int32_t horizontalAlignment = xlGeneral;
    rt::SharedText numberFormat = GeneralNumberFormat();
    friend bool operator==(const CellFormat&, const CellFormat&) = default;
};

// Orders formats by what they hold, so that each distinct one is found
// again. Font sizes are ordered by their exact value, a NaN included, so
// that no format is ever taken for another.
struct FormatOrder {
    bool operator()(const CellFormat& a, const CellFormat& b) const {
        if (const auto size = std::strong_order(a.fontSize, b.fontSize); size != 0) return size < 0;
        return std::tie(a.bold, a.fontName, a.fillColor, a.borders, a.horizontalAlignment, a.numberFormat) <
               std::tie(b.bold, b.fontName, b.fillColor, b.borders, b.horizontalAlignment, b.numberFormat);
    }
};

// The formats a sheet's cells carry. Each distinct format is held once and
// a cell refers to it by number, so a formatted cell costs its place and
// that number (12 bytes) however much its format holds. Cells are kept row
// by row and across each row, as a file lists them: those given in that
// order append.
class FormatStore {
public:
    struct Placed {
        int32_t row;
        int32_t column;
        uint32_t format;
    };

    FormatStore() = default;
    FormatStore(const FormatStore& other);
    FormatStore& operator=(const FormatStore& other);
    FormatStore(FormatStore&&) noexcept = default;
    FormatStore& operator=(FormatStore&&) noexcept = default;

    // The format's number, the format added when it is new.
    uint32_t Intern(const CellFormat& format);
    const CellFormat& Format(uint32_t number) const { return *byNumber_[number]; }
    // The cell's format; nullptr for a cell never given one.
    const CellFormat* Find(int32_t row, int32_t column) const;
    // Every cell of the area given the format of that number.
    void Set(const host::CellArea& area, uint32_t format);
    // Many cells at once, in any order, the later of two to one cell
    // winning: sorted once and merged in.
    void PutAll(std::vector<Placed> cells);
    size_t CellCount() const { return cells_.size(); }

    // Every formatted cell from row `first` to row `last`, row by row and
    // across each row: visit(row, column, format).
    template <class Visit>
    void ForEachIn(int32_t first, int32_t last, Visit&& visit) const {
        for (auto cell = RowFrom(first); cell != cells_.end() && cell->row <= last; ++cell)
            visit(cell->row, cell->column, Format(cell->format));
    }

private:
    std::vector<Placed>::const_iterator RowFrom(int32_t row) const;

    std::map<CellFormat, uint32_t, FormatOrder> numbers_;
    std::vector<const CellFormat*> byNumber_;  // the keys of numbers_, by number
    std::vector<Placed> cells_;                // by row, then column
};

}  // namespace kalvo::embedded
