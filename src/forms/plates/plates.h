// The plate and fastener forms (fmBasPla, fmAncBol, fmCon, fmGra, fmChePla):
// their row memory, and the three row families that weigh their tables, each
// written once over a descriptor of its table:
//   bolt rows       unit weight per bolt x number (anchor and connection bolts);
//   plate rows      a shape rule that opens and closes the dimension boxes,
//                   and a weight from first principles at 7850 kg/m3;
//   area-unit rows  unit weight per area x length x width x number (gratings
//                   and chequered plates).
// Every routine takes all the controls of its row first and writes nothing
// when one of them is missing (another row or form is never touched), and
// none consults blnLoading: the rows run on AfterUpdate, so filling a form
// never runs them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "forms/form_module.h"
#include "forms/frame.h"
#include "host/forms.h"
#include "runtime/error.h"


namespace kalvo {

class Library;

// Row memory is indexed by row number 0 To 31 whatever the table's row count.
inline constexpr size_t kPlateRowSlots = 32;
template <class T>
using RowSlots = std::array<T, kPlateRowSlots>;

// The catalogue sheet of every table of these forms.
inline constexpr std::string_view kNonRolledSheet = "WeiNonRolSec";

// Area box colours: light green when the row computes its area, yellow
// when the user enters it.
inline constexpr int32_t kComputedAreaColor = 128 + 256 * 255 + 65536 * 128;  // 8454016
inline constexpr int32_t kEnteredAreaColor = 255 + 256 * 255;               // 65535

// One control of a table row: its name is prefix + stem + field + row.
struct RowField {
    std::string_view prefix;  // "txt", "cmb"
    std::string_view field;   // "Wei"
};

// Takes the row's controls in field order into out; false, with none of
// them to be used, when the row is outside the memory or a control is
// missing (row 0, a row above the table, a form without the table).
inline bool TakeRowControls(host::Form& form, std::string_view stem, std::span<const RowField> fields, int16_t row,
                            std::span<host::Control*> out) {
    if (row < 1 || static_cast<size_t>(row) >= kPlateRowSlots || out.size() < fields.size()) return false;
    const std::string number = std::to_string(row);
    for (size_t i = 0; i < fields.size(); ++i) {
        std::string name(fields[i].prefix);
        name += stem;
        name += fields[i].field;
        name += number;
        if (!rt::Step([&] { out[i] = &form.Controls(name); })) return false;
    }
    return true;
}

// Writes Ceiling(weight, 0.01) into the weight box, a zero weight as 0. A
// weight that overflowed, or whose rounding fails, empties the box rather
// than leave an old figure to be counted. Returns the number shown (0 for
// an empty box).
double ShowPlateRowWeight(host::Control& box, double weight);

// ---- bolt rows ------------------------------------------------------------

struct BoltRowMemory {
    RowSlots<std::string> dia{};
    RowSlots<double> uniWei{}, num{}, wei{};
    RowSlots<int16_t> sst{};
};

using BoltReader = void (*)(Library&, int16_t&, std::string&, double&, double&, double&, int16_t&);

struct BoltTable {
    std::string_view form;  // the loaded form the controls come from
    std::string_view stem;  // "AncBol"
    int16_t column;         // the diameter block of WeiNonRolSec
    // Anchor bolts blank a row whose diameter reads as the number 0
    // (leading-number reading); connection bolts only for the text "0".
    bool blankOnZeroValue;
    BoltReader reader;
    BoltRowMemory& (*memory)(Library& lib, host::Form& form);
};

void RecalcBoltRow(Library& lib, host::Form& form, const BoltTable& table, int16_t row);

// ---- plate rows -----------------------------------------------------------

struct PlateRowMemory {
    RowSlots<std::string> sha{};
    RowSlots<double> thi{}, wid{}, len{}, dia{}, are{}, num{}, ext{}, wei{};
    RowSlots<int16_t> sst{};
};

using PlateReader = void (*)(Library&, int16_t&, std::string&, double&, double&, double&, double&, double&,
                             double&, double&, double&, int16_t&);

struct PlateTable {
    std::string_view form;  // "fmBasPla"
    std::string_view stem;  // "BasPla"
    // Base plates take the shape rule's form from the registry's slot and
    // open the area box before the shape tests; connection plates take the
    // loaded form by name and leave the area box's state to the branches.
    bool baseSlotAndOpenArea;
    PlateReader reader;
    PlateRowMemory& (*memory)(Library& lib, host::Form& form);
};

void ApplyPlateShape(Library& lib, const PlateTable& table, int16_t row);
void RecalcPlateRow(Library& lib, host::Form& form, const PlateTable& table, int16_t row);

// ---- area-unit rows -------------------------------------------------------

struct AreaRowMemory {
    RowSlots<std::string> key{};
    RowSlots<double> uniWei{}, len{}, wid{}, are{}, num{}, ext{}, wei{};
    RowSlots<int16_t> sst{};
};

using AreaReader = void (*)(Library&, int16_t&, std::string&, double&, double&, double&, double&, double&,
                            double&, double&, int16_t&);

struct AreaTable {
    std::string_view form;  // "fmChePla"
    std::string_view stem;  // "ChePla"
    std::string_view key;   // "Thi": the key combo is "cmb" + stem + key
    int16_t column;         // the item block of WeiNonRolSec
    // Tell the user when the form is not loaded (the chequered plates only).
    bool notLoadedMessage;
    AreaReader reader;
    AreaRowMemory& (*memory)(Library& lib, host::Form& form);
};

void RecalcAreaRow(Library& lib, host::Form& form, const AreaTable& table, int16_t row);

// ---- the tables' fields, in store order --------------------------------------

// The row inputs run on AfterUpdate: a user's edit, never a fill or a code
// write, so typing "2.5" is not weighed as 2 on the way and a show
// recalculates nothing. The shape combos run on Change, so a loaded row
// gets the box states of its shape before its values are written back.
inline constexpr std::string_view kPlateRowEvent = "AfterUpdate";
inline constexpr std::string_view kShapeEvent = "Change";

// Open Section Database of every form here but fmBasPla.
inline constexpr std::array<std::string_view, 1> kPlateSheets{kNonRolledSheet};

// A plate table: the shape combo runs the shape rule, the seven inputs the weight.
template <TableIndex Index, EntryThunk Shape, EntryThunk Weigh>
constexpr auto kPlateTableFields = SchemaFields<Index>(Weigh, {{"Sha", Shape, kShapeEvent}});

// ---- the forms' private state ----------------------------------------------

struct BasPlaState {
    PlateRowMemory basPla;
};
struct AncBolState {
    BoltRowMemory ancBol;
};
struct ConState {
    PlateRowMemory conPla;
    BoltRowMemory conBol;
};
struct GraState {
    AreaRowMemory gra;
};
struct ChePlaState {
    AreaRowMemory chePla;
};

// ---- the tables' row routines (exported procedures of their forms) ---------

void RecalcAnchorBoltRow(Library& lib, host::Form& form, int16_t& row);
void RecalcConnectionBoltRow(Library& lib, host::Form& form, int16_t& row);
void ApplyBasePlateShape(Library& lib, host::Form& form, int16_t& row);
void ApplyConnectionPlateShape(Library& lib, host::Form& form, int16_t& row);
void RecalcBasePlateRow(Library& lib, host::Form& form, int16_t& row);
void RecalcConnectionPlateRow(Library& lib, host::Form& form, int16_t& row);
void RecalcGratingRow(Library& lib, host::Form& form, int16_t& row);
void RecalcChequeredPlateRow(Library& lib, host::Form& form, int16_t& row);

// fmBasPla's own procedure: every text box emptied through Text, every
// combo box through Value; nothing else touched.
void ClearTextAndComboControls(Library& lib, host::Form& form);
// fmChePla's backup button: the form saved into FormData, then the backup.
void OnSaveBackupClick(Library& lib, host::Form& form);

// The five form modules, in navigation order.
const FormModule& BasePlateModule();
const FormModule& AnchorBoltModule();
const FormModule& ConnectionModule();
const FormModule& GratingModule();
const FormModule& ChequeredPlateModule();

}  // namespace kalvo
