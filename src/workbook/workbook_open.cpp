/*
 * Runs the workbook's opening. It locks the interface, then shows the information pages one by
 * one; a page not confirmed closes the workbook and ends the open. It then sets the globals,
 * blanks the result cells of the two templates and asks whether to keep the saved inputs. A No
 * starts afresh by clearing the stored inputs and the output sheets. Any other answer shows
 * fmChePla with what the store holds.
 */
#include "workbook/workbook_open.h"

#include <array>

#include "base/entry_args.h"
#include "base/form_registry.h"
#include "base/library.h"
#include "base/message_texts.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "host/application.h"
#include "host/window.h"
#include "host/workbook.h"
#include "runtime/error.h"
#include "runtime/msgbox.h"
#include "workbook/info_pages.h"
#include "workbook/sheets.h"
#include "workbook/show_forms.h"

namespace kalvo {

namespace {

constexpr const char* kFreshCode = "ECE";
constexpr const char* kKeepCode = "EEE";

// The result cells of a template: rows first..last of three columns.
struct ResultBlock {
    const char* sheet;
    int32_t firstRow;
    int32_t lastRow;
    std::array<int32_t, 3> columns;
};
constexpr std::array<ResultBlock, 2> kResultBlocks{{
    {"Master1", 5, 42, {13, 16, 18}},
    {"Master2", 5, 35, {6, 9, 11}},
}};

// One program box; the answer, 0 when the box could not be shown.
int32_t AskUser(Library& lib, const rt::Variant& prompt, const rt::Variant& style) {
    ProgramState& state = lib.state;
    LeaveScreenUpdatingOff(lib.App());
    // Reset first, so a box that fails to show leaves 0 as the answer.
    state.lngMsgAnswer = 0;
    rt::Step([&] {
        state.lngMsgAnswer =
            lib.App().UserInterface().MsgBox(rt::CStr(prompt), rt::CLng(style), std::string_view(state.strMsgTitle));
    });
    return state.lngMsgAnswer;
}

// True when the user confirmed the page (or the box failed); false when the
// program's workbook was asked to close.
bool ConfirmPage(Library& lib, const rt::Variant& prompt, const rt::Variant& style) {
    const int32_t answer = AskUser(lib, prompt, style);
    // An answer of 0, from a failed box, counts as confirmed, so a box that cannot be shown does
    // not close the workbook.
    if (answer == rt::vbOK || answer == 0) return true;
    // Close gets no save choice. A failure of Close is passed over, and false is still returned.
    rt::Step([&] { lib.ThisWorkbook().Close(std::nullopt); });
    return false;
}

void LockInterface(Library& lib) {
    host::Application& app = lib.App();
    LeaveScreenUpdatingOff(app);
    app.SetDisplayAlerts(false);
    app.CommandBars().Item("Ply").SetEnabled(false);
    app.CommandBars().Item("Control Toolbox").SetEnabled(false);
    app.ExecuteExcel4Macro(kRibbonLockMacro);
    // No window to hide the headings of: the open goes on.
    if (host::Window* window = app.ActiveWindow()) window->SetDisplayHeadings(false);
    app.SetDisplayFullScreen(true);
    app.SetWindowState(host::xlMaximized);
}

void BlankResultCells(Library& lib) {
    for (const ResultBlock& block : kResultBlocks) {
        host::Worksheet& sheet = lib.ThisWorkbook().Worksheets().Item(block.sheet);
        for (int32_t column : block.columns) {
            // Each column is cleared as one range by writing an empty string.
            sheet.Range(sheet.Cells(block.firstRow, column), sheet.Cells(block.lastRow, column))
                .SetValue(std::string());
        }
    }
}

void StartAfresh(Library& lib) {
    DeleteOutputSheets(lib);
    host::Worksheet& data = lib.ThisWorkbook().Worksheets().Item("FormData");
    // Every stored input is cleared, then three cells are given the value false.
    data.Range("A1:AN500").SetValue(std::string());
    for (const char* cell : {"A1", "B8", "AM152"}) data.Range(cell).SetValue(false);
    // The store has just been replaced, so the inputs on screen are dropped rather than saved over
    // it.
    ShowReplacedInputForm(lib, "fmProInf");
}

}  // namespace

void ConfirmOrCloseWorkbook(Library& lib, rt::Variant& prompt, rt::Variant& style) { ConfirmPage(lib, prompt, style); }

void AskYesNoCode(Library& lib, rt::Variant& prompt, rt::Variant& style, std::string& code) {
    // Only No gives kFreshCode. Yes, any other answer and a failed box (0) all give kKeepCode.
    code = AskUser(lib, prompt, style) == rt::vbNo ? kFreshCode : kKeepCode;
}

void Workbook_Open(Library& lib) {
    ProgramState& state = lib.state;
    LeaveScreenUpdatingOff(lib.App());
    // The message constants are set before any box is asked.
    InitMessageConstants(lib);
    ReleaseAllForms(lib);
    LockInterface(lib);
    ShowMainSheetOnly(lib);
    for (const std::string& page : InformationPages()) {
        state.varMsg = page;
        // Each page is shown in turn. A page not confirmed has already closed the workbook, and
        // the open stops here, before InitGlobals.
        if (!ConfirmPage(lib, state.varMsg, state.varMsgOkCancelInfo)) return;
    }
    // The row counts are placed in state before any form is filled.
    InitGlobals(lib);
    HideAllForms(lib);
    BlankResultCells(lib);
    state.varMsg = std::string(texts::kOpenWithSavedData);
    std::string code;
    AskYesNoCode(lib, state.varMsg, state.varMsgYesNoQuest, code);
    if (code == kFreshCode) {
        StartAfresh(lib);
    } else {
        ShowInputForm(lib, "fmChePla", "");
    }
}

void RegisterWorkbookOpenEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        WorkbookHandler<&Workbook_Open>("Workbook_Open"),
        StandardProcedure<&ConfirmOrCloseWorkbook>("ConfirmOrCloseWorkbook"),
        StandardProcedure<&AskYesNoCode>("AskYesNoCode"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
