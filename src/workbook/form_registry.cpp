/*
 * Keeps a named slot per input form in the program state and checks those slots against the host's
 * collection of loaded forms. Lookups scan that collection by name, by identity or by type name.
 * GetFormInstance drops a slot whose form the host no longer lists, and GetOrCreateFormInstance
 * loads a new form into an empty slot. The release calls only clear slots and never unload;
 * unloading goes through the library. Part of these calls are registered as entries, with the
 * forms returned as Variants.
 */
#include "workbook/form_registry.h"

#include "entry/entry_args.h"
#include "entry/library.h"
#include "host/forms.h"

namespace kalvo {

host::Form* FindLoadedForm(Library& lib, std::string_view name) {
    host::UserForms& loaded = lib.LoadedForms();
    for (int32_t i = 0; i < loaded.Count(); ++i) {
        host::Form& form = loaded.Item(i);
        if (form.Name() == name) return &form;
    }
    return nullptr;
}

// Compared by address, not by name, so a newer form under the same name does not count as the old
// instance.
bool IsFormLoaded(Library& lib, const host::Form* form) {
    if (form == nullptr) return false;
    host::UserForms& loaded = lib.LoadedForms();
    for (int32_t i = 0; i < loaded.Count(); ++i) {
        if (&loaded.Item(i) == form) return true;
    }
    return false;
}

host::Form* GetFormInstance(Library& lib, std::string_view name) {
    host::Form** slot = lib.state.forms.Slot(name);
    // A name with no slot and an empty slot both give nullptr.
    if (slot == nullptr || *slot == nullptr) return nullptr;
    // A form the host has unloaded since (its close box, the bill of
    // quantities) is gone for the registry too.
    if (!IsFormLoaded(lib, *slot)) *slot = nullptr;
    return *slot;
}

host::Form* GetOrCreateFormInstance(Library& lib, std::string_view name) {
    host::Form** slot = lib.state.forms.Slot(name);
    // A name the registry has no slot for gets nullptr, and nothing is loaded.
    if (slot == nullptr) return nullptr;
    if (GetFormInstance(lib, name) == nullptr) {
        host::Form& created = lib.LoadedForms().Add(name);
        // The slot is looked up again: the form's Initialize ran in between.
        *lib.state.forms.Slot(name) = &created;
    }
    return *lib.state.forms.Slot(name);
}

void ReleaseForm(Library& lib, std::string_view name) {
    // Only the slot is cleared; the form itself stays loaded.
    if (host::Form** slot = lib.state.forms.Slot(name)) *slot = nullptr;
}

void ReleaseAllForms(Library& lib) {
    for (int i = 0; i < FormInstances::kCount; ++i) lib.state.forms.At(i) = nullptr;
}

bool AnyFormLoaded(Library& lib) { return lib.LoadedForms().Count() > 0; }

bool IsChequeredPlateFormLoaded(Library& lib) {
    host::UserForms& loaded = lib.LoadedForms();
    for (int32_t i = 0; i < loaded.Count(); ++i) {
        // Matched on the type name, so any instance of that form type counts, whatever its Name.
        if (loaded.Item(i).TypeName() == "fmChePla") return true;
    }
    return false;
}

void UnloadFormIfLoaded(Library& lib, host::Form* form) {
    if (form != nullptr) lib.UnloadForm(*form);
}

void ClearFormSlotIfHolds(Library& lib, std::string_view name, const host::Form& form) {
    host::Form** slot = lib.state.forms.Slot(name);
    // Cleared only while the slot still holds this very form, so an instance registered later
    // under the same name is kept.
    if (slot != nullptr && *slot == &form) *slot = nullptr;
}

namespace {

// The entry points hand the forms over as Object Variants.
rt::Variant FindLoadedFormEntry(Library& lib, std::string& name) { return FindLoadedForm(lib, name); }
rt::Variant GetFormInstanceEntry(Library& lib, std::string name) { return GetFormInstance(lib, name); }
rt::Variant GetOrCreateFormInstanceEntry(Library& lib, std::string name) {
    return GetOrCreateFormInstance(lib, name);
}
void ReleaseFormEntry(Library& lib, std::string name) { ReleaseForm(lib, name); }

}  // namespace

void RegisterFormRegistryEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardFunction<&FindLoadedFormEntry>("FindLoadedForm"),
        StandardFunction<&GetFormInstanceEntry>("GetFormInstance"),
        StandardFunction<&GetOrCreateFormInstanceEntry>("GetOrCreateFormInstance"),
        StandardProcedure<&ReleaseFormEntry>("ReleaseForm"),
        StandardProcedure<&ReleaseAllForms>("ReleaseAllForms"),
        StandardFunction<&AnyFormLoaded>("AnyFormLoaded"),
        StandardFunction<&IsChequeredPlateFormLoaded>("IsChequeredPlateFormLoaded"),
        StandardProcedure<&UnloadFormIfLoaded>("UnloadFormIfLoaded"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
