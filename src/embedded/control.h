// The embedded host's control: one class for every kind, behaving as the
// platform's controls do where the library depends on it (Change on every
// real change, option groups, combo lists that accept any text).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/form_design.h"
#include "host/errors.h"
#include "host/forms.h"

namespace kalvo::embedded {

class EmbeddedForm;
class ControlSlots;

// The events this host raises for a control of each kind, and for a form
// itself: a handler bound to any other event never runs.
std::span<const std::string_view> RaisedEvents(host::ControlKind kind);
std::span<const std::string_view> FormRaisedEvents();

// What a tick box or option button (on a form or a sheet) holds after being
// given a value: Null stays Null, Empty and "" become False, anything else
// converts as CBool does (13 for text that is no Boolean or number).
rt::Variant ChoiceValue(const rt::Variant& value);

// The error numbers of controls (their home is host/errors.h).
using host::errCantMoveFocus;
using host::errInvalidPropertyIndex;
using host::errInvalidPropertyValue;

class EmbeddedControl final : public host::Control {
public:
    // Its children (and theirs) take the next slots, in walk order.
    EmbeddedControl(EmbeddedForm& form, rt::Object& parent, const ControlDesign& design, ControlSlots& slots);
    EmbeddedControl(const EmbeddedControl&) = delete;
    EmbeddedControl& operator=(const EmbeddedControl&) = delete;

    // host::ControlContainer
    host::Control& Controls(std::string_view name) override;
    int32_t ControlCount() const override;
    host::Control& ControlAt(int32_t index) override;

    // host::Control
    host::ControlKind Kind() const override { return kind_; }
    std::string Name() const override { return name_; }
    rt::Object& Parent() override { return parent_; }
    rt::Variant Value() const override;
    void SetValue(const rt::Variant& value) override;
    std::string Text() const override;
    void SetText(std::string_view text) override;
    std::string Caption() const override;
    void SetCaption(std::string_view caption) override;
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    int32_t BackColor() const override { return backColor_; }
    void SetBackColor(int32_t color) override { backColor_ = color; }
    bool Locked() const override;
    void SetLocked(bool locked) override;
    void SetFocus() override;
    std::string GroupName() const override;
    void SetGroupName(std::string_view name) override;
    void Clear() override;
    void AddItem(const rt::Variant& item) override;
    int32_t ListCount() const override;
    rt::Variant List(int32_t index) const override;
    int32_t ListIndex() const override;
    void SetListIndex(int32_t index) override;
    int32_t PageCount() const override;
    host::Control& Pages(int32_t index) override;

    // For the form and the scripted user.
    EmbeddedForm& OwnerForm() const { return form_; }
    const rt::Object* ParentObject() const { return &parent_; }
    bool IsContainer() const;
    bool TakesFocus() const;
    // Enabled and visible, and so is every container above it.
    bool Reachable() const;
    // Every control inside, at any depth, containers before their children.
    std::span<EmbeddedControl* const> Walk() const { return walk_; }
    // The writes behind Value and Text, shared by code and the user. Each
    // raises what the platform raises and returns whether the value changed.
    bool WriteText(rt::SharedText text);
    bool WriteChoice(const rt::Variant& state);
    bool WritePage(int32_t index);
    // Position of the first item equal to text, -1 when none is.
    int32_t FindItem(std::string_view text) const;

private:
    void Require(bool has) const;
    bool HasText() const;
    bool HasChoice() const;
    bool HasCaption() const;
    bool HasLocked() const;
    void ClearOtherOptions();

    EmbeddedForm& form_;
    rt::Object& parent_;
    host::ControlKind kind_;
    std::string name_;
    std::string caption_;
    rt::SharedText text_;       // text and combo boxes: a value's shared text stays shared
    rt::Variant choice_;        // check boxes and option buttons: True, False or Null
    int32_t page_ = 0;          // multi-page: the selected page
    bool enabled_;
    bool visible_;
    bool locked_;
    int32_t backColor_;
    std::string groupName_;
    std::vector<std::string> items_;
    std::vector<EmbeddedControl*> children_;  // in the form's slots
    std::span<EmbeddedControl* const> walk_;  // of the form's walk
};

// Every control of a form, made at once in one block: a control takes the
// next slot, then its children take theirs, so the slots run in walk order
// and every container's controls are a run of them.
class ControlSlots {
public:
    explicit ControlSlots(size_t count) : slots_(count), walk_(count, nullptr) {}
    ControlSlots(const ControlSlots&) = delete;
    ControlSlots& operator=(const ControlSlots&) = delete;

    EmbeddedControl& Make(EmbeddedForm& form, rt::Object& parent, const ControlDesign& design);
    // The next free slot.
    size_t Next() const { return next_; }
    // Slots first to last - 1 in walk order; the whole walk is Walk().
    std::span<EmbeddedControl* const> Run(size_t first, size_t last) const;
    const std::vector<EmbeddedControl*>& Walk() const { return walk_; }

private:
    std::vector<std::optional<EmbeddedControl>> slots_;  // never grows: the controls stay put
    std::vector<EmbeddedControl*> walk_;
    size_t next_ = 0;
};

}  // namespace kalvo::embedded
