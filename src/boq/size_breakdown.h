// The size-wise list: per member table in use, one numbered line per
// distinct size with its summed weight.
#pragma once

#include <cstdint>
#include <string>

namespace kalvo {

class Library;

// The block of one table (or tapered component) from row intOutRow + 2 on;
// intOutRow grows by its lines. Rows above 30 are not read.
void WriteSizeBreakdown(Library& lib, int16_t& part, int16_t& component, std::string& groupLabel,
                        std::string& itemLabel, int16_t& rowCount, std::string& sheetName);
// The size and weight control prefixes of a form's table (part) or tapered
// component; a selector the form does not have leaves them as they are.
void GetSizeWeightControls(Library& lib, int16_t& part, int16_t& component, std::string& formName,
                           std::string& sizePrefix, std::string& weightPrefix);
// The size with the suffix of the form (found by its caption) and part.
void DescribeSize(Library& lib, int16_t& part, std::string& groupLabel, std::string& size, std::string& description);

}  // namespace kalvo
