// The row families of the plate and fastener tables, each written once over
// a descriptor of its table:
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
#include <string>
#include <string_view>

#include "base/member_schema.h"
#include "base/table_index.h"
#include "weights/row_controls.h"

namespace kalvo::host {
class Control;
class Form;
}  // namespace kalvo::host

namespace kalvo {

class Library;

// Row memory is indexed by row number 0 To 31 whatever the table's row count.
// It is a fixed array in the form instance's own state, not a public array:
// nothing outside the form reads it by name.
inline constexpr size_t kPlateRowSlots = 32;
template <class T>
using RowSlots = std::array<T, kPlateRowSlots>;

// Area box colours: light green when the row computes its area, yellow
// when the user enters it.
inline constexpr int32_t kComputedAreaColor = 128 + 256 * 255 + 65536 * 128;  // 8454016
inline constexpr int32_t kEnteredAreaColor = 255 + 256 * 255;                 // 65535

// True when the row has a slot (row 0 and rows past the memory have none).
constexpr bool InRowSlots(int16_t row) { return row >= 1 && static_cast<size_t>(row) < kPlateRowSlots; }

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
    TableIndex table;  // its schema gives the loaded form the controls come from
    RowFields fields;  // the row's fields, the key first
    // Anchor bolts blank a row whose diameter reads as the number 0
    // (leading-number reading); connection bolts only for the text "0".
    bool blankOnZeroValue;
    BoltReader reader;
    BoltRowMemory& (*memory)(Library& lib, host::Form& form);
    const schema::ItemBlock* items = &schema::KeyBlockOf(table);  // its diameters

    // The table's form and control stem, from its schema.
    constexpr std::string_view Form() const { return schema::SchemaOf(table).form; }
    constexpr std::string_view Stem() const { return schema::SchemaOf(table).stem; }
};

void RecalcBoltRow(Library& lib, host::Form& form, const BoltTable& table, int16_t row);

// ---- plate rows -----------------------------------------------------------

struct PlateRowMemory {
    RowSlots<std::string> sha{};
    RowSlots<double> thi{}, wid{}, len{}, dia{}, are{}, num{}, ext{}, wei{};
    RowSlots<int16_t> sst{};
};

using PlateReader = void (*)(Library&, int16_t&, std::string&, double&, double&, double&, double&, double&, double&,
                             double&, double&, int16_t&);

struct PlateTable {
    TableIndex table;
    RowFields fields;  // the row's fields, the shape first
    // Base plates take the shape rule's form from the registry's slot and
    // open the area box before the shape tests; connection plates take the
    // loaded form by name and leave the area box's state to the branches.
    bool baseSlotAndOpenArea;
    PlateReader reader;
    PlateRowMemory& (*memory)(Library& lib, host::Form& form);

    // The table's form and control stem, from its schema.
    constexpr std::string_view Form() const { return schema::SchemaOf(table).form; }
    constexpr std::string_view Stem() const { return schema::SchemaOf(table).stem; }
};

void ApplyPlateShape(Library& lib, const PlateTable& table, int16_t row);
void RecalcPlateRow(Library& lib, host::Form& form, const PlateTable& table, int16_t row);

// ---- area-unit rows -------------------------------------------------------

struct AreaRowMemory {
    RowSlots<std::string> key{};
    RowSlots<double> uniWei{}, len{}, wid{}, are{}, num{}, ext{}, wei{};
    RowSlots<int16_t> sst{};
};

using AreaReader = void (*)(Library&, int16_t&, std::string&, double&, double&, double&, double&, double&, double&,
                            double&, int16_t&);

struct AreaTable {
    TableIndex table;
    RowFields fields;  // the row's fields, the key first
    // Tell the user when the form is not loaded (the chequered plates only).
    bool notLoadedMessage;
    AreaReader reader;
    AreaRowMemory& (*memory)(Library& lib, host::Form& form);
    const schema::ItemBlock* items = &schema::KeyBlockOf(table);  // its sizes or thicknesses

    // The table's form and control stem, from its schema.
    constexpr std::string_view Form() const { return schema::SchemaOf(table).form; }
    constexpr std::string_view Stem() const { return schema::SchemaOf(table).stem; }
};

void RecalcAreaRow(Library& lib, host::Form& form, const AreaTable& table, int16_t row);

}  // namespace kalvo
