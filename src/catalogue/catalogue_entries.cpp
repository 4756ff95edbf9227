/*
 * Registers every catalogue entry point in one call by passing the registry to each submodule in
 * turn. The lookups come first, then the SST check, then the section, profile-change, stringer,
 * item, profile, SST and fixed list fillers, in that order.
 */
#include "catalogue/catalogue_entries.h"

#include "catalogue/fixed_lists.h"
#include "catalogue/item_lists.h"
#include "catalogue/lookup.h"
#include "catalogue/profile_change.h"
#include "catalogue/profile_lists.h"
#include "catalogue/section_lists.h"
#include "catalogue/sst_check.h"
#include "catalogue/sst_lists.h"
#include "catalogue/stringer_lists.h"

namespace kalvo {

void RegisterCatalogueEntries(Registry& registry) {
    RegisterLookupEntries(registry);
    RegisterSstCheckEntries(registry);
    RegisterSectionListEntries(registry);
    RegisterProfileChangeEntries(registry);
    RegisterStringerListEntries(registry);
    RegisterItemListEntries(registry);
    RegisterProfileListEntries(registry);
    RegisterSstListEntries(registry);
    RegisterFixedListEntries(registry);
}

}  // namespace kalvo
