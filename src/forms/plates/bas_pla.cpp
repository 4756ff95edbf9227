// fmBasPla: the base plates, member table 1 (15 rows).
#include "entry/library.h"
#include "forms/plates/plates.h"
#include "rowdata/readers.h"

namespace kalvo {

namespace {

PlateRowMemory& BasePlateMemory(Library& lib, host::Form& form) { return StateOf<BasPlaState>(lib, form).basPla; }

constexpr PlateTable kBasePlates{"fmBasPla", "BasPla", true, &ReadBasePlateRow, &BasePlateMemory};

}  // namespace

void ApplyBasePlateShape(Library& lib, host::Form&, int16_t& row) { ApplyPlateShape(lib, kBasePlates, row); }
void RecalcBasePlateRow(Library& lib, host::Form& form, int16_t& row) { RecalcPlateRow(lib, form, kBasePlates, row); }

}  // namespace kalvo
