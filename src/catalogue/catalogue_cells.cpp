/*
 * Provides the cell helpers shared by the catalogue readers: turning a cell into comparable text
 * or a weight, finding the program's own sheets, and reading the section column under a profile.
 * ProfileSections chains the others. It finds the profile's column by a Match over row 2, takes
 * that column's last filled row, then reads rows 4 onward in one block through ColumnCells.
 * CatalogueWeight catches its own conversion error into rt::Err and reports no value. Most host
 * calls run inside rt::Step.
 */
#include "catalogue/catalogue_cells.h"

#include "base/form_registry.h"
#include "base/library.h"
#include "host/application.h"
#include "host/forms.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"
#include "runtime/worksheet.h"

namespace kalvo {

std::optional<std::string> CatalogueCellText(const rt::Variant& cell) {
    // These four kinds are turned away before CStr, so an error such as #N/A can never become text
    // that equals a name.
    if (cell.IsError() || cell.IsNull() || cell.IsObject() || cell.IsArray()) return std::nullopt;
    return rt::CStr(cell);
}

bool CatalogueCellMatches(const rt::Variant& cell, std::string_view key) {
    const std::optional<std::string> text = CatalogueCellText(cell);
    return text && *text == key;
}

std::optional<double> CatalogueWeight(const rt::Variant& cell) {
    // An error value is refused up front. Any other value goes to CDbl, and a conversion that
    // raises is stored in rt::Err and becomes nullopt, so the caller keeps its current weight.
    if (cell.IsError()) return std::nullopt;
    try {
        return rt::CDbl(cell);
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
        return std::nullopt;
    }
}

host::Worksheet* ProgramSheet(const Library& lib, std::string_view sheetName) {
    host::Worksheet* sheet = nullptr;
    // sheet is only set when the Item lookup inside rt::Step returns. A missing sheet or workbook
    // therefore leaves it at nullptr.
    rt::Step([&] { sheet = &lib.ThisWorkbook().Sheets().Item(sheetName); });
    return sheet;
}

int32_t LastFilledRow(host::Worksheet& sheet, int32_t column) {
    // The search starts from the sheet's bottom row and jumps up. For an empty column End(xlUp)
    // stops at row 1.
    return sheet.Cells(sheet.RowsCount(), column).End(host::xlUp).Row();
}

std::optional<int32_t> ProfileColumn(host::Worksheet& sheet, const std::string& profile) {
    // The range ends at the last filled row-2 cell, found with End(xlToLeft) from the sheet's last
    // column, so trailing blank columns are not searched.
    const int32_t lastColumn = sheet.Cells(2, sheet.ColumnsCount()).End(host::xlToLeft).Column();
    const rt::Variant row2 = sheet.Range(sheet.Cells(2, 1), sheet.Cells(2, lastColumn)).Value();
    // Match gives a 1-based position in the range. Since the range starts at column 1, a position
    // of 7 is column 7. No match comes back as an error value.
    const rt::Variant found = rt::wsf::Match(profile, row2);
    if (found.IsError()) return std::nullopt;
    return rt::CLng(found);
}

std::vector<rt::Variant> ColumnCells(host::Worksheet& sheet, int32_t column, int32_t fromRow, int32_t lastRow) {
    std::vector<rt::Variant> cells;
    if (lastRow < fromRow) return cells;
    rt::Variant block = sheet.Range(sheet.Cells(fromRow, column), sheet.Cells(lastRow, column)).Value();
    // A one-cell range reads as a single value, not an array. For example, fromRow 4 and lastRow 4
    // give one element.
    if (!block.IsArray()) {
        cells.push_back(std::move(block));
        return cells;
    }
    const rt::Array& rows = block.AsArray();
    cells.reserve(static_cast<size_t>(lastRow - fromRow + 1));
    // Only the first column of the block is taken, walking its own row bounds, which need not
    // start at 1.
    for (int32_t i = rows.LBound(1); i <= rows.UBound(1); ++i) cells.push_back(rows.At(i, rows.LBound(2)));
    return cells;
}

std::optional<std::vector<rt::Variant>> ProfileSections(host::Worksheet& sheet, const std::string& profile) {
    const std::optional<int32_t> column = ProfileColumn(sheet, profile);
    if (!column) return std::nullopt;
    const int32_t lastRow = LastFilledRow(sheet, *column);
    // Sections start at row 4. A last filled row of 3 or less, which covers an empty column
    // stopping at row 1, means the profile lists nothing.
    if (lastRow < 4) return std::nullopt;
    return ColumnCells(sheet, *column, 4, lastRow);
}

void AddListItems(host::Control& box, std::span<const rt::Variant> cells, bool skipBlank) {
    for (const rt::Variant& cell : cells) {
        if (skipBlank) {
            const std::optional<std::string> text = CatalogueCellText(cell);
            // Only text that trims to empty is skipped. An error value has no text, so it still
            // goes to AddItem.
            if (text && rt::Trim(*text).empty()) continue;
        }
        rt::Step([&] { box.AddItem(cell); });
    }
}

std::optional<std::string> CatalogueChoice(const Library& lib, int32_t row) {
    // Column B of FormData holds one catalogue choice per section family, at rows 1 to 7 in the
    // order of CatalogueNameLists.
    host::Worksheet* formData = ProgramSheet(lib, "FormData");
    if (formData == nullptr) return std::nullopt;
    return CatalogueCellText(formData->Cells(row, 2).Value());
}

std::vector<std::string> BlockProfiles(host::Worksheet& sheet, const std::string& catalogue, int32_t lastColumn,
                                       bool trim) {
    // Rows 1 and 2 are read as one array, so each block heading is tested in memory rather than
    // through one host call per cell.
    const rt::Variant block = sheet.Range(sheet.Cells(1, 1), sheet.Cells(2, lastColumn)).Value();
    const rt::Array& cells = block.AsArray();
    const std::string wanted = trim ? rt::Trim(catalogue) : catalogue;
    std::vector<std::string> profiles;
    // Blocks are three columns wide, so headings sit at columns 1, 4, 7 and so on. With lastColumn
    // 8, columns 1, 4 and 7 are tested.
    for (int32_t column = 1; column <= lastColumn; column += 3) {
        std::optional<std::string> head = CatalogueCellText(cells.At(1, column));
        if (!head || (trim ? rt::Trim(*head) : *head) != wanted) continue;
        std::optional<std::string> profile = CatalogueCellText(cells.At(2, column));
        if (!profile) continue;
        if (trim) *profile = rt::Trim(*profile);
        // The emptiness test comes after the optional trim, so with trim a profile of only blanks
        // is dropped too.
        if (!profile->empty()) profiles.push_back(std::move(*profile));
    }
    return profiles;
}

host::Form* LoadedForm(Library& lib, std::string_view formName) { return FindLoadedForm(lib, formName); }

void Blank(host::Control& control) { control.SetValue(std::string()); }

}  // namespace kalvo
