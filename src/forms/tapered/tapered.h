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

// The forms' row routines (entry points of their own).
void RecalcTaperedColumnRow(Library& lib, host::Form& form, int16_t& row);
void RecalcTaperedBeamRow(Library& lib, host::Form& form, int16_t& row);

const FormModule& TaperedColumnModule();
const FormModule& TaperedBeamModule();

}  // namespace kalvo
