#include "entry/modules.h"

#include "boq/bill_of_quantities.h"
#include "catalogue/catalogue_entries.h"
#include "rowdata/readers.h"
#include "store/store_contract.h"
#include "weights/weight_entries.h"
#include "catalogue/catalogue_names.h"
#include "forms/assemblies/option_groups.h"
#include "forms/form_module.h"
#include "workbook/clearing.h"
#include "workbook/fit_form.h"
#include "base/form_registry.h"
#include "base/messages.h"
#include "workbook/navigation.h"
#include "workbook/output_sheets.h"
#include "workbook/sheets.h"
#include "workbook/show_forms.h"
#include "workbook/workbook_events.h"
#include "workbook/workbook_open.h"
#include "base/table_index.h"

namespace kalvo {

std::span<const ModuleRegistrar> AllModules() {
    // Listed here rather than self-registering: kalvo_core is a static
    // library, and a module that registered itself from a static object would
    // be dropped by the linker wherever nothing else referred to it.
    static constexpr ModuleRegistrar kModules[] = {
        &RegisterTableIndexEntries,
        &RegisterStoreContractEntries,
        &RegisterRowReaderEntries,
        &RegisterWeightEntries,
        &RegisterCatalogueEntries,
        &RegisterFormRegistryEntries,
        &RegisterMessageEntries,
        &RegisterFitFormEntries,
        &RegisterClearingEntries,
        &RegisterNavigationEntries,
        &RegisterShowFormEntries,
        &RegisterSheetEntries,
        &RegisterWorkbookOpenEntries,
        &RegisterWorkbookEventEntries,
        &RegisterOutputSheetEntries,
        &RegisterFormFrameworkEntries,
        &RegisterCatalogueNameEntries,
        &RegisterBillOfQuantitiesEntries,
        &RegisterOptionGroupEntries,
    };
    return kModules;
}

}  // namespace kalvo
