// The ten catalogue sheets of the default workbook, built from the embedded
// data: the rolled sheets from the section files and the block manifest
// (data/rolled_blocks.csv), WeiNonRolSec and WeiTri from their grid files.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/cell_store.h"
#include "template/csv_grid.h"

namespace kalvo::embedded {
class EmbeddedWorksheet;
}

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

// The sheet's cells from A1: built once per process, then shared by every
// workbook that holds the sheet (a workbook that writes to it takes its own
// copy). DataFileError for a name that is not a catalogue sheet or for data
// that cannot be read.
std::shared_ptr<const embedded::CellStore> CatalogueCells(std::string_view sheetName);

// The same cells as a grid, for reading them block by block.
const Grid& CatalogueGrid(std::string_view sheetName);

// Gives the sheet the cells of `sheetName`, shared, in place of its own.
// The template layer builds on the embedded host, so it hands the store over
// directly instead of writing 45,000 cells through the host interface.
void WriteCatalogueSheet(embedded::EmbeddedWorksheet& sheet, std::string_view sheetName);

}  // namespace kalvo::tmpl
