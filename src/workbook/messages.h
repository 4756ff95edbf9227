// The program's message boxes.
#pragma once

#include <cstdint>

#include "runtime/variant.h"

namespace kalvo {

class Library;

// The title "Wendlor Technologies" and the eight styles; screen updating off.
void InitMessageConstants(Library& lib);
// Shows the prompt with the style and the program title; owner is the form
// (or frame) the box belongs to, Nothing for none.
void ShowMessage(Library& lib, rt::Object* owner, rt::Variant& prompt, rt::Variant& style);
// flag becomes 0 when the answer is OK.
void ShowMessageClear(Library& lib, rt::Variant& prompt, rt::Variant& style, int16_t& flag);

}  // namespace kalvo
