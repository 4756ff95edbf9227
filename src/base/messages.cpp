/*
 * Shows the program's message boxes through the host and keeps the answer in the shared program
 * state. It can also give the focus back to a control after the user answers OK.
 * InitMessageConstants fills the title and the style Variants that callers pass as style. Each
 * Show procedure converts prompt and style to a string and a long, shows one box and leaves the
 * answer in lngMsgAnswer. ShowMessageAndRefocus records the control's container, owning form and
 * name, then asks the host to run RefocusAnyControl a second later; that procedure reads the same
 * fields back.
 */
#include "base/messages.h"

#include "base/entry_args.h"
#include "base/form_registry.h"
#include "base/library.h"
#include "base/message_texts.h"
#include "base/screen_updating.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/datetime.h"
#include "runtime/error.h"
#include "runtime/msgbox.h"

namespace kalvo {

namespace {

// OnTime calls the macro by name, so this must match the name RegisterMessageEntries gives
// RefocusAnyControl.
constexpr const char* kRefocusMacro = "RefocusAnyControl";

// One box with the program title (empty before InitMessageConstants). The
// answer is reset first, so a box that cannot be shown leaves 0.
void ShowProgramBox(Library& lib, const rt::Variant& prompt, const rt::Variant& style) {
    ProgramState& state = lib.state;
    state.lngMsgAnswer = 0;
    // If the conversion or the host call fails inside the step, lngMsgAnswer keeps the 0 set
    // above.
    rt::Step([&] {
        const std::string text = rt::CStr(prompt);
        const int32_t code = rt::CLng(style);
        state.lngMsgAnswer = lib.App().UserInterface().MsgBox(text, code, std::string_view(state.strMsgTitle));
    });
}

// The form a container belongs to (the container itself when it is a form).
host::Form* OwningForm(rt::Object* container) {
    // Walks up the Parent links, from control to frame or page to form, and stops at the first
    // Form. A null object, or one that is neither a form nor a control, ends the walk with
    // nullptr. The 64-step cap ends a chain that never reaches a form.
    for (int depth = 0; container != nullptr && depth < 64; ++depth) {
        if (auto* form = dynamic_cast<host::Form*>(container)) return form;
        auto* control = dynamic_cast<host::Control*>(container);
        if (control == nullptr) return nullptr;
        container = &control->Parent();
    }
    return nullptr;
}

}  // namespace

void InitMessageConstants(Library& lib) {
    LeaveScreenUpdatingOff(lib.App());
    ProgramState& state = lib.state;
    // The styles are stored as 32-bit integers inside Variants, which the Show procedures convert
    // with CLng.
    state.varMsgInfo = int32_t{rt::kStyleInfo};
    state.varMsgExcl = int32_t{rt::kStyleExcl};
    state.varMsgCrit = int32_t{rt::kStyleCrit};
    state.varMsgOkCancelInfo = int32_t{rt::kStyleOkCancelInfo};
    state.varMsgOkCancelExcl = int32_t{rt::kStyleOkCancelExcl};
    state.varMsgOkCancelCrit = int32_t{rt::kStyleOkCancelCrit};
    state.varMsgYesNoCancelQuest = int32_t{rt::kStyleYesNoCancelQuest};
    state.varMsgYesNoQuest = int32_t{rt::kStyleYesNoQuest};
    state.strMsgTitle = texts::kProgramTitle;
}

void ShowMessage(Library& lib, rt::Object*, rt::Variant& prompt, rt::Variant& style) {
    LeaveScreenUpdatingOff(lib.App());
    ShowProgramBox(lib, prompt, style);
}

void ShowMessageClear(Library& lib, rt::Variant& prompt, rt::Variant& style, int16_t& flag) {
    LeaveScreenUpdatingOff(lib.App());
    // Re-initialises the title and styles before the box, so the box carries the title even when
    // nothing set it earlier.
    rt::Step([&] { InitMessageConstants(lib); });
    ShowProgramBox(lib, prompt, style);
    // Only OK clears the flag. Cancel, No, or a failed box (answer 0) leave the flag as it was.
    if (lib.state.lngMsgAnswer == rt::vbOK) flag = 0;
}

void ShowMessageAndRefocus(Library& lib, rt::Variant& prompt, rt::Variant& style, host::Control* control) {
    LeaveScreenUpdatingOff(lib.App());
    ShowProgramBox(lib, prompt, style);
    ProgramState& state = lib.state;
    // The container is recorded whatever the answer. A null control raises object-not-set before
    // any assignment, so the fields from an earlier call stay as they were.
    rt::Step([&] {
        if (control == nullptr) throw rt::Error(rt::errObjectNotSet);
        rt::Object& parent = control->Parent();
        state.objRefocusForm = &parent;
        state.objRefocusOwner = OwningForm(&parent);
    });
    // Without OK nothing is scheduled, and strRefocusCtl keeps the name from any earlier call.
    if (state.lngMsgAnswer != rt::vbOK) return;
    rt::Step([&] {
        if (control == nullptr) throw rt::Error(rt::errObjectNotSet);
        state.strRefocusCtl = control->Name();
    });
    // Schedules the macro one second after the host's current time. The focus moves later, in
    // RefocusAnyControl, after this procedure has returned.
    rt::Step([&] { lib.App().OnTime(lib.App().Now() + rt::TimeValue("00:00:01"), kRefocusMacro); });
}

void RefocusAnyControl(Library& lib) {
    ProgramState& state = lib.state;
    rt::Step([&] {
        // No container recorded means there is nothing to refocus.
        if (state.objRefocusForm == nullptr) return;
        // A container of a form the host has unloaded since is not touched:
        // its controls may be gone.
        if (!IsFormLoaded(lib, state.objRefocusOwner)) throw rt::Error(rt::errObjectNotSet);
        host::ControlContainer* container = host::AsContainer(state.objRefocusForm);
        if (container == nullptr) throw rt::Error(rt::errNoMember);
        // Finds the control by the name stored on OK, not by a pointer.
        container->Controls(state.strRefocusCtl).SetFocus();
    });
}

void RegisterMessageEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&InitMessageConstants>("InitMessageConstants"),
        StandardProcedure<&ShowMessage>("ShowMessage"),
        StandardProcedure<&ShowMessageClear>("ShowMessageClear"),
        StandardProcedure<&ShowMessageAndRefocus>("ShowMessageAndRefocus"),
        StandardProcedure<&RefocusAnyControl>("RefocusAnyControl"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
