/*
 * Sets up the message box title and styles in the shared program state and shows boxes with them,
 * keeping the answer in lngMsgAnswer. Both show calls turn screen updating off, refresh the
 * constants and then show the box, each as a separate step.
 */
#include "workbook/messages.h"

#include "entry/library.h"
#include "host/application.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/msgbox.h"

namespace kalvo {

void InitMessageConstants(Library& lib) {
    lib.App().SetScreenUpdating(false);
    lib.state.strMsgTitle = "Wendlor Technologies";
    lib.state.varMsgInfo = int32_t{64};
    lib.state.varMsgExcl = int32_t{48};
    lib.state.varMsgCrit = int32_t{16};
    lib.state.varMsgOkCancelInfo = int32_t{65};
    lib.state.varMsgOkCancelExcl = int32_t{49};
    lib.state.varMsgOkCancelCrit = int32_t{17};
    lib.state.varMsgYesNoCancelQuest = int32_t{35};
    lib.state.varMsgYesNoQuest = int32_t{36};
}

void ShowMessage(Library& lib, rt::Object*, rt::Variant& prompt, rt::Variant& style) {
    lib.App().SetScreenUpdating(false);
    rt::Step([&] { InitMessageConstants(lib); });
    // Reset first, so that when the box step fails the stored answer is 0 rather than one from an
    // earlier box.
    lib.state.lngMsgAnswer = 0;
    rt::Step([&] {
        lib.state.lngMsgAnswer = lib.App().UserInterface().MsgBox(rt::CStr(prompt), rt::CLng(style),
                                                                 std::string_view(lib.state.strMsgTitle));
    });
}

void ShowMessageClear(Library& lib, rt::Variant& prompt, rt::Variant& style, int16_t& flag) {
    lib.App().SetScreenUpdating(false);
    rt::Step([&] { InitMessageConstants(lib); });
    lib.state.lngMsgAnswer = 0;
    rt::Step([&] {
        const std::string text = rt::CStr(prompt);
        const int32_t code = rt::CLng(style);
        lib.state.lngMsgAnswer = lib.App().UserInterface().MsgBox(text, code, std::string_view(lib.state.strMsgTitle));
    });
    // Any other answer, or a failed box, leaves flag as the caller set it.
    if (lib.state.lngMsgAnswer == rt::vbOK) flag = 0;
}

}  // namespace kalvo
