/*
 * Reads the split-up switch from FormData B8 with CBool inside rt::Step, so a missing sheet,
 * failed read or refused conversion all leave it false.
 */
#include "store/split_up_switch.h"

#include "host/worksheet.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "store/store_cells.h"

namespace kalvo {

bool SplitUpSwitch(const rt::Variant& b8) {
    bool on = false;
    rt::Step([&] { on = rt::CBool(StoredValue(b8)); });
    return on;
}

bool SplitUpSwitch(Library& lib) {
    host::Worksheet* formData = StoreSheet(lib);
    rt::Variant b8;
    if (formData != nullptr) rt::Step([&] { b8 = formData->Cells(8, 2).Value(); });
    return SplitUpSwitch(b8);
}

}  // namespace kalvo
