#include "embedded/io/xlsx_work_count.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "embedded/cell_address.h"
#include "embedded/io/pdf_layout.h"
#include "embedded/io/printed_text.h"
#include "embedded/io/xlsx_package.h"
#include "embedded/names.h"
#include "embedded/sheet_geometry.h"
#include "runtime/worksheet.h"

namespace kalvo::embedded::xlsx {

namespace {

std::string Counted(uint64_t count) { return rt::wsf::Fixed(static_cast<double>(count), 0); }

// What a sheet costs the work after reading: its cells, a cell inside the
// area the program fills counting as the whole area, and their texts, those
// inside that area left out.
struct WorkCost {
    uint64_t cells = 0;
    uint64_t textBytes = 0;
    WorkCost& operator+=(const WorkCost& other) {
        cells += other.cells;
        textBytes += other.textBytes;
        return *this;
    }
    friend WorkCost operator+(WorkCost a, const WorkCost& b) { return a += b; }
};

uint64_t CellsOf(const host::CellArea& area) { return static_cast<uint64_t>(area.RowCount()) * area.ColumnCount(); }

WorkCost CostOf(const CellTally& tally) {
    WorkCost cost{tally.cells - tally.cellsInside, tally.textBytes - tally.textBytesInside};
    if (tally.area) cost.cells += CellsOf(*tally.area);
    return cost;
}

// The cells of the area the sheet holds: a value, a format or both.
uint64_t CellsIn(const SheetData& sheet, const host::CellArea& area) {
    uint64_t cells = 0;
    sheet.ForEachFormat(area.top, area.bottom, [&](int32_t, int32_t column, const CellFormat&) {
        if (column >= area.left && column <= area.right) ++cells;
    });
    sheet.ForEachCell(area, [&](int32_t row, int32_t column, const rt::Variant&) {
        if (sheet.FormatAt(row, column) == CellFormat{}) ++cells;
    });
    return cells;
}

// The cells of the area the sheet holds, and the bytes of their texts.
WorkCost HeldIn(const SheetData& sheet, const host::CellArea& area) {
    WorkCost held{CellsIn(sheet, area), 0};
    sheet.ForEachCell(area, [&](int32_t, int32_t, const rt::Variant& value) {
        if (value.IsString()) held.textBytes += value.AsString().size();
    });
    return held;
}

// What the program's writes on a template add, into the template itself
// and into its copy: the cells the file left empty, and the texts written
// in place of those the cells held.
struct Written {
    WorkCost intoTemplate, intoCopy;
    uint64_t printedCells = 0;  // cells written where the template has none
};

Written WrittenOn(const ProgramWork& program, std::string_view name, const SheetData& sheet) {
    Written written;
    for (const ProgramWork::Write& write : program.writes) {
        if (!SameName(write.sheet, name)) continue;
        const uint64_t cells = CellsOf(write.cells);
        const WorkCost held = HeldIn(sheet, write.cells);
        WorkCost& cost = write.intoTemplate ? written.intoTemplate : written.intoCopy;
        cost.cells += cells - std::min(cells, held.cells);
        cost.textBytes += cells * write.textBytesPerCell - std::min(cells * write.textBytesPerCell, held.textBytes);
        written.printedCells += cells - std::min(cells, held.cells);
    }
    return written;
}

const SheetImage* SheetNamed(const WorkbookImage& image, std::string_view name) {
    for (const SheetImage& sheet : image.sheets)
        if (SameName(sheet.name, name)) return &sheet;
    return nullptr;
}

// The areas of a print area as the PDF prints them, in their order; the
// template's own when the sheet sets none (its copy takes the template's).
std::vector<host::CellArea> PrintAreas(std::string_view printArea, const host::CellArea& fallback) {
    if (auto areas = ParseAreas(printArea)) return *areas;
    return {fallback};
}

// The last row the program's writes on that sheet reach (1 when none).
int32_t LastWrittenRow(const ProgramWork& program, std::string_view name) {
    int32_t last = 1;
    for (const ProgramWork::Write& write : program.writes)
        if (SameName(write.sheet, name)) last = std::max(last, write.cells.bottom);
    return last;
}

// The rows of the area and the pages they can fill, counted as cells: at
// the unscaled heights (a printed sheet is never scaled up) over the least
// room a page leaves, twice (a page breaks between rows, so two pages hold
// more than a page's room), and never more pages than rows.
uint64_t RowsAndPages(const SheetData& sheet, const host::CellArea& area, const ReadLimits& limits) {
    const uint64_t rows = static_cast<uint64_t>(area.RowCount());
    const double height = RowsHeightPoints(sheet, area.top, area.bottom);
    const auto pages = std::min<uint64_t>(rows, 1 + static_cast<uint64_t>(2 * height / limits.printedPageRoom));
    return rows * limits.printedCellsPerRow + pages * limits.printedCellsPerPage;
}

// The layout work of the distinct texts the PDF prints: each the part a
// cell prints, as the backend will count it (printed_text.h), once however
// many cells print it; of the distinct fonts they print in, each matched
// once; and the drawing of every cell's text, at its size and across the
// room it may show in (from its column to the area's right edge, which a
// text may spill to). Refused past the reader's share of the PDF's budget.
class PrintedTexts {
public:
    explicit PrintedTexts(uint64_t most) : most_(most) {}

