// Reads an .xlsx file into a workbook image, refusing damaged or hostile
// input without harm.
//
// Memory follows what the file holds once inflated (its parts, at most
// maxTotalBytes together), not what it claims or how often it repeats: a
// part grows only as its bytes inflate, a worksheet part is read for one
// sheet only (a workbook whose sheets name one part twice is refused), and
// a shared string, a number format, a font name, a drawing and a picture
// are each held once and referred to by every cell, style, sheet or anchor
// that uses it. Besides
// the file's own bytes, a read holds at its peak at most 32 times the
// inflated size of its parts: the parts, the XML tree of the part being
// read, the shared strings (a short one in one buffer, a longer one shared
// by the cells using it), at most maxCells cells and, for each shape the
// drawings place on a sheet, its own small record (a shape for every 16
// bytes of the parts at most). The memory test measures this over the worst
// files we can build.
#pragma once

#include <cstddef>
#include <string_view>

#include "embedded/io/xlsx_zip.h"
#include "embedded/persistence.h"

namespace kalvo::embedded::xlsx {

struct ReadLimits : ZipLimits {
    size_t maxFileBytes = size_t{64} << 20;
    // The parsed trees held at once cost at most treeFloorBytes plus
    // treeBytesPerFileByte times the file's size.
    size_t treeFloorBytes = size_t{32} << 20;
    size_t treeBytesPerFileByte = 32;
    size_t maxCells = 2000000;
    size_t maxSharedStrings = 2000000;  // more than the cells could use is not a workbook
    size_t maxMergedAreas = 10000;  // per sheet
    // Cells are read by scanning each sheet's text; false reads them from
    // the parsed tree of the part, as the scan does for text it does not take.
    bool scanCells = true;
    // Sheets are read side by side only when each thread gets at least this
    // many bytes of them: starting a thread can cost milliseconds on a busy
    // machine, as much as reading a few megabytes.
    size_t sheetBytesPerThread = size_t{4} << 20;
};

// The whole image, built from the file's bytes. A formula cell gives its
// cached value (an error formula gives its error value), rich text its plain
// text; chart sheets and theme colours are left out; external relationships
// are never followed. Anything wrong raises
// rt::Error(1004, "'<fileName>' is damaged: <reason>").
WorkbookImage ReadWorkbookBytes(std::string_view bytes, std::string_view fileName, const ReadLimits& limits = {});

}  // namespace kalvo::embedded::xlsx
