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

// A stored cell as the program reads it. An error value (a failed formula's
// cached value, as another spreadsheet program keeps it) reads as the text it
// shows ("#N/A"): no number and no category, so every check and reader treats
// it as that text, and no conversion of it raises. Anything else as it is.
rt::Variant StoredValue(const rt::Variant& cell);
// A stored cell's text form, the same way: CStr, an error value's own text.
std::string StoredText(const rt::Variant& cell);

// One copy under resume-next; false when it failed. A null form or sheet fails.
bool CopyToCell(host::Worksheet* sheet, int32_t row, int32_t column, host::Form* form, const std::string& control);
bool CopyToControl(host::Worksheet* sheet, int32_t row, int32_t column, host::Form* form,
                   const std::string& control, bool asText = false);

}  // namespace kalvo
