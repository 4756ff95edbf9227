/*
 * Controls of every kind share one class. ControlSlots gives each control the next slot and then
 * builds its children in the slots that follow, so a container's walk_ is the run of slots filled
 * while its own constructor ran. A property reader or writer first checks the control's kind
 * through Require, which throws errNoMember for a kind without that property. WriteText,
 * WriteChoice and WritePage change the state and then raise events through the owning form; they
 * return false and raise nothing when the value is unchanged. SetValue, SetText and SetListIndex
 * all go through those three.
 */
#include "embedded/control.h"

#include <stdexcept>

#include "embedded/form.h"
#include "embedded/names.h"
#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo::embedded {

using host::ControlKind;

// The spans point at static arrays, so they stay valid for the program's life. Label and Page get
// an empty span, so a handler bound to any of their events never runs.
std::span<const std::string_view> RaisedEvents(ControlKind kind) {
    static constexpr std::string_view kBox[] = {"Change", "AfterUpdate", "Enter", "Exit"};
    static constexpr std::string_view kChoice[] = {"Change", "Click", "AfterUpdate", "Enter", "Exit"};
    static constexpr std::string_view kButton[] = {"Click", "Enter", "Exit"};
    static constexpr std::string_view kFrame[] = {"Enter", "Exit"};
    static constexpr std::string_view kMultiPage[] = {"Change", "Enter", "Exit"};
    switch (kind) {
        case ControlKind::TextBox:
        case ControlKind::ComboBox: return kBox;
        case ControlKind::CheckBox:
        case ControlKind::OptionButton: return kChoice;
        case ControlKind::CommandButton: return kButton;
        case ControlKind::Frame: return kFrame;
        case ControlKind::MultiPage: return kMultiPage;
        case ControlKind::Label:
        case ControlKind::Page: break;
    }
    return {};
}

// Example: Null gives Null, Empty or "" give False, and 1 or "True" give True through CBool.
rt::Variant ChoiceValue(const rt::Variant& value) {
    if (value.IsNull()) return rt::Null;
    if (value.IsEmpty() || (value.IsString() && value.AsString().empty())) return false;
    return rt::CBool(value);
}

std::span<const std::string_view> FormRaisedEvents() {
    static constexpr std::string_view kForm[] = {"Initialize", "Activate", "QueryClose", "Terminate"};
    return kForm;
}

// slots_ was sized once, so the returned reference stays valid. The slot is claimed before the
// control is built, so its constructor sees next_ already past it, and its children follow it.
// walk_[slot] is filled only after the whole subtree is built.
EmbeddedControl& ControlSlots::Make(EmbeddedForm& form, rt::Object& parent, const ControlDesign& design) {
    // A design with more controls than its index counted is a bug, not input.
    if (next_ >= slots_.size()) throw std::logic_error("more controls than the form made room for");
    const size_t slot = next_++;
    walk_[slot] = &slots_[slot].emplace(form, parent, design, *this);
    return *walk_[slot];
}

// A view into walk_, which never resizes, so it stays valid as later slots fill; callers pass
// first ≤ last ≤ the slot count.
std::span<EmbeddedControl* const> ControlSlots::Run(size_t first, size_t last) const {
    return std::span<EmbeddedControl* const>(walk_).subspan(first, last - first);
}

EmbeddedControl::EmbeddedControl(EmbeddedForm& form, rt::Object& parent, const ControlDesign& design,
                                 ControlSlots& slots)
    : form_(form),
      parent_(parent),
      kind_(design.kind),
      name_(design.name),
      caption_(design.caption),
      enabled_(design.enabled),
      visible_(design.visible),
      locked_(design.locked),
      backColor_(design.backColor),
      groupName_(design.groupName),
      items_(design.items) {
    // Only a string design value sets the text; anything else leaves the default text.
    if (HasText() && design.value.IsString()) text_ = rt::SharedText(design.value.AsString());
    if (HasChoice()) choice_ = design.value.IsEmpty() ? rt::Variant(false) : design.value;
    if (kind_ == ControlKind::MultiPage && !design.value.IsEmpty()) page_ = design.value.AsLong();
    // Make claimed this control's own slot already, so the run covers only its descendants.
    // Example: a Frame in slot 3 whose child A (slot 4) holds one control (slot 5), then child B
    // (slot 6), gets slots 4 to 6.
    const size_t first = slots.Next();
    children_.reserve(design.children.size());
    for (const ControlDesign& child : design.children) children_.push_back(&slots.Make(form, *this, child));
    walk_ = slots.Run(first, slots.Next());
}

void EmbeddedControl::Require(bool has) const {
    if (!has) throw rt::Error(rt::errNoMember);
}

