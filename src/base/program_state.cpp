/*
 * Manages the per-form instance slots of FormInstances, each indexed by host::FormIndex of the
 * form name, and builds and resets the shared ProgramState. Get checks a stored form against the
 * host's loaded forms before returning it. The other slot operations touch only the array.
 * InitPublicArrays allocates the state's arrays, and ResetPublicVariables wipes the state but
 * carries the form slots across.
 */
#include "base/program_state.h"

#include <algorithm>

#include "host/forms.h"

namespace kalvo {

host::Form* FormInstances::Get(std::string_view formName, host::UserForms& loaded) {
    const int i = host::FormIndex(formName);
    // An unknown name (index below 0) or an empty slot returns nullptr without scanning the loaded
    // forms.
    if (i < 0 || slots_[static_cast<size_t>(i)] == nullptr) return nullptr;
    host::Form*& slot = slots_[static_cast<size_t>(i)];
    // Compares addresses: the slot counts as live only if that very object is in the loaded
    // collection. The scan is linear over Count items.
    for (int32_t k = 0; k < loaded.Count(); ++k)
        if (&loaded.Item(k) == slot) return slot;
    // Unloaded since it was stored: the next show creates a fresh instance.
    slot = nullptr;
    return nullptr;
}

bool FormInstances::Set(std::string_view formName, host::Form* form) {
    const int i = host::FormIndex(formName);
    // An unknown name stores nothing and returns false. Storing nullptr empties the slot and still
    // returns true.
    if (i < 0) return false;
    slots_[static_cast<size_t>(i)] = form;
    return true;
}

void FormInstances::Release(std::string_view formName) {
    const int i = host::FormIndex(formName);
    if (i >= 0) slots_[static_cast<size_t>(i)] = nullptr;
}

void FormInstances::ReleaseIf(std::string_view formName, const host::Form* form) {
    const int i = host::FormIndex(formName);
    // Compares addresses, so another instance of the same form class leaves the slot alone.
    if (i >= 0 && slots_[static_cast<size_t>(i)] == form) slots_[static_cast<size_t>(i)] = nullptr;
}

void FormInstances::ReleaseAll() { slots_.fill(nullptr); }

bool FormInstances::Holds(const rt::Object* object) const {
    return std::any_of(slots_.begin(), slots_.end(), [object](const host::Form* form) { return form == object; });
}

void FormInstances::ReleaseEvery(const rt::Object* object) {
    // One object may sit in several slots, and every one of them is cleared.
    for (host::Form*& form : slots_)
        if (form == object) form = nullptr;
}

host::Form* FormInstances::Held(std::string_view formName) const {
    const int i = host::FormIndex(formName);
    return i < 0 ? nullptr : slots_[static_cast<size_t>(i)];
}

void InitPublicArrays(ProgramState& state) {
    // The generic lambda gives every row array, whatever its element type, the same 0 to 31
    // bounds.
    state.ForEachRowArray([](std::string_view, auto& array) { array.Allocate(kRowArrayLower, kRowArrayUpper); });
    state.arrStrRefSheets.Allocate(1, 7);
    state.arrLngTableUsed.Allocate(1, 37);
}

void ResetPublicVariables(ProgramState& state) {
    // Every field's initial value is its default member initialiser, so a
    // fresh state is the reset; only the form instances carry over.
    FormInstances forms = state.forms;
    state = ProgramState{};
    state.forms = forms;
}

}  // namespace kalvo
