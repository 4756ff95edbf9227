// Which of the program's sheets are visible: the main sheet alone while the
// forms are in use, the catalogue sheets a form opens for reference, and the
// output sheets. Every sheet is taken from the program's own workbook, never
// from whichever workbook is active.
#pragma once

#include <string>

#include "runtime/variant.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;
class Registry;

inline constexpr const char* kMainSheet = "Kalvo";

// Shows the named sheets (at most seven remembered), hides the form and
// activates the first sheet at A1.
void OpenReferenceSheets(Library& lib, host::Form& form, rt::Variant& sheetNames);
void HideReferenceSheets(Library& lib);
void ReturnFromReferenceSheets(Library& lib);
void ShowSheetByName(Library& lib, std::string& sheetName);
void ShowMainSheetOnly(Library& lib);
void ShowOutputSheets(Library& lib);
// One pass over the sheets, deleting every sheet whose name begins with
// "Out"; a sheet the host refuses to delete is passed over.
void DeleteOutputSheets(Library& lib);

void RegisterSheetEntries(Registry& registry);

}  // namespace kalvo
