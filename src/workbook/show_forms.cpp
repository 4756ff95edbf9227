/*
 * Brings input forms onto the screen over the main sheet. PrepareOrShow carries both
 * PrepareInputForm and ShowInputForm. It hides every other loaded form, storing what is on screen
 * or, for ShowReplacedInputForm, dropping it. It then gets or creates the named form and runs the
 * fill steps, so the lists are rebuilt before the saved inputs come back, and finally leaves only
 * the main sheet visible. state.blnLoading stays true for that whole path. The other routines
 * show, hide or reload a form without it, and HideAllForms and ShowOnlyForm hide without storing.
 */
#include "workbook/show_forms.h"

#include <array>
#include <vector>

#include "base/entry_args.h"
#include "base/form_registry.h"
#include "base/library.h"
#include "base/message_texts.h"
#include "base/screen_updating.h"
#include "catalogue/catalogue_names.h"
#include "catalogue/fixed_lists.h"
#include "catalogue/item_lists.h"
#include "catalogue/profile_lists.h"
#include "catalogue/sst_lists.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/error.h"
#include "runtime/msgbox.h"
#include "store/store_contract.h"
#include "workbook/navigation.h"
#include "workbook/sheets.h"

namespace kalvo {

namespace {

constexpr int32_t kModeless = 0;
constexpr const char* kChequeredPlate = "fmChePla";

// Adapters that give these two fills the FillStep signature that kFillSteps holds.
void FillCountry(Library& lib, std::string& name) { FillCountryLists(lib, name); }
void FillNavigation(Library& lib, std::string& name) { FillNavigationListFor(lib, name); }

// The filling steps, in order: every list is rebuilt from the sheets before
// the saved inputs are put back.
using FillStep = void (*)(Library&, std::string&);
constexpr std::array<FillStep, 11> kFillSteps{
    &FillCountry,
    &FillNavigation,
    &FillRolledProfileListsFor,
    &FillNonRolledListsFor,
    &FillPlateShapeListsFor,
    &FillTypeListsFor,
    &FillHandrailListsFor,
    &FillCagedLadderListsFor,
    &FillStaircaseListsFor,
    &FillSstListsFor,
    &LoadFormData,
};

// Each step gets its own copy of the name because the steps take a non-const reference, so a step
// that changes it cannot change what the next step receives.
void FillForm(Library& lib, const std::string& formName) {
    for (FillStep step : kFillSteps) {
        std::string name = formName;
        step(lib, name);
    }
}

// The failure boxes of the show routines carry the host's own title.
void ShowHostMessage(Library& lib, const std::string& text) {
    // No title is passed (std::nullopt), unlike AskUser in workbook_open.cpp, which passes
    // strMsgTitle.
    lib.App().UserInterface().MsgBox(text, rt::vbExclamation, std::nullopt);
}

// What becomes of the inputs on screen when a show hides or reloads forms.
enum class OnScreen { Stored, Dropped };

// Steps shared by PrepareInputForm and ShowInputForm.
void PrepareOrShow(Library& lib, const std::string& formName, const std::string& keep, bool show,
                   OnScreen onScreen = OnScreen::Stored) {
    ProgramState& state = lib.state;
    // Raised for the whole preparation and lowered on both exits, including the return for an
    // unknown name.
    state.blnLoading = true;
    LeaveScreenUpdatingOff(lib.App());
    const bool store = onScreen == OnScreen::Stored;
    for (host::Form* form : LoadedFormList(lib)) {
        const std::string name = form->Name();
        // The target and the keep form are left alone. An empty keep matches no form, so with keep
        // "" every other loaded form is hidden.
        if (name == formName || (!keep.empty() && name == keep)) continue;
        if (store) StoreAndHide(lib, *form);
        else form->Hide();
    }
    // Creates the form on first use. On nullptr the name is reported in a box and nothing is
    // filled, shown or switched to the main sheet.
    host::Form* form = GetOrCreateFormInstance(lib, formName);
    if (form == nullptr) {
        ShowHostMessage(lib, texts::FormNameNotRecognized(formName));
        state.blnLoading = false;
        return;
    }
    // The target's own typed inputs go to the store first, because the last fill step,
    // LoadFormData, puts the store back into the form. This is skipped when inputs are dropped.
    if (store) StoreIfOnScreen(lib, *form);
    FillForm(lib, formName);
    if (show) form->Show(kModeless);
    // Runs after Show, so the form ends up modeless over the main sheet.
    ShowMainSheetOnly(lib);
    state.blnLoading = false;
}

}  // namespace

void StoreIfOnScreen(Library& lib, host::Form& form) {
    if (!form.Visible()) return;
    std::string name = form.Name();
    SaveFormData(lib, name);
}

void StoreAndHide(Library& lib, host::Form& form) {
    StoreIfOnScreen(lib, form);
    form.Hide();
}

void PrepareInputForm(Library& lib, std::string formName, std::string keep) {
    PrepareOrShow(lib, formName, keep, false);
}

void ShowInputForm(Library& lib, std::string formName, std::string keep) { PrepareOrShow(lib, formName, keep, true); }

void ShowReplacedInputForm(Library& lib, const std::string& formName) {
    // The other forms loaded before hold the older inputs: unloaded, they
    // store none of it later, by any way out, and show the store when next
    // reached.
    UnloadFormsExcept(lib, GetFormInstance(lib, formName));
    PrepareOrShow(lib, formName, "", true, OnScreen::Dropped);
}

void ShowFormWithRetry(Library& lib, std::string formName) {
    host::Form* form = nullptr;
    // Any error from the lookup leaves form null, and the call falls to the full create-and-fill
    // path.
    rt::Step([&] { form = GetFormInstance(lib, formName); });
    if (form == nullptr) {
        ShowInputForm(lib, formName, "");
        return;
    }
    // A visible form is left untouched, and a hidden one is shown with what it holds, without
    // refilling. Step reports whether its body ran without error.
    const bool shown = rt::Step([&] {
        if (!form->Visible()) form->Show(kModeless);
    });
    // When Show fails, the error is cleared and the form is prepared again through ShowInputForm,
    // itself guarded so that a second failure ends quietly.
    if (!shown) {
        rt::Err().Clear();
        rt::Step([&] { ShowInputForm(lib, formName, ""); });
    }
}

void ReloadChequeredPlateForm(Library& lib) {
    ProgramState& state = lib.state;
    state.blnLoading = true;
    // Screen updating comes back on when this scope ends, whichever steps failed.
    const ScreenUpdatingOffScope screen(lib);
    host::Form* form = nullptr;
    rt::Step([&] { form = GetOrCreateFormInstance(lib, kChequeredPlate); });
    if (form == nullptr) {
        rt::Step([&] { ShowHostMessage(lib, std::string(texts::kChequeredPlateNotReloaded)); });
    } else {
        rt::Step([&] { StoreIfOnScreen(lib, *form); });
        // Unlike FillForm, every step is guarded on its own, so a failing list still lets the
        // later lists and LoadFormData run. Other forms are neither hidden nor stored here.
        for (FillStep step : kFillSteps) {
            std::string name = kChequeredPlate;
            rt::Step([&] { step(lib, name); });
        }
        rt::Step([&] { form->Show(kModeless); });
    }
    state.blnLoading = false;
}

void ShowChequeredPlateForm(Library& lib) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] {
        host::Worksheet* active = lib.App().ActiveSheet();
        // With no active sheet the guarded body raises, and the call ends with nothing shown or
        // hidden.
        if (active == nullptr) throw rt::Error(rt::errObjectNotSet);
        host::Form* form = GetFormInstance(lib, kChequeredPlate);
        // On the main sheet the form is created and filled only when not yet loaded. A loaded
        // hidden form is shown as it is.
        if (active->Name() == kMainSheet) {
            if (form == nullptr) {
                ShowInputForm(lib, kChequeredPlate, "");
            } else if (!form->Visible()) {
                form->Show(kModeless);
            }
        } else if (form != nullptr && form->Visible()) {
            StoreAndHide(lib, *form);
        }
    });
}

