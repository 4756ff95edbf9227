/*
 * Builds per-worksheet maps from each name to its topmost row, reading each column from the host
 * in one range call, so the unit-weight lookups need not visit cells one by one. All rolled blocks
 * are built on the first BlocksOf call; item columns are built one at a time, each on its first
 * request. CatalogueIndexCache swaps in an empty index when a sheet's content stamp moves, so the
 * rebuild happens on the next question.
 */
#include "catalogue/lookup_index.h"

#include <algorithm>

#include "catalogue/catalogue_cells.h"
#include "catalogue/lookup.h"
#include "host/worksheet.h"
#include "runtime/variant.h"

namespace kalvo {

NameColumn ReadNameColumn(host::Worksheet& sheet, int32_t column, int32_t fromRow, int32_t toRow) {
    const int32_t top = std::min(fromRow, toRow);
    const int32_t bottom = std::max(fromRow, toRow);
    const rt::Variant block = sheet.Range(sheet.Cells(top, column), sheet.Cells(bottom, column)).Value();
    NameColumn names;
    auto add = [&](const rt::Variant& cell, int32_t row) {
        // try_emplace keeps the first row seen, so a name repeated lower down still answers with
        // its topmost row.
        if (std::optional<std::string> text = CatalogueCellText(cell)) names.firstRow.try_emplace(std::move(*text), row);
    };
    // A one-cell range reads as a single value, not an array; e.g. fromRow and toRow both 3.
    if (!block.IsArray()) {
        add(block, top);
        return names;
    }
    const rt::Array& cells = block.AsArray();
    names.firstRow.reserve(static_cast<size_t>(bottom - top + 1));
    // Each element's sheet row is worked out as top + i - 1, so element 1 lies on row top.
    for (int32_t i = cells.LBound(1); i <= cells.UBound(1); ++i) add(cells.At(i, cells.LBound(2)), top + i - 1);
    return names;
}

const std::vector<size_t>& CatalogueSheetIndex::BlocksOf(host::Worksheet& sheet, const std::string& country) {
    if (!blocksBuilt_) BuildBlocks(sheet);
    static const std::vector<size_t> kNone;
    const auto it = blocksByCountry_.find(country);
    return it == blocksByCountry_.end() ? kNone : it->second;
}

void CatalogueSheetIndex::BuildBlocks(host::Worksheet& sheet) {
    const rt::Variant headings =
        sheet.Range(sheet.Cells(1, 1), sheet.Cells(1, kRolledLookupLastBlockColumn)).Value();
    const rt::Array& row1 = headings.AsArray();
    for (int32_t column = 1; column <= kRolledLookupLastBlockColumn; column += 3) {
        std::optional<std::string> country = CatalogueCellText(row1.At(1, column));
        if (!country) continue;  // an error value names no catalogue
        const int32_t last = LastFilledRow(sheet, column);
        Block block{column, {}};
        // A block with no rows from 4 down keeps an empty name map but is still listed under its
        // country.
        if (last >= kRolledFirstSectionRow) block.sections = ReadNameColumn(sheet, column, kRolledFirstSectionRow, last);
        blocksByCountry_[*country].push_back(blocks_.size());
        blocks_.push_back(std::move(block));
    }
    blocksBuilt_ = true;
}

const NameColumn& CatalogueSheetIndex::Items(host::Worksheet& sheet, int32_t column) {
    const auto it = items_.find(column);
    if (it != items_.end()) return it->second;
    const int32_t last = LastFilledRow(sheet, column);
    return items_.emplace(column, ReadNameColumn(sheet, column, kItemFirstRow, last)).first->second;
}

CatalogueSheetIndex& CatalogueIndexCache::For(host::Worksheet& sheet) {
    const uint64_t stamp = sheet.ContentStamp();
    auto it = sheets_.find(&sheet);
    // A sheet seen for the first time gets an empty index; its blocks and columns are read on the
    // first question.
    if (it == sheets_.end()) return sheets_.emplace(&sheet, CatalogueSheetIndex(stamp)).first->second;
    if (it->second.Stamp() != stamp) it->second = CatalogueSheetIndex(stamp);
    return it->second;
}

}  // namespace kalvo
