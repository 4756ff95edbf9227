#pragma once

namespace kalvo {

class Registry;

// The calculators' and components' entry points.
void RegisterWeightEntries(Registry& registry);

}  // namespace kalvo
