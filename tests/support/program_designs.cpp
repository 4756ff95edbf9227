#include "support/program_designs.h"

#include "forms/form_module.h"
#include "support/forms_test_design.h"

namespace kalvo::testing {

void RegisterProgramDesigns(embedded::FormsRuntime& forms) {
    for (const FormModule* module : AllForms()) forms.RegisterDesign(module->design());
    RegisterFormsTestDesigns(forms);
}

}  // namespace kalvo::testing
