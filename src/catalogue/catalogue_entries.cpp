#include "catalogue/catalogue_entries.h"

#include "catalogue/lookup.h"

namespace kalvo {

void RegisterCatalogueEntries(Registry& registry) {
    RegisterLookupEntries(registry);
}

}  // namespace kalvo
