// The workbook's Open event: lock the interface, the information pages, the
// templates' result cells blanked, then the kept data or a fresh start.
#pragma once

#include <string>

#include "runtime/variant.h"

namespace kalvo {

class Library;
class Registry;

inline constexpr const char* kRibbonLockMacro = "SHOW.TOOLBAR(\"Ribbon\", blnCompile)";
inline constexpr const char* kRibbonFreeMacro = "SHOW.TOOLBAR(\"Ribbon\", True)";

void Workbook_Open(Library& lib);
// One page: closes the program's workbook when the user answers anything
// but OK (a box that failed to show is no answer).
void ConfirmOrCloseWorkbook(Library& lib, rt::Variant& prompt, rt::Variant& style);
// code "ECE" when the user answers No, else "EEE" (Yes, or no answer).
void AskYesNoCode(Library& lib, rt::Variant& prompt, rt::Variant& style, std::string& code);

void RegisterWorkbookOpenEntries(Registry& registry);

}  // namespace kalvo
