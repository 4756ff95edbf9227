// The lists of non-rolled items (bolt diameters, cold-formed sections,
// sheets, gratings, plates, trims): every row of a table offers the item
// column of its field's block (schema::kItemBlocks) from row 3 down.
#pragma once

#include <cstdint>
#include <string>

#include "base/member_schema.h"
#include "base/registry.h"

namespace kalvo {

class Library;

// A family: one list field of one table, "cmbAncBolDia" + row for each of
// the table's rows.
using ItemListFamily = schema::ItemBlock;

// Every row's list of the family on the named form: cleared, then one entry
// per cell from row 3 to the column's last filled row (a blank cell gives an
// empty entry). A missing box, form or sheet is passed over.
void FillItemFamily(Library& lib, const ItemListFamily* family, std::string& formName);

// The item lists of the named form.
void FillNonRolledListsFor(Library& lib, std::string& formName);

void RegisterItemListEntries(Registry& registry);

}  // namespace kalvo
