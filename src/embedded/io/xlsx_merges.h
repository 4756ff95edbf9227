// A sheet's merged areas in a file: the overlap check, in n log n of their
// number, and the list a sheet part carries.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/worksheet.h"

namespace kalvo::embedded::xlsx {

// The first pair (i, j), i < j, in the order of comparing every area with
// each later one, of merged areas that share a cell; a single cell shares
// with nothing (the file keeps no merge of one cell). nullopt when none do.
// Areas have their corners in order (top <= bottom, left <= right), as
// every merged area of a sheet has.
std::optional<std::pair<size_t, size_t>> FirstOverlappingMerges(const std::vector<host::CellArea>& areas);

// True when some area covers more than one cell: the file keeps those only.
bool HasMergedAreas(const std::vector<host::CellArea>& areas);

// The worksheet part as libxlsxwriter wrote it, with the list of the areas
// of more than one cell after its sheet data, where the format puts it. Its
// cost follows the number of areas and the part's length, never an area's
// size; nullopt when the part has no sheet data to follow.
std::optional<std::string> WithMergedAreas(std::string sheetPart, const std::vector<host::CellArea>& areas);

}  // namespace kalvo::embedded::xlsx
