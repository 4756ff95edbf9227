// The show-time dispatchers: a form name (compared exactly) chooses the
// fillers that concern that form, which run in order, each under
// resume-next. Any other name does nothing.
#pragma once

#include <array>
#include <span>
#include <string>

#include "base/member_schema.h"
#include "base/screen_updating.h"
#include "catalogue/catalogue_cells.h"
#include "runtime/error.h"

namespace kalvo {

class Library;

// One form's fillers: the families of one kind, run by one routine.
template <class Family, size_t N = 8>
struct FormFillers {
    const char* form;
    std::array<const Family*, N> families;  // nullptr ends the list
};

template <class Family, size_t N>
void DispatchFillers(Library& lib, std::span<const FormFillers<Family, N>> forms, const std::string& formName,
                     void (*fill)(Library&, const Family*, std::string&)) {
    LeaveScreenUpdatingOff(lib);
    for (const FormFillers<Family, N>& entry : forms) {
        if (formName != entry.form) continue;
        for (const Family* family : entry.families) {
            if (family == nullptr) break;
            std::string name = entry.form;  // each filler gets the name that matched
            rt::Step([&] { fill(lib, family, name); });
        }
        return;
    }
}

// The families (values or pointers) whose table's form is the named one,
// in the order given; any other name fills nothing.
template <class Family>
const Family& FamilyOf(const Family& family) {
    return family;
}
template <class Family>
const Family& FamilyOf(const Family* family) {
    return *family;
}
template <class Family, class Range>
void DispatchByTableForm(Library& lib, const Range& families, const std::string& formName,
                         void (*fill)(Library&, const Family*, std::string&)) {
    LeaveScreenUpdatingOff(lib);
    for (const auto& entry : families) {
        const Family& family = FamilyOf<Family>(entry);
        if (schema::SchemaOf(family.table).form != formName) continue;
        std::string name = formName;  // each filler gets the name that matched
        rt::Step([&] { fill(lib, &family, name); });
    }
}

}  // namespace kalvo
