// Every form event handler in the registry must be able to run: its form has
// a design, the control it names is in that design (exact name, as the host
// builds the event name from it), and the control raises that event. A
// misspelled control or event leaves a handler that nothing ever calls.
//
//   EXPECT_THAT(testing::UnboundHandlers(lib.registry, host.Forms()), ::testing::IsEmpty());
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/registry.h"
#include "embedded/control.h"
#include "embedded/form_design.h"
#include "embedded/forms_runtime.h"

namespace kalvo::testing {

// An entry the framework registers for a form rather than its form file:
// Initialize, Terminate and the close box's QueryClose.
inline bool IsFormFrameworkEntry(std::string_view name) {
    return name.ends_with(".UserForm_Initialize") || name.ends_with(".UserForm_Terminate") ||
           name.ends_with(".UserForm_QueryClose");
}

namespace bound_detail {

inline const embedded::ControlDesign* FindControl(const std::vector<embedded::ControlDesign>& controls,
                                                  std::string_view name) {
    for (const embedded::ControlDesign& c : controls) {
        if (c.name == name) return &c;
        if (const embedded::ControlDesign* inner = FindControl(c.children, name)) return inner;
    }
    return nullptr;
}

inline bool Raises(std::span<const std::string_view> events, std::string_view event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

// Why the handler `name` ("<form>.<control>_<Event>") cannot run; "" when it can.
inline std::string Fault(std::string_view name, const embedded::FormsRuntime& forms) {
    const size_t dot = name.find('.');
    const size_t underscore = name.rfind('_');
    if (dot == std::string_view::npos || underscore == std::string_view::npos || underscore < dot)
        return "not of the form <form>.<control>_<Event>";
    const std::string_view form = name.substr(0, dot);
    const std::string_view control = name.substr(dot + 1, underscore - dot - 1);
    const std::string_view event = name.substr(underscore + 1);
    const embedded::FormDesign* design = forms.Design(form);
    // The framework binds Initialize and Terminate for every program form,
    // designed in this host or not; only a control handler needs a design.
    if (design == nullptr) return control == "UserForm" ? "" : "no design of form " + std::string(form);
    if (control == "UserForm")
        return Raises(embedded::FormRaisedEvents(), event) ? "" : "a form raises no " + std::string(event);
    const embedded::ControlDesign* c = FindControl(design->controls, control);
    if (c == nullptr) return "no control " + std::string(control) + " on " + std::string(form);
    if (!Raises(embedded::RaisedEvents(c->kind), event))
        return std::string(host::TypeName(c->kind)) + " " + std::string(control) + " raises no " + std::string(event);
    return "";
}

}  // namespace bound_detail

// "name: why" for each registered form event handler that can never run;
// only forms whose name starts with formPrefix are checked ("" = all).
inline std::vector<std::string> UnboundHandlers(const Registry& registry, const embedded::FormsRuntime& forms,
                                                std::string_view formPrefix = {}) {
    std::vector<std::string> faults;
    for (const auto& [name, entry] : registry.Entries()) {
        if (entry.kind != EntryKind::FormEvent || !std::string_view(name).starts_with(formPrefix)) continue;
        std::string why = bound_detail::Fault(name, forms);
        if (!why.empty()) faults.push_back(name + ": " + why);
    }
    return faults;
}

}  // namespace kalvo::testing
