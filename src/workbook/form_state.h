// The private variables of a form instance, which the form's row routines
// keep between calls: created by its module's makeState at Initialize.
#pragma once

#include <any>

#include "base/library.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

// The instance's state of type T; a default T when the form has none of type T.
template <class T>
T& StateOf(Library& lib, const host::Form& form) {
    std::any& slot = lib.formStates[&form];
    if (T* state = std::any_cast<T>(&slot)) return *state;
    return slot.emplace<T>();
}

}  // namespace kalvo
