// fmCon: the connection plates (member table 19) and connection bolts
// (table 20), 30 rows each.
#include "entry/library.h"
#include "forms/plates/plates.h"
#include "rowdata/readers.h"

namespace kalvo {

namespace {

PlateRowMemory& ConnectionPlateMemory(Library& lib, host::Form& form) { return StateOf<ConState>(lib, form).conPla; }
BoltRowMemory& ConnectionBoltMemory(Library& lib, host::Form& form) { return StateOf<ConState>(lib, form).conBol; }

constexpr PlateTable kConnectionPlates{"fmCon", "ConPla", false, &ReadConnectionPlateRow, &ConnectionPlateMemory};
constexpr BoltTable kConnectionBolts{"fmCon", "ConBol", 7, false, &ReadConnectionBoltRow, &ConnectionBoltMemory};

}  // namespace

void ApplyConnectionPlateShape(Library& lib, host::Form&, int16_t& row) {
    ApplyPlateShape(lib, kConnectionPlates, row);
}
void RecalcConnectionPlateRow(Library& lib, host::Form& form, int16_t& row) {
    RecalcPlateRow(lib, form, kConnectionPlates, row);
}
void RecalcConnectionBoltRow(Library& lib, host::Form& form, int16_t& row) {
    RecalcBoltRow(lib, form, kConnectionBolts, row);
}

}  // namespace kalvo
