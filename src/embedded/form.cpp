/*
 * A form's own properties come from its registered design. Its controls are built on first use by
 * Walk, Find or ControlAt. ReleaseControls drops the controls and the design for good, after which
 * lookups fail with errSubscript. Events reach the FormsRuntime only while the form is loaded.
 * Exit and QueryClose pass a Cancel argument by reference that handlers may set. Terminate raises
 * its event and then marks the form unloaded, after which Raise does nothing and Show fails.
 */
#include "embedded/form.h"

#include "embedded/forms_runtime.h"
#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo::embedded {

namespace {

void RequireRange(bool ok) {
    if (!ok) throw rt::Error(errInvalidPropertyValue, "Invalid property value");
}

// A by-reference Cancel argument as a handler left it.
bool CancelSet(const rt::Variant& cancel) { return !cancel.IsEmpty() && !cancel.IsNull() && rt::CBool(cancel); }

// One observer for the whole process, not one per form.
ControlLookupObserver lookupObserver = nullptr;

}  // namespace

void SetControlLookupObserver(ControlLookupObserver observer) { lookupObserver = observer; }

EmbeddedForm::EmbeddedForm(FormsRuntime& runtime, std::shared_ptr<const RegisteredDesign> design)
    : runtime_(runtime),
      design_(std::move(design)),
      className_(design_->design.className),
      caption_(design_->design.caption),
      width_(design_->design.width),
      height_(design_->design.height) {
    // The scroll area starts as the inside size.
    scrollWidth_ = InsideWidth();
    scrollHeight_ = InsideHeight();
}

void EmbeddedForm::BuildControls() const {
    // BuildControls is const so const readers can build on demand. built_ is set before building,
    // so a call during the build returns at once; after a release nothing is built and controls_
    // stays null.
    if (built_ || released_) return;
    built_ = true;
    // The controls' back references are to the form as it is: only the
    // containers are built here, not the form's own state.
    auto& self = const_cast<EmbeddedForm&>(*this);
    // The slot count comes from the design's index, so a design with more controls makes Make
    // throw.
    controls_ = std::make_unique<ControlSlots>(design_->index.Count());
    for (const ControlDesign& d : design_->design.controls) controls_->Make(self, self, d);
}

const std::vector<EmbeddedControl*>& EmbeddedForm::Walk() const {
    static const std::vector<EmbeddedControl*> kNone;
    BuildControls();
    // After a release the walk is empty.
    return controls_ ? controls_->Walk() : kNone;
}

void EmbeddedForm::ReleaseControls() {
    if (released_) return;
    released_ = true;
    // active_ points into the slots about to be freed, so it is cleared with them.
    active_ = nullptr;
    controls_.reset();
    design_.reset();
}

host::Control& EmbeddedForm::ControlAt(int32_t index) {
    const std::vector<EmbeddedControl*>& walk = Walk();
    if (index < 0 || static_cast<size_t>(index) >= walk.size()) throw rt::Error(rt::errSubscript);
    return *walk[static_cast<size_t>(index)];
}

EmbeddedControl& EmbeddedForm::Find(std::string_view name) {
    // The observer sees every lookup, even on a released form or for a name that is not found.
    if (lookupObserver != nullptr) lookupObserver(className_, name);
    BuildControls();
    // The index gives the control's slot, which is its place in the walk.
    const auto place = released_ ? std::nullopt : design_->index.Find(name);
    if (!place) throw rt::Error(rt::errSubscript);
    return *controls_->Walk()[*place];
}

// --- showing ---------------------------------------------------------------

void EmbeddedForm::Show(int32_t modal) {
    if (modal != 0) throw rt::Error(rt::errInvalidCall, "This host shows forms modeless only");
    if (!loaded_) throw rt::Error(rt::errInvalidCall, "The form has been unloaded");
    // Activate is raised only when the form changes from hidden to shown.
    if (visible_) return;
    visible_ = true;
    Raise("", "Activate");
}

void EmbeddedForm::SetVisible(bool visible) {
    if (visible) Show(0);
    else Hide();
}

void EmbeddedForm::SetFocus() {
    // Only the checks are done; no control's focus changes.
    if (!loaded_ || !visible_)
        throw rt::Error(errCantMoveFocus, "Can't move focus to the form because it is not visible.");
}

// --- geometry --------------------------------------------------------------

void EmbeddedForm::SetWidth(double value) {
    RequireRange(value >= 0.0);
    width_ = value;
}

void EmbeddedForm::SetHeight(double value) {
    RequireRange(value >= 0.0);
    height_ = value;
}

// Width minus the border, never below zero: a form narrower than kFormBorderWidth has an inside
// width of 0.
double EmbeddedForm::InsideWidth() const { return width_ > kFormBorderWidth ? width_ - kFormBorderWidth : 0.0; }

double EmbeddedForm::InsideHeight() const { return height_ > kFormBorderHeight ? height_ - kFormBorderHeight : 0.0; }

void EmbeddedForm::SetScrollBars(int32_t value) {
    RequireRange(value >= 0 && value <= 3);
    scrollBars_ = value;
}

void EmbeddedForm::SetStartUpPosition(int32_t value) {
    RequireRange(value >= 0 && value <= 3);
    startUpPosition_ = value;
}

// --- events and focus ------------------------------------------------------

void EmbeddedForm::Raise(std::string_view control, std::string_view event, std::vector<rt::Variant>& args) {
    // Events raised before loading or after Terminate are dropped.
    if (loaded_) runtime_.Dispatch(*this, control, event, args);
}

void EmbeddedForm::Raise(std::string_view control, std::string_view event) {
    std::vector<rt::Variant> none;
    Raise(control, event, none);
}

bool EmbeddedForm::MoveFocus(EmbeddedControl& target) {
    // Moving to the active control raises nothing.
    if (active_ == &target) return true;
    if (active_ != nullptr) {
        std::vector<rt::Variant> args{rt::Variant(false)};
        Raise(active_->Name(), "Exit", args);
        // Exit's single argument is Cancel, starting False; if a handler sets it, the focus stays
        // and Enter is not raised.
        if (CancelSet(args[0])) return false;
    }
    active_ = &target;
    Raise(target.Name(), "Enter");
    return true;
}

std::vector<EmbeddedControl*> EmbeddedForm::OptionGroup(const EmbeddedControl& option) const {
    std::vector<EmbeddedControl*> group;
    const std::string name = option.GroupName();
    for (EmbeddedControl* c : Walk()) {
        if (c->Kind() != host::ControlKind::OptionButton) continue;
        // Without a group name, buttons group with unnamed ones under the same parent; a named
        // group spans containers. The option itself is always included.
        const bool same = name.empty() ? (c->GroupName().empty() && c->ParentObject() == option.ParentObject())
                                       : c->GroupName() == name;
        if (same) group.push_back(c);
    }
    return group;
}

// --- unloading -------------------------------------------------------------

bool EmbeddedForm::QueryClose(int16_t closeMode) {
    // Cancel starts at 0 and comes first; closeMode is passed second.
    std::vector<rt::Variant> args{rt::Variant(int16_t{0}), rt::Variant(closeMode)};
    Raise("", "QueryClose", args);
    return !CancelSet(args[0]);
}

void EmbeddedForm::Terminate() {
    // Terminate is raised while the form is still loaded, since Raise drops events once loaded_ is
    // false.
    Raise("", "Terminate");
    visible_ = false;
    active_ = nullptr;
    loaded_ = false;
}

}  // namespace kalvo::embedded
