// What a workbook file cannot hold: the embedded controls and the logo shape
// of the two summary templates and the main sheet's button, and the print
// area of a summary saved hidden. The template builder adds them; a file
// reader gives them back to the sheets it read (the templates and every copy
// of them).
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "embedded/program_work.h"

namespace kalvo::embedded {
class SheetData;
struct WorkbookImage;
}  // namespace kalvo::embedded

namespace kalvo::tmpl {

// Adds the objects of the template `templateName` ("Kalvo", "Master1",
// "Master2") that the sheet lacks (by name); any other name adds nothing.
// Returns the number of objects added.
int AddTemplateObjects(std::string_view templateName, embedded::SheetData& data);
// The same, keeping only the template's own controls where they could reach
// the bill (the summary templates, the size-wise template and every output
// sheet): any other control such a sheet held (a text box a file gave it),
// and any control text longer than a cell holds, is left out and counted in
// `ignored`. The main sheet and every other sheet keep the user's shapes.
int AddTemplateObjects(std::string_view templateName, embedded::SheetData& data, size_t& ignored);

// The template a sheet comes from: its recorded origin, else its own name.
std::string_view TemplateOriginOf(std::string_view sheetName, const embedded::SheetData& data);

// Gives every sheet of a read workbook the objects of its template, and on
// the sheets that could reach the bill only those controls (counting what it
// leaves out in the image's ignoredShapes), and records that origin on a
// template read without one.
// A summary read without a print area (a hidden sheet is saved without one)
// takes its template's.
void RestoreTemplateObjects(embedded::WorkbookImage& image);

// RestoreTemplateObjects as the callback the .xlsx reader takes.
std::function<void(embedded::WorkbookImage&)> TemplateObjectRestorer();

// What the program's own work makes of a workbook it opened, for the .xlsx
// reader to count beside what the file holds: Finish copies the three
// templates and writes the bill into the copies; the input store and the
// defaults sheets are filled within their areas.
embedded::ProgramWork ProgramWorkOnWorkbooks();

}  // namespace kalvo::tmpl
