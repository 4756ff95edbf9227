#include "base/library.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "entry/exports.h"
#include "entry/modules.h"
#include "forms/form_module.h"
#include "host/application.h"
#include "host/forms.h"
#include "host/workbook.h"

namespace kalvo {

namespace {

constexpr int32_t errCannotCreateObject = 429;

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
    static constexpr std::array<uint32_t, 6> kOthers{23, 37, 42, 44, 45, 46};
    return kind == 1 || (kind >= 3 && kind <= 14) || std::find(kOthers.begin(), kOthers.end(), kind) != kOthers.end();
}

Library::Library() {
    for (ModuleRegistrar registrar : AllModules()) registrar(registry);
    InstallAllFormModules(*this);
}

host::Application& Library::App() const {
    if (application == nullptr) throw rt::Error(rt::errObjectNotSet);
    return *application;
}

host::Workbook& Library::ThisWorkbook() const {
    auto it = hostObjects.find(kHostObjectWorkbook);
    return Required<host::Workbook>(it == hostObjects.end() ? nullptr : it->second);
}

host::UserForms& Library::LoadedForms() const {
    auto service = reinterpret_cast<KalvoLoadedFormsFn>(Service(*this, kServiceLoadedForms));
    return Required<host::UserForms>(static_cast<rt::Object*>(service()));
}

void Library::UnloadForm(host::Form& form) const {
    auto service = reinterpret_cast<KalvoUnloadFormFn>(Service(*this, kServiceUnloadForm));
    const int32_t error = service(static_cast<rt::Object*>(&form));
    if (error != 0) throw rt::Error(error);
}

rt::Object* Library::CreateObject(int32_t classNumber) const {
    auto service = reinterpret_cast<KalvoCreateObjectFn>(Service(*this, kServiceCreateObject));
    auto* object = static_cast<rt::Object*>(service(classNumber));
    if (object == nullptr) throw rt::Error(errCannotCreateObject);
    return object;
}

void Library::ForgetHost() {
    hostObjects.clear();
    hostServices.clear();
    application = nullptr;
    lastEscapedError.reset();
    state.forms.ReleaseAll();
}

namespace {

// Set when the process's library is destroyed at the end of the process;
// a trivial flag, so it stays readable after every other static is gone.
bool processLibraryEnded = false;

struct ProcessLibrary {
    Library library;
    ~ProcessLibrary() { processLibraryEnded = true; }
};

}  // namespace

Library& TheLibrary() {
    if (processLibraryEnded) throw std::logic_error("the library has ended with the process");
    static ProcessLibrary process;
    return process.library;
}

bool ProcessLibraryEnded() { return processLibraryEnded; }

}  // namespace kalvo
