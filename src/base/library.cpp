/*
 * Implements Library's access to the host. Host objects and service function pointers are looked
 * up in maps that ApplyPendingRegistrations fills, and each service is called through
 * serviceCalls, which defaults to the direct contract's DirectCalls. A missing entry raises 91,
 * and an object of the wrong type raises 13. ForgetHost returns all of this to the defaults.
 */
#include "base/library.h"

#include <algorithm>
#include <array>

#include "contract/kalvocore.h"
#include "host/application.h"
#include "host/forms.h"
#include "host/workbook.h"

namespace kalvo {

namespace {

constexpr int32_t errCannotCreateObject = 429;

// A service registered as nullptr counts as missing, so both cases raise 91.
void* Service(const Library& lib, uint32_t type) {
    auto it = lib.hostServices.find(type);
    if (it == lib.hostServices.end() || it->second == nullptr) throw rt::Error(rt::errObjectNotSet);
    return it->second;
}

template <class T>
T& Required(rt::Object* object) {
    if (object == nullptr) throw rt::Error(rt::errObjectNotSet);
    auto* typed = dynamic_cast<T*>(object);
    if (typed == nullptr) throw rt::Error(rt::errTypeMismatch);
    return *typed;
}

}  // namespace

bool IsHostObjectKind(uint32_t kind) {
    // For example, kind 2 fails all three tests and gives false, 14 is inside 3..14, 15 gives
    // false, and 23 is found in the list.
    static constexpr std::array<uint32_t, 6> kOthers{23, 37, 42, 44, 45, 46};
    return kind == 1 || (kind >= 3 && kind <= 14) || std::find(kOthers.begin(), kOthers.end(), kind) != kOthers.end();
}

host::Application& Library::App() const {
    if (application == nullptr) throw rt::Error(rt::errObjectNotSet);
    return *application;
}

host::Workbook& Library::ThisWorkbook() const {
    // A missing kind 3 reaches Required as nullptr, so it raises 91 just as a registered nullptr
    // does.
    auto it = hostObjects.find(kHostObjectWorkbook);
    return Required<host::Workbook>(it == hostObjects.end() ? nullptr : it->second);
}

host::UserForms& Library::LoadedForms() const {
    return Required<host::UserForms>(serviceCalls->LoadedForms(Service(*this, kServiceLoadedForms)));
}

void Library::UnloadForm(host::Form& form) const {
    RaiseServiceError(serviceCalls->UnloadForm(Service(*this, kServiceUnloadForm), form));
}

rt::Object* Library::CreateObject(int32_t classNumber) const {
    rt::Object* object = serviceCalls->CreateObject(Service(*this, kServiceCreateObject), classNumber);
    // A service that reports 0 but returns no object still raises 429.
    if (object == nullptr) throw rt::Error(errCannotCreateObject);
    return object;
}

namespace {

// The embedded contract's functions, with the boundary's calling convention.
using DirectLoadedFormsFn = int32_t(KALVO_CALL*)(void**);
using DirectUnloadFormFn = int32_t(KALVO_CALL*)(void*);
using DirectCreateObjectFn = int32_t(KALVO_CALL*)(int32_t, void**);

class DirectCalls final : public HostServiceCalls {
public:
    rt::Object* LoadedForms(void* function) const override {
        void* forms = nullptr;
        // A non-zero status is raised before the out pointer is read.
        RaiseServiceError(reinterpret_cast<DirectLoadedFormsFn>(function)(&forms));
        return static_cast<rt::Object*>(forms);
    }
    int32_t UnloadForm(void* function, host::Form& form) const override {
        // The status is returned unraised; Library::UnloadForm raises it.
        return reinterpret_cast<DirectUnloadFormFn>(function)(static_cast<rt::Object*>(&form));
    }
    rt::Object* CreateObject(void* function, int32_t classNumber) const override {
        void* created = nullptr;
        RaiseServiceError(reinterpret_cast<DirectCreateObjectFn>(function)(classNumber, &created));
        return static_cast<rt::Object*>(created);
    }
};

}  // namespace

const HostServiceCalls& DirectServiceCalls() {
    static const DirectCalls calls;
    return calls;
}

void Library::ApplyPendingRegistrations() {
    // Entries are merged key by key, so a later registration of a kind overwrites the earlier one
    // while other kinds stay.
    for (const auto& [kind, object] : pending.objects) hostObjects[kind] = object;
    for (const auto& [type, function] : pending.services) hostServices[type] = function;
    if (pending.calls != nullptr) serviceCalls = pending.calls;
    // Cleared so the same registrations are not applied a second time.
    pending = PendingRegistrations{};
}

void Library::ForgetHost() {
    hostObjects.clear();
    hostServices.clear();
    // This resets to the direct calls rather than nullptr, because the service methods dereference
    // serviceCalls without a check.
    serviceCalls = &DirectServiceCalls();
    application = nullptr;
    lastEscapedError.reset();
    state.forms.ReleaseAll();
    pending = PendingRegistrations{};
}

}  // namespace kalvo
