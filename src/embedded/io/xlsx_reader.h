// Reads an .xlsx file into a workbook image, refusing damaged or hostile
// input without harm.
//
// What a read costs follows the file's size on disk, not what it inflates
// to, claims or repeats. Besides the file's own bytes, a read holds at its
// peak at most 160 MB plus 96 times the file's size: the parts (every entry
// of the zip, read or not, inflated to at most floorBytes plus
// bytesPerFileByte times the file's size together: 16 MB plus 16 times), the
// XML trees being parsed (counted by their elements before parsing, on one
// budget however many sheets are read side by side: treeFloorBytes plus
// treeBytesPerFileByte times the file's size, 32 MB plus 32 times), the
// cells, their formats and the shared strings (a few times the bytes of the
// parts that give them, at most maxCells cells), and for each shape the
// drawings place on a sheet its own small record (10,000 and one for every
// 16 bytes of the file at most). A worksheet part is read for one sheet only
// (a workbook whose sheets name one part twice is refused), and a shared
// string, a cell format, a number format, a font name, a drawing and a
// picture are each held once and referred to by every cell, style, sheet or
// anchor that uses it. No stored byte is inflated twice: a zip whose entries
// share bytes is refused before any is inflated. Time grows no faster than
// n log n in what the file lists: look-ups by relationship id, part or sheet
// name are maps, cells listed out of order are sorted in once, and every
// list the file sets (sheet entries, relationships, defined names, a
// drawing's shapes) is counted before any of its items is read. What would
// pass a limit is refused before the work, naming the part. The memory test
// measures this over the worst files we can build: any file under 1 MB is
// read or refused in under 256 MB.
//
// What comes after reading (show, Finish, the PDF, the save) is bounded the
// same way: a read workbook holds at most maxCells cells counting what the
// program's own work adds (ReadLimits::program), and a program workbook's
// texts expand to at most maxTextBytes, since the save takes each cell's
// whole text; what the program saves of an accepted file is accepted again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "embedded/io/printed_text.h"
#include "embedded/io/xlsx_zip.h"
#include "embedded/persistence.h"
#include "embedded/program_work.h"

namespace kalvo::embedded::xlsx {

struct ReadLimits : ZipLimits {
    size_t maxFileBytes = size_t{64} << 20;
    // The parsed trees held at once cost at most treeFloorBytes plus
    // treeBytesPerFileByte times the file's size.
    size_t treeFloorBytes = size_t{32} << 20;
    size_t treeBytesPerFileByte = 32;
    // The cells a workbook may hold, each holding a value, a format or
    // both: while it is read, and once the program's own work is counted
    // (a template's cells once more for the copy Finish makes of it; see
    // `program`). What comes after reading (show, Finish, the PDF, the save)
    // handles this many within the goal.
    size_t maxCells = 1000000;
    // The cells' texts together, in bytes, a text counted once for every
    // cell that shows it (and for the copies, as above), in a workbook that
    // holds a sheet `program` names, one the program saves (`show` does a
    // shared text's work once, whatever the cells showing it). The save
    // hands a long text to libxlsxwriter once, but a text each cell holds a
    // copy of (as the program writes them) is still escaped and looked up
    // cell by cell. That is 65,536 cells of a cell's longest text beside a
    // workbook's own.
    uint64_t maxTextBytes = uint64_t{9} << 28;
    // The distinct texts of a workbook the program saves, as its markup holds
    // them: a saved workbook holds each once, in a part that must read again
    // whatever it deflates to, so they stay within the part of the inflate
    // floor (ZipLimits::floorBytes) that Finish's own texts (sizes copied
    // from the input store, as long again at most) leave.
    uint64_t maxDistinctTextBytes = uint64_t{6} << 20;
    // What the program's own work makes of the workbook; none for a plain
    // reader.
    ProgramWork program;
    // What the program's PDF may print of a workbook it works on, counted in
    // cells (`program`'s printed lists and summaries): each cell holding a
    // value or a format in a printed area, each the program writes or draws
    // there, printedCellsPerRow for every printed row and printedCellsPerPage
    // for every page the rows can fill (at most one a row: the least room a
    // page leaves is A4 less the program's margins and a title row of the
    // tallest a file sets). Measured with the renderer: about 12 us a cell of
    // a short text, about 70 us a page with its title row and header line.
    // Near this many, Finish with the PDF and the save take about 1 s (rows
    // of five short texts below the size-wise list, or rows of a page each);
    // a real bill prints about 10,000 (the list's most lines counted).
    uint64_t maxPrintedCells = 60000;
    uint64_t printedCellsPerRow = 2;
    uint64_t printedCellsPerPage = 8;
    double printedPageRoom = 378;
    // Finish does both works on one workbook, on its cells and for its PDF,
    // and they share the cells' budget: beyond what a real bill prints
    // (printedFree: the size-wise list's most lines and both summaries, which
    // the cells' limit was measured with), each printed cell's work takes
    // the room of cellsPerPrintedCell cells (about 15 us against 1.8 us).
    uint64_t printedFree = 12000;
    uint64_t cellsPerPrintedCell = 8;
    // The work of laying out the distinct texts the program's PDF prints
    // (the part a cell prints of each, with its runs, lines and scripts), as
    // the PDF's backend counts it (printed_text.h): the reader's share of
    // the export's budget, the rest left for drawing and the program's own
    // texts. A real bill takes a few per cent of it.
    uint64_t maxPrintedLayoutWork = pdf::TextWork::kReaderShare;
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

// What the reader counted of the work after reading a workbook, each against
// its limit: the cells and their texts once the program has worked on it,
// and the cells its PDF prints (0 for a workbook the program does not work on).
struct WorkCount {
    uint64_t cells = 0;
    uint64_t textBytes = 0;
    uint64_t printedCells = 0;
};

// The whole image, built from the file's bytes. A formula cell gives its
// cached value (an error formula gives its error value), rich text its plain
// text, an empty value none; chart sheets and theme colours are left out;
// external relationships are never followed. A file it refuses raises
// rt::Error(1004, "'<fileName>' is damaged: <reason>") when the file is not
// what its format says, else "'<fileName>' cannot be opened: <reason>"
// naming the limit it passes or what the program cannot keep.
WorkbookImage ReadWorkbookBytes(std::string_view bytes, std::string_view fileName, const ReadLimits& limits = {});
// The same, giving what it counted in `counted`.
WorkbookImage ReadWorkbookBytes(std::string_view bytes, std::string_view fileName, const ReadLimits& limits,
                                WorkCount& counted);
// Why the reader refuses these bytes, or nullopt with the image read: what
// the save asks of a file it wrote, so the file it keeps opens again under
// the very bounds a read holds it to.
std::optional<Refusal> WhyRefused(std::string_view bytes, const ReadLimits& limits, std::optional<WorkbookImage>& image,
                                  WorkCount& counted);

}  // namespace kalvo::embedded::xlsx
