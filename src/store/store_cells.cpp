/*
 * Resolves what each store block works with: the FormData sheet, a form by slot or by loaded name,
 * and a cell value normalised so that error values read as text. The two copy helpers move one
 * value between a form control and a sheet cell inside rt::Step, so any failure, a null form or
 * sheet included, becomes a false result instead of an error.
 */
#include "store/store_cells.h"

#include <optional>
#include <string_view>

#include "base/library.h"
#include "host/application.h"
#include "host/workbook.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"

namespace kalvo {

host::Worksheet* StoreSheet(Library& lib) {
    host::Worksheet* sheet = nullptr;
    // Item fails when the workbook has no such sheet; Step absorbs that and the result stays
    // nullptr.
    rt::Step([&] { sheet = &lib.ThisWorkbook().Worksheets().Item(kStoreSheet); });
    return sheet;
}

host::Form* SlotForm(Library& lib, std::string_view formName) {
    return lib.state.forms.Get(formName, lib.LoadedForms());
}

host::Form* LoadedFormNamed(Library& lib, std::string_view formName) {
    host::UserForms& forms = lib.LoadedForms();
    for (int32_t i = 0; i < forms.Count(); ++i) {
        host::Form& form = forms.Item(i);
        if (form.Name() == formName) return &form;
    }
    return nullptr;
}

rt::Variant StoredValue(const rt::Variant& cell) {
    if (!cell.IsError()) return cell;
    const int32_t code = cell.AsError().code;
    // A code no sheet shows prints as the language prints any error value.
    const std::optional<std::string_view> shown = rt::ErrorValueText(code);
    // A code with no shown text, say 12345, reads as "Error 12345".
    return shown ? std::string(*shown) : "Error " + std::to_string(code);
}

std::string StoredText(const rt::Variant& cell) { return rt::CStr(StoredValue(cell)); }

namespace {

template <class T>
T& Required(T* object) {
    // Thrown inside the caller's Step, so a null pointer only makes the copy report false.
    if (object == nullptr) throw rt::Error(rt::errObjectNotSet);
    return *object;
}

}  // namespace

bool CopyToCell(host::Worksheet* sheet, int32_t row, int32_t column, host::Form* form, const std::string& control) {
    return rt::Step([&] {
        rt::Variant value = Required(form).Controls(control).Value();
        Required(sheet).Cells(row, column).SetValue(value);
    });
}

bool CopyToControl(host::Worksheet* sheet, int32_t row, int32_t column, host::Form* form, const std::string& control,
                   bool asText) {
    return rt::Step([&] {
        rt::Variant cell = Required(sheet).Cells(row, column).Value();
        host::Control& target = Required(form).Controls(control);
        target.SetValue(asText ? rt::Variant(StoredText(cell)) : StoredValue(cell));
    });
}

}  // namespace kalvo
