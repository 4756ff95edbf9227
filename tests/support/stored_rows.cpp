#include "support/stored_rows.h"

#include "base/library.h"
#include "store/block.h"
#include "store/store_contract.h"

namespace kalvo::testing {

StoreCell StoredRowCell(Library& lib, TableIndex table, std::string_view control, int32_t row) {
    const MemberTable& member = MemberTables()[static_cast<size_t>(table) - 1];
    for (const StoreBlock& block : FindFormBlocks(lib, member.form)) {
        if (block.table != table) continue;
        for (size_t k = 0; k < block.stems.size(); ++k) {
            if (block.stems[k] == control) {
                return {CellRow(block, row, static_cast<int32_t>(k) + 1), block.column};
            }
        }
    }
    return {};
}

bool SetStoredRowValue(Library& lib, host::Worksheet& formData, TableIndex table, std::string_view control, int32_t row,
                       const rt::Variant& value) {
    const StoreCell cell = StoredRowCell(lib, table, control, row);
    if (cell.row == 0) return false;
    formData.Cells(cell.row, cell.column).SetValue(value);
    return true;
}

}  // namespace kalvo::testing
