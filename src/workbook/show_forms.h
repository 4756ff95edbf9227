// Showing and preparing input forms: hide the others, create on first use,
// fill every list, put the saved inputs back, show modeless over the main
// sheet.
#pragma once

#include <string>

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;
class Registry;

// Nothing typed is lost: a form on screen that is hidden, or reloaded from
// the store, first puts its inputs into the store (SaveFormData alone, no
// check, no message). A hidden form already holds what the store holds.
void StoreIfOnScreen(Library& lib, host::Form& form);
void StoreAndHide(Library& lib, host::Form& form);

// The form exists, is filled and holds its saved inputs; not shown. keep:
// a form to leave visible ("" for none).
void PrepareInputForm(Library& lib, std::string formName, std::string keep);
// As PrepareInputForm, then shown modeless.
void ShowInputForm(Library& lib, std::string formName, std::string keep);
// As ShowInputForm when the program has just replaced the store (a retrieved
// backup, a fresh start): what the forms on screen hold is dropped, not
// stored, and every other loaded form is unloaded, so each shows the new
// store when next shown.
void ShowReplacedInputForm(Library& lib, const std::string& formName);
// Shows a held form unchanged; creates and fills it only when needed.
void ShowFormWithRetry(Library& lib, std::string formName);
void ReloadChequeredPlateForm(Library& lib);
// The main sheet's button: shows fmChePla on "Kalvo", hides it elsewhere.
void ShowChequeredPlateForm(Library& lib);
void HideAllForms(Library& lib);
void ShowOnlyForm(Library& lib, std::string formName);
void HideFormByName(Library& lib, std::string formName);

void RegisterShowFormEntries(Registry& registry);

}  // namespace kalvo
