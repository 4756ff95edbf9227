#include "entry/modules.h"

#include <stdexcept>

#include "base/form_registry.h"
#include "base/library.h"
#include "base/messages.h"
#include "base/table_index.h"
#include "boq/bill_of_quantities.h"
#include "catalogue/catalogue_entries.h"
#include "catalogue/catalogue_names.h"
#include "forms/assemblies/option_groups.h"
#include "forms/form_module.h"
#include "rowdata/readers.h"
#include "store/store_contract.h"
#include "weights/weight_entries.h"
#include "workbook/clearing.h"
#include "workbook/fit_form.h"
#include "workbook/navigation.h"
#include "workbook/output_sheets.h"
#include "workbook/sheets.h"
#include "workbook/show_forms.h"
#include "workbook/workbook_events.h"
#include "workbook/workbook_open.h"

namespace kalvo {

Library::Library() {
    for (ModuleRegistrar registrar : AllModules()) registrar(registry);
    InstallAllFormModules(*this);
}

namespace {

// Set when the process's library is destroyed at the end of the process;
// a trivial flag, so it stays readable after every other static is gone.
bool processLibraryEnded = false;

struct ProcessLibrary {
    Library library;
    ~ProcessLibrary() { processLibraryEnded = true; }
};

}  // namespace

Library& TheLibrary() {
    if (processLibraryEnded) throw std::logic_error("the library has ended with the process");
    static ProcessLibrary process;
    return process.library;
}

bool ProcessLibraryEnded() { return processLibraryEnded; }

std::span<const ModuleRegistrar> AllModules() {
    // Listed here rather than self-registering: kalvo_core is a static
    // library, and a module that registered itself from a static object would
    // be dropped by the linker wherever nothing else referred to it.
    static constexpr ModuleRegistrar kModules[] = {
        &RegisterTableIndexEntries,    &RegisterStoreContractEntries, &RegisterRowReaderEntries,
        &RegisterWeightEntries,        &RegisterCatalogueEntries,     &RegisterFormRegistryEntries,
        &RegisterMessageEntries,       &RegisterFitFormEntries,       &RegisterClearingEntries,
        &RegisterNavigationEntries,    &RegisterShowFormEntries,      &RegisterSheetEntries,
        &RegisterWorkbookOpenEntries,  &RegisterWorkbookEventEntries, &RegisterOutputSheetEntries,
        &RegisterFormFrameworkEntries, &RegisterCatalogueNameEntries, &RegisterBillOfQuantitiesEntries,
        &RegisterOptionGroupEntries,
    };
    return kModules;
}

}  // namespace kalvo