void HideAllForms(Library& lib) {
    LeaveScreenUpdatingOff(lib.App());
    std::vector<host::Form*> forms;
    rt::Step([&] { forms = LoadedFormList(lib); });
    // A plain Hide for each form, with nothing stored. Each Hide is guarded, so one failure does
    // not stop the rest.
    for (host::Form* form : forms) rt::Step([&] { form->Hide(); });
}

void ShowOnlyForm(Library& lib, std::string formName) {
    std::vector<host::Form*> forms;
    rt::Step([&] { forms = LoadedFormList(lib); });
    for (host::Form* form : forms) {
        rt::Step([&] {
            // Only Show and Hide are used: the matching form is not refilled, and the others are
            // hidden without storing.
            if (form->Name() == formName) form->Show(kModeless);
            else form->Hide();
        });
    }
}

void HideFormByName(Library& lib, std::string formName) {
    host::Form* form = GetFormInstance(lib, formName);
    // An unloaded or already hidden form is left alone. A visible one stores its inputs before
    // hiding.
    if (form != nullptr && form->Visible()) StoreAndHide(lib, *form);
}

void RegisterShowFormEntries(Registry& registry) {
    // These are the names the host calls the routines by. StoreIfOnScreen, StoreAndHide and
    // ShowReplacedInputForm are not among them.
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&PrepareInputForm>("PrepareInputForm"),
        StandardProcedure<&ShowInputForm>("ShowInputForm"),
        StandardProcedure<&ShowFormWithRetry>("ShowFormWithRetry"),
        StandardProcedure<&ReloadChequeredPlateForm>("ReloadChequeredPlateForm"),
        StandardProcedure<&ShowChequeredPlateForm>("ShowChequeredPlateForm"),
        StandardProcedure<&HideAllForms>("HideAllForms"),
        StandardProcedure<&ShowOnlyForm>("ShowOnlyForm"),
        StandardProcedure<&HideFormByName>("HideFormByName"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