    void Add(const SheetData& sheet, const host::CellArea& area) {
        // Each column's distance from the area's right edge.
        std::vector<double> room(static_cast<size_t>(area.ColumnCount()) + 1, 0.0);
        for (int32_t column = area.right; column >= area.left; --column)
            room[static_cast<size_t>(column - area.left)] =
                room[static_cast<size_t>(column - area.left) + 1] + ColumnWidthPoints(sheet, column);
        const double scale = pdf::PrintScale(sheet, area);
        // A merged area's text is drawn down all its rows.
        std::map<std::pair<int32_t, int32_t>, double> mergedHeight;
        for (const host::CellArea& merged : sheet.MergedAreas()) {
            if (merged.top >= area.top && merged.top <= area.bottom && merged.left >= area.left &&
                merged.left <= area.right)
                mergedHeight[{merged.top, merged.left}] = RowsHeightPoints(sheet, merged.top, merged.bottom);
        }
        // The cells row by row: a text spills right only as far as the next
        // cell with a value (the area's printed cells are bounded before).
        struct Cell {
            int32_t row, column;
            const rt::Variant* value;
        };
        std::vector<Cell> cells;
        sheet.ForEachCell(area, [&](int32_t row, int32_t column, const rt::Variant& value) {
            cells.push_back({row, column, &value});
        });
        std::sort(cells.begin(), cells.end(),
                  [](const Cell& a, const Cell& b) { return std::tie(a.row, a.column) < std::tie(b.row, b.column); });
        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell& cell = cells[i];
            const CellFormat& format = sheet.FormatAt(cell.row, cell.column);
            const auto merged = mergedHeight.find({cell.row, cell.column});
            // Only a left-aligned text spills (a merged one's block counted as its spill).
            const bool left = format.horizontalAlignment == xlLeft ||
                              (format.horizontalAlignment == xlGeneral && cell.value->IsString());
            const bool blocked = i + 1 < cells.size() && cells[i + 1].row == cell.row;
            const double spill = left || merged != mergedHeight.end()
                                     ? room[static_cast<size_t>(cell.column - area.left)] -
                                           (blocked ? room[static_cast<size_t>(cells[i + 1].column - area.left)] : 0)
                                     : ColumnWidthPoints(sheet, cell.column);
            const double height = merged != mergedHeight.end() ? merged->second : RowHeightPoints(sheet, cell.row);
            AddCell(format, *cell.value, spill, height, scale);
        }
        if (work_ > most_)
            CannotOpen(
                "the texts Finish's PDF prints would take more work to lay out and draw than its export may take (a "
                "cell prints its first 1,024 characters; a text of many runs, lines, directions or scripts costs "
                "more than one of letters, and each cell draws what it shows)");
    }

private:
    // A cell's font, looked at once for its format (a format is held once
    // and cells refer to it, whatever its font name's length), and its text.
    void AddCell(const CellFormat& format, const rt::Variant& value, double room, double height, double scale) {
        auto [known, first] = formats_.try_emplace(&format);
        if (first) {
            std::string font = format.fontName.Str();
            font += format.bold ? "\nb" : "\nr";
            font += std::to_string(format.fontSize);
            const auto [named, added] = fonts_.try_emplace(std::move(font));
            if (added) work_ += pdf::FontWork(format.fontName.Str());
            known->second = &named->second;
        }
        if (!value.IsString()) return;
        const std::string_view printed = pdf::PrintedPart(value.AsString());
        auto [it, added] = seen_.try_emplace(printed);
        if (added) {
            it->second = pdf::Foresee(printed);
            work_ += it->second.LayoutWork();
        }
        work_ += it->second.DrawWork(room, height, format.fontSize, scale);
        // Letters beyond ASCII may send the font at its size to others,
        // or through every font for one none has: each text once a font.
        if (it->second.other > 0 && printedIn_.emplace(known->second, it->first.data()).second)
            work_ += known->second->Add(it->second);
    }

