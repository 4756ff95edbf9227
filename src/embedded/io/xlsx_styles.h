// The cell formats of a styles part, by cell style index. Internal to the reader.
#pragma once

#include <vector>

#include "embedded/io/xlsx_package.h"
#include "embedded/sheet_data.h"

namespace kalvo::embedded::xlsx {

struct CellStyle {
    CellFormat format;
    bool isDate = false;
};

// Refusal when a style refers to a font, fill or border that is not there.
// Theme colours are left out. Never empty: index 0 is the default.
std::vector<CellStyle> ReadStyles(const pugi::xml_node& styleSheet);

}  // namespace kalvo::embedded::xlsx
