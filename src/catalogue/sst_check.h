// The SST check of one member table: under the split-up switch every row
// that has a weight must carry a category from 1 to 30.
#pragma once

#include <cstdint>
#include <string>

#include "base/registry.h"

namespace kalvo {

class Library;

// Stops at the first row whose weight box holds a number other than 0 and
// whose SST box is not a whole number from 1 to 30 (empty and blank fail):
// intCheckFailed = 1, the message naming the row, and the focus on that SST
// box. Rows without a weight are not examined.
void ValidateSstColumn(Library& lib, const std::string& formName, int16_t& rowCount, const std::string& weightPrefix,
                       const std::string& sstPrefix);

void RegisterSstCheckEntries(Registry& registry);

}  // namespace kalvo
