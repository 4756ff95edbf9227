// fmAncBol: the anchor bolts, member table 2 (10 rows).
#include "entry/library.h"
#include "forms/plates/plates.h"
#include "rowdata/readers.h"

namespace kalvo {

namespace {

BoltRowMemory& AnchorBoltMemory(Library& lib, host::Form& form) { return StateOf<AncBolState>(lib, form).ancBol; }

constexpr BoltTable kAnchorBolts{"fmAncBol", "AncBol", 1, true, &ReadAnchorBoltRow, &AnchorBoltMemory};

}  // namespace

void RecalcAnchorBoltRow(Library& lib, host::Form& form, int16_t& row) { RecalcBoltRow(lib, form, kAnchorBolts, row); }

}  // namespace kalvo
