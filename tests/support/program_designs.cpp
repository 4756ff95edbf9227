#include "support/program_designs.h"

#include <string>

#include "catalogue/catalogue_names.h"
#include "entry/library.h"
#include "forms/form_module.h"
#include "support/forms_test_design.h"
#include "entry/entry_args.h"
#include "workbook/clearing.h"
#include "workbook/navigation.h"

namespace kalvo::testing {

host::FormDesign StandInDesign(std::string_view formName) {
    host::FormDesign d;
    d.className = std::string(formName);
    d.caption = std::string(TitleOf(formName));
    d.width = 500;
    d.height = 350;
    if (formName != "fmProInf") {
        d.Add(host::ComboBox("cmbLis")).Add(host::CommandButton("cmdGoTo", "Click here to go to"));
    }
    if (formName == "fmSecPro") {
        for (const CatalogueNameList& list : CatalogueNameLists()) d.Add(host::ComboBox(std::string(list.list)));
        d.Add(host::CheckBox("chkBOQSpliUp", "BOQ split-up"));
    }
    if (formName == "fmProInf") {
        d.Add(host::CheckBox("chkSki", "Skip"))
            .Add(host::Frame("fraMem", "Member", {host::TextBox("txtMemDes")}));
    }
    return d;
}

void RegisterProgramDesigns(embedded::FormsRuntime& forms) {
    for (const FormTitle& f : FormTitles()) {
        const FormModule* module = nullptr;
        for (const FormModule* m : AllForms()) {
            if (m->name == f.name) module = m;
        }
        forms.RegisterDesign(module != nullptr && module->design != nullptr ? module->design()
                                                                             : StandInDesign(f.name));
    }
    RegisterFormsTestDesigns(forms);
}

namespace {

void StandInQueryClose(Library& lib, host::Form&, int16_t& cancel, int16_t& closeMode) {
    BlockFormCloseButton(lib, cancel, closeMode);
}

constexpr EntryDecl kProInfEntries[] = {
    FormHandler<&StandInQueryClose>("fmProInf.UserForm_QueryClose"),
};

host::FormDesign ProInfStandIn() { return StandInDesign("fmProInf"); }

constexpr FormModule kProInfStandIn{"fmProInf", &ProInfStandIn, kProInfEntries, {}, {}, nullptr, nullptr, nullptr};

}  // namespace

void InstallStandInModules(Library& lib) {
    if (FindFormModule(lib, "fmProInf") == nullptr) InstallFormModule(lib, kProInfStandIn);
}

}  // namespace kalvo::testing
