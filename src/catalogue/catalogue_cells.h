// What every catalogue reader shares: how a cell's value compares with a
// name, how a weight cell reads, and where the catalogue sheets come from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/variant.h"

namespace kalvo::host {
class Worksheet;
}

namespace kalvo {

class Library;

// The text a name cell compares by: its CStr form. An error value (and a
// Null, object or array) has none, so it never equals any name: an #N/A in
// a catalogue must not pass for a match.
std::optional<std::string> CatalogueCellText(const rt::Variant& cell);

// True when the cell's text form equals the key exactly (letter case and
// blanks count); never for an error value.
bool CatalogueCellMatches(const rt::Variant& cell, std::string_view key);

// The unit weight a weight cell gives: a number as it is, text that reads as
// a number converted, Empty as 0. Anything else (other text, an error value)
// gives none, and the caller's value must stay.
std::optional<double> CatalogueWeight(const rt::Variant& cell);

// The program's own sheet of that name (never the active workbook's);
// nullptr when it has none or there is no workbook.
host::Worksheet* ProgramSheet(const Library& lib, std::string_view sheetName);

// Switches the host's screen updating off; skipped when there is no host.
void ScreenUpdatingOff(const Library& lib);

// The row of the last filled cell of a column: End(xlUp) from the sheet's
// bottom row. Raises what the host raises for a column off the sheet.
int32_t LastFilledRow(host::Worksheet& sheet, int32_t column);

}  // namespace kalvo
