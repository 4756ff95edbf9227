// Unit weights from the catalogue sheets: a rolled section by catalogue name
// and designation, a non-rolled item or trim by its block's first column.
// Neither reports anything: a miss leaves the caller's value as it was.
#pragma once

#include <cstdint>
#include <string>

#include "base/registry.h"

namespace kalvo {

class Library;

// The blocks a rolled lookup examines start in columns 1, 4, ..., 214.
inline constexpr int32_t kRolledLookupLastBlockColumn = 214;
// Sections start in row 4 of a rolled block, items in row 3 of a fixed block.
inline constexpr int32_t kRolledFirstSectionRow = 4;
inline constexpr int32_t kItemFirstRow = 3;

// The first block from the left whose row 1 is `country` and which lists
// `section` (rows 4 to its last filled row) decides: its weight cell sets
// unitWeight (Empty gives 0); a weight cell that is no number leaves it and
// ends the search. Screen updating is switched off.
void LookupRolledUnitWeight(Library& lib, const std::string& country, const std::string& section,
                            const std::string& sheetName, double& unitWeight);

// The topmost row of the block at `column` (row 3 to its last filled row)
// naming `item` sets unitWeight from the cell beside it, as above.
void LookupUnitWeightInColumn(Library& lib, const std::string& item, const std::string& sheetName, int16_t column,
                              double& unitWeight);

// The same lookups as plain scans through the host, cell by cell, without
// the index: the reference the index is tested against.
void ScanRolledUnitWeight(Library& lib, const std::string& country, const std::string& section,
                          const std::string& sheetName, double& unitWeight);
void ScanUnitWeightInColumn(Library& lib, const std::string& item, const std::string& sheetName, int16_t column,
                            double& unitWeight);

void RegisterLookupEntries(Registry& registry);

}  // namespace kalvo
