// The embedded host's forms side: the registry of form designs, the
// collection of loaded forms, and the delivery of form and control events.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/form.h"
#include "embedded/form_design.h"
#include "host/errors.h"
#include "host/events.h"
#include "host/forms.h"

namespace kalvo::embedded {

// CloseMode of QueryClose (host/errors.h).
using host::vbFormCode;
using host::vbFormControlMenu;

class FormsRuntime final : public host::UserForms {
public:
    FormsRuntime() = default;
    FormsRuntime(const FormsRuntime&) = delete;
    FormsRuntime& operator=(const FormsRuntime&) = delete;
    ~FormsRuntime() override;

    // Designs by class name; a second design of a class replaces the first
    // (forms already loaded keep theirs). Validates the design.
    void RegisterDesign(FormDesign design);
    bool HasDesign(std::string_view className) const;
    // The registered design of a class, or nullptr.
    const FormDesign* Design(std::string_view className) const;

    // Where events go; nullptr drops them.
    void SetEventSink(host::EventSink* sink) { sink_ = sink; }
    host::EventSink* EventSink() const { return sink_; }

    // Run after every action of the scripted user, once its events have
    // returned (the top object runs due timers here).
    std::function<void()> afterUserAction;
    void AfterUserAction() const {
        if (afterUserAction) afterUserAction();
    }

    // host::UserForms
    int32_t Count() const override { return static_cast<int32_t>(loaded_.size()); }
    host::Form& Item(int32_t index) override;
    host::Form& Add(std::string_view className) override;
    void Unload(host::Form& form) override;

    // Releases the controls of every unloaded form (the forms stay, inert;
    // their Controls raise 9). The stub calls it when a call into the
    // library returns, so a call never loses a control it still holds.
    void ReleaseUnloadedControls();
    // Forms unloaded so far whose controls are not released yet.
    size_t UnreleasedUnloadedForms() const;

    // The close box: QueryClose with CloseMode 0; a Cancel keeps the form.
    // Returns true when the form was unloaded.
    bool CloseByUser(EmbeddedForm& form);
    // The first loaded form of that name (exact), or nullptr.
    EmbeddedForm* FindLoaded(std::string_view name) const;
    // The embedded form behind a host form of this runtime.
    EmbeddedForm& Embedded(host::Form& form) const;

    // Hands one event to the sink (used by the forms).
    void Dispatch(EmbeddedForm& form, std::string_view control, std::string_view event,
                  std::vector<rt::Variant>& args) const;

private:
    bool UnloadWith(EmbeddedForm& form, int16_t closeMode);

    // Shared with the forms made from them, which build their controls later.
    std::map<std::string, std::shared_ptr<const RegisteredDesign>, std::less<>> designs_;
    host::EventSink* sink_ = nullptr;
    std::vector<std::unique_ptr<EmbeddedForm>> loaded_;
    // Unloaded forms stay alive with the runtime: the library may still hold
    // them (a handler that unloaded its own form, a remembered focus target);
    // they are hidden and raise nothing, so a late call finds them inert.
    std::vector<std::unique_ptr<EmbeddedForm>> unloaded_;
};

}  // namespace kalvo::embedded
