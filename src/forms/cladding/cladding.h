// The cladding and secondary member forms (fmPur, fmGir, fmEavStr, fmSagRod,
// fmTriAndFla, fmShe, fmDecShe): their rows' fields and entry points; the
// rows are weighed in weights/cladding_rows.h.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "forms/frame.h"
#include "weights/cladding_rows.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;

// The form entry points, one per table.
void RecalcSagRodRow(Library& lib, host::Form& form, int16_t& row);
void RecalcPurlinRow(Library& lib, host::Form& form, int16_t& row);
void RecalcGirtRow(Library& lib, host::Form& form, int16_t& row);
void RecalcEaveStrutRow(Library& lib, host::Form& form, int16_t& row);
void RecalcEaveGutterRow(Library& lib, host::Form& form, int16_t& row);
void RecalcValleyGutterRow(Library& lib, host::Form& form, int16_t& row);
void RecalcEaveTrimRow(Library& lib, host::Form& form, int16_t& row);
void RecalcRakeTrimRow(Library& lib, host::Form& form, int16_t& row);
void RecalcRidgeCapRow(Library& lib, host::Form& form, int16_t& row);
void RecalcPeakPanelRow(Library& lib, host::Form& form, int16_t& row);
void RecalcMasonryTrimRow(Library& lib, host::Form& form, int16_t& row);
void RecalcDownspoutRow(Library& lib, host::Form& form, int16_t& row);
void RecalcRoofSheetRow(Library& lib, host::Form& form, int16_t& row);
void RecalcSideSheetRow(Library& lib, host::Form& form, int16_t& row);
void RecalcDeckSheetRow(Library& lib, host::Form& form, int16_t& row);

// The seven forms.
const FormModule& PurlinModule();
const FormModule& GirtModule();
const FormModule& EaveStrutModule();
const FormModule& SagRodModule();
const FormModule& TrimAndFlashingModule();
const FormModule& SheetingModule();
const FormModule& DeckSheetModule();

}  // namespace kalvo
