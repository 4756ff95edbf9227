// A form file plugs into the library through one FormModule: its design,
// its entry points and row handlers, the blocks it keeps in the input store,
// and optionally private state per instance and bodies for Initialize and
// Terminate. AllForms() lists one module per form file.
//
// Initialize and Terminate belong to the framework, which registers
// "<form>.UserForm_Initialize" and "<form>.UserForm_Terminate" for each of
// the 26 form names (a module must not), and "<form>.UserForm_QueryClose"
// for each but fmProInf (whose module keeps its own guard): Initialize attaches the private
// state, runs the module's body and fits the form to the screen with 400 and
// 600; Terminate runs the module's body, drops the state and empties the
// form's registry slot when it holds this very instance.
#pragma once

#include <any>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/library.h"
#include "base/registry.h"
#include "host/form_design.h"
#include "store/block.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

struct FormModule {
    // The form's class and Name ("fmIRol"), the prefix of its entry names.
    std::string_view name;
    // Its design; the caption is the form's title.
    host::FormDesign (*design)() = nullptr;
    std::span<const EntryDecl> entries;
    std::span<const RowHandlerDecl> rowHandlers;
    std::span<const StoreBlock> blocks;
    // A fresh set of the form's private variables, kept per instance.
    std::any (*makeState)() = nullptr;
    void (*initialize)(Library& lib, host::Form& form) = nullptr;
    void (*terminate)(Library& lib, host::Form& form) = nullptr;
};

// One line per form file, in navigation order.
std::span<const FormModule* const> AllForms();

// The module of a form name (exact), nullptr when none is installed.
const FormModule* FindFormModule(const Library& lib, std::string_view name);
// Installs a module: keeps it by name (replacing one of the same name) and
// adds its entries and row handlers to the registry. The library installs
// AllForms() when it is built; tests add their own.
void InstallFormModule(Library& lib, const FormModule& module);
void InstallAllFormModules(Library& lib);

// The private variables of a form instance, created by its module's
// makeState at Initialize; a default T when the form has none of type T.
template <class T>
T& StateOf(Library& lib, const host::Form& form) {
    std::any& slot = lib.formStates[&form];
    if (T* state = std::any_cast<T>(&slot)) return *state;
    return slot.emplace<T>();
}

// The framework's Initialize and Terminate of every form, and the
// QueryClose of every form but fmProInf: the user's close box stores what
// the form holds, then the form unloads (an unload by code stores nothing).
void UserFormInitialize(Library& lib, host::Form& form);
void UserFormTerminate(Library& lib, host::Form& form);
void UserFormQueryClose(Library& lib, host::Form& form, int16_t& cancel, int16_t& closeMode);
void RegisterFormFrameworkEntries(Registry& registry);

}  // namespace kalvo
