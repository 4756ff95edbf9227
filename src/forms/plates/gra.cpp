// fmGra: the gratings, member table 36 (15 rows).
#include "entry/library.h"
#include "forms/plates/plates.h"
#include "rowdata/readers.h"

namespace kalvo {

namespace {

AreaRowMemory& GratingMemory(Library& lib, host::Form& form) { return StateOf<GraState>(lib, form).gra; }

constexpr AreaTable kGratings{"fmGra", "Gra", "Siz", 22, false, &ReadGratingRow, &GratingMemory};

}  // namespace

void RecalcGratingRow(Library& lib, host::Form& form, int16_t& row) { RecalcAreaRow(lib, form, kGratings, row); }

}  // namespace kalvo