    std::unordered_map<std::string_view, pdf::ForeseenText> seen_;  // the sheets' own texts, which outlive the count
    std::unordered_map<const CellFormat*, pdf::ForeseenFonts*> formats_;  // each its font's entry
    // By family, weight and size: the other fonts its texts may need.
    std::unordered_map<std::string, pdf::ForeseenFonts> fonts_;
    // The distinct texts beyond ASCII each font has printed, by their first characters in seen_.
    std::set<std::pair<const pdf::ForeseenFonts*, const char*>> printedIn_;
    uint64_t work_ = 0;
    uint64_t most_;
};

// What the PDF of the program's copies draws, counted as cells: every cell
// of a printed area that holds a value or a format, every cell and object
// the program writes or draws on it, and what its rows and pages cost
// beside their cells. Refused past the limit, before counting cells where
// the rows and pages pass it.
uint64_t CheckPrinting(const WorkbookImage& image, const ProgramWork& program, const ReadLimits& limits) {
    uint64_t printed = 0;
    PrintedTexts texts(limits.maxPrintedLayoutWork);
    const auto check = [&] {
        if (printed <= limits.maxPrintedCells) return;
        CannotOpen("Finish's PDF would print more than " + Counted(limits.maxPrintedCells) +
                   " cells' work (the size-wise list's rows below the program's own, the summaries' print areas; a "
                   "printed row counting as " +
                   Counted(limits.printedCellsPerRow) + " cells, a page as " + Counted(limits.printedCellsPerPage) +
                   ")");
    };
    for (const ProgramWork::PrintedList& list : program.printedLists) {
        const SheetImage* sheet = SheetNamed(image, list.sheet);
        if (!sheet) continue;
        int32_t lastRow = LastWrittenRow(program, list.sheet);
        sheet->data.ForEachCell({list.clearedRow + 1, 1, host::kSheetRows, 1},
                                [&](int32_t row, int32_t, const rt::Variant&) { lastRow = std::max(lastRow, row); });
        printed += RowsAndPages(sheet->data, {1, 1, lastRow, list.columns}, limits);
        check();
        printed += CellsIn(sheet->data, {1, 1, lastRow, list.columns}) +
                   WrittenOn(program, list.sheet, sheet->data).printedCells;
        check();
        texts.Add(sheet->data, {1, 1, lastRow, list.columns});
    }
    for (const ProgramWork::PrintedSummary& summary : program.printedSummaries) {
        const SheetImage* sheet = SheetNamed(image, summary.sheet);
        if (!sheet) continue;
        const auto areas = PrintAreas(sheet->data.PageSetup().PrintArea(), summary.defaultArea);
        for (const host::CellArea& area : areas) printed += RowsAndPages(sheet->data, area, limits);
        check();
        printed += summary.drawnObjects + WrittenOn(program, summary.sheet, sheet->data).printedCells;
        for (const host::CellArea& area : areas) {
            printed += CellsIn(sheet->data, area);
            check();
            texts.Add(sheet->data, area);
        }
    }
    return printed;
}

// The distinct texts of a workbook the program saves, as its markup holds
// them (the shared strings' once, and each cell's own), refused past the limit.
void CheckDistinctTexts(const std::vector<CellTally>& tallies, uint64_t sharedSavedBytes, const ReadLimits& limits) {
    uint64_t distinct = sharedSavedBytes;
    for (const CellTally& tally : tallies) distinct += tally.ownSavedBytes;
    if (distinct > limits.maxDistinctTextBytes)
        CannotOpen(
            "its distinct texts run past " + Counted(limits.maxDistinctTextBytes >> 20) +
            " MB (the workbook the program saves holds each once, and must read again however well they deflate)");
}

// What Finish's PDF prints (CheckPrinting), and that with the workbook's
// cells within the one budget Finish's two works share.
uint64_t CheckPrintingBeside(const WorkbookImage& image, uint64_t cells, const ReadLimits& limits) {
    const uint64_t printed = CheckPrinting(image, limits.program, limits);
    const uint64_t printedWork = printed > limits.printedFree ? printed - limits.printedFree : 0;
    if (cells + printedWork * limits.cellsPerPrintedCell > limits.maxCells)
        CannotOpen("its " + Counted(cells) + " cells and what Finish's PDF prints past a bill's " +
                   Counted(limits.printedFree) + " cells' work, " + Counted(printedWork) +
                   ", a printed cell's counting as " + Counted(limits.cellsPerPrintedCell) + ", together pass the " +
                   Counted(limits.maxCells) + " cells Finish handles");
    return printed;
}

}  // namespace

