// What every catalogue reader shares: how a cell's value compares with a
// name, how a weight cell reads, and where the catalogue sheets come from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/variant.h"

namespace kalvo::host {
class Control;
class Form;
class Worksheet;
}  // namespace kalvo::host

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

// The row of the last filled cell of a column: End(xlUp) from the sheet's
// bottom row. Raises what the host raises for a column off the sheet.
int32_t LastFilledRow(host::Worksheet& sheet, int32_t column);

// The column of the leftmost row-2 cell that holds the profile (the host's
// Match, exact mode: letter case ignored; error values never match), from
// column 1 to the last filled cell of row 2; nullopt when none does.
std::optional<int32_t> ProfileColumn(host::Worksheet& sheet, const std::string& profile);

// The cells of a column from fromRow to lastRow, read in one block; none
// when lastRow is above fromRow.
std::vector<rt::Variant> ColumnCells(host::Worksheet& sheet, int32_t column, int32_t fromRow, int32_t lastRow);

// The sections listed under a profile: rows 4 to the last filled row of its
// row-2 column. nullopt when row 2 does not hold the profile or the column
// has nothing below row 3.
std::optional<std::vector<rt::Variant>> ProfileSections(host::Worksheet& sheet, const std::string& profile);

// Appends the cells to a list, in order. A cell the list refuses (an error
// value) is skipped and the rest still go in; with skipBlank, so is a cell
// whose text is empty after trimming.
void AddListItems(host::Control& box, std::span<const rt::Variant> cells, bool skipBlank);

// The catalogue chosen for a section family: the text of FormData B<row>
// as it stands; nullopt for an error value (it names no catalogue) or when
// the program has no FormData sheet.
std::optional<std::string> CatalogueChoice(const Library& lib, int32_t row);

// The profiles a catalogue offers on a sheet: for the blocks starting in
// columns 1, 4, ... up to lastColumn whose row-1 text equals the catalogue,
// the row-2 text when it is not empty, in column order (repeats kept).
// With trim, both row texts and the catalogue are trimmed first. Cells with
// error values are passed over.
std::vector<std::string> BlockProfiles(host::Worksheet& sheet, const std::string& catalogue, int32_t lastColumn,
                                       bool trim);

// The loaded form of that exact name, or nullptr.
host::Form* LoadedForm(Library& lib, std::string_view formName);

// Sets a control's value to the empty text (raising its Change when it
// held something).
void Blank(host::Control& control);

}  // namespace kalvo
