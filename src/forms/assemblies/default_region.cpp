/*
 * Moves a form's control properties to and from the program's Default sheet, one sheet row per
 * RegionCell, and reads a profile's default section from a weight sheet. RegionDefault reads the
 * user column into the form with events off and loading on, then turns both back before the
 * region's recalcAll. RegionSetAsDefault writes the form back into that column, and RegionFactory
 * clears the form and then reads the factory column. Each cell reads and writes the control's
 * Value or its Enabled state through SetProperty and GetProperty, so an Enabled cell round-trips
 * as a Boolean.
 */
#include "forms/assemblies/default_region.h"

#include <algorithm>

#include "base/form_registry.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "catalogue/catalogue_cells.h"
#include "host/forms.h"
#include "host/worksheet.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "store/split_up_switch.h"
#include "weights/weight_support.h"
#include "workbook/clearing.h"

namespace kalvo {

namespace {

// Largest row number a signed 16-bit count can hold; DefaultSection raises errOverflow past it
// only when the caller asks for the check.
constexpr int32_t kSixteenBitLimit = 32767;

// The program's own sheet Default (never the active workbook's).
host::Worksheet& DefaultSheet(Library& lib) {
    // The sheet is looked up by name on every call, and a missing sheet becomes errSubscript so
    // callers meet it as an ordinary runtime error.
    host::Worksheet* sheet = ProgramSheet(lib, "Default");
    if (sheet == nullptr) throw rt::Error(rt::errSubscript);
    return *sheet;
}

// A cell into the control's property: the Value as it stands, an Enabled
// state as a Boolean (a cell that is none raises 13).
void SetProperty(host::Form& form, const RegionCell& cell, const rt::Variant& value) {
    host::Control& control = form.Controls(cell.control);
    if (cell.property == RegionProperty::Enabled) {
        control.SetEnabled(rt::CBool(value));
    } else {
        control.SetValue(value);
    }
}

// Mirror of SetProperty, used by RegionSetAsDefault so that an Enabled cell stores the control's
// Enabled state, not its value.
rt::Variant GetProperty(host::Form& form, const RegionCell& cell) {
    host::Control& control = form.Controls(cell.control);
    if (cell.property == RegionProperty::Enabled) return control.Enabled();
    return control.Value();
}

void FillFromUserColumn(Library& lib, host::Form& form, const DefaultRegion& region) {
    host::Worksheet& sheet = DefaultSheet(lib);
    for (const RegionCell& cell : region.cells) {
        // With the split-up switch off, the gated cell is blanked instead of read, but its after
        // hook below still runs.
        if (cell.splitUpGated && !SplitUpSwitch(lib)) {
            SetProperty(form, cell, std::string());
        } else {
            SetProperty(form, cell, sheet.Cells(cell.row, region.userColumn).Value());
        }
        // The hook runs right after its own cell and before the next row, so a hook that refills a
        // list or sets sections sees every earlier row already filled.
        if (cell.after != nullptr) cell.after(lib, form);
    }
}

}  // namespace

// The form argument is not used: the form is found among the loaded forms by the region's name,
// and nothing is filled when it is not loaded or prepare returns false.
void RegionDefault(Library& lib, host::Form& /*form*/, const DefaultRegion* region) {
    ProgramState& s = lib.state;
    // The first failing step ends the filling; the flags and the screen come
    // back whatever happened.
    const ScreenUpdatingOffScope screen(lib);
    try {
        // Events off and loading on make Change handlers that test these flags return early while
        // the fill runs, so rows are not recalculated one by one.
        s.blnEventsOn = false;
        s.blnLoading = true;
        host::Form* form = FindLoadedForm(lib, region->form);
        if (form != nullptr && region->prepare(lib, *form)) {
            FillFromUserColumn(lib, *form, *region);
            // The flags come back before recalcAll so the recalculation runs with handlers live; a
            // throw anywhere in the fill jumps past recalcAll.
            s.blnLoading = false;
            s.blnEventsOn = true;
            region->recalcAll(lib, *form);
        }
    } catch (const rt::Error& e) {
        // The error is recorded, not rethrown, so the flag reset below is reached on every path.
        rt::Err().Set(e);
    }
    s.blnEventsOn = true;
    s.blnLoading = false;
}

void RegionSetAsDefault(Library& lib, host::Form& form, const DefaultRegion* region) {
    LeaveScreenUpdatingOff(lib);
    host::Worksheet* sheet = nullptr;
    // If the lookup fails inside the step, sheet stays nullptr and nothing is written.
    rt::Step([&] { sheet = &DefaultSheet(lib); });
    if (sheet == nullptr) return;
    for (const RegionCell& cell : region->cells) {
        // Hooks and split-up gating play no part here: every listed cell gets the control's
        // current state copied as it is.
        rt::Step([&] { sheet->Cells(cell.row, region->userColumn).SetValue(GetProperty(form, cell)); });
    }
}

void RegionFactory(Library& lib, host::Form& form, const DefaultRegion* region) {
    LeaveScreenUpdatingOff(lib);
    // The clear comes first, so the factory values and blanks below land on a cleared form.
    rt::Step([&] { ClearFormInputs(lib, form); });
    host::Worksheet* sheet = nullptr;
    rt::Step([&] { sheet = &DefaultSheet(lib); });
    if (sheet != nullptr) {
        for (const RegionCell& cell : region->cells) {
            rt::Step([&] { SetProperty(form, cell, sheet->Cells(cell.row, region->factoryColumn).Value()); });
            // Only cells marked afterOnFactory run their hook here, each in a step of its own
            // after the cell is set.
            if (cell.after != nullptr && cell.afterOnFactory) rt::Step([&] { cell.after(lib, form); });
        }
    }
    // The blanks come after all cells and hooks, so a box that a hook filled is emptied again.
    for (const char* box : region->factoryBlanks) rt::Step([&] { form.Controls(box).SetValue(std::string()); });
    if (region->afterFactory != nullptr) rt::Step([&] { region->afterFactory(lib, form); });
}

rt::Variant DefaultSection(Library& lib, const char* sheetName, const std::string& profile, bool sixteenBitRows) {
    host::Worksheet* sheet = ProgramSheet(lib, sheetName);
    if (sheet == nullptr) throw rt::Error(rt::errSubscript);
    const std::optional<int32_t> column = ProfileColumn(*sheet, profile);
    // A profile with no column on the sheet is reported as errHostRefused.
    if (!column) throw rt::Error(rt::errHostRefused);
    const int32_t lastRow = LastFilledRow(*sheet, *column);
    if (sixteenBitRows && lastRow > kSixteenBitLimit) throw rt::Error(rt::errOverflow);
    // The 11th cell of the range from row 4 to the last row, whichever way
    // round that range runs.
    const int32_t top = std::min(4, lastRow);
    return sheet->Cells(top + 10, *column).Value();
}

}  // namespace kalvo
