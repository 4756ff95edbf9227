// The block routines: the writer every table block shares (the staircase's
// with its state cells), the generic and assembly readers, and the fixed
// cells of the project setup forms. Sheet, form and counters are locals, so
// a handler that runs inside a write cannot move them.
#include <string>

#include "base/library.h"
#include "base/screen_updating.h"
#include "host/application.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "store/block.h"
#include "store/rolled_loader.h"
#include "store/split_up_switch.h"
#include "store/store_cells.h"

namespace kalvo {

namespace {

constexpr std::string_view kEnabledText = "Enabled";
constexpr std::string_view kDisabledText = "Disabled";
constexpr std::string_view kPdfBox = "chkPdf";

std::string RowName(const std::string& stem, int32_t row) { return stem + std::to_string(row); }

host::Form& RequiredForm(host::Form* form) {
    if (form == nullptr) throw rt::Error(rt::errObjectNotSet);
    return *form;
}

// Table blocks, controls to cells: common cells, then the rows; the
// staircase's state cells after each row's values.
void SaveTable(Library& lib, const StoreBlock& block) {
    // Only the staircase's block switches updating back on, and only when saved.
    ScreenUpdatingOffScope screen(lib);
    if (block.kind != BlockKind::Staircase) screen.LeaveOff();
    InitGlobals(lib);
    host::Form* form = SlotForm(lib, block.form);
    host::Worksheet* sheet = StoreSheet(lib);
    if (sheet == nullptr) return screen.LeaveOff();
    const int32_t column = block.column;
    for (int32_t i = 0; i < block.CommonCount(); ++i) CopyToCell(sheet, i + 1, column, form, block.common[i]);
    const int32_t rows = BlockRowCount(lib, block);
    const int32_t fields = static_cast<int32_t>(block.stems.size());
    for (int32_t r = 1; r <= rows; ++r) {
        for (int32_t k = 1; k <= fields; ++k)
            CopyToCell(sheet, CellRow(block, r, k), column, form, RowName(block.stems[k - 1], r));
        for (size_t s = 0; s < block.stateStems.size(); ++s) {
            const int32_t row = CellRow(block, r, fields + static_cast<int32_t>(s) + 1);
            rt::Step([&] {
                const bool enabled = RequiredForm(form).Controls(RowName(block.stateStems[s], r)).Enabled();
                sheet->Cells(row, column).SetValue(rt::Variant(enabled ? kEnabledText : kDisabledText));
            });
        }
    }
    // Unguarded: a form that is missing here reaches the caller.
    if (block.pdfCell)
        sheet->Cells(PdfCellRow(lib, block), column).SetValue(RequiredForm(form).Controls(kPdfBox).Value());
}

// The rows of a table block, cells to controls (the readers' last step).
void LoadRows(Library& lib, const StoreBlock& block, host::Form* form, host::Worksheet* sheet) {
    const int32_t rows = BlockRowCount(lib, block);
    const int32_t fields = static_cast<int32_t>(block.stems.size());
    for (int32_t r = 1; r <= rows; ++r) {
        for (int32_t k = 1; k <= fields; ++k)
            CopyToControl(sheet, CellRow(block, r, k), block.column, form, RowName(block.stems[k - 1], r));
        for (size_t s = 0; s < block.stateStems.size(); ++s) {
            const int32_t row = CellRow(block, r, fields + static_cast<int32_t>(s) + 1);
            rt::Step([&] {
                if (sheet == nullptr) throw rt::Error(rt::errObjectNotSet);
                const rt::Variant state = sheet->Cells(row, block.column).Value();
                const bool enabled = state.IsString() && state.AsString() == kEnabledText;
                RequiredForm(form).Controls(RowName(block.stateStems[s], r)).SetEnabled(enabled);
            });
        }
    }
}

void LoadGeneric(Library& lib, const StoreBlock& block) {
    LeaveScreenUpdatingOff(lib);
    InitGlobals(lib);
    host::Form* form = SlotForm(lib, block.form);
    host::Worksheet* sheet = StoreSheet(lib);
    if (sheet == nullptr) return;
    LoadRows(lib, block, form, sheet);
    if (block.pdfCell) {
        const rt::Variant cell = sheet->Cells(PdfCellRow(lib, block), block.column).Value();
        RequiredForm(form).Controls(kPdfBox).SetValue(cell);
    }
}

// The assembly readers: common controls with their fillers, then the rows,
// with the row and event flags held and then set to fixed values.
void LoadAssembly(Library& lib, const StoreBlock& block) {
    const ScreenUpdatingOffScope screen(lib);
    lib.state.blnLoading = true;
    lib.state.blnEventsOn = false;
    InitGlobals(lib);
    host::Form* form = SlotForm(lib, block.form);
    host::Worksheet* sheet = StoreSheet(lib);
    std::string formName(block.form);
    for (int32_t i = 0; i < block.CommonCount(); ++i) {
        const CommonHook* hook = block.HookFor(block.common[i]);
        CopyToControl(sheet, i + 1, block.column, form, block.common[i], hook != nullptr && hook->asText);
        if (hook != nullptr && hook->filler != nullptr) rt::Step([&] { hook->filler(lib, formName); });
    }
    LoadRows(lib, block, form, sheet);
    lib.state.blnEventsOn = true;
    lib.state.blnLoading = false;
}

// Fixed cells, one statement each; the save runs InitGlobals, the load not.
void SaveFixed(Library& lib, const StoreBlock& block) {
    LeaveScreenUpdatingOff(lib);
    InitGlobals(lib);
    host::Form* form = SlotForm(lib, block.form);
    host::Worksheet* sheet = StoreSheet(lib);
    if (sheet == nullptr) return;
    for (const FixedCell& cell : block.cells) {
        rt::Step([&] {
            host::Control& control = RequiredForm(form).Controls(cell.control);
            const rt::Variant value =
                cell.property == CellProperty::Enabled ? rt::Variant(control.Enabled()) : control.Value();
            sheet->Cells(cell.row, block.column).SetValue(value);
        });
    }
}

void LoadFixed(Library& lib, const StoreBlock& block) {
    LeaveScreenUpdatingOff(lib);
    host::Form* form = SlotForm(lib, block.form);
    host::Worksheet* sheet = StoreSheet(lib);
    if (sheet == nullptr) return;
    for (const FixedCell& cell : block.cells) {
        rt::Step([&] {
            const rt::Variant value = sheet->Cells(cell.row, block.column).Value();
            host::Control& control = RequiredForm(form).Controls(cell.control);
            switch (cell.property) {
            case CellProperty::Enabled: control.SetEnabled(rt::CBool(value)); break;
            case CellProperty::Switch: control.SetValue(SplitUpSwitch(value)); break;
            case CellProperty::Value: control.SetValue(StoredValue(value)); break;
            }
        });
    }
}

}  // namespace

void SaveBlock(Library& lib, const StoreBlock& block) {
    if (block.kind == BlockKind::Fixed) {
        SaveFixed(lib, block);
    } else {
        SaveTable(lib, block);
    }
}

void LoadBlock(Library& lib, const StoreBlock& block, bool underDispatcher) {
    switch (block.kind) {
    case BlockKind::Generic: LoadGeneric(lib, block); break;
    case BlockKind::Rolled: LoadRolled(lib, block, underDispatcher); break;
    case BlockKind::Assembly:
    case BlockKind::Staircase: LoadAssembly(lib, block); break;
    case BlockKind::Fixed: LoadFixed(lib, block); break;
    }
}

}  // namespace kalvo
