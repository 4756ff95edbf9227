// The form registry: the 26 input forms by name. Two questions kept apart:
// which form of a name the host has loaded now (FindLoadedForm), and which
// instance the registry created and keeps in the form's slot
// (GetFormInstance, GetOrCreateFormInstance).
//
// Slots: only GetOrCreateFormInstance stores a form; a form's Terminate
// clears its slot only when the slot holds that very instance
// (ClearFormSlotIfHolds), so a throwaway instance of a class never empties
// the live form's slot. A slot whose form is no longer loaded reads as
// Nothing, so the next show creates a fresh instance.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;
class Registry;

// The host's loaded forms as a list taken now (unloading one then changes
// the host's collection, not the list).
std::vector<host::Form*> LoadedFormList(Library& lib);
// The first loaded form whose Name equals name exactly, or nullptr.
host::Form* FindLoadedForm(Library& lib, std::string_view name);
// The slot's form (nullptr when empty, released, unloaded, or no form name).
host::Form* GetFormInstance(Library& lib, std::string_view name);
// The slot's form, created through the loaded forms' Add when the slot is
// empty (the form's Initialize runs inside). nullptr for no form name.
host::Form* GetOrCreateFormInstance(Library& lib, std::string_view name);
void ReleaseForm(Library& lib, std::string_view name);
void ReleaseAllForms(Library& lib);
bool AnyFormLoaded(Library& lib);
bool IsChequeredPlateFormLoaded(Library& lib);
// Nothing is ignored; a form is unloaded through the host's unload service.
void UnloadFormIfLoaded(Library& lib, host::Form* form);
// Every loaded form but keep (nullptr: every one) unloaded by code, each
// step skipped when it fails: for when the program has replaced the store,
// so no form holds older inputs to store later (a code unload stores
// nothing) and the next show of each creates it afresh from the store.
void UnloadFormsExcept(Library& lib, const host::Form* keep);

// True when form is one of the host's loaded forms (compared by identity,
// so a form the host has unloaded is never touched).
bool IsFormLoaded(Library& lib, const host::Form* form);
// A Terminate's slot rule: empties the slot of name only when it holds form.
void ClearFormSlotIfHolds(Library& lib, std::string_view name, const host::Form& form);

void RegisterFormRegistryEntries(Registry& registry);

}  // namespace kalvo
