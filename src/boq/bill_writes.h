// What Finish writes into the program's sheets, at most, taken from the
// writers' own layouts: the results of the two summary templates, written
// into the templates themselves before they are copied, and the size-wise
// list written into its copy of Master3. A reader of a workbook counts them
// beside what the file holds, so that what Finish saves opens again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/worksheet.h"

namespace kalvo {

// The longest text a cell holds, in bytes: 32,767 characters of four bytes.
inline constexpr uint64_t kMostCellTextBytes = uint64_t{4} * 32767;
// The widest text FIXED makes of a number: 309 digits, their 102 commas, a
// sign, a point and two decimals.
inline constexpr uint64_t kMostFixedBytes = 415;

struct BillWrite {
    std::string_view sheet;  // the template
    bool intoTemplate;       // into the template itself (its copy carries them), else into its copy only
    host::CellArea cells;
    uint64_t textBytesPerCell;  // at most
};

// Every cell Finish writes, by template.
std::vector<BillWrite> BillWrites();

// The size-wise list on its copy of Master3: numbered lines of these columns
// from row 2 on, at most MostSizeLines() of them. Finish empties the values of
// rows 2 to kSizeListClearedRow first; the PDF prints these columns from row 1
// down to the last row holding a value in the first.
inline constexpr std::string_view kSizeListTemplate = "Master3";
inline constexpr int32_t kSizeListColumns = 5;
inline constexpr int32_t kSizeListClearedRow = 1000;
int32_t MostSizeLines();

}  // namespace kalvo
