/*
 * Handles the workbook's events. Activation locks the command bars, ribbon and headings, and
 * deactivation and closing give them back one guarded step at a time. Sheet activation notes a
 * visit to an output sheet, so the next return to the main sheet reloads fmChePla from the store;
 * without such a visit, the return reshows the last form. state.blnClosing keeps the close from
 * running twice, and while it is set the activation handlers do nothing.
 */
#include "workbook/workbook_events.h"

#include <string>
#include <vector>

#include "base/entry_args.h"
#include "base/form_registry.h"
#include "base/library.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "host/application.h"
#include "host/forms.h"
#include "host/window.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"
#include "store/store_contract.h"
#include "workbook/sheets.h"
#include "workbook/show_forms.h"
#include "workbook/workbook_open.h"

namespace kalvo {

namespace {

constexpr const char* kChequeredPlateForm = "fmChePla";

// Alerts, screen, events, interaction, headings, command bars and ribbon
// given back; each step skipped when it fails.
void GiveInterfaceBack(Library& lib) {
    // Each statement runs under rt::Step, so a failing one is skipped and the next still runs.
    auto step = [](auto&& statement) { rt::Step(statement); };
    step([&] { lib.App().SetDisplayAlerts(true); });
    step([&] { ScreenUpdatingOn(lib.App()); });
    step([&] { lib.App().SetEnableEvents(true); });
    step([&] { lib.App().SetInteractive(true); });
    step([&] {
        if (host::Window* window = lib.App().ActiveWindow()) window->SetDisplayHeadings(true);
    });
    for (const char* bar : {"Ply", "Workbook tabs", "Control Toolbox"}) {
        step([&] { lib.App().CommandBars().Item(bar).SetEnabled(true); });
    }
    step([&] { lib.App().ExecuteExcel4Macro(kRibbonFreeMacro); });
}

void SaveFirstVisibleForm(Library& lib) {
    // Only the first visible form in load order is saved here.
    for (host::Form* form : LoadedFormList(lib)) {
        if (form->Visible()) {
            std::string name = form->Name();
            SaveFormData(lib, name);
            return;
        }
    }
}

void ReturnToMainSheet(Library& lib) {
    ProgramState& state = lib.state;
    // Catalogue sheets opened from a form are hidden before any form comes back.
    if (state.blnRefSheetsOpen) {
        HideReferenceSheets(lib);
        state.blnRefSheetsOpen = false;
    }
    // An output visit takes precedence over strLastForm. The flag is cleared first, then fmChePla
    // is refilled from the store and shown.
    if (state.blnOutputVisited) {
        state.blnOutputVisited = false;
        ReloadChequeredPlateForm(lib);
    } else if (!state.strLastForm.empty()) {
        ShowFormWithRetry(lib, state.strLastForm);
    }
}

}  // namespace

void Workbook_Activate(Library& lib) {
    if (lib.state.blnClosing) return;
    host::Application& app = lib.App();
    const rt::Variant copyMode = app.CutCopyMode();
    // Goes on only when CutCopyMode is the Boolean False, that is when no cut or copy is pending.
    // While a copy is pending, the interface is left unlocked.
    if (!(copyMode.Type() == rt::VarType::Boolean && !copyMode.AsBool())) return;
    const ScreenUpdatingOffScope screen(app);
    // The first failure ends the locking and is recorded in Err rather than raised. Screen
    // updating comes back when the scope ends.
    try {
        app.CommandBars().Item("Ply").SetEnabled(false);
        app.CommandBars().Item("Control Toolbox").SetEnabled(false);
        app.ExecuteExcel4Macro(kRibbonLockMacro);
        if (host::Window* window = app.ActiveWindow()) window->SetDisplayHeadings(false);
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
    }
}

void Workbook_Deactivate(Library& lib) { GiveInterfaceBack(lib); }

void Workbook_SheetActivate(Library& lib, rt::Variant& sheet) {
    ProgramState& state = lib.state;
    if (state.blnClosing) return;
    // Off by a plain call (no application raises to the caller); on again
    // after the handler, also when a step of it failed.
    const ScreenUpdatingOffScope screen(lib.App());
    try {
        // Anything but a worksheet, such as a chart sheet or a non-object, raises
        // errObjectRequired, which is recorded in Err.
        auto* worksheet = sheet.IsObject() ? dynamic_cast<host::Worksheet*>(sheet.AsObject()) : nullptr;
        if (worksheet == nullptr) throw rt::Error(rt::errObjectRequired);
        const std::string name = worksheet->Name();
        if (name == kMainSheet) {
            ReturnToMainSheet(lib);
        } else if (rt::Left(name, 4) == "Out_") {
            state.blnOutputVisited = true;
            // When forms are loaded, fmChePla is recorded as the form to return to, and it stores
            // its inputs and hides if it is on screen.
            if (AnyFormLoaded(lib)) {
                state.strLastForm = kChequeredPlateForm;
                HideFormByName(lib, kChequeredPlateForm);
            }
        }
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
    }
}

void Workbook_BeforeClose(Library& lib, bool&) {
    ProgramState& state = lib.state;
    // A second call while closing returns at once. The flag is lowered again at the end.
    if (state.blnClosing) return;
    state.blnClosing = true;
    try {
        host::Application& app = lib.App();
        // Events go off first, before any form is saved or unloaded.
        app.SetEnableEvents(false);
        LeaveScreenUpdatingOff(app);
        app.SetDisplayAlerts(false);
        InitMessageConstants(lib);
        SaveFirstVisibleForm(lib);
        // From a list taken first: unloading changes the host's collection.
        for (host::Form* form : LoadedFormList(lib)) lib.UnloadForm(*form);
        ReleaseAllForms(lib);
    } catch (const rt::Error& e) {
        rt::Err().Set(e);
    }
    // Outside the try, so the interface is given back even when a step above failed.
    GiveInterfaceBack(lib);
    state.blnClosing = false;
}

void IgnoreEventWhileClosing(Library& lib, rt::Variant&) {
    if (lib.state.blnClosing) return;
}

// True as soon as one loaded form is visible, false when none is.
bool IsAnyFormVisible(Library& lib) {
    for (host::Form* form : LoadedFormList(lib)) {
        if (form->Visible()) return true;
    }
    return false;
}

void RegisterWorkbookEventEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        WorkbookHandler<&Workbook_Activate>("Workbook_Activate"),
        WorkbookHandler<&Workbook_Deactivate>("Workbook_Deactivate"),
        WorkbookHandler<&Workbook_SheetActivate>("Workbook_SheetActivate"),
        WorkbookHandler<&Workbook_BeforeClose>("Workbook_BeforeClose"),
        WorkbookHandler<&IgnoreEventWhileClosing>("IgnoreEventWhileClosing"),
        DocumentFunction<&IsAnyFormVisible>("IsAnyFormVisible"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
