// The row calculations of the three fabricated assemblies. Each returns at
// once while a form is being filled (blnLoading) or while events of the
// assembly forms are off (blnEventsOn False).
#pragma once

#include <cstdint>

namespace kalvo {

class Library;

// A handrail row: the segment weight of Part components scaled to the row's
// length, with the extra. Normalises the form-wide boxes on the way.
void RecalcHandrailRow(Library& lib, int16_t& row);
// A caged ladder row: one ladder from its components, times number and extra.
void RecalcCagedLadderRow(Library& lib, int16_t& row);
// A staircase flight row; a row without a staircase identifier is cleared.
void RecalcStaircaseRow(Library& lib, int16_t& row);

}  // namespace kalvo
