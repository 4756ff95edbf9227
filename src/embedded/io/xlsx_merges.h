// The overlap check of a sheet's merged areas, in n log n of their number.
#pragma once

#include <cstddef>
#include <optional>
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

}  // namespace kalvo::embedded::xlsx
