// Plain scans over the built catalogue grids, the way the lists and lookups
// read the sheets: blocks three columns wide, names compared as CStr text.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue_names.h"
#include "runtime/convert.h"
#include "runtime/strings.h"
#include "template/catalogue_sheets.h"

namespace kalvo::tmpl::testing {

// The seven catalogue-name lists, in list order (the section-profile form),
// as the library offers them.
struct CatalogueFamily {
    std::string list;
    std::vector<std::string> sheets;
    std::vector<std::string> entries;
};

inline const std::vector<CatalogueFamily>& Families() {
    static const std::vector<CatalogueFamily> families = [] {
        std::vector<CatalogueFamily> out;
        for (const CatalogueNameList& list : CatalogueNameLists()) {
            CatalogueFamily family{std::string(list.list), {}, {}};
            for (std::string_view sheet : list.sheets) family.sheets.emplace_back(sheet);
            for (std::string_view name : list.names) family.entries.emplace_back(name);
            out.push_back(std::move(family));
        }
        return out;
    }();
    return families;
}

// The profile-list limit of each rolled sheet, in blocks.
inline int ProfileListBlockLimit(const std::string& sheet) {
    if (sheet == "WeiIRol") return 72;
    if (sheet == "WeiTee") return 5;
    if (sheet == "WeiEquAngHR" || sheet == "WeiUneAngHR") return 17;
    if (sheet == "WeiChaHR") return 30;
    if (sheet == "WeiSHS") return 21;
    if (sheet == "WeiRHS") return 20;
    return 23;  // WeiCHS
}

inline std::string Text(const rt::Variant& v) { return rt::CStr(v); }

// The last filled row of a column (End up from the bottom), 0 when empty.
inline int32_t LastRow(const Grid& grid, int32_t column) {
    for (int32_t row = grid.Rows(); row >= 1; --row)
        if (!grid.At(row, column).IsEmpty()) return row;
    return 0;
}

struct Block {
    int32_t column = 0;
    std::string catalogue;
    std::string profile;
    std::string basis;
    std::vector<std::pair<std::string, rt::Variant>> sections;  // rows 4 on
};

inline std::vector<Block> Blocks(const Grid& grid) {
    std::vector<Block> blocks;
    for (int32_t column = 1; column <= grid.Columns(); column += 3) {
        Block block{column, Text(grid.At(1, column)), Text(grid.At(2, column)), Text(grid.At(3, column + 2)), {}};
        const int32_t last = LastRow(grid, column);
        for (int32_t row = 4; row <= last; ++row)
            block.sections.emplace_back(Text(grid.At(row, column)), grid.At(row, column + 1));
        blocks.push_back(std::move(block));
    }
    return blocks;
}

// The blocks of a catalogue sheet, scanned once.
inline const std::vector<Block>& SheetBlocks(const std::string& sheet) {
    static std::map<std::string, std::vector<Block>> cache;
    auto found = cache.find(sheet);
    if (found == cache.end()) found = cache.emplace(sheet, Blocks(CatalogueGrid(sheet))).first;
    return found->second;
}

// The unit weight of a section under a catalogue: the first block within the
// lookup's reach (columns 1 to 214) that carries the catalogue and lists the
// section.
inline std::optional<double> LookupRolled(const std::string& sheet, const std::string& catalogue,
                                          const std::string& section) {
    for (const auto& block : SheetBlocks(sheet)) {
        if (block.column > 214 || block.catalogue != catalogue) continue;
        for (const auto& [name, weight] : block.sections)
            if (name == section) return rt::CDbl(weight);
    }
    return std::nullopt;
}

// The unit weight of an item in a fixed column of WeiNonRolSec or WeiTri.
inline std::optional<double> LookupInColumn(const std::string& sheet, int32_t column, const std::string& item) {
    const Grid& grid = CatalogueGrid(sheet);
    for (int32_t row = 3; row <= LastRow(grid, column); ++row)
        if (Text(grid.At(row, column)) == item) return rt::CDbl(grid.At(row, column + 1));
    return std::nullopt;
}

// The profiles a list offers for a catalogue: row 2 of each block within the
// first `blocks` blocks whose trimmed row 1 equals the catalogue.
inline std::vector<std::string> ProfileList(const std::string& sheet, const std::string& catalogue, int blocks) {
    std::vector<std::string> profiles;
    for (const auto& block : SheetBlocks(sheet)) {
        if (block.column > 1 + 3 * (blocks - 1)) break;
        if (rt::Trim(block.catalogue) == rt::Trim(catalogue) && !rt::Trim(block.profile).empty())
            profiles.push_back(rt::Trim(block.profile));
    }
    return profiles;
}

// The section list of a profile: the leftmost row-2 cell holding it, letter
// case ignored as the host's Match does.
inline std::vector<std::string> SectionList(const std::string& sheet, const std::string& profile) {
    for (const auto& block : SheetBlocks(sheet)) {
        if (rt::UCase(block.profile) != rt::UCase(profile)) continue;
        std::vector<std::string> names;
        for (const auto& section : block.sections) names.push_back(section.first);
        return names;
    }
    return {};
}

}  // namespace kalvo::tmpl::testing
