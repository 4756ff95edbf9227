// The density of steel: every weight worked out from dimensions uses it.
#pragma once

namespace kalvo {

constexpr double kSteelDensity = 7850.0;  // kg per cubic metre

}  // namespace kalvo
