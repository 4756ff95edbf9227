#include "store/store_cells.h"

#include "base/library.h"
#include "host/application.h"
#include "host/workbook.h"
#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo {

host::Worksheet* StoreSheet(Library& lib) {
    host::Worksheet* sheet = nullptr;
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

rt::Variant LoadableValue(const host::Control& control, const rt::Variant& cell) {
    const host::ControlKind kind = control.Kind();
    if (cell.IsError() && (kind == host::ControlKind::TextBox || kind == host::ControlKind::ComboBox))
        return std::string();
    return cell;
}

std::string CellText(const rt::Variant& cell) { return cell.IsError() ? std::string() : rt::CStr(cell); }

namespace {

template <class T>
T& Required(T* object) {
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
        target.SetValue(asText ? rt::Variant(CellText(cell)) : LoadableValue(target, cell));
    });
}

}  // namespace kalvo
