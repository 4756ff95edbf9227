#include "catalogue/lookup.h"

#include "entry/library.h"
#include "host/application.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo {

namespace {

bool ScanColumn(host::Worksheet& sheet, int32_t column, int32_t firstRow, const std::string& key,
                double& unitWeight) {
    const int32_t last = sheet.Cells(sheet.RowsCount(), column).End(host::xlUp).Row();
    for (int32_t row = firstRow; row <= last; ++row) {
        if (!rt::SameText(sheet.Cells(row, column).Value(), key)) continue;
        rt::Step([&] { unitWeight = rt::Val(sheet.Cells(row, column + 1).Value()); });
        return true;
    }
    return false;
}

}  // namespace

void LookupRolledUnitWeight(Library& lib, const std::string& country, const std::string& section,
                            const std::string& sheetName, double& unitWeight) {
    rt::Step([&] { lib.App().SetScreenUpdating(false); });
    rt::Step([&] {
        host::Worksheet& sheet = lib.ThisWorkbook().Worksheets().Item(sheetName);
        for (int32_t column = 1; column <= 214; column += 3) {
            if (!rt::SameText(sheet.Cells(1, column).Value(), country)) continue;
            if (ScanColumn(sheet, column, 4, section, unitWeight)) return;
        }
    });
}

void LookupUnitWeightInColumn(Library& lib, const std::string& item, const std::string& sheetName, int16_t column,
                              double& unitWeight) {
    rt::Step([&] { lib.App().SetScreenUpdating(false); });
    rt::Step([&] {
        host::Worksheet& sheet = lib.ThisWorkbook().Worksheets().Item(sheetName);
        ScanColumn(sheet, column, 3, item, unitWeight);
    });
}

}  // namespace kalvo
