// A file read, saved and read again: what the program keeps of the workbook
// must come back. Shared by the round-trip fuzz target and the tests.
#pragma once

#include <string>
#include <string_view>

#include "embedded/io/xlsx_reader.h"

namespace kalvo::embedded::testing {

struct RoundTrip {
    // False when the reader refuses the file: there is nothing to save.
    bool read = false;
    // The first thing the save refused or changed, "" when none.
    std::string difference;
};

// Reads the bytes, saves what was read into `folder` and reads the saved
// file with the same limits. The workbook read again must be the one read
// first as a file keeps it: every sheet's name, visibility and template;
// every cell's value (a number to 16 digits) and format; merged areas;
// print areas and title rows; and the names, texts and places of the
// controls a file shows.
RoundTrip ReadSaveReadAgain(std::string_view bytes, const std::string& folder, const xlsx::ReadLimits& limits = {});

// Two workbooks as the program keeps them: "" when `back` is `first` as a
// file keeps it, else the first difference.
std::string KeptDifference(const WorkbookImage& first, const WorkbookImage& back);

}  // namespace kalvo::embedded::testing
