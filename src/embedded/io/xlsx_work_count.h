// The reader's count of the work after reading: what a workbook holds once
// the program has worked on it (its copies of the templates, what it writes
// into them and into its own areas), and what the program's PDF prints of
// it. Past a limit the file is refused, naming the reason.
#pragma once

#include <vector>

#include "embedded/io/xlsx_reader.h"
#include "embedded/io/xlsx_sheet.h"

namespace kalvo::embedded::xlsx {

// `tallies` holds the cell tally of each of the image's sheets, in order;
// `sharedSavedBytes` the shared strings' texts as saved markup holds them.
// Returns what it counted.
WorkCount CheckWorkAfterReading(const WorkbookImage& image, const std::vector<CellTally>& tallies,
                                uint64_t sharedSavedBytes, const ReadLimits& limits);

}  // namespace kalvo::embedded::xlsx
