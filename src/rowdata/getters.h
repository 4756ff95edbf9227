// The row weight getters: the weight a row shows, as the bill of quantities
// adds it up. One routine for the 35 tables with a weight box (the two
// tapered tables have none: their readers return the weights).
#pragma once

#include <cstdint>

namespace kalvo {

class Library;

// weight = CDbl of the Text of the table's weight box of that row on the
// table's loaded form; an empty or non-numeric box, a missing box or form
// leave weight as it was. Screen updating off. index is the TableIndex.
void GetTableRowWeight(Library& lib, int32_t index, int16_t& row, double& weight);

// The same bound to one table: GetRowWeightOf<lngIdxTee> is GetTeeRowWeight.
template <int32_t Index>
void GetRowWeightOf(Library& lib, int16_t& row, double& weight) {
    GetTableRowWeight(lib, Index, row, weight);
}

}  // namespace kalvo
