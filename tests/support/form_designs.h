// The written form files as tests look them up: a module by its form name,
// a control anywhere in a design (frames hold the tables' controls).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form_module.h"
#include "host/form_design.h"

namespace kalvo::testing {

inline const FormModule& ModuleOf(std::string_view name) {
    for (const FormModule* m : AllForms()) {
        if (m->name == name) return *m;
    }
    throw std::logic_error("no module " + std::string(name));
}

inline const host::ControlDesign* FindDesign(const std::vector<host::ControlDesign>& controls,
                                             std::string_view name) {
    for (const host::ControlDesign& c : controls) {
        if (c.name == name) return &c;
        if (const host::ControlDesign* inner = FindDesign(c.children, name)) return inner;
    }
    return nullptr;
}

}  // namespace kalvo::testing
