/*
 * Runtime side of the store blocks: hook lookup, row counts, the list of every cell a block
 * copies, construction of generic table blocks, and registration. Registration binds each block's
 * address to its save and load entry points, and the thunks cast it back.
 */
#include "store/block.h"

#include <span>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/registry.h"

namespace kalvo {

// Linear search; the first hook with that control name wins, nullptr when the control has none.
const CommonHook* StoreBlock::HookFor(std::string_view control) const {
    for (const CommonHook& hook : hooks) {
        if (hook.control == control) return &hook;
    }
    return nullptr;
}

int32_t BlockRowCount(const Library& lib, const StoreBlock& block) {
    // Fixed blocks and table indices outside 1..kTableCount count 0 rows, so CellsOf lists no rows
    // for them.
    if (block.kind == BlockKind::Fixed || block.table < 1 || block.table > kTableCount) return 0;
    // table is 1-based; the member-pointer table maps it to its row-count field in lib.state.
    return lib.state.*MemberTables()[static_cast<size_t>(block.table) - 1].rows;
}

int32_t PdfCellRow(const Library& lib, const StoreBlock& block) {
    // With 3 common cells, 2 fields per row and 4 rows: CellRow gives 3 + 4*2 + 1 = 12, plus 1 is
    // 13, so row 12 stays blank.
    return CellRow(block, BlockRowCount(lib, block) + 1, 1) + 1;
}

std::vector<BlockCell> CellsOf(const Library& lib, const StoreBlock& block) {
    std::vector<BlockCell> cells;
    const int32_t column = block.column;
    for (const FixedCell& cell : block.cells)
        cells.push_back({cell.row, column, std::string(cell.control), cell.property == CellProperty::Enabled});
    for (int32_t i = 0; i < block.CommonCount(); ++i) cells.push_back({i + 1, column, block.common[i], false});
    const int32_t rows = BlockRowCount(lib, block);
    const int32_t fields = static_cast<int32_t>(block.stems.size());
    for (int32_t r = 1; r <= rows; ++r) {
        const std::string row = std::to_string(r);
        for (int32_t k = 1; k <= fields; ++k)
            cells.push_back({CellRow(block, r, k), column, block.stems[k - 1] + row, false});
        for (size_t s = 0; s < block.stateStems.size(); ++s)
            cells.push_back(
                {CellRow(block, r, fields + static_cast<int32_t>(s) + 1), column, block.stateStems[s] + row, true});
    }
    if (block.pdfCell) cells.push_back({PdfCellRow(lib, block), column, "chkPdf", false});
    return cells;
}

StoreBlock TableBlock(std::string_view form, std::string_view saveName, std::string_view loadName, TableIndex table,
                      std::vector<std::string> stems) {
    StoreBlock block;
    block.form = form;
    block.saveName = saveName;
    block.loadName = loadName;
    block.kind = BlockKind::Generic;
    // The column follows the table index: table 1 goes to column 3.
    block.column = static_cast<int32_t>(table) + 2;
    block.table = table;
    block.stems = std::move(stems);
    return block;
}

void SaveBlockEntry(Library& lib, const StoreBlock* block) { SaveBlock(lib, *block); }
void LoadBlockEntry(Library& lib, const StoreBlock* block) { LoadBlock(lib, *block, false); }

namespace {

rt::Variant SaveThunk(Library& lib, const void* bound, std::span<rt::Variant> args) {
    // The entry points take no arguments; any argument raises the wrong-count error.
    if (!args.empty()) throw rt::Error(errWrongArgumentCount);
    SaveBlockEntry(lib, static_cast<const StoreBlock*>(bound));
    return {};
}

rt::Variant LoadThunk(Library& lib, const void* bound, std::span<rt::Variant> args) {
    if (!args.empty()) throw rt::Error(errWrongArgumentCount);
    LoadBlockEntry(lib, static_cast<const StoreBlock*>(bound));
    return {};
}

}  // namespace

void RegisterBlockEntries(Registry& registry, std::span<const StoreBlock> blocks) {
    for (const StoreBlock& block : blocks) {
        registry.AddBound(block.saveName, &SaveThunk, &block);
        registry.AddBound(block.loadName, &LoadThunk, &block);
    }
}

}  // namespace kalvo
