// Emptying a form's inputs (the Clear buttons) and the close guard of the
// project information form.
#pragma once

#include <cstdint>

#include "runtime/variant.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;
class Registry;

// Focus to the form (skipped when it fails), then ClearControlsRecursive.
void ClearFormInputs(Library& lib, host::Form& form);
// Every text and combo box in a form, frame, multi-page or page emptied;
// containers are walked again (the walk already reaches their controls, so
// nested boxes are written twice: the second write changes nothing).
void ClearControlsRecursive(Library& lib, rt::Object& container);
// One walk of the form's controls: boxes emptied, combo boxes unselected.
void ResetFormControls(Library& lib, host::Form& form);
// Refuses the form's own close box (close mode 0) with a message.
void BlockFormCloseButton(Library& lib, int16_t& cancel, int16_t& closeMode);

void RegisterClearingEntries(Registry& registry);

}  // namespace kalvo
