// The entry-point naming scheme, shared by the library's registry and the
// workbook's stub (which reaches the library only through its exports):
//   a control's event   "<form>.<control>_<Event>"   fmIRol.txtIRolLen3_Change
//   a form's own event  "<form>.UserForm_<Event>"    fmIRol.UserForm_Initialize
//   a workbook event    "Workbook_<Event>"           Workbook_SheetActivate
//   any other procedure or macro: its own name        RefocusAnyControl
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

inline std::string FormEventName(std::string_view form, std::string_view control, std::string_view event) {
    std::string name(form);
    name += '.';
    name += control.empty() ? std::string_view("UserForm") : control;
    name += '_';
    name += event;
    return name;
}

inline std::string WorkbookEventName(std::string_view event) { return "Workbook_" + std::string(event); }

}  // namespace kalvo
