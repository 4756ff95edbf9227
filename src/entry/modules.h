// The modules whose procedures the registry holds. The library's constructor
// and the process's library are defined beside their list (modules.cpp):
// the wiring on top of every layer.
#pragma once

#include <span>

#include "base/registry.h"

namespace kalvo {

// Every module's registrar, one line per module in modules.cpp.
std::span<const ModuleRegistrar> AllModules();

}  // namespace kalvo
