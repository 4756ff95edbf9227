#include "embedded/scripted_user.h"

#include "embedded/host.h"
#include "embedded/names.h"
#include "embedded/workbook.h"

#include <algorithm>
#include <string>

#include "embedded/form.h"
#include "runtime/error.h"
#include "runtime/strings.h"

namespace kalvo::embedded {

using host::ControlKind;

namespace {

std::string Describe(const EmbeddedForm& form, std::string_view control) {
    return std::string(form.Name()) + "." + std::string(control);
}

// A key reaches the box only while the box is on screen and has the focus.
bool TakesKeys(EmbeddedControl& control) {
    EmbeddedForm& form = control.OwnerForm();
    return form.Loaded() && form.Visible() && control.Reachable() && form.ActiveControl() == &control;
}

}  // namespace

EmbeddedControl& ScriptedUser::Reach(host::Form& hostForm, std::string_view name,
                                     std::initializer_list<ControlKind> kinds, bool edits) {
    EmbeddedForm& form = forms_.Embedded(hostForm);
    if (!form.Loaded() || !form.Visible())
        throw UserActionError("form not on screen: " + form.Name());
    EmbeddedControl* control = nullptr;
    try {
        control = &form.Find(name);
    } catch (const rt::Error&) {
        throw UserActionError("no such control: " + Describe(form, name));
    }
    if (std::find(kinds.begin(), kinds.end(), control->Kind()) == kinds.end())
        throw UserActionError("control of another kind: " + Describe(form, name));
    if (!control->Reachable()) throw UserActionError("control disabled or hidden: " + Describe(form, name));
    if (edits && control->Locked()) throw UserActionError("control locked: " + Describe(form, name));
    if (!form.MoveFocus(*control))
        throw UserActionError("focus kept by the previous control: " + Describe(form, name));
    return *control;
}

void ScriptedUser::Finish(EmbeddedControl& control, bool changed) {
    if (changed) control.OwnerForm().Raise(control.Name(), "AfterUpdate");
    forms_.AfterUserAction();
}

void ScriptedUser::Type(host::Form& form, std::string_view box, std::string_view text) {
    EmbeddedControl& control = Reach(form, box, {ControlKind::TextBox, ControlKind::ComboBox}, true);
    // The whole text is selected, so the first key replaces it (an empty
    // text deletes it). Each further key goes after what the box holds then,
    // which a Change handler may have rewritten, as on the platform; keys stop
    // when a handler took the box off screen or moved the focus away.
    bool changed = false;
    if (text.empty()) changed = control.WriteText(std::string());
    for (size_t at = 0; at < text.size() && (at == 0 || TakesKeys(control));) {
        const size_t length = rt::Utf8SequenceLength(text, at);
        std::string typed = (at == 0 ? std::string() : control.Text()) + std::string(text.substr(at, length));
        changed = control.WriteText(std::move(typed)) || changed;
        at += length;
    }
    Finish(control, changed);
}

void ScriptedUser::Paste(host::Form& form, std::string_view box, std::string_view text) {
    EmbeddedControl& control = Reach(form, box, {ControlKind::TextBox, ControlKind::ComboBox}, true);
    Finish(control, control.WriteText(std::string(text)));
}

void ScriptedUser::Select(host::Form& form, std::string_view combo, std::string_view item) {
    EmbeddedControl& control = Reach(form, combo, {ControlKind::ComboBox}, true);
    if (control.FindItem(item) < 0)
        throw UserActionError("not in the list of " + control.Name() + ": " + std::string(item));
    Finish(control, control.WriteText(std::string(item)));
}

void ScriptedUser::Select(host::Form& form, std::string_view combo, int32_t index) {
    EmbeddedControl& control = Reach(form, combo, {ControlKind::ComboBox}, true);
    if (index < 0 || index >= control.ListCount())
        throw UserActionError("no item " + std::to_string(index) + " in " + control.Name());
    Finish(control, control.WriteText(control.List(index).AsString()));
}

void ScriptedUser::Tick(host::Form& form, std::string_view checkBox, bool ticked) {
    EmbeddedControl& control = Reach(form, checkBox, {ControlKind::CheckBox}, true);
    Finish(control, control.WriteChoice(rt::Variant(ticked)));
}

void ScriptedUser::Choose(host::Form& form, std::string_view optionButton) {
    EmbeddedControl& control = Reach(form, optionButton, {ControlKind::OptionButton}, true);
    Finish(control, control.WriteChoice(rt::Variant(true)));
}

void ScriptedUser::Click(host::Form& form, std::string_view button) {
    EmbeddedControl& control = Reach(form, button, {ControlKind::CommandButton}, false);
    control.OwnerForm().Raise(control.Name(), "Click");
    forms_.AfterUserAction();
}

void ScriptedUser::SelectPage(host::Form& form, std::string_view multiPage, int32_t index) {
    EmbeddedControl& control = Reach(form, multiPage, {ControlKind::MultiPage}, false);
    if (index < 0 || index >= control.PageCount())
        throw UserActionError("no page " + std::to_string(index) + " in " + control.Name());
    control.WritePage(index);
    forms_.AfterUserAction();
}

bool ScriptedUser::Close(host::Form& form) {
    EmbeddedForm& embedded = forms_.Embedded(form);
    if (!embedded.Loaded() || !embedded.Visible())
        throw UserActionError("form not on screen: " + embedded.Name());
    const bool closed = forms_.CloseByUser(embedded);
    forms_.AfterUserAction();
    return closed;
}

void ScriptedUser::ClickSheetButton(EmbeddedWorksheet& sheet, std::string_view button) {
    EmbeddedWorkbook& workbook = sheet.Workbook();
    if (workbook.ActiveSheet() != &sheet || sheet.Visible() != host::xlSheetVisible)
        throw UserActionError("sheet " + sheet.Name() + " is not on screen");
    const EmbeddedSheetButton* found = nullptr;
    for (const EmbeddedSheetButton& b : sheet.Data().Buttons()) {
        if (SameName(b.name, button)) found = &b;
    }
    if (found == nullptr) throw UserActionError("no button " + std::string(button) + " on " + sheet.Name());
    const std::string macro = found->macro;
    if (host::EventSink* sink = workbook.Host().EventSink()) sink->RunMacro(macro);
    forms_.AfterUserAction();
}

void ScriptedUser::ActivateSheet(EmbeddedWorksheet& sheet) {
    if (sheet.Visible() != host::xlSheetVisible) throw UserActionError("sheet " + sheet.Name() + " has no tab");
    sheet.Activate();
    forms_.AfterUserAction();
}

}  // namespace kalvo::embedded
