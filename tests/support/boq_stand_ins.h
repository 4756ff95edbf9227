// What the bill of quantities needs of the member forms while their real
// form files are not written: the stand-in designs' size, weight and SST
// columns (and fmChePla's Finish and PDF tick), store blocks for them, and
// a way to fill the input store as a saved workbook holds it, through the
// blocks of whichever form (real or stand-in) is installed.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/form_design.h"
#include "host/worksheet.h"
#include "runtime/variant.h"
#include "workbook/table_index.h"

namespace kalvo {
class Library;
}

namespace kalvo::testing {

// The fields a stand-in keeps per row of a table: the size box, the weight
// box and the SST box, or the tapered members' ten inputs.
void AddStandInTableControls(host::FormDesign& design, std::string_view formName);
// Store blocks for every member form without a form module of its own.
void InstallStandInBlocks(Library& lib);
// fmChePla's Finish bound to the bill of quantities, unless a form module
// binds it already.
void BindStandInFinish(Library& lib);

// FormData's cell of a table row's control (prefix without the row number,
// "txtBasPlaWei"), found through the form's installed blocks; row and column
// 0 when no block keeps that control.
struct StoreCell {
    int32_t row = 0;
    int32_t column = 0;
};
StoreCell StoredRowCell(Library& lib, TableIndex table, std::string_view control, int32_t row);
// Writes the value into that cell; false when no block keeps the control.
bool SetStoredRowValue(Library& lib, host::Worksheet& formData, TableIndex table, std::string_view control,
                       int32_t row, const rt::Variant& value);

}  // namespace kalvo::testing
