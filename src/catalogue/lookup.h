// Unit weights from the catalogue sheets.
#pragma once

#include <cstdint>
#include <string>

namespace kalvo {

class Library;

void LookupRolledUnitWeight(Library& lib, const std::string& country, const std::string& section,
                            const std::string& sheetName, double& unitWeight);
void LookupUnitWeightInColumn(Library& lib, const std::string& item, const std::string& sheetName, int16_t column,
                              double& unitWeight);

}  // namespace kalvo
