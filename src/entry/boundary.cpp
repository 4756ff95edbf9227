#include "entry/boundary.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/library.h"
#include "base/lifecycle.h"
#include "base/message_texts.h"
#include "base/registry.h"
#include "catalogue/lookup_index.h"
#include "host/application.h"
#include "host/forms.h"
#include "host/ui.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "runtime/msgbox.h"

namespace kalvo {

namespace {

// The user learns which workbook keeps the library, in the program's own
// box; a box that cannot be shown changes nothing.
void TellBoundElsewhere(Library& lib) {
    const std::optional<std::string> owner = lib.runtime.OpenOwnerName();
    if (!owner) return;
    try {
        lib.App().UserInterface().MsgBox(texts::BoundToAnotherWorkbook(*owner), rt::vbExclamation,
                                         texts::kProgramTitle);
    } catch (...) {
    }
}

// The owner went without its TearDown (closed while events were off): what
// the library kept of it is dropped before the new workbook's initialisation.
// The registrations just made (the new workbook's) stay.
void ForgetClosedOwner(Library& lib) {
    Library::PendingRegistrations registered = std::move(lib.pending);
    TerminateModules(lib);
    lib.ForgetHost();
    lib.formStates.clear();
    lib.pending = std::move(registered);
}

}  // namespace

int32_t SetThisWorkbook(Library& lib, rt::Object* workbook) {
    if (!lib.runtime.Bind()) return 0;
    host::Workbook* const owner = lib.runtime.Workbook();
    const int32_t status = lib.runtime.RegisterWorkbook(workbook);
    if (status == kRuntimeOwnedElsewhere) {
        lib.pending = Library::PendingRegistrations{};
        TellBoundElsewhere(lib);
        return status;
    }
    if (workbook == nullptr) {
        lib.ApplyPendingRegistrations();
        TerminateModules(lib);
        return status;
    }
    if (status != kRuntimeAccepted) return status;
    if (owner != nullptr && owner != lib.runtime.Workbook()) ForgetClosedOwner(lib);
    lib.ApplyPendingRegistrations();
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

namespace {

// While a workbook has the library, whose registration this is shows only
// at the next call (Library::pending).
bool RegistrationWaits(const Library& lib) { return lib.runtime.IsBound() && lib.runtime.Workbook() != nullptr; }

}  // namespace

uint32_t RegisterHostObject(Library& lib, uint32_t kind, rt::Object* object) {
    if (!IsHostObjectKind(kind)) return kind;
    (RegistrationWaits(lib) ? lib.pending.objects : lib.hostObjects)[kind] = object;
    return kind;
}

uint32_t RegisterHostCallback(Library& lib, uint32_t type, void* function, const HostServiceCalls& calls) {
    if (!IsHostServiceType(type)) return type;
    if (RegistrationWaits(lib)) {
        lib.pending.services[type] = function;
        lib.pending.calls = &calls;
        return type;
    }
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
    auto inMap = [&](const auto& map) {
        return std::any_of(map.begin(), map.end(), [&](const auto& kind) { return is(kind.second); });
    };
    return is(lib.application) || is(lib.runtime.Workbook()) || is(state.objRefocusForm) || is(state.objRefocusOwner) ||
           state.forms.Holds(&object) || inMap(lib.hostObjects) || inMap(lib.pending.objects) ||
           std::any_of(lib.formStates.begin(), lib.formStates.end(), [&](const auto& form) { return is(form.first); });
}

void ForgetHostObject(Library& lib, const rt::Object& object) {
    ProgramState& state = lib.state;
    auto mentions = [&](const auto& kind) { return kind.second == &object; };
    std::erase_if(lib.hostObjects, mentions);
    std::erase_if(lib.pending.objects, mentions);
    if (lib.application == &object) lib.application = nullptr;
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
