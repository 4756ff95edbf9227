// What every block routine shares: the store sheet of the program's own
// workbook, a block's form, and one guarded copy between a control and a cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/forms.h"
#include "host/worksheet.h"
#include "runtime/variant.h"

namespace kalvo {

class Library;

inline constexpr std::string_view kStoreSheet = "FormData";

// The program's own FormData, nullptr when the workbook has none (the store
// then copies nothing).
host::Worksheet* StoreSheet(Library& lib);
// The form in the form's slot, nullptr when it was never created or is no
// longer loaded.
host::Form* SlotForm(Library& lib, std::string_view formName);
// The first loaded form of that exact name, nullptr when none is.
host::Form* LoadedFormNamed(Library& lib, std::string_view formName);

// What a control is given for a cell: an error value goes into a text or
// combo box as "" (only a foreign file holds one), anything else as it is.
rt::Variant LoadableValue(const host::Control& control, const rt::Variant& cell);
// A cell's text for a profile or section box: CStr, "" for an error value.
std::string CellText(const rt::Variant& cell);

// One copy under resume-next; false when it failed. A null form or sheet fails.
bool CopyToCell(host::Worksheet* sheet, int32_t row, int32_t column, host::Form* form, const std::string& control);
bool CopyToControl(host::Worksheet* sheet, int32_t row, int32_t column, host::Form* form,
                   const std::string& control, bool asText = false);

}  // namespace kalvo
