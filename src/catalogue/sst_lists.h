// The SST category lists of every member row: the numbers 1 to intMaxSST,
// enabled only while the bill of quantities is split up by category
// (FormData B8).
#pragma once

#include <cstdint>
#include <string>

#include "base/registry.h"

namespace kalvo {

class Library;

// The SST boxes prefix & 1 .. prefix & rowCount of the named form: each is
// cleared, given 1 to intMaxSST and enabled as B8 says. A missing box is
// passed over; rowCount is not changed.
void FillSstLists(Library& lib, const std::string& formName, const std::string& prefix, int16_t& rowCount);
// Every SST list of the named form, table by table.
void FillSstListsFor(Library& lib, std::string& formName);

void RegisterSstListEntries(Registry& registry);

}  // namespace kalvo
