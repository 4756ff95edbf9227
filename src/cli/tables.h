// Plain text tables on the terminal: the bill of quantities read back from
// the output sheets, and any sheet's used range.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo::embedded {
class SheetData;
class EmbeddedWorkbook;
}  // namespace kalvo::embedded

namespace kalvo::cli {

using TextTable = std::vector<std::vector<std::string>>;

// A character's code as people name it: "U+0007".
std::string CodeName(uint32_t code);
// The code of the control character (C0, DEL or C1) that begins at `at` in
// UTF-8 text; nullopt when none does.
std::optional<uint32_t> ControlAt(std::string_view text, size_t at);
// Text made safe for a terminal: every character that changes how text
// shows without being seen (controls, format characters such as the
// bidirectional ones and U+FEFF, the line and paragraph separators, the tag
// characters) as "<U+202E>", a byte that is not UTF-8 as "<0xFF>", whatever
// else as it is.
std::string EscapeControls(std::string_view text);
// The same, line by line: the line breaks (LF) stay.
std::string EscapeLines(std::string_view text);

// Prints rows as columns padded to their widest cell; numbers to the right.
// The first row is a heading, underlined.
void PrintTable(std::ostream& out, const TextTable& rows);

// One row of the summary: number, classification, kg and t as the sheet holds them.
struct BoqRow {
    std::string number;
    std::string classification;
    std::string kilograms;
    std::string tonnes;
};

// The classifications that carry a weight and the total row of Out_Sheet1;
// nullopt when the workbook has no Out_Sheet1.
std::optional<std::vector<BoqRow>> ReadBillOfQuantities(embedded::EmbeddedWorkbook& book);
void PrintBillOfQuantities(std::ostream& out, const std::vector<BoqRow>& rows);
// The printed table as text (the examples' expected files hold it).
std::string BillOfQuantitiesText(const std::vector<BoqRow>& rows);

// The cells of a sheet that hold something, as a table with column letters
// and row numbers of the rows and columns that hold something (the empty ones
// in between are named under it), or one a line when that table would be
// too large or too wide for what they hold; a cell's text is cut at a
// terminal's width, saying so. The work and the output grow with the cells
// held, never with the area they span.
void PrintUsedRange(std::ostream& out, const embedded::SheetData& data);
// The sheet's embedded controls in their order, with their values (a tick
// box's True, False or Null).
TextTable ControlsTable(const embedded::SheetData& data);

}  // namespace kalvo::cli
