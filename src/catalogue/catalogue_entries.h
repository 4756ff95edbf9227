// The catalogue module's entry points: lookups, SST check and list fillers.
#pragma once

#include "base/registry.h"

namespace kalvo {

void RegisterCatalogueEntries(Registry& registry);

}  // namespace kalvo
