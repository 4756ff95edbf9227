// What a program's own work makes of a workbook it opened, for a file reader
// to count beside what the file holds: whatever the program saves of a file
// it accepted, it accepts again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/worksheet.h"

namespace kalvo::embedded {

struct ProgramWork {
    // Sheets the program copies (its templates, by name, letter case
    // ignored): each new copy replaces the earlier copies of that sheet, the
    // sheets whose origin names it.
    std::vector<std::string> copiedSheets;
    // What the program writes into a copy beyond the cells it copied, at most.
    size_t cellsWrittenIntoACopy = 0;
    size_t textBytesWrittenIntoACopy = 0;
    // Areas the program fills itself (its input store, its defaults): a cell
    // inside one counts as the whole area does, full, and its text not at
    // all, as the program keeps what it writes there within the area.
    struct Area {
        std::string sheet;
        host::CellArea cells;
    };
    std::vector<Area> writtenAreas;
};

}  // namespace kalvo::embedded
