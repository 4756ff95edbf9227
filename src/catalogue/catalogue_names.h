// The catalogue names offered for each rolled section family on fmSecPro
// (a country's standard range or a steel maker's). Each name is also the
// row-1 heading of its blocks in the family's catalogue sheets.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kalvo {

class Library;
class Registry;

struct CatalogueNameList {
    std::string_view list;                        // the combo box on fmSecPro: "cmbCouNamISec"
    std::string_view formDataCell;                // where the choice is stored: "B1"
    std::span<const std::string_view> sheets;     // the family's catalogue sheets
    std::span<const std::string_view> names;      // the entries, in list order
};

// The seven lists in fill order: I, T, L, C, SHS, RHS, CHS.
std::span<const CatalogueNameList> CatalogueNameLists();

// Refills the seven lists of the loaded fmSecPro; any other name does nothing.
void FillCountryLists(Library& lib, std::string formName);

void RegisterCatalogueNameEntries(Registry& registry);

}  // namespace kalvo
