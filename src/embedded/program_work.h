// What a program's own work makes of a workbook it opened, for a file reader
// to count beside what the file holds: whatever the program saves of a file
// it accepted, it accepts again, and what it prints of it stays within what
// its printing handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/worksheet.h"

namespace kalvo::embedded {

struct ProgramWork {
    // Sheets the program copies (its templates, by name, letter case
    // ignored): each new copy replaces the earlier copies of that sheet, the
    // sheets whose origin names it.
    std::vector<std::string> copiedSheets;
    // Cells the program writes on a template or on its copy, at most: each
    // adds a cell where the file left it empty, and its text in place of
    // the text the cell holds.
    struct Write {
        std::string sheet;  // the template
        bool intoTemplate;  // into the template itself, which its copy then carries; else into the copy only
        host::CellArea cells;
        uint64_t textBytesPerCell;
    };
    std::vector<Write> writes;
    // Areas the program fills itself (its input store, its defaults): a cell
    // inside one counts as the whole area does, full, and its text not at
    // all, as the program keeps what it writes there within the area.
    struct Area {
        std::string sheet;
        host::CellArea cells;
    };
    std::vector<Area> writtenAreas;

    // What the program prints of the copies it makes. A list: columns 1 to
    // `columns` of the copy from row 1 down to the last row holding a value
    // in column 1, where the values of rows 2 to `clearedRow` are emptied
    // and the program's own writes then fill rows from 2 on.
    struct PrintedList {
        std::string sheet;  // the template
        int32_t columns = 0;
        int32_t clearedRow = 0;
    };
    std::vector<PrintedList> printedLists;
    // A summary: the copy's print area, each of its areas (the template's
    // own when the sheet sets none), with `drawnObjects` more drawn on it
    // (its controls) besides the program's writes.
    struct PrintedSummary {
        std::string sheet;  // the template
        host::CellArea defaultArea;
        size_t drawnObjects = 0;
    };
    std::vector<PrintedSummary> printedSummaries;
};

}  // namespace kalvo::embedded
