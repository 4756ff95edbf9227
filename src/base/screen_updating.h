// Screen updating, switched one way throughout the library.
//
// A routine that switches updating off and back on before it returns holds a
// ScreenUpdatingOffScope. A routine that switches it off and returns with it
// still off says so with LeaveScreenUpdatingOff: the next routine that shows
// something (a form, a message, the end of a command) switches it back on.
//
// The Library overloads run as one skipped step (no application yet, or the
// host refuses: nothing happens). The Application overloads are plain calls
// for the routines whose caller must see a missing application as an error.
#pragma once

#include <exception>

#include "base/library.h"
#include "host/application.h"
#include "runtime/error.h"

namespace kalvo {

inline void LeaveScreenUpdatingOff(host::Application& app) { app.SetScreenUpdating(false); }
inline void ScreenUpdatingOn(host::Application& app) { app.SetScreenUpdating(true); }

inline void LeaveScreenUpdatingOff(const Library& lib) {
    rt::Step([&] { LeaveScreenUpdatingOff(lib.App()); });
}
inline void ScreenUpdatingOn(const Library& lib) {
    rt::Step([&] { ScreenUpdatingOn(lib.App()); });
}

// Updating off for the scope, on again when the scope ends normally. An error
// that leaves the scope leaves updating off, as the routines always did; so
// does LeaveOff, for a path that returns with updating off on purpose.
class ScreenUpdatingOffScope {
public:
    explicit ScreenUpdatingOffScope(const Library& lib) : lib_(&lib) { LeaveScreenUpdatingOff(lib); }
    // Off by a plain call: a missing application raises here.
    explicit ScreenUpdatingOffScope(host::Application& app) : app_(&app) { LeaveScreenUpdatingOff(app); }
    ~ScreenUpdatingOffScope() {
        if (leaveOff_ || std::uncaught_exceptions() > errorsOnEntry_) return;
        if (app_ != nullptr) {
            rt::Step([&] { ScreenUpdatingOn(*app_); });
        } else {
            ScreenUpdatingOn(*lib_);
        }
    }
    ScreenUpdatingOffScope(const ScreenUpdatingOffScope&) = delete;
    ScreenUpdatingOffScope& operator=(const ScreenUpdatingOffScope&) = delete;

    // This exit leaves updating off.
    void LeaveOff() { leaveOff_ = true; }

private:
    const Library* lib_ = nullptr;
    host::Application* app_ = nullptr;
    int errorsOnEntry_ = std::uncaught_exceptions();
    bool leaveOff_ = false;
};

}  // namespace kalvo
