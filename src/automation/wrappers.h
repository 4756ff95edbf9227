// The wrappers' factories, one per file of wrappers; nullptr for a kind the
// file does not make.
#pragma once

#include <memory>
#include <string>

#include "automation/automation_host.h"
#include "host/display.h"
#include "host/ui.h"

namespace kalvo::automation {

template <class W>
std::unique_ptr<rt::Object> MakeWrapper(AutomationHost& host, DispatchPtr object, std::string type) {
    return std::make_unique<W>(host, std::move(object), std::move(type));
}

std::unique_ptr<rt::Object> MakeWorkbookObject(AutomationHost& host, ObjectKind kind, DispatchPtr object,
                                               std::string type);
std::unique_ptr<rt::Object> MakeFormObject(AutomationHost& host, ObjectKind kind, DispatchPtr object, std::string type);

// The language's MsgBox (user32's message box, owned by the application's
// window) and the file dialogs through the application's own.
std::unique_ptr<host::UserInterface> MakeUserInterface(AutomationHost& host, IDispatch* application);
// The monitor and screen queries of user32 and gdi32, bound by name on
// first use, for the application's window.
std::unique_ptr<host::Display> MakeDisplay(AutomationHost& host, IDispatch* application);

}  // namespace kalvo::automation
