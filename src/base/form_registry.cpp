/*
 * Answers questions about the host's loaded forms by walking, index by index, the collection that
 * Library::LoadedForms fetches through host service 1, and keeps the program's own form instances
 * in the name slots of lib.state.forms. Lookups by name compare Name exactly, while IsFormLoaded
 * compares addresses. GetOrCreateFormInstance is the one path that both adds a form to the host's
 * collection and stores it in a slot. RegisterFormRegistryEntries exposes part of this as standard
 * entry points.
 */
#include "base/form_registry.h"

#include <vector>

#include "base/entry_args.h"
#include "base/library.h"
#include "host/form_classes.h"
#include "host/forms.h"
#include "runtime/error.h"

namespace kalvo {

std::vector<host::Form*> LoadedFormList(Library& lib) {
    std::vector<host::Form*> forms;
    host::UserForms& loaded = lib.LoadedForms();
    // The pointers are copied now, so later unloads change the host's collection but not this
    // vector.
    for (int32_t i = 0; i < loaded.Count(); ++i) forms.push_back(&loaded.Item(i));
    return forms;
}

host::Form* FindLoadedForm(Library& lib, std::string_view name) {
    host::UserForms& loaded = lib.LoadedForms();
    for (int32_t i = 0; i < loaded.Count(); ++i) {
        host::Form& form = loaded.Item(i);
        // When two loaded forms share a name, the one with the lower index wins.
        if (form.Name() == name) return &form;
    }
    return nullptr;
}

bool IsFormLoaded(Library& lib, const host::Form* form) {
    if (form == nullptr) return false;
    host::UserForms& loaded = lib.LoadedForms();
    for (int32_t i = 0; i < loaded.Count(); ++i) {
        // This is an identity test: another instance with the same name gives false.
        if (&loaded.Item(i) == form) return true;
    }
    return false;
}

host::Form* GetFormInstance(Library& lib, std::string_view name) {
    if (host::FormIndex(name) < 0) return nullptr;
    // A form the host has unloaded since (its close box, the bill of
    // quantities) is gone for the registry too.
    return lib.state.forms.Get(name, lib.LoadedForms());
}

host::Form* GetOrCreateFormInstance(Library& lib, std::string_view name) {
    if (host::FormIndex(name) < 0) return nullptr;
    // A held instance that is still loaded is returned without Add, so repeated calls yield the
    // same form.
    if (host::Form* held = GetFormInstance(lib, name)) return held;
    host::Form& created = lib.LoadedForms().Add(name);
    (void)lib.state.forms.Set(name, &created);  // a program form: the name was checked above
    return &created;
}

void ReleaseForm(Library& lib, std::string_view name) { lib.state.forms.Release(name); }

void ReleaseAllForms(Library& lib) { lib.state.forms.ReleaseAll(); }

bool AnyFormLoaded(Library& lib) { return lib.LoadedForms().Count() > 0; }

bool IsChequeredPlateFormLoaded(Library& lib) {
    host::UserForms& loaded = lib.LoadedForms();
    for (int32_t i = 0; i < loaded.Count(); ++i) {
        // This tests TypeName, the form's class, not Name, so any instance of that class counts.
        if (loaded.Item(i).TypeName() == "fmChePla") return true;
    }
    return false;
}

void UnloadFormIfLoaded(Library& lib, host::Form* form) {
    if (form != nullptr) lib.UnloadForm(*form);
}

void UnloadFormsExcept(Library& lib, const host::Form* keep) {
    std::vector<host::Form*> forms;
    // The list is taken before unloading, so unloads inside the loop cannot shift the indices of a
    // collection still being walked.
    rt::Step([&] { forms = LoadedFormList(lib); });
    for (host::Form* form : forms) {
        // A nullptr keep matches no form, so then every form is unloaded.
        if (form != keep) rt::Step([&] { lib.UnloadForm(*form); });
    }
}

void ClearFormSlotIfHolds(Library& lib, std::string_view name, const host::Form& form) {
    lib.state.forms.ReleaseIf(name, &form);
}

namespace {

// The entry points hand the forms over as Object Variants.
rt::Variant FindLoadedFormEntry(Library& lib, std::string& name) { return FindLoadedForm(lib, name); }
// The name is taken by value, so CStr converts it and nothing is written back, unlike the
// std::string& parameter above.
rt::Variant GetFormInstanceEntry(Library& lib, std::string name) { return GetFormInstance(lib, name); }
rt::Variant GetOrCreateFormInstanceEntry(Library& lib, std::string name) { return GetOrCreateFormInstance(lib, name); }
void ReleaseFormEntry(Library& lib, std::string name) { ReleaseForm(lib, name); }

}  // namespace

void RegisterFormRegistryEntries(Registry& registry) {
    // UnloadFormIfLoaded's host::Form* parameter accepts Nothing or a form: another object raises
    // 13, and a non-object raises 424.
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
