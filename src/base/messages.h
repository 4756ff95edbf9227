// The program's message boxes: one title, eight styles, the answer kept in
// lngMsgAnswer, and the deferred refocus of a control after an OK.
//
// Every box first resets lngMsgAnswer to 0: a box that fails to show is no
// answer, so it clears no flag and schedules nothing.
#pragma once

#include <cstdint>

#include "runtime/variant.h"

namespace kalvo::host {
class Control;
}

namespace kalvo {

class Library;
class Registry;

// The title "Wendlor Technologies" and the eight styles; screen updating off.
void InitMessageConstants(Library& lib);
// owner is accepted and not used.
void ShowMessage(Library& lib, rt::Object* owner, rt::Variant& prompt, rt::Variant& style);
// flag becomes 0 when the answer is OK.
void ShowMessageClear(Library& lib, rt::Variant& prompt, rt::Variant& style, int16_t& flag);
// Remembers the control's container; on OK the control gets the focus one
// second later (the macro "RefocusAnyControl" on the host's timer).
void ShowMessageAndRefocus(Library& lib, rt::Variant& prompt, rt::Variant& style, host::Control* control);
void RefocusAnyControl(Library& lib);

void RegisterMessageEntries(Registry& registry);

}  // namespace kalvo
