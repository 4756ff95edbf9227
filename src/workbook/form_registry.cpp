#include "workbook/form_registry.h"

#include "entry/library.h"
#include "host/forms.h"

namespace kalvo {

host::Form* FindLoadedForm(Library& lib, std::string_view name) {
    host::UserForms& forms = lib.LoadedForms();
    for (int32_t i = 0; i < forms.Count(); ++i) {
        host::Form& form = forms.Item(i);
        if (form.Name() == name) return &form;
    }
    return nullptr;
}

}  // namespace kalvo
