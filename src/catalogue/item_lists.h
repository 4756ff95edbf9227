// The lists of non-rolled items (bolt diameters, cold-formed sections,
// sheets, gratings, plates, trims): every row of a table offers the item
// column of its block in WeiNonRolSec or WeiTri, from row 3 down.
#pragma once

#include <cstdint>
#include <string>

#include "base/program_state.h"
#include "base/registry.h"

namespace kalvo {

class Library;

struct ItemListFamily {
    const char* prefix;           // "cmbAncBolDia" + row
    int16_t ProgramState::*rows;  // the table's row count
    const char* sheet;            // "WeiNonRolSec" or "WeiTri"
    int32_t column;               // the block's first column
};

// Every row's list of the family on the named form: cleared, then one entry
// per cell from row 3 to the column's last filled row (a blank cell gives an
// empty entry). A missing box, form or sheet is passed over.
void FillItemFamily(Library& lib, const ItemListFamily* family, std::string& formName);

// The item lists of the named form.
void FillNonRolledListsFor(Library& lib, std::string& formName);

void RegisterItemListEntries(Registry& registry);

}  // namespace kalvo
