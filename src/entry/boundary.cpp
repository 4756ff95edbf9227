#include "entry/boundary.h"

#include "base/library.h"
#include "base/lifecycle.h"
#include "base/registry.h"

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

}  // namespace kalvo
