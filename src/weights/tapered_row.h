// The row routine of the two tapered I-member tables: one routine over a
// descriptor per table. A row is weighed from its plates at 7850 kg/m3 and
// leaves its inputs, its shown weight and its flange and web weights in the
// program's per-row arrays, which the bill of quantities reads.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/member_schema.h"
#include "base/table_index.h"
#include "rowdata/tapered_arrays.h"
#include "weights/row_controls.h"

namespace kalvo {

class Library;

struct TaperedTable {
    TableIndex table;
    // The eleven controls of a row in binding, clearing and store order; the
    // first eight are the inputs.
    RowFields fields;
    const TaperedArrays& arrays;  // and the reader

    // The table's form and control stem, from its schema.
    constexpr std::string_view Form() const { return schema::SchemaOf(table).form; }
    constexpr std::string_view Stem() const { return schema::SchemaOf(table).stem; }
};

// Nothing happens when the form is not loaded, the row lies outside the
// table or a control of the row is missing. The form is looked up by name.
void RecalcTaperedRow(Library& lib, const TaperedTable& table, int16_t row);

}  // namespace kalvo