bool EmbeddedControl::HasText() const {
    return kind_ == ControlKind::TextBox || kind_ == ControlKind::ComboBox;
}

bool EmbeddedControl::HasChoice() const {
    return kind_ == ControlKind::CheckBox || kind_ == ControlKind::OptionButton;
}

bool EmbeddedControl::HasCaption() const {
    return kind_ == ControlKind::Label || kind_ == ControlKind::CommandButton || HasChoice() ||
           kind_ == ControlKind::Frame || kind_ == ControlKind::Page;
}

bool EmbeddedControl::HasLocked() const {
    return HasText() || HasChoice() || kind_ == ControlKind::CommandButton;
}

bool EmbeddedControl::IsContainer() const {
    return kind_ == ControlKind::Frame || kind_ == ControlKind::MultiPage || kind_ == ControlKind::Page;
}

bool EmbeddedControl::TakesFocus() const {
    return kind_ != ControlKind::Label && kind_ != ControlKind::Page;
}

// The loop climbs through parent_ and ends at the first parent that is not an EmbeddedControl (the
// form), where dynamic_cast yields nullptr.
bool EmbeddedControl::Reachable() const {
    for (const EmbeddedControl* c = this; c != nullptr; c = dynamic_cast<const EmbeddedControl*>(&c->parent_)) {
        if (!c->enabled_ || !c->visible_) return false;
    }
    return true;
}

// --- controls collection ---------------------------------------------------

host::Control& EmbeddedControl::Controls(std::string_view name) {
    Require(IsContainer());
    // Searches every descendant at any depth, not just direct children; the first match in walk
    // order wins.
    for (EmbeddedControl* c : walk_) {
        if (SameName(c->name_, name)) return *c;
    }
    throw rt::Error(rt::errSubscript);
}

int32_t EmbeddedControl::ControlCount() const {
    Require(IsContainer());
    return static_cast<int32_t>(walk_.size());
}

host::Control& EmbeddedControl::ControlAt(int32_t index) {
    Require(IsContainer());
    // The index is 0-based, in walk order.
    if (index < 0 || static_cast<size_t>(index) >= walk_.size()) throw rt::Error(rt::errSubscript);
    return *walk_[static_cast<size_t>(index)];
}

// --- value -----------------------------------------------------------------

rt::Variant EmbeddedControl::Value() const {
    if (HasText()) return rt::Variant(text_);
    if (HasChoice()) return choice_;
    // Label, CommandButton, Frame and Page fail here with errNoMember.
    Require(kind_ == ControlKind::MultiPage);
    return rt::Variant(page_);
}

void EmbeddedControl::SetValue(const rt::Variant& value) {
    if (HasText()) {
        // A text a file held once stays held once: a store cell's text is
        // shared, not copied, by the control it fills.
        if (const auto* shared = std::get_if<rt::SharedText>(&value.Raw())) {
            WriteText(*shared);
        } else {
            WriteText(value.IsString() ? value.AsString() : rt::CStr(value));
        }
    } else if (HasChoice()) {
        // ChoiceValue normalises first, so Empty and "" write False and Null stays Null.
        WriteChoice(ChoiceValue(value));
    } else {
        Require(kind_ == ControlKind::MultiPage);
        // CLng converts first; WritePage then rejects an index outside the pages.
        WritePage(rt::CLng(value));
    }
}

std::string EmbeddedControl::Text() const {
    Require(HasText());
    return text_.Str();
}

void EmbeddedControl::SetText(std::string_view text) {
    Require(HasText());
    WriteText(std::string(text));
}

bool EmbeddedControl::WriteText(rt::SharedText text) {
    Require(HasText());
    // An equal text raises no Change. The text is assigned before Change is raised, so the handler
    // reads the new text.
    if (text == text_) return false;
    text_ = std::move(text);
    form_.Raise(name_, "Change");
    return true;
}

bool EmbeddedControl::WriteChoice(const rt::Variant& state) {
    Require(HasChoice());
    if (state == choice_) return false;
    // Only a True state counts as chosen; False or Null never clears the group. Example: choosing
    // A while B in its group is True writes False to B, raising B's Change only. Then A becomes
    // True and raises Change and Click.
    const bool chosen = state == rt::Variant(true);
    // The others of the group let go first, so the chosen button's handlers
    // see the group as it ends up.
    if (kind_ == ControlKind::OptionButton && chosen) {
        ClearOtherOptions();
        // A handler of the others chose this one already, with its events.
        if (state == choice_) return true;
    }
    choice_ = state;
    form_.Raise(name_, "Change");
    // A check box clicks on any change; an option button clicks only when it becomes True.
    if (kind_ == ControlKind::CheckBox || chosen) form_.Raise(name_, "Click");
    return true;
}

