// The program's message boxes.
#pragma once

#include <cstdint>

#include "runtime/variant.h"

namespace kalvo {

class Library;

// The title "Wendlor Technologies" and the eight styles; screen updating off.
void InitMessageConstants(Library& lib);
// flag becomes 0 when the answer is OK.
void ShowMessageClear(Library& lib, rt::Variant& prompt, rt::Variant& style, int16_t& flag);

}  // namespace kalvo
