#include "entry/boundary.h"

#include <algorithm>

#include "base/library.h"
#include "base/lifecycle.h"
#include "base/registry.h"
#include "catalogue/lookup_index.h"
#include "host/application.h"
#include "host/forms.h"
#include "host/workbook.h"
#include "host/worksheet.h"

namespace kalvo {

int32_t SetThisWorkbook(Library& lib, rt::Object* workbook) {
    if (!lib.runtime.Bind()) return 0;
    const int32_t status = lib.runtime.RegisterWorkbook(workbook);
    if (workbook == nullptr) {
        TerminateModules(lib);
        return status;
    }
    if (status != kRuntimeAccepted) return status;
    try {
        InitializeModules(lib);
    } catch (...) {
        // Why, for a host that tells the user (the DLLs do).
        lib.lastEscapedError = EscapedError();
        // No event may run against half-initialised state.
        try {
            TerminateModules(lib);
        } catch (...) {
        }
        // Unbind ends the binding whatever Release found held.
        (void)lib.runtime.Release();
        lib.runtime.Unbind();
        return 0;
    }
    return 1;
}

void TearDown(Library& lib) {
    if (!lib.runtime.IsBound()) return;
    TerminateModules(lib);
    for (int i = 0; i < kMaxRuntimeReleases && lib.runtime.Release(); ++i) {
    }
    lib.runtime.Unbind();
    // Keep nothing of the host: its objects, services and form instances
    // may end with it.
    lib.ForgetHost();
}

uint32_t RegisterHostObject(Library& lib, uint32_t kind, rt::Object* object) {
    if (IsHostObjectKind(kind)) lib.hostObjects[kind] = object;
    return kind;
}

uint32_t RegisterHostCallback(Library& lib, uint32_t type, void* function, const HostServiceCalls& calls) {
    if (!IsHostServiceType(type)) return type;
    lib.hostServices[type] = function;
    lib.serviceCalls = &calls;
    return type;
}

rt::Variant GetRuntimeFolder(const Library& lib) {
    if (!lib.runtime.IsBound()) return {};
    return rt::Variant(lib.runtime.Folder());
}

bool HoldsHostObject(const Library& lib, const rt::Object& object) {
    const ProgramState& state = lib.state;
    auto is = [&object](const rt::Object* held) { return held == &object; };
    return is(lib.application) || is(lib.runtime.Workbook()) || is(state.objRefocusForm) || is(state.objRefocusOwner) ||
           state.forms.Holds(&object) ||
           std::any_of(lib.hostObjects.begin(), lib.hostObjects.end(),
                       [&](const auto& kind) { return is(kind.second); }) ||
           std::any_of(lib.formStates.begin(), lib.formStates.end(), [&](const auto& form) { return is(form.first); });
}

void ForgetHostObject(Library& lib, const rt::Object& object) {
    ProgramState& state = lib.state;
    state.forms.ReleaseEvery(&object);
    if (auto* form = dynamic_cast<const host::Form*>(&object)) lib.formStates.erase(form);
    // A container whose form has gone is not refocused.
    if (state.objRefocusOwner == &object || state.objRefocusForm == &object) {
        state.objRefocusForm = nullptr;
        state.objRefocusOwner = nullptr;
    }
    if (auto* sheet = dynamic_cast<const host::Worksheet*>(&object); sheet != nullptr && lib.catalogueIndex)
        lib.catalogueIndex->Forget(sheet);
}

}  // namespace kalvo
