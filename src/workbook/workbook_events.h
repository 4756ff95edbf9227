// The workbook's other events: the interface locked while the workbook is
// active and given back when it is left or closed, and the return to the
// right form from a catalogue or output sheet. Also the main sheet's module:
// its event that does nothing and IsAnyFormVisible.
#pragma once

#include "runtime/variant.h"

namespace kalvo {

class Library;
class Registry;

void Workbook_Activate(Library& lib);
void Workbook_Deactivate(Library& lib);
void Workbook_SheetActivate(Library& lib, rt::Variant& sheet);
// Saves the first visible form, unloads every form, gives the interface back.
void Workbook_BeforeClose(Library& lib, bool& cancel);
void IgnoreEventWhileClosing(Library& lib, rt::Variant& object);
bool IsAnyFormVisible(Library& lib);

void RegisterWorkbookEventEntries(Registry& registry);

}  // namespace kalvo