void EmbeddedControl::ClearOtherOptions() {
    for (EmbeddedControl* other : form_.OptionGroup(*this)) {
        // Each member's state is read again before it is written, since handlers from earlier
        // writes may already have changed it.
        if (other != this && other->choice_ == rt::Variant(true)) other->WriteChoice(false);
    }
}

bool EmbeddedControl::WritePage(int32_t index) {
    Require(kind_ == ControlKind::MultiPage);
    // A valid index is 0 to the count of direct children minus 1.
    if (index < 0 || static_cast<size_t>(index) >= children_.size())
        throw rt::Error(errInvalidPropertyValue, "Invalid property value");
    if (index == page_) return false;
    page_ = index;
    form_.Raise(name_, "Change");
    return true;
}

// --- other properties ------------------------------------------------------

std::string EmbeddedControl::Caption() const {
    Require(HasCaption());
    return caption_;
}

void EmbeddedControl::SetCaption(std::string_view caption) {
    Require(HasCaption());
    caption_ = caption;
}

bool EmbeddedControl::Locked() const {
    Require(HasLocked());
    return locked_;
}

void EmbeddedControl::SetLocked(bool locked) {
    Require(HasLocked());
    locked_ = locked;
}

void EmbeddedControl::SetFocus() {
    Require(TakesFocus());
    // Require runs first, so a Label or Page fails with errNoMember before the visibility check.
    if (!form_.Loaded() || !form_.Visible() || !Reachable())
        throw rt::Error(errCantMoveFocus,
                        "Can't move focus to the control because it is invisible, not enabled, or of a "
                        "type that does not accept the focus.");
    // The result of MoveFocus is dropped: an Exit handler that cancels leaves the focus where it
    // was, and no error is raised.
    form_.MoveFocus(*this);
}

std::string EmbeddedControl::GroupName() const {
    Require(kind_ == ControlKind::OptionButton);
    return groupName_;
}

void EmbeddedControl::SetGroupName(std::string_view name) {
    Require(kind_ == ControlKind::OptionButton);
    groupName_ = name;
}

// --- combo list ------------------------------------------------------------

void EmbeddedControl::Clear() {
    Require(kind_ == ControlKind::ComboBox);
    items_.clear();
}

void EmbeddedControl::AddItem(const rt::Variant& item) {
    Require(kind_ == ControlKind::ComboBox);
    // Non-text items are converted with CStr. Duplicates are kept.
    items_.push_back(item.IsString() ? item.AsString() : rt::CStr(item));
}

int32_t EmbeddedControl::ListCount() const {
    Require(kind_ == ControlKind::ComboBox);
    return static_cast<int32_t>(items_.size());
}

rt::Variant EmbeddedControl::List(int32_t index) const {
    Require(kind_ == ControlKind::ComboBox);
    if (index < 0 || static_cast<size_t>(index) >= items_.size())
        throw rt::Error(errInvalidPropertyIndex, "Could not get the List property. Invalid property array index.");
    return rt::Variant(items_[static_cast<size_t>(index)]);
}

// No Require: this works for any kind, over the items the design gave it. The match is exact, byte
// for byte, unlike SameName.
int32_t EmbeddedControl::FindItem(std::string_view text) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i] == text) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t EmbeddedControl::ListIndex() const {
    Require(kind_ == ControlKind::ComboBox);
    // The index is derived from the text, so duplicate items give the first. Example: with items
    // "a", "b", "a", SetListIndex(2) then reads back 0.
    return FindItem(text_.Str());
}

void EmbeddedControl::SetListIndex(int32_t index) {
    Require(kind_ == ControlKind::ComboBox);
    // -1 is the only index below zero allowed, and it empties the text.
    if (index < -1 || index >= static_cast<int32_t>(items_.size()))
        throw rt::Error(errInvalidPropertyValue, "Could not set the ListIndex property. Invalid property value.");
    WriteText(index == -1 ? std::string() : items_[static_cast<size_t>(index)]);
}

// --- multi-page ------------------------------------------------------------

int32_t EmbeddedControl::PageCount() const {
    Require(kind_ == ControlKind::MultiPage);
    // Counts every direct child as a page.
    return static_cast<int32_t>(children_.size());
}

host::Control& EmbeddedControl::Pages(int32_t index) {
    Require(kind_ == ControlKind::MultiPage);
    if (index < 0 || static_cast<size_t>(index) >= children_.size()) throw rt::Error(rt::errSubscript);
    return *children_[static_cast<size_t>(index)];
}

}  // namespace kalvo::embedded
