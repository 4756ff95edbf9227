// Reads an .xlsx file into a workbook image, refusing damaged or hostile
// input without harm.
#pragma once

#include <cstddef>
#include <string_view>

#include "embedded/io/xlsx_zip.h"
#include "embedded/persistence.h"

namespace kalvo::embedded::xlsx {

struct ReadLimits : ZipLimits {
    size_t maxFileBytes = size_t{64} << 20;
    size_t maxCells = 2000000;
    size_t maxMergedAreas = 10000;  // per sheet
};

// The whole image, built from the file's bytes. A formula cell gives its
// cached value (an error formula gives its error value), rich text its plain
// text; chart sheets and theme colours are left out; external relationships
// are never followed. Anything wrong raises
// rt::Error(1004, "'<fileName>' is damaged: <reason>").
WorkbookImage ReadWorkbookBytes(std::string_view bytes, std::string_view fileName, const ReadLimits& limits = {});

}  // namespace kalvo::embedded::xlsx
