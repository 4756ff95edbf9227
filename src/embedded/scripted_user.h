// The scripted user: drives forms as a person would, for tests and session
// scripts. Every action needs a loaded, visible form and a control the user
// can reach (enabled and visible, containers too; not locked for an edit);
// it first moves the focus there ("Exit" of the previous control, "Enter"),
// then acts, and ends with the runtime's after-action hook (due timers).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "embedded/control.h"
#include "embedded/forms_runtime.h"
#include "embedded/worksheet.h"

namespace kalvo::embedded {

// What a person could not do: the control is out of reach, of another kind,
// locked, or the focus could not leave the previous control.
class UserActionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptedUser {
public:
    explicit ScriptedUser(FormsRuntime& forms) : forms_(forms) {}

    // Selects the box's whole text and types over it key by key: each
    // keystroke (one character) is a write raising Change; then AfterUpdate
    // once when the value changed. Typing "" deletes the text. A key goes
    // after the box's text as it then is (a handler may have rewritten it);
    // the rest of the keys are lost when a handler hides or disables the box,
    // its form or a container, or moves the focus.
    void Type(host::Form& form, std::string_view box, std::string_view text);
    // Replaces the box's text in one write, then AfterUpdate when it changed.
    void Paste(host::Form& form, std::string_view box, std::string_view text);
    // Picks an item of a combo box's list, by its text or its position.
    void Select(host::Form& form, std::string_view combo, std::string_view item);
    void Select(host::Form& form, std::string_view combo, int32_t index);
    // Ticks or unticks a check box (Change, Click, AfterUpdate on a change).
    void Tick(host::Form& form, std::string_view checkBox, bool ticked = true);
    // Chooses an option button; the others of its group let go.
    void Choose(host::Form& form, std::string_view optionButton);
    // Presses a command button: the focus moves to it, then Click.
    void Click(host::Form& form, std::string_view button);
    // Brings a page of a multi-page control to the front.
    void SelectPage(host::Form& form, std::string_view multiPage, int32_t index);
    // The form's close box: QueryClose with CloseMode 0; a Cancel keeps the
    // form. Returns true when the form was unloaded.
    bool Close(host::Form& form);

    // Clicks a button on the active sheet (letter case of its name ignored):
    // its macro runs by name through the host's event sink.
    void ClickSheetButton(EmbeddedWorksheet& sheet, std::string_view button);
    // Clicks a sheet's tab: the sheet becomes active (SheetActivate while
    // events are enabled). A hidden sheet has no tab.
    void ActivateSheet(EmbeddedWorksheet& sheet);

private:
    EmbeddedControl& Reach(host::Form& form, std::string_view name,
                           std::initializer_list<host::ControlKind> kinds, bool edits);
    // AfterUpdate when the user's edit changed the value, then the hook.
    void Finish(EmbeddedControl& control, bool changed);

    FormsRuntime& forms_;
};

}  // namespace kalvo::embedded
