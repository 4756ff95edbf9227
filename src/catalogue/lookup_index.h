// An index over the catalogue sheets for the unit-weight lookups. Scanning a
// sheet through the host costs a virtual call and a Variant copy per cell;
// the index reads each block once and answers from maps until the sheet's
// content stamp changes. It answers exactly what the scan answers; weight
// cells are still read live.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kalvo::host {
class Worksheet;
}

namespace kalvo {

// A column of names read once: each name's topmost row.
struct NameColumn {
    std::unordered_map<std::string, int32_t> firstRow;

    std::optional<int32_t> Find(const std::string& name) const {
        const auto it = firstRow.find(name);
        if (it == firstRow.end()) return std::nullopt;
        return it->second;
    }
};

// One sheet's index, valid for one content stamp.
class CatalogueSheetIndex {
public:
    struct Block {
        int32_t column;
        NameColumn sections;
    };

    explicit CatalogueSheetIndex(uint64_t stamp) : stamp_(stamp) {}
    uint64_t Stamp() const { return stamp_; }

    // The blocks (up to column 214) whose row 1 reads `country`, left to
    // right, as indexes for At(). Built on first use; raises what the host raises.
    const std::vector<size_t>& BlocksOf(host::Worksheet& sheet, const std::string& country);
    const Block& At(size_t i) const { return blocks_[i]; }
    // The names of the block at `column`, rows 3 to its last filled row.
    const NameColumn& Items(host::Worksheet& sheet, int32_t column);

private:
    void BuildBlocks(host::Worksheet& sheet);

    uint64_t stamp_;
    bool blocksBuilt_ = false;
    std::vector<Block> blocks_;
    std::unordered_map<std::string, std::vector<size_t>> blocksByCountry_;
    std::map<int32_t, NameColumn> items_;
};

// The index of every catalogue sheet the lookups have read, kept by the
// library and dropped at teardown.
class CatalogueIndexCache {
public:
    // The sheet's index, rebuilt when its stamp has changed.
    CatalogueSheetIndex& For(host::Worksheet& sheet);
    void Clear() { sheets_.clear(); }
    // The sheet's object is going: its index goes with it.
    void Forget(const host::Worksheet* sheet) { sheets_.erase(sheet); }

private:
    std::unordered_map<const host::Worksheet*, CatalogueSheetIndex> sheets_;
};

// The names of column `column` from row `fromRow` to row `toRow` (either
// order, as a Range takes its corners), each at its topmost row; cells with
// an error value are left out. One block read.
NameColumn ReadNameColumn(host::Worksheet& sheet, int32_t column, int32_t fromRow, int32_t toRow);

}  // namespace kalvo
