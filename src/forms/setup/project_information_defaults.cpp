// The project information defaults: the form's 43 stored properties copied
// to or from one column of the sheet ProInf_Default. The sheet's rows 3..45
// hold the properties that FormData A1:A43 holds, in the same order, so the
// store's list of those cells drives the copy.
#include <string_view>

#include "base/library.h"
#include "base/screen_updating.h"
#include "forms/setup/project_information.h"
#include "forms/setup/setup_controls.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "runtime/convert.h"
#include "store/store_contract.h"

namespace kalvo::project_information {

namespace {

constexpr std::string_view kDefaultsSheet = "ProInf_Default";
// FormData row r is ProInf_Default row r + 2.
constexpr int32_t kFirstDefaultsRow = 3;
constexpr int32_t kUserColumn = 1;
constexpr int32_t kFactoryColumn = 2;

enum class Direction { SheetToForm, FormToSheet };

// One property, either way. The value passes unchanged: a value the
// property refuses raises, and the caller skips that row.
void CopyProperty(host::Control& control, host::Range cell, const FixedCell& property, Direction direction) {
    const bool enabledState = property.property == CellProperty::Enabled;
    if (direction == Direction::FormToSheet) {
        cell.SetValue(enabledState ? rt::Variant(control.Enabled()) : control.Value());
    } else if (enabledState) {
        control.SetEnabled(rt::CBool(cell.Value()));
    } else {
        control.SetValue(cell.Value());
    }
}

// The three buttons' one routine. No flag is set around a fill: a tick box
// that changes runs its handler at once, and the rows after it (the texts
// and enabled states it may have touched) then end as the sheet holds them.
void CopyDefaults(Library& lib, host::Form& form, Direction direction, int32_t column) {
    LeaveScreenUpdatingOff(lib);
    host::Worksheet* sheet = nullptr;
    rt::Step([&] { sheet = &lib.ThisWorkbook().Sheets().Item(kDefaultsSheet); });
    if (sheet == nullptr) return;
    for (const FixedCell& property : ProjectInformationCells()) {
        rt::Step([&] {
            host::Range cell = sheet->Cells(property.row + kFirstDefaultsRow - 1, column);
            CopyProperty(form.Controls(property.control), cell, property, direction);
        });
    }
}

}  // namespace

void OnDefaultClick(Library& lib, host::Form& form) { CopyDefaults(lib, form, Direction::SheetToForm, kUserColumn); }
void OnSetAsDefaultClick(Library& lib, host::Form& form) {
    CopyDefaults(lib, form, Direction::FormToSheet, kUserColumn);
}
void OnRestoreFactorySettingsClick(Library& lib, host::Form& form) {
    CopyDefaults(lib, form, Direction::SheetToForm, kFactoryColumn);
}

}  // namespace kalvo::project_information
