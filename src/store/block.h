// A block of the input store: which controls of which form travel to which
// cells of the sheet FormData, and how. A form file declares its blocks in
// one table per form, in the order the dispatchers run them, from the same
// field list as its design's table of rows; the store's routines do the rest.
//
// Layout of a table block, in its column (TableIndex + 2):
//   rows 1 .. C          the common controls, one cell each, in list order;
//   then per table row r the F cells of its fields, so field k of row r is
//   in sheet row C + (r - 1) * F + k (CellRow below, the one place that says so).
// F counts the row stems and, for the staircase, the two enabled-state cells.
// A fixed block (the project setup forms) names each cell instead.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/table_index.h"
#include "host/form_design.h"
#include "host/forms.h"

namespace kalvo {

class Library;
class Registry;

// How a block is copied.
enum class BlockKind {
    Generic,    // one guarded copy per cell, both ways
    Rolled,     // generic writer; the loader rebuilds profile and section lists
    Assembly,   // generic writer; the reader calls fillers after named common controls
    Staircase,  // assembly reader plus two enabled-state cells per row; its own writer
    Fixed,      // one statement per named cell
};

// Fillers a block calls with its form's name (and a row number), by
// reference as the list fillers take them.
using FormFiller = void (*)(Library& lib, std::string& formName);
using RowFiller = void (*)(Library& lib, std::string& formName, int16_t& row);

// A common control of an assembly block: what the reader does right after
// writing it.
struct CommonHook {
    std::string_view control;
    FormFiller filler = nullptr;  // runs after the write (nullptr: none)
    bool asText = false;          // the cell is written converted to text
};

// One cell of a fixed block.
enum class CellProperty {
    Value,
    Enabled,
    Switch,  // a Value that loads as the split-up switch reads it
};
struct FixedCell {
    int32_t row;
    std::string_view control;
    CellProperty property = CellProperty::Value;
};

// One field of a table of rows: the control kind gives the name prefix.
struct BlockField {
    host::ControlKind kind;
    std::string_view field;
};

struct StoreBlock {
    std::string_view form;      // "fmAncBol"
    std::string_view saveName;  // "SaveAnchorBoltData"
    std::string_view loadName;  // "LoadAnchorBoltData"
    BlockKind kind = BlockKind::Generic;
    int32_t column = 0;                   // 1..40
    TableIndex table{};                   // its row count (table blocks)
    std::vector<std::string> common;      // common controls, cell order
    std::vector<std::string> stems;       // row stems, cell order
    std::vector<std::string> stateStems;  // staircase: Enabled stored as "Enabled"/"Disabled"
    bool pdfCell = false;                 // chkPdf two rows below the table (unguarded)
    FormFiller profileFiller = nullptr;   // rolled
    RowFiller sectionFiller = nullptr;    // rolled
    std::vector<CommonHook> hooks;        // assembly, staircase
    std::vector<FixedCell> cells;         // fixed

    int32_t CommonCount() const { return static_cast<int32_t>(common.size()); }
    int32_t CellsPerRow() const { return static_cast<int32_t>(stems.size() + stateStems.size()); }
    const CommonHook* HookFor(std::string_view control) const;
};

// Sheet row of field k (1-based) of table row r (1-based).
constexpr int32_t CellRow(int32_t commonCells, int32_t cellsPerRow, int32_t r, int32_t k) {
    return commonCells + (r - 1) * cellsPerRow + k;
}
inline int32_t CellRow(const StoreBlock& block, int32_t r, int32_t k) {
    return CellRow(block.CommonCount(), block.CellsPerRow(), r, k);
}
// The block's row count as InitGlobals set it (0 for a fixed block).
int32_t BlockRowCount(const Library& lib, const StoreBlock& block);
// The sheet row of the chkPdf cell: one row below the row after the table.
int32_t PdfCellRow(const Library& lib, const StoreBlock& block);

// One cell of a block and the control property it keeps.
struct BlockCell {
    int32_t row;
    int32_t column;
    std::string control;
    bool enabledState;  // the control's Enabled rather than its Value
};
// Every cell of the block in the order its routines copy them.
std::vector<BlockCell> CellsOf(const Library& lib, const StoreBlock& block);

// The row stems of a table: prefix of the kind + stem + field, in field
// order ("AncBol" with {TextBox, "Wei"} gives "txtAncBolWei"). Fields is any
// range of elements with .kind and .field, so a design's own field list serves.
template <class Fields>
std::vector<std::string> RowStems(std::string_view stem, const Fields& fields) {
    std::vector<std::string> stems;
    for (const auto& f : fields) {
        std::string name(host::NamePrefix(f.kind));
        name += stem;
        name += f.field;
        stems.push_back(std::move(name));
    }
    return stems;
}

// A generic table block.
StoreBlock TableBlock(std::string_view form, std::string_view saveName, std::string_view loadName, TableIndex table,
                      std::vector<std::string> stems);

// The routines of a block: save (controls to cells) and load (cells to
// controls). LoadBlock under a dispatcher leaves blnLoading as the dispatcher
// holds it (a rolled loader puts it back as it found it); through its own
// entry point a rolled loader ends with the flag False.
void SaveBlock(Library& lib, const StoreBlock& block);
void LoadBlock(Library& lib, const StoreBlock& block, bool underDispatcher);
// The two entry points of a block, as the registry runs them.
void SaveBlockEntry(Library& lib, const StoreBlock* block);
void LoadBlockEntry(Library& lib, const StoreBlock* block);

// Registers SaveName and LoadName of every block, each bound to its block.
// The blocks must outlive the registry.
void RegisterBlockEntries(Registry& registry, std::span<const StoreBlock> blocks);

}  // namespace kalvo
