/*
 * Keeps the registered designs by class name and the forms made from them. Add makes a form that
 * shares its design and raises the form's Initialize. UnloadWith asks QueryClose, runs Terminate
 * and moves the form from the loaded list to the unloaded one, where it stays alive. Dispatch
 * hands every form and control event to the sink.
 */
#include "embedded/forms_runtime.h"

#include <algorithm>

#include "runtime/error.h"

namespace kalvo::embedded {

FormsRuntime::~FormsRuntime() = default;

void FormsRuntime::RegisterDesign(FormDesign design) {
    // The RegisteredDesign constructor validates the design, so a bad design throws before the
    // registry changes.
    auto registered = std::make_shared<const RegisteredDesign>(std::move(design));
    // The key is copied out before the pointer is moved into the call.
    std::string name = registered->design.className;
    designs_.insert_or_assign(std::move(name), std::move(registered));
}

bool FormsRuntime::HasDesign(std::string_view className) const {
    return designs_.find(className) != designs_.end();
}

const FormDesign* FormsRuntime::Design(std::string_view className) const {
    auto it = designs_.find(className);
    return it == designs_.end() ? nullptr : &it->second->design;
}

host::Form& FormsRuntime::Item(int32_t index) {
    if (index < 0 || index >= Count()) throw rt::Error(rt::errSubscript);
    return *loaded_[static_cast<size_t>(index)];
}

host::Form& FormsRuntime::Add(std::string_view className) {
    auto design = designs_.find(className);
    if (design == designs_.end()) throw rt::Error(rt::errSubscript, "Class not found");
    loaded_.push_back(std::make_unique<EmbeddedForm>(*this, design->second));
    EmbeddedForm& form = *loaded_.back();
    // The form is in the collection while its Initialize runs, as on the platform.
    form.Raise("", "Initialize");
    return form;
}

void FormsRuntime::ReleaseUnloadedControls() {
    for (const auto& form : unloaded_) form->ReleaseControls();
}

size_t FormsRuntime::UnreleasedUnloadedForms() const {
    return static_cast<size_t>(std::count_if(unloaded_.begin(), unloaded_.end(),
                                             [](const auto& form) { return !form->ControlsReleased(); }));
}

void FormsRuntime::Unload(host::Form& form) { UnloadWith(Embedded(form), vbFormCode); }

bool FormsRuntime::CloseByUser(EmbeddedForm& form) { return UnloadWith(form, vbFormControlMenu); }

bool FormsRuntime::UnloadWith(EmbeddedForm& form, int16_t closeMode) {
    // A form already unloaded, or one whose own QueryClose or Terminate handler asks to unload it
    // again, returns false at once.
    if (!form.Loaded() || form.unloading_) return false;
    form.unloading_ = true;
    if (!form.QueryClose(closeMode)) {
        // A Cancel clears the flag so that a later close can ask again.
        form.unloading_ = false;
        return false;
    }
    form.Terminate();
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& f) { return f.get() == &form; });
    if (it != loaded_.end()) {
        // Moving the form before erasing its entry keeps it alive for any caller still holding it.
        unloaded_.push_back(std::move(*it));
        loaded_.erase(it);
    }
    return true;
}

EmbeddedForm* FormsRuntime::FindLoaded(std::string_view name) const {
    for (const auto& f : loaded_) {
        if (f->Name() == name) return f.get();
    }
    return nullptr;
}

EmbeddedForm& FormsRuntime::Embedded(host::Form& form) const {
    // A form of another host::Form implementation raises Object required.
    auto* embedded = dynamic_cast<EmbeddedForm*>(&form);
    if (embedded == nullptr) throw rt::Error(rt::errObjectRequired);
    return *embedded;
}

void FormsRuntime::Dispatch(EmbeddedForm& form, std::string_view control, std::string_view event,
                            std::vector<rt::Variant>& args) const {
    if (sink_ != nullptr) sink_->FormEvent(form, control, event, args);
}

}  // namespace kalvo::embedded
