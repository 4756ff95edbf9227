// The bill-of-quantities split-up switch, FormData B8, as every reader takes
// it: the SST lists, navigation, the bill, the sheet numbering and the tick
// box of the section profile form. A backup re-saved by another program may
// hold the Boolean as text, so the cell is read as CBool reads it.
#pragma once

#include "runtime/variant.h"

namespace kalvo {

class Library;

// A Boolean as itself, a number True unless 0, "True" or "False" in any
// letter case; anything CBool refuses (Empty, other text, an error value)
// is False.
bool SplitUpSwitch(const rt::Variant& b8);
// The same from the program's own FormData; False when it has none.
bool SplitUpSwitch(Library& lib);

}  // namespace kalvo
