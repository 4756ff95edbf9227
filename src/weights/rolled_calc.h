// The rolled-section row calculation: one routine, one descriptor per
// table. A row without a section is blanked; otherwise its unit weight
// comes from the catalogue chosen for the family and its weight is shown
// rounded up to 0.01.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/member_schema.h"
#include "base/public_array.h"
#include "base/table_index.h"
#include "weights/row_controls.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;

// The working arrays of a rolled table, indexed by row. typ and ext are
// null where the table has no such field.
struct RolledArrays {
    PublicArray<std::string>* sec = nullptr;
    PublicArray<std::string>* typ = nullptr;
    PublicArray<double>* uniWei = nullptr;
    PublicArray<double>* len = nullptr;
    PublicArray<double>* num = nullptr;
    PublicArray<double>* ext = nullptr;
    PublicArray<double>* wei = nullptr;
    PublicArray<int16_t>* sst = nullptr;
};

// How the weight is formed from unit weight u, length l, number n, extra x.
enum class RolledFormula {
    Plain,      // u x l x n
    WithExtra,  // ((u x l) x n) x (1 + x / 100)
    Angle,      // type "SINGLE": u x l x n; "DOUBLE": 2 x u x l x n; else 0
};

struct RolledTable {
    // Its schema gives the form, the stem (boxes are the kind's prefix + stem
    // + field + row) and the row's fields with their kinds, in the order a
    // blank row is cleared in; a field whose box the form lacks is skipped.
    TableIndex table;
    // The lookup: the rolled sheet under the catalogue that FormData B<row>
    // names, or, with formDataRow 0, the section's block (items below).
    int32_t formDataRow;
    std::string_view sheet = {};
    RolledFormula formula;
    bool returnsWhileLoading;
    // The arrays of the form's table (the program's, or the form's own).
    RolledArrays (*arrays)(Library& lib, host::Form& form);
    // Screen updating back on when the form is not loaded (the forms' own
    // row routines); the shared calculators leave it off.
    bool screenOnWhenAbsent = false;
    // With formDataRow 0, the catalogue block of the section, from the
    // schema; a cold-formed table without one fails the build.
    const schema::ItemBlock* items = formDataRow == 0 ? &schema::KeyBlockOf(table) : nullptr;

    // The table's form and control stem, from its schema.
    constexpr std::string_view Form() const { return schema::SchemaOf(table).form; }
    constexpr std::string_view Stem() const { return schema::SchemaOf(table).stem; }
};

// own: the form instance whose arrays the row uses (a form keeping its
// arrays per instance); nullptr takes them from the loaded form found.
void RecalcRolledRow(Library& lib, const RolledTable& table, int16_t row, host::Form* own = nullptr);

void RecalcRolledIRow(Library& lib, int16_t& row);
void RecalcTeeRow(Library& lib, int16_t& row);
void RecalcEqualAngleHrRow(Library& lib, int16_t& row);
void RecalcUnequalAngleHrRow(Library& lib, int16_t& row);
void RecalcShsRow(Library& lib, int16_t& row);
void RecalcRhsRow(Library& lib, int16_t& row);
void RecalcCircularHollowRow(Library& lib, int16_t& row);

}  // namespace kalvo
