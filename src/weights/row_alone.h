// Binds a calculator that takes only the row (Fn(lib, row)) as a row
// handler, which receives the form and the row: the form is the loaded
// one the calculator finds by name, so it is not passed on.
//
//   RowHandler<&RowAlone<&RecalcTeeRow>>("fmTRol", "txtTeeLen", "Change", 15)
#pragma once

#include <cstdint>

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;

template <void (*Fn)(Library&, int16_t&)>
void RowAlone(Library& lib, host::Form&, int16_t row) {
    int16_t rowNumber = row;
    Fn(lib, rowNumber);
}

}  // namespace kalvo
