// One worksheet part into SheetData. Internal to the reader.
#pragma once

#include <string>
#include <vector>

#include "embedded/io/xlsx_package.h"
#include "embedded/io/xlsx_reader.h"
#include "embedded/io/xlsx_styles.h"

namespace kalvo::embedded::xlsx {

struct SheetContext {
    const Package& package;
    const std::vector<std::string>& sharedStrings;
    const std::vector<CellStyle>& styles;
    const ReadLimits& limits;
    size_t cellCount = 0;  // over the whole workbook
};

// printArea: the address of its print area ("" for none).
SheetData ReadSheet(const std::string& partName, const std::string& printArea, SheetContext& context);

}  // namespace kalvo::embedded::xlsx
