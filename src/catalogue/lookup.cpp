/*
 * Finds unit weights on catalogue sheets and writes the caller's variable only when a name matches
 * and its weight cell gives a number. The Lookup functions answer through a per-sheet index kept
 * on the library. The Scan functions walk the same cells one by one through the host and must give
 * the same answer. All of them match the name in a block's first column, take the weight from the
 * next column, and search under resume-next, so a host error leaves the weight unchanged. Only the
 * indexed lookups are registered.
 */
#include "catalogue/lookup.h"

#include <algorithm>
#include <memory>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "catalogue/catalogue_cells.h"
#include "catalogue/lookup_index.h"
#include "host/worksheet.h"
#include "runtime/error.h"

namespace kalvo {
namespace {

CatalogueIndexCache& IndexCache(Library& lib) {
    // Created on first use and then shared by every lookup on this library.
    if (!lib.catalogueIndex) lib.catalogueIndex = std::make_shared<CatalogueIndexCache>();
    return *lib.catalogueIndex;
}

// The weight beside a matching name: a number (or Empty, 0) is taken; any
// other value leaves the caller's.
void TakeWeight(host::Worksheet& sheet, int32_t row, int32_t nameColumn, double& unitWeight) {
    // The weight sits one column right of the name: e.g. a name in column 4 takes its weight from
    // column 5.
    if (const std::optional<double> weight = CatalogueWeight(sheet.Cells(row, nameColumn + 1).Value()))
        unitWeight = *weight;
}

}  // namespace

void LookupRolledUnitWeight(Library& lib, const std::string& country, const std::string& section,
                            const std::string& sheetName, double& unitWeight) {
    LeaveScreenUpdatingOff(lib);
    host::Worksheet* sheet = ProgramSheet(lib, sheetName);
    // No such sheet: the weight is left as passed in.
    if (sheet == nullptr) return;
    rt::Step([&] {
        CatalogueSheetIndex& index = IndexCache(lib).For(*sheet);
        // Blocks come left to right, so when two blocks share a country, the leftmost that lists
        // the section wins.
        for (const size_t i : index.BlocksOf(*sheet, country)) {
            const CatalogueSheetIndex::Block& block = index.At(i);
            if (const std::optional<int32_t> row = block.sections.Find(section)) {
                TakeWeight(*sheet, *row, block.column, unitWeight);
                // The first match ends the search, even when its weight cell holds no number.
                return;
            }
        }
    });
}

void LookupUnitWeightInColumn(Library& lib, const std::string& item, const std::string& sheetName, int16_t column,
                              double& unitWeight) {
    LeaveScreenUpdatingOff(lib);
    host::Worksheet* sheet = ProgramSheet(lib, sheetName);
    if (sheet == nullptr) return;
    rt::Step([&] {
        // A column's names are read once per content stamp and kept per column.
        if (const std::optional<int32_t> row = IndexCache(lib).For(*sheet).Items(*sheet, column).Find(item))
            TakeWeight(*sheet, *row, column, unitWeight);
    });
}

void ScanRolledUnitWeight(Library& lib, const std::string& country, const std::string& section,
                          const std::string& sheetName, double& unitWeight) {
    LeaveScreenUpdatingOff(lib);
    host::Worksheet* sheet = ProgramSheet(lib, sheetName);
    if (sheet == nullptr) return;
    rt::Step([&] {
        // Steps of 3 from column 1 visit columns 1, 4, ..., 214, which is 72 block starts.
        for (int32_t column = 1; column <= kRolledLookupLastBlockColumn; column += 3) {
            if (!CatalogueCellMatches(sheet->Cells(1, column).Value(), country)) continue;
            // For a block whose last filled row is above row 4, the inner loop does not run.
            const int32_t last = LastFilledRow(*sheet, column);
            for (int32_t row = kRolledFirstSectionRow; row <= last; ++row) {
                if (CatalogueCellMatches(sheet->Cells(row, column).Value(), section)) {
                    TakeWeight(*sheet, row, column, unitWeight);
                    return;
                }
            }
        }
    });
}

void ScanUnitWeightInColumn(Library& lib, const std::string& item, const std::string& sheetName, int16_t column,
                            double& unitWeight) {
    LeaveScreenUpdatingOff(lib);
    host::Worksheet* sheet = ProgramSheet(lib, sheetName);
    if (sheet == nullptr) return;
    rt::Step([&] {
        // The scanned range has its corners at row 3 and the last row, in
        // whichever order: a block without items also compares its headings.
        const int32_t last = LastFilledRow(*sheet, column);
        // e.g. a column whose last filled row is 1 is scanned over rows 1 to 3, as ReadNameColumn
        // does for the index, so scan and index agree.
        for (int32_t row = std::min(last, kItemFirstRow); row <= std::max(last, kItemFirstRow); ++row) {
            if (CatalogueCellMatches(sheet->Cells(row, column).Value(), item)) {
                TakeWeight(*sheet, row, column, unitWeight);
                return;
            }
        }
    });
}

void RegisterLookupEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&LookupRolledUnitWeight>("LookupRolledUnitWeight"),
        StandardProcedure<&LookupUnitWeightInColumn>("LookupUnitWeightInColumn"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
