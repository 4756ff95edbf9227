// Writes a workbook image as an .xlsx file with libxlsxwriter.
#pragma once

#include <string>

#include "embedded/persistence.h"

namespace kalvo::embedded::xlsx {

// Checks that every sheet name, value, format and picture of the image can
// be saved; raises rt::Error 1004 naming the sheet and cell otherwise. Run it
// before anything touches the disk: libxlsxwriter then meets nothing it
// would refuse or warn about.
void ValidateImage(const WorkbookImage& image);

// Writes a validated image to `path`, which must be a new file the caller
// owns (a half-written file is the caller's to remove). 1004 on failure.
void WriteWorkbook(const std::string& path, const WorkbookImage& image);

// Opens the writing library on a thread of its own, for a program that will
// write a workbook after other work; the first write waits for it. Call it
// from one thread.
void PreloadWriter();

// The custom document property that records the template a sheet was built
// from (SheetData::TemplateOrigin), so that a reader can rebuild what the
// file cannot hold.
inline constexpr std::string_view kOriginProperty = "KalvoOrigin:";

}  // namespace kalvo::embedded::xlsx
