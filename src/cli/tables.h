// Plain text tables on the terminal: the bill of quantities read back from
// the output sheets, and any sheet's used range.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kalvo::embedded {
class SheetData;
class EmbeddedWorkbook;
}  // namespace kalvo::embedded

namespace kalvo::cli {

using TextTable = std::vector<std::vector<std::string>>;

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

// The used range of a sheet with column letters and row numbers.
TextTable UsedRangeTable(const embedded::SheetData& data);
// The sheet's embedded controls in their order, with their values (a tick
// box's True, False or Null).
TextTable ControlsTable(const embedded::SheetData& data);

}  // namespace kalvo::cli
