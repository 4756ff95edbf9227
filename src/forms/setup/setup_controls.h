// Small reads and writes the two setup forms share: each runs as one step
// under resume-next, so a missing control is skipped and the routine goes on.
#pragma once

#include <string>
#include <string_view>

#include "base/library.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/error.h"
#include "runtime/variant.h"

namespace kalvo::setup {

inline void ScreenUpdatingOff(Library& lib) {
    rt::Step([&] { lib.App().SetScreenUpdating(false); });
}

// The box's Text; throws what the host throws (a missing control: 9).
inline std::string TextOf(host::Form& form, std::string_view control) { return form.Controls(control).Text(); }

// True when the tick box's Value is True; throws what the host throws.
inline bool IsTicked(host::Form& form, std::string_view control) {
    return form.Controls(control).Value() == rt::Variant(true);
}

// One write of a control property, skipped when it fails.
template <class Write>
void Set(host::Form& form, std::string_view control, Write&& write) {
    rt::Step([&] { write(form.Controls(control)); });
}

}  // namespace kalvo::setup
