/*
 * Installs form modules into a library and supplies the framework's handlers for every form's
 * Initialize, Terminate and QueryClose. InstallAllFormModules walks AllForms() in order; each
 * module is kept by name in the library, and its entries, row handlers and store blocks are added.
 * At run time each framework handler finds the module by the form's type name. Initialize creates
 * the private state, runs the module's body and fits the form. Terminate runs the body and then
 * always drops the state and the registry slot.
 */
#include "forms/form_module.h"

#include <array>
#include <string>

#include "base/entry_args.h"
#include "base/form_registry.h"
#include "contract/entry_names.h"
#include "forms/assemblies/assemblies.h"
#include "forms/cladding/cladding.h"
#include "forms/plates/plates.h"
#include "forms/rolled/rolled.h"
#include "forms/setup/project_information.h"
#include "forms/setup/section_profile.h"
#include "forms/tapered/tapered.h"
#include "host/errors.h"
#include "host/forms.h"
#include "runtime/error.h"
#include "store/store_contract.h"
#include "workbook/fit_form.h"
#include "workbook/navigation.h"

namespace kalvo {

namespace {

// The size above which a form always gets scroll bars.
constexpr int32_t kFitHeightLimit = 400;
// The width counterpart of kFitHeightLimit; both are copied into locals before FitFormToScreen is
// called.
constexpr int32_t kFitWidthLimit = 600;
// Its own QueryClose refuses the close box: the workbook's close ends a session.
constexpr std::string_view kGuardedForm = "fmProInf";

}  // namespace

// The array is built on the first call, so each module function runs once; the span views a
// static, so it stays valid for the life of the program.
std::span<const FormModule* const> AllForms() {
    // One line per form file, in navigation order.
    static const std::array kForms{
        &kProjectInformationForm, &kSectionProfileForm,     &BasePlateModule(),   &AnchorBoltModule(),
        &RolledIModule(),         &TaperedColumnModule(),   &TaperedBeamModule(), &TeeModule(),
        &HotRolledAngleModule(),  &ColdFormedAngleModule(), &ChannelModule(),     &TubeSectionModule(),
        &CircularSectionModule(), &HandrailModule(),        &CagedLadderModule(), &StaircaseModule(),
        &ConnectionModule(),      &PurlinModule(),          &GirtModule(),        &EaveStrutModule(),
        &SagRodModule(),          &TrimAndFlashingModule(), &SheetingModule(),    &DeckSheetModule(),
        &GratingModule(),         &ChequeredPlateModule(),
    };
    return kForms;
}

// Matching is exact: a name that differs in any character, case included, gives nullptr.
const FormModule* FindFormModule(const Library& lib, std::string_view name) {
    auto it = lib.formModules.find(name);
    return it == lib.formModules.end() ? nullptr : it->second;
}

// Only the module's address is kept, so the module must outlive the library; a module without
// blocks adds nothing to the store.
void InstallFormModule(Library& lib, const FormModule& module) {
    lib.formModules[std::string(module.name)] = &module;
    lib.registry.Add(module.entries);
    lib.registry.Add(module.rowHandlers);
    if (!module.blocks.empty()) AddFormBlocks(lib, module.blocks);
}

void InstallAllFormModules(Library& lib) {
    for (const FormModule* module : AllForms()) InstallFormModule(lib, *module);
}

// The state slot is set before the body runs, so the body can read StateOf. With no module or no
// makeState the slot becomes an empty std::any, and a later StateOf<T> emplaces a default T.
// Fitting comes last, so it sees whatever the body changed.
void UserFormInitialize(Library& lib, host::Form& form) {
    const FormModule* module = FindFormModule(lib, form.TypeName());
    lib.formStates[&form] = module != nullptr && module->makeState != nullptr ? module->makeState() : std::any{};
    if (module != nullptr && module->initialize != nullptr) module->initialize(lib, form);
    int32_t heightLimit = kFitHeightLimit;
    int32_t widthLimit = kFitWidthLimit;
    FitFormToScreen(lib, form, heightLimit, widthLimit);
}

void UserFormTerminate(Library& lib, host::Form& form) {
    // The class name is copied because Cleanup holds a reference to it, and that reference is read
    // in Cleanup's destructor.
    const std::string className = form.TypeName();
    const FormModule* module = FindFormModule(lib, className);
    // The state and the slot go even when the module's body fails.
    struct Cleanup {
        Library& lib;
        const host::Form& form;
        const std::string& className;
        ~Cleanup() {
            lib.formStates.erase(&form);
            ClearFormSlotIfHolds(lib, className, form);
        }
    } cleanup{lib, form, className};
    // The cleanup object is declared before this call, so its destructor erases the state and
    // clears the slot after the body, whether the body returns or throws.
    if (module != nullptr && module->terminate != nullptr) module->terminate(lib, form);
}

// Cancel is never set, so this handler never stops a close; only a close from the control menu
// saves, under the form's Name.
void UserFormQueryClose(Library& lib, host::Form& form, int16_t&, int16_t& closeMode) {
    if (closeMode != host::vbFormControlMenu) return;
    std::string name = form.Name();
    rt::Step([&] { SaveFormData(lib, name); });
}

// For each title, Initialize and Terminate are always registered; QueryClose is skipped for
// kGuardedForm, whose module supplies its own. An empty control name gives the
// "<form>.UserForm_<event>" names.
void RegisterFormFrameworkEntries(Registry& registry) {
    for (const FormTitle& entry : FormTitles()) {
        registry.Add(FormEventName(entry.name, "", "Initialize"), EntryKind::FormEvent,
                     FormHandler<&UserFormInitialize>("").thunk);
        registry.Add(FormEventName(entry.name, "", "Terminate"), EntryKind::FormEvent,
                     FormHandler<&UserFormTerminate>("").thunk);
        if (entry.name == kGuardedForm) continue;
        registry.Add(FormEventName(entry.name, "", "QueryClose"), EntryKind::FormEvent,
                     FormHandler<&UserFormQueryClose>("").thunk);
    }
}

}  // namespace kalvo
