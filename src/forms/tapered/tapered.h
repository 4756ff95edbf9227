// The tapered I-member forms (fmTapICol, fmTapIBea): their row's fields and
// entry points; the rows are weighed in weights/tapered_row.h.
#pragma once

#include <array>
#include <cstdint>

#include "forms/frame.h"
#include "weights/tapered_row.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;

// A tapered row: eight inputs whose committed edits run `recalc`, then the
// weight, the SST and the remark.
constexpr std::array<FrameField, 11> TaperedFields(EntryThunk recalc) {
    return {TextField("FlaWid", recalc), TextField("FlaThi", recalc), TextField("WebDepSta", recalc),
            TextField("WebDepEnd", recalc), TextField("WebThi", recalc), TextField("Len", recalc),
            TextField("Num", recalc), TextField("Ext", recalc), TextField("Wei"), ComboField("SST"),
            TextField("Rem")};
}

// The forms' row routines (entry points of their own).
void RecalcTaperedColumnRow(Library& lib, host::Form& form, int16_t& row);
void RecalcTaperedBeamRow(Library& lib, host::Form& form, int16_t& row);

const FormModule& TaperedColumnModule();
const FormModule& TaperedBeamModule();

}  // namespace kalvo
