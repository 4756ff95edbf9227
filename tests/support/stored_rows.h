// The input store as a saved workbook holds it: a table row's cell found
// through the blocks of the form installed for that table.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/table_index.h"
#include "host/worksheet.h"
#include "runtime/variant.h"

namespace kalvo {
class Library;
}

namespace kalvo::testing {

// FormData's cell of a table row's control (prefix without the row number,
// "txtBasPlaWei"), found through the form's installed blocks; row and column
// 0 when no block keeps that control.
struct StoreCell {
    int32_t row = 0;
    int32_t column = 0;
};
StoreCell StoredRowCell(Library& lib, TableIndex table, std::string_view control, int32_t row);
// Writes the value into that cell; false when no block keeps the control.
bool SetStoredRowValue(Library& lib, host::Worksheet& formData, TableIndex table, std::string_view control, int32_t row,
                       const rt::Variant& value);

}  // namespace kalvo::testing
