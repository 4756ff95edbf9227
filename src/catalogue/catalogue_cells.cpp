#include "catalogue/catalogue_cells.h"

#include "entry/library.h"
#include "host/application.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo {

std::optional<std::string> CatalogueCellText(const rt::Variant& cell) {
    if (cell.IsError() || cell.IsNull() || cell.IsObject() || cell.IsArray()) return std::nullopt;
    return rt::CStr(cell);
}

bool CatalogueCellMatches(const rt::Variant& cell, std::string_view key) {
    const std::optional<std::string> text = CatalogueCellText(cell);
    return text && *text == key;
}

std::optional<double> CatalogueWeight(const rt::Variant& cell) {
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
    rt::Step([&] { sheet = &lib.ThisWorkbook().Sheets().Item(sheetName); });
    return sheet;
}

void ScreenUpdatingOff(const Library& lib) {
    rt::Step([&] { lib.App().SetScreenUpdating(false); });
}

int32_t LastFilledRow(host::Worksheet& sheet, int32_t column) {
    return sheet.Cells(sheet.RowsCount(), column).End(host::xlUp).Row();
}

}  // namespace kalvo
