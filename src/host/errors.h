// Error numbers the host interface promises (see host/forms.h and
// host/worksheet.h), and the CloseMode values of a form's QueryClose. Hosts
// raise these; the library compares with them.
#pragma once

#include <cstdint>

#include "runtime/error.h"

namespace kalvo::host {

// A property value the control refuses (a size, a ListIndex, a page).
inline constexpr int32_t errInvalidPropertyValue = 380;
// A list index out of range (List).
inline constexpr int32_t errInvalidPropertyIndex = 381;
// The focus cannot move to the control or form.
inline constexpr int32_t errCantMoveFocus = 2110;
// A block of cells too big to read or fill in one piece.
inline constexpr int32_t errOutOfMemory = rt::errOutOfMemory;

// CloseMode of QueryClose: the user's close box, or Unload by code.
inline constexpr int16_t vbFormControlMenu = 0;
inline constexpr int16_t vbFormCode = 1;

}  // namespace kalvo::host
