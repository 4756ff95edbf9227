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

// The rows of each kind of table, in binding, clearing and store order; the
// inputs whose committed edits run `recalc` carry it.
constexpr std::array<FrameField, 10> PurlinFields(EntryThunk recalc) {
    return {ComboField("Sec", recalc), TextField("UniWei"),        ComboField("Mod", recalc), TextField("Len", recalc),
            TextField("Num", recalc),  TextField("Bay", recalc),   TextField("Ext", recalc),  TextField("Wei"),
            ComboField("SST"),         TextField("Rem")};
}
constexpr std::array<FrameField, 7> ItemFields(std::string_view key, EntryThunk recalc) {
    return {ComboField(key, recalc), TextField("UniWei"), TextField("Len", recalc), TextField("Num", recalc),
            TextField("Wei"),        ComboField("SST"),   TextField("Rem")};
}
// Sheets and deck sheets; the area is computed, so it is locked like the weights.
constexpr std::array<FrameField, 10> SheetFields(EntryThunk recalc) {
    return {ComboField("Thi", recalc), TextField("UniWei"),      TextField("Len", recalc), TextField("Wid", recalc),
            LockedField("Are"),        TextField("Num", recalc), TextField("Ext", recalc), TextField("Wei"),
            ComboField("SST"),         TextField("Rem")};
}
constexpr std::array<FrameField, 8> SagRodFields(EntryThunk recalc) {
    return {TextField("Dia", recalc), TextField("Len", recalc),    ComboField("LinPerBay", recalc),
            TextField("Bay", recalc), TextField("PerLin", recalc), TextField("Wei"),
            ComboField("SST"),        TextField("Rem")};
}

// The seven forms.
const FormModule& PurlinModule();
const FormModule& GirtModule();
const FormModule& EaveStrutModule();
const FormModule& SagRodModule();
const FormModule& TrimAndFlashingModule();
const FormModule& SheetingModule();
const FormModule& DeckSheetModule();

}  // namespace kalvo
