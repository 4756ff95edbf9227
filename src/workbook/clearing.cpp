/*
 * Empties form inputs and guards the project form's close box. ClearFormInputs sets the focus,
 * then hands the form to ClearControlsRecursive, which blanks text and combo box values and
 * descends into frames, multi-pages and pages. ResetFormControls instead blanks Text and drops
 * combo selections in a single pass. BlockFormCloseButton cancels a user close and shows a
 * message.
 */
#include "workbook/clearing.h"

#include "base/entry_args.h"
#include "base/library.h"
#include "base/message_texts.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/error.h"

namespace kalvo {

namespace {

constexpr int16_t kCloseModeUser = 0;

bool IsContainerType(std::string_view type) { return type == "Frame" || type == "MultiPage" || type == "Page"; }

}  // namespace

void ClearFormInputs(Library& lib, host::Form& form) {
    rt::Step([&] { form.SetFocus(); });
    ClearControlsRecursive(lib, form);
}

void ClearControlsRecursive(Library& lib, rt::Object& container) {
    host::ControlContainer* controls = host::AsContainer(&container);
    // Passing a control that holds no controls, such as a text box, ends here with errNoMember.
    if (controls == nullptr) throw rt::Error(rt::errNoMember);
    for (int32_t i = 0; i < controls->ControlCount(); ++i) {
        host::Control& control = controls->ControlAt(i);
        const std::string_view type = control.TypeName();
        // Only values are cleared; labels, buttons and other control types are left unchanged.
        if (type == "TextBox" || type == "ComboBox") {
            control.SetValue(std::string());
        } else if (IsContainerType(type)) {
            ClearControlsRecursive(lib, control);
        }
    }
}

void ResetFormControls(Library&, host::Form& form) {
    for (int32_t i = 0; i < form.ControlCount(); ++i) {
        host::Control& control = form.ControlAt(i);
        const std::string_view type = control.TypeName();
        if (type == "TextBox") {
            control.SetText("");
        } else if (type == "ComboBox") {
            control.SetText("");
            // ListIndex -1 leaves the combo box with no item selected.
            control.SetListIndex(-1);
        }
    }
}

void BlockFormCloseButton(Library& lib, int16_t& cancel, int16_t& closeMode) {
    LeaveScreenUpdatingOff(lib.App());
    // Message constants are set up before the mode test, so every close event prepares them, even
    // one that is let through.
    rt::Step([&] { InitMessageConstants(lib); });
    if (closeMode != kCloseModeUser) return;
    ProgramState& state = lib.state;
    state.varMsg = std::string(texts::kUseWorkbookClose);
    rt::Step([&] { ShowMessageClear(lib, state.varMsg, state.varMsgInfo, state.intCheckFailed); });
    // A nonzero cancel keeps the form open; any other close mode leaves cancel as the caller
    // passed it.
    cancel = -1;
}

void RegisterClearingEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&ClearFormInputs>("ClearFormInputs"),
        StandardProcedure<&ClearControlsRecursive>("ClearControlsRecursive"),
        StandardProcedure<&ResetFormControls>("ResetFormControls"),
        StandardProcedure<&BlockFormCloseButton>("BlockFormCloseButton"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
