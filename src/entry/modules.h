// The modules whose procedures the registry holds.
#pragma once

#include <span>

#include "base/registry.h"

namespace kalvo {

// Every module's registrar, one line per module in modules.cpp.
std::span<const ModuleRegistrar> AllModules();

}  // namespace kalvo
