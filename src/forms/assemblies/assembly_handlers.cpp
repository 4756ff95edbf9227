/*
 * Holds the event handlers the assembly forms share, each receiving its form's constant datum
 * through a pointer. RecalcAllRows is the common end of every path: common-input and list handlers
 * check the loading and events flags and then call it. The list handler first runs the datum's
 * list routine. Option handlers act only when their option is now selected: they refill the list,
 * switch the group's mode and recalculate, either in one guarded block (Ladder) or as separate
 * steps (Bracing).
 */
#include "forms/assemblies/assembly_handlers.h"

#include "base/library.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "forms/assemblies/option_groups.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

// Both conditions at once: not in the middle of loading and events switched on.
bool NotLoadingEventsOn(const Library& lib) { return !lib.state.blnLoading && lib.state.blnEventsOn; }

// `selected` starts false, so the option counts as chosen only if the read completes and converts
// to True.
bool Selected(host::Form& form, const char* option) {
    bool selected = false;
    rt::Step([&] { selected = rt::CBool(form.Controls(option).Value()); });
    return selected;
}

// The option's list, when it names one, holds exactly its items again.
void RefillList(host::Form& form, const GroupOption& option) {
    if (option.listBox == nullptr) return;
    host::Control& list = form.Controls(option.listBox);
    // Cleared first, so old items never mix with the option's items.
    list.Clear();
    for (const char* item : option.listItems) list.AddItem(std::string(item));
}

// The list refilled, the group switched to the option's mode and every row
// recalculated.
void SwitchGroup(Library& lib, host::Form& form, const GroupOption& option) {
    RefillList(form, option);
    int16_t mode = option.mode;
    SetOptionGroup(lib, *option.group, mode);
    RecalcAllRows(lib, form, option.table);
}

}  // namespace

void RecalcAllRows(Library& lib, host::Form& /*form*/, const AssemblyTable* table) {
    if (table->initGlobalsFirst) InitGlobals(lib);
    // The count is read once through the member pointer, for example intCagLadRows. Rows a row
    // routine might add are not reached.
    const int16_t last = lib.state.*(table->rows);
    for (int16_t row = 1; row <= last; ++row) {
        // The routine takes the row by reference; a copy keeps the loop counter out of its reach.
        int16_t current = row;
        table->rowRoutine(lib, current);
    }
}

void OnCommonInputChange(Library& lib, host::Form& form, const AssemblyTable* table) {
    if (NotLoadingEventsOn(lib)) RecalcAllRows(lib, form, table);
}

void OnListInputChange(Library& lib, host::Form& form, const ListChange* change) {
    if (!NotLoadingEventsOn(lib)) return;
    // The list routine gets the table's form name, not the event's form, and blank set to true.
    change->change(lib, change->table->form, true);
    if (change->recalc) RecalcAllRows(lib, form, change->table);
}

void OnGroupOptionChange(Library& lib, host::Form& form, const GroupOption* option) {
    if (option->style == OptionStyle::Ladder) {
        if (!NotLoadingEventsOn(lib)) return;
        // An error ends the handler at its last step: the screen comes back.
        const ScreenUpdatingOffScope screen(lib);
        try {
            if (Selected(form, option->option)) SwitchGroup(lib, form, *option);
        } catch (const rt::Error& e) {
            // The error is recorded in the runtime's Err object instead of leaving the handler.
            rt::Err().Set(e);
        }
        return;
    }
    // Bracing style: screen updating is left off, and only the events flag is checked, not
    // blnLoading.
    LeaveScreenUpdatingOff(lib);
    if (!lib.state.blnEventsOn || !Selected(form, option->option)) return;
    // Each step runs on its own, in the order list, group, rows.
    rt::Step([&] { RefillList(form, *option); });
    int16_t mode = option->mode;
    rt::Step([&] { SetOptionGroup(lib, *option->group, mode); });
    rt::Step([&] { RecalcAllRows(lib, form, option->table); });
}

}  // namespace kalvo
