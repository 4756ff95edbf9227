// The regions of the sheet Default: for each assembly form one user column
// and one factory column, a row per control property. Three routines work
// over a region:
//   Default  fills the form from the user column with the form's handlers
//            held off, running each row's hook and gating the SST row on
//            the split-up switch, then recalculates every row;
//   Set      writes the form into the user column;
//   Factory  fills the form from the factory column with the handlers
//            running and the hooks that say so, then blanks the region's
//            result boxes (and, where the region says, weighs again).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "runtime/variant.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;

enum class RegionProperty : uint8_t { Value, Enabled };

struct RegionCell {
    int16_t row;
    const char* control;
    RegionProperty property = RegionProperty::Value;
    // Default only: runs right after the cell is set (list refills, the
    // default section).
    void (*after)(Library& lib, host::Form& form) = nullptr;
    // Default only: set from the cell only while the split-up switch is
    // on, blanked otherwise (the first row's SST).
    bool splitUpGated = false;
    // The hook runs in Factory too (a section taken from the chosen
    // catalogue), as a step of its own.
    bool afterOnFactory = false;
};

struct DefaultRegion {
    const char* form;  // "fmCagLad"
    int32_t userColumn;
    int32_t factoryColumn;
    std::span<const RegionCell> cells;
    // Factory: the result boxes blanked after the fill, in order.
    std::span<const char* const> factoryBlanks;
    // Default: what comes before the cells (checks, clearing, the kept
    // choices); false stops the button there.
    bool (*prepare)(Library& lib, host::Form& form);
    // Default: the form's RecalcAllRows.
    void (*recalcAll)(Library& lib, host::Form& form);
    // Factory: what runs after the result boxes are blanked (nullptr: nothing).
    void (*afterFactory)(Library& lib, host::Form& form) = nullptr;
};

// The button routines over a region; form is the form the button sits on.
// Default always ends with blnEventsOn True and blnLoading False; its first
// failing step ends the filling (no recalculation). Set and Factory skip a
// failing step and leave the flags alone. All three switch screen updating
// off; only Default switches it on again.
void RegionDefault(Library& lib, host::Form& form, const DefaultRegion* region);
void RegionSetAsDefault(Library& lib, host::Form& form, const DefaultRegion* region);
void RegionFactory(Library& lib, host::Form& form, const DefaultRegion* region);

// The section the Default buttons pick for a profile: sheet row 14 of the
// profile's row-2 column (the 11th cell from row 4), whatever it holds.
// Raises 1004 when row 2 does not hold the profile, 9 when the program has
// no such sheet and, with sixteenBitRows, 6 when the column is used beyond
// row 32767.
rt::Variant DefaultSection(Library& lib, const char* sheetName, const std::string& profile, bool sixteenBitRows);

}  // namespace kalvo
