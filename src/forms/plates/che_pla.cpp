// fmChePla: the chequered plates, member table 37 (15 rows), and the end of
// the chain: Finish, the data backup and the PDF option.
#include "entry/library.h"
#include "forms/plates/plates.h"
#include "rowdata/readers.h"

namespace kalvo {

namespace {

AreaRowMemory& ChequeredPlateMemory(Library& lib, host::Form& form) { return StateOf<ChePlaState>(lib, form).chePla; }

constexpr AreaTable kChequeredPlates{"fmChePla", "ChePla", "Thi", 25, true, &ReadChequeredPlateRow,
                                     &ChequeredPlateMemory};

}  // namespace

void RecalcChequeredPlateRow(Library& lib, host::Form& form, int16_t& row) {
    RecalcAreaRow(lib, form, kChequeredPlates, row);
}

}  // namespace kalvo
