// The row routines of the cladding and secondary member tables: one routine
// for the fourteen catalogue-weighed tables and one for the sag rods,
// each over descriptors, with the per-row memory every form instance keeps.
//
// Row memory. A form instance keeps, per table and row, the last values its
// row routine read or computed; an input box that is empty or holds no
// number falls back to that value (0 on a fresh row) and gets it written
// back. Clear and the input store fill the boxes, never this memory. It is
// kept in vectors sized by the table's row count, not public arrays: nothing
// outside the form reads it by name.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/member_schema.h"
#include "base/table_index.h"
#include "weights/row_controls.h"

namespace kalvo::host {
class Control;
class Form;
}  // namespace kalvo::host

namespace kalvo {

class Library;

// One row of a catalogue-weighed table: the outputs of its reader.
struct CatalogueRowValues {
    std::string key;   // section, type or thickness, as read
    std::string mode;  // purlins and girts
    double uniWei = 0.0;
    double len = 0.0;
    double wid = 0.0;
    double are = 0.0;
    double num = 0.0;
    double bay = 0.0;
    double ext = 0.0;
    double wei = 0.0;
    int16_t sst = 0;
};

struct SagRodRowValues {
    double dia = 0.0;
    double len = 0.0;
    double linPerBay = 0.0;
    double bay = 0.0;
    double perLin = 0.0;
    double wei = 0.0;
    int16_t sst = 0;
};

// The private state of a cladding form instance.
struct CladdingMemory {
    std::string_view form;
    // By table of the form (its tables in order), each indexed by row (0 unused).
    std::vector<std::vector<CatalogueRowValues>> tables;
    std::vector<SagRodRowValues> sagRod;
};

// The memory the form called for keeps, when it is the named form's.
CladdingMemory* MemoryOf(Library& lib, const host::Form& form, std::string_view formName);
// Writes the weight rounded up to 0.01 ("0" for zero, empty when not
// finite), disables the box and returns the number the box now shows.
double ShowRowWeight(host::Control& box, double weight);

// A fresh memory for a form of catalogue tables (one per table of the form,
// in index order: a table's Slot()), or for the sag rods.
std::any MakeCatalogueMemory(std::string_view form);
std::any MakeSagRodMemory();

// How a row's weight is formed from unit weight u, length L, width W, area
// A = L x W, number N, bays B and extra X, left to right.
enum class CladdingFormula {
    Moded,   // "SINGLE": u L N B (1 + X/100); "DOUBLE": 2 u L N B (1 + X/100); else 0
    Linear,  // u L N
    Sheet,   // ((u A) N)(1 + X/100)
    Deck,    // (((u L) W) N)(1 + X/100)
};

using CatalogueReader = void (*)(Library& lib, int16_t& row, CatalogueRowValues& values);

struct CatalogueRowTable {
    TableIndex table;
    // The row's controls in binding, clearing and store order; the first is the key.
    RowFields fields;
    CatalogueReader read;
    CladdingFormula formula;
    bool messageWhenMissing = false;  // the purlin form reports a form that is not loaded
    // The catalogue block of its key, from the schema; a table without one
    // fails the build.
    const schema::ItemBlock* items = &schema::KeyBlockOf(table);

    // The table's form and control stem, from its schema.
    constexpr std::string_view Form() const { return schema::SchemaOf(table).form; }
    // Its place among the form's tables, from 0: its row memory in the form's.
    constexpr int32_t Slot() const { return schema::PartOf(table) - 1; }
    constexpr std::string_view Stem() const { return schema::SchemaOf(table).stem; }
};

// Nothing changes when the form is not loaded, the row lies outside the
// table, the form called for keeps no memory of this table or a control of
// the row is missing.
void RecalcCatalogueRow(Library& lib, const CatalogueRowTable& table, host::Form& calledFor, int16_t row);
// The sag-rod row: the same rules over the sag-rod table's fields.
void WeighSagRodRow(Library& lib, host::Form& calledFor, RowFields fields, int16_t row);

}  // namespace kalvo
