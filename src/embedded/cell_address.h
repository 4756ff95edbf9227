// A1 addresses: "B8", "CV1", "A1:AN500", "$A$1:$E$40".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/worksheet.h"

namespace kalvo::embedded {

// The column's letters: 1 "A", 26 "Z", 27 "AA", 100 "CV".
std::string ColumnLetters(int32_t column);
// A cell or a block of two corners (either order); nullopt when the text is
// not an address inside the sheet. Letter case and $ signs are ignored.
std::optional<host::CellArea> ParseAddress(std::string_view address);
// Addresses separated by commas, as a print area of several blocks is
// written ("A1:E10,A20:E30"), in their order; nullopt when any is not an
// address inside the sheet.
std::optional<std::vector<host::CellArea>> ParseAreas(std::string_view addresses);
// "A1" for one cell, "A1:E40" for a block.
std::string FormatAddress(const host::CellArea& area);

}  // namespace kalvo::embedded
