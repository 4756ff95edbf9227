// How the host delivers events to the library. The embedded host calls an
// EventSink; the workbook's stub (the library boundary adapter) implements it
// by invoking the procedure bound to the event by name.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/variant.h"

namespace kalvo::host {

class Form;
class Workbook;

class EventSink {
public:
    virtual ~EventSink() = default;

    // A form's own event (control empty: "Initialize", "Terminate",
    // "QueryClose", "Activate" ...) or a control's ("Change", "AfterUpdate",
    // "Click", "Enter", "Exit" ...). args are the event's own arguments;
    // by-reference ones (Cancel, CloseMode) are read back after the call.
    virtual void FormEvent(Form& form, std::string_view control, std::string_view event,
                           std::vector<rt::Variant>& args) = 0;

    // "Open", "Activate", "Deactivate", "SheetActivate" (args: the sheet),
    // "BeforeClose" (args: Cancel, by reference).
    virtual void WorkbookEvent(Workbook& workbook, std::string_view event,
                               std::vector<rt::Variant>& args) = 0;

    // A macro run by name: a sheet button's, or the timer's "RefocusAnyControl".
    virtual void RunMacro(std::string_view name) = 0;
};

}  // namespace kalvo::host