// The cells and texts the workbook holds once the program has done its own
// work on it, refused past the limits (the texts only in a workbook the
// program works on, as only it saves them). A template counts what the
// program writes into it; a sheet the program copies counts once more, for
// the copy: as the copy with what the program writes into one, or as the
// copies the file already holds when they hold more. Every copy the program
// saves then counts as the file's count did, so whatever the program saves
// of an accepted file is accepted again. Then what its PDF would print.
WorkCount CheckWorkAfterReading(const WorkbookImage& image, const std::vector<CellTally>& tallies,
                                uint64_t sharedSavedBytes, const ReadLimits& limits) {
    const ProgramWork& program = limits.program;
    const auto copiedIndex = [&](std::string_view name) -> std::optional<size_t> {
        for (size_t i = 0; i < program.copiedSheets.size(); ++i)
            if (SameName(program.copiedSheets[i], name)) return i;
        return std::nullopt;
    };
    struct Copies {
        std::optional<WorkCost> copy;  // the copy the program makes, when it has the template
        WorkCost copies;               // the copies the file holds
    };
    std::vector<Copies> copies(program.copiedSheets.size());
    WorkCost total;
    bool programs = false;
    for (size_t i = 0; i < image.sheets.size(); ++i) {
        const SheetImage& sheet = image.sheets[i];
        const WorkCost cost = CostOf(tallies[i]);
        const auto copied = copiedIndex(sheet.name);
        programs = programs || tallies[i].area || copied;
        if (copied) {
            const Written written = WrittenOn(program, sheet.name, sheet.data);
            total += cost + written.intoTemplate;
            copies[*copied].copy = cost + written.intoTemplate + written.intoCopy;
        } else if (const auto of = copiedIndex(sheet.data.TemplateOrigin())) {
            copies[*of].copies += cost;
        } else {
            total += cost;
        }
    }
    for (const Copies& sheet : copies) {
        WorkCost next = sheet.copies;
        if (sheet.copy) {
            next.cells = std::max(next.cells, sheet.copy->cells);
            next.textBytes = std::max(next.textBytes, sheet.copy->textBytes);
        }
        total += next;
    }
    if (total.cells > limits.maxCells)
        CannotOpen("the workbook would hold more than " + Counted(limits.maxCells) +
                   " cells once the program has worked on it (a copy of each template, its own areas filled)");
    // Only a workbook with the program's sheets can be saved by it: any
    // other is only shown, which does a shared text's work once.
    if (programs && total.textBytes > limits.maxTextBytes)
        CannotOpen("its cells' texts run past " + Counted(limits.maxTextBytes >> 20) +
                   " MB together (a text counts for every cell that shows it, a template's for its copy too)");
    if (!programs) return {total.cells, total.textBytes, 0};
    CheckDistinctTexts(tallies, sharedSavedBytes, limits);
    return {total.cells, total.textBytes, CheckPrintingBeside(image, total.cells, limits)};
}

}  // namespace kalvo::embedded::xlsx
