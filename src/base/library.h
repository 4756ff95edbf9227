// The library context: everything the library keeps between entry-point
// calls, in one place. The exported functions work on the process's one
// instance (TheLibrary()); tests may build their own.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/host_services.h"
#include "base/lifecycle.h"
#include "base/program_state.h"
#include "base/registry.h"
#include "base/runtime_binding.h"
#include "contract/contract.h"
#include "runtime/error.h"
#include "runtime/variant.h"

namespace kalvo::host {
class Application;
class Form;
class UserForms;
class Workbook;
}  // namespace kalvo::host

namespace kalvo {

class CatalogueIndexCache;
struct FormModule;
struct StoreBlock;

// True for the host object kinds that are stored (RegisterHostObject): 1, 3,
// 4 to 14, 23, 37, 42, 44, 45, 46.
bool IsHostObjectKind(uint32_t kind);

// The string constants that module initialisation creates and teardown frees.
struct StringConstants {
    std::string empty;
    std::string crlf;
};

class Library {
public:
    // Registers every module's entry points; defined with the module list
    // (entry/modules.cpp), the one place that knows every module.
    Library();

    RuntimeBinding runtime;
    Registry registry;
    std::map<uint32_t, rt::Object*> hostObjects;  // by kind; non-owning
    std::map<uint32_t, void*> hostServices;       // by type: C function pointers
    // How to call them: set by the boundary that stored them.
    const HostServiceCalls* serviceCalls = &DirectServiceCalls();
    host::Application* application = nullptr;     // fetched by module initialisation
    StringConstants strings;
    ModuleConstants constants;
    ProgramState state;
    // The input store's blocks of each form table added at run time, by form name.
    std::map<std::string, std::span<const StoreBlock>, std::less<>> storeBlocks;
    // The catalogue lookups' index over the catalogue sheets (built on first
    // use, dropped at teardown).
    std::shared_ptr<CatalogueIndexCache> catalogueIndex;
    // The installed form modules by form name (forms/form_module.h).
    std::map<std::string, const FormModule*, std::less<>> formModules;
    // Each loaded form's private variables, by instance (StateOf).
    std::map<const host::Form*, std::any> formStates;
    // The last error that escaped a procedure through its entry point.
    std::optional<rt::Error> lastEscapedError;
    // Told of every error that escapes through an entry point, with the
    // entry's name (tests watch a whole flow with it).
    std::function<void(std::string_view entry, const rt::Error& error)> onEscapedError;

    // Registrations made while a workbook has the library bound wait here
    // for the next call: a SetThisWorkbook refused because that workbook
    // keeps the library drops them (they were the refused workbook's), any
    // other call stores them first (ApplyPendingRegistrations).
    struct PendingRegistrations {
        std::map<uint32_t, rt::Object*> objects;
        std::map<uint32_t, void*> services;
        const HostServiceCalls* calls = nullptr;
    };
    PendingRegistrations pending;
    void ApplyPendingRegistrations();

    // The host's application; error 91 before module initialisation.
    host::Application& App() const;
    // The program's own workbook (host object kind 3); error 91 when none.
    host::Workbook& ThisWorkbook() const;
    // Service 1: the loaded forms; error 91 when the service is missing.
    host::UserForms& LoadedForms() const;
    // Service 2: unload a form; the service's failure raises its error number.
    void UnloadForm(host::Form& form) const;
    // Service 4: a new object of a class number (kClassCollection ...);
    // error 429 when the host gives none, the service's error when it fails.
    rt::Object* CreateObject(int32_t classNumber) const;

    // Forgets the host: registrations, Application, the escaped error and
    // the form-instance slots (their forms may end with the host).
    void ForgetHost();
};

// The process's library, behind the exported functions (built with the
// module list, entry/modules.cpp). Once it has been
// destroyed at the end of the process, std::logic_error (the exported
// functions turn it into their neutral result).
Library& TheLibrary();
// True once the process's library has been destroyed: the unload teardown
// that runs after it at process exit then has nothing left to tear down.
bool ProcessLibraryEnded();

// The private variables of a form instance, created by its module's
// makeState at Initialize. When the instance holds none, or holds state of
// another type, that state is destroyed and replaced by a default T.
template <class T>
T& StateOf(Library& lib, const host::Form& form) {
    std::any& slot = lib.formStates[&form];
    if (T* state = std::any_cast<T>(&slot)) return *state;
    return slot.emplace<T>();
}

}  // namespace kalvo
