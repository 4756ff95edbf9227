// The handlers the three assembly forms share, each bound to a constant
// datum of the form: recalculating every row, a list change followed by a
// recalculation, and the options of a group. The handlers act only under
// the flags as their forms state: blnEventsOn exactly True and, for all but
// the row inputs and the bracing options, blnLoading False.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/entry_args.h"
#include "base/program_state.h"
#include "forms/assemblies/default_region.h"
#include "forms/assemblies/help_pages.h"
#include "forms/frame.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;
struct OptionGroup;

// An assembly table: its form, row count and row routine.
struct AssemblyTable {
    const char* form;
    int16_t ProgramState::*rows;
    void (*rowRoutine)(Library& lib, int16_t& row);
    // The ladder and the staircase set the row counts first; the handrail
    // takes the count InitGlobals left.
    bool initGlobalsFirst;
};

// Every row of the table in order, the count read once before the first.
// No error handling of its own.
void RecalcAllRows(Library& lib, host::Form& form, const AssemblyTable* table);

// A common input: RecalcAllRows while not loading and events on.
void OnCommonInputChange(Library& lib, host::Form& form, const AssemblyTable* table);

// A stringer or bracing list change: the list routine with the form's name
// and True, then RecalcAllRows unless recalc is false.
struct ListChange {
    const AssemblyTable* table;
    void (*change)(Library& lib, const std::string& formName, bool blank);
    bool recalc;
};
void OnListInputChange(Library& lib, host::Form& form, const ListChange* change);

// An option of a group. The ladder's options act only while not loading
// with events on, and switch screen updating on at their end (also after an
// error); the bracing options test the events flag only and leave the
// screen off. Either acts only when its option is now selected: it refills
// the list named (when one is), switches the group and recalculates.
enum class OptionStyle : uint8_t { Ladder, Bracing };
struct GroupOption {
    const AssemblyTable* table;
    const char* option;
    const OptionGroup* group;
    int16_t mode;
    OptionStyle style;
    const char* listBox;  // nullptr: no refill
    std::span<const char* const> listItems;
};
void OnGroupOptionChange(Library& lib, host::Form& form, const GroupOption* option);

// The buttons of the default values and the tips, over the form's region
// and pages.
template <const DefaultRegion* Region, const HelpBook* Book>
inline constexpr FrameControl kAssemblyButtons[] = {
    {host::ControlKind::CommandButton, "cmdDefault", "Default", FormHandler<&RegionDefault, Region>({}).thunk},
    {host::ControlKind::CommandButton, "cmdSetDefault", "Set these values as default",
     FormHandler<&RegionSetAsDefault, Region>({}).thunk},
    {host::ControlKind::CommandButton, "cmdRestoreFactory", "Restore factory settings",
     FormHandler<&RegionFactory, Region>({}).thunk},
    {host::ControlKind::CommandButton, "cmdHelp", "I need help", FormHandler<&OnNeedHelpClick, Book>({}).thunk},
};

}  // namespace kalvo
