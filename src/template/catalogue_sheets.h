// The ten catalogue sheets of the default workbook, built from the embedded
// data: the rolled sheets from the section files and the block manifest
// (data/rolled_blocks.csv), WeiNonRolSec and WeiTri from their grid files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/worksheet.h"
#include "template/csv_grid.h"

namespace kalvo::tmpl {

// One line of the block manifest: a block of a rolled sheet, in sheet order.
struct RolledBlockSpec {
    std::string sheet;
    std::string catalogue;             // row 1
    std::string profile;               // row 2
    std::vector<std::string> sources;  // section files under data/sections
    std::string basis;                 // row 3, third column
    std::string order;                 // source, reverse, size or mass
    std::string method;                // copy, or half (tees cut from I-sections)
    std::string prefix;                // put before each designation, with a space
};

// The manifest's blocks in file order; DataFileError for a malformed line
// (a field count other than 8, an unknown sheet, order or method, an empty
// catalogue, profile or source).
std::vector<RolledBlockSpec> LoadRolledBlockManifest();
std::vector<RolledBlockSpec> ParseRolledBlockManifest(std::string_view text);

// The ten sheets in workbook order (the eight rolled ones first).
const std::vector<std::string>& CatalogueSheetNames();
bool IsRolledCatalogueSheet(std::string_view sheetName);

// The sheet's cells: built once, then shared. DataFileError for a name that
// is not a catalogue sheet or for data that cannot be read.
const Grid& CatalogueGrid(std::string_view sheetName);

// Writes the grid of `sheetName` into the sheet from A1, in one block write.
void WriteCatalogueSheet(host::Worksheet& sheet, std::string_view sheetName);

}  // namespace kalvo::tmpl
