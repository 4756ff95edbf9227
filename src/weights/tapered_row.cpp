/*
 * Recalculates one row of a tapered member table from its descriptor. It finds the table's loaded
 * form and binds the row's controls. It then either blanks the row, or reads the eight inputs into
 * the program's per-row arrays, writes them back into their boxes and shows the plate weight. Each
 * early return calls LeaveOff on the screen scope.
 */
#include "weights/tapered_row.h"

#include <string>

#include "base/form_registry.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "base/steel.h"
#include "host/forms.h"
#include "rowdata/readers.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

// The tables the tapered rows bind.
using TaperedRow = TableRow<schema::TableSet{lngIdxICol, lngIdxIRaf}>;

constexpr size_t kInputs = 8;

template <class T>
void SetElement(PublicArray<T>& array, int16_t row, T value) {
    rt::Step([&] { array[row] = value; });
}

// Zeroes every array slot of the row, including the flange and web weights, and locks the weight
// box.
void BlankRow(ProgramState& s, const TaperedArrays& a, const TaperedRow& controls, int16_t row) {
    controls.Empty();
    for (auto dim : a.dims) SetElement(s.*dim, row, 0.0);
    SetElement(s.*a.wei, row, 0.0);
    SetElement(s.*a.sst, row, int16_t{0});
    SetElement(s.*a.flangeWeight, row, 0.0);
    SetElement(s.*a.webWeight, row, 0.0);
    controls.Disable("Wei");
}

}  // namespace

void RecalcTaperedRow(Library& lib, const TaperedTable& table, int16_t row) {
    ScreenUpdatingOffScope screen(lib);  // on again only after a weighed row
    host::Form* form = nullptr;
    rt::Step([&] { form = FindLoadedForm(lib, table.Form()); });
    if (form == nullptr || !RowInTable(table.table, row)) return screen.LeaveOff();
    const TaperedRow controls(*form, table.table, table.fields, row);
    if (!controls.Complete()) return screen.LeaveOff();

    ProgramState& s = lib.state;
    const TaperedArrays& a = table.arrays;
    host::Control& key = *controls.All().front().second;
    if (BlankByLeadingNumber(key)) {
        BlankRow(s, a, controls, row);
        return screen.LeaveOff();
    }
    // A comma text such as "2,5" is not parsed here, so it never lands in the first input array as
    // some other number.
    if (!HoldsCommaText(key)) rt::Step([&] { (s.*a.dims[0])[row] = rt::Val(key.Text()); });
    rt::Step([&] { a.ReadRow(lib, row); });
    double dim[kInputs] = {};
    for (size_t i = 0; i < kInputs; ++i) {
        rt::Step([&] { dim[i] = (s.*a.dims[i])[row]; });
        controls.WriteNumber(TaperedRow::Field::FromSchema(table.fields[i].field), dim[i]);
    }
    const auto [flaWid, flaThi, webDepSta, webDepEnd, webThi, len, num, ext] = dim;
    const TaperedPlateAreas areas = TaperedAreas(flaWid, flaThi, webDepSta, webDepEnd, webThi);
    // A comma text anywhere in the row gives kNoWeight, which ShowWeight shows as an empty box.
    const double weight = RowHoldsCommaText(*form, table.table, row)
                              ? kNoWeight
                              : TaperedPlateWeight(areas.flange + areas.web, len, num, ext);
    host::Control* box = controls.Get("Wei");
    rt::Step([&] { ShowWeight(*box, weight, ZeroWeight::Shown); });
    // The stored weight is read back from the box, so it is the rounded figure the user sees.
    rt::Step([&] { (s.*a.wei)[row] = rt::Val(box->Text()); });
    controls.Disable("Wei");
}

}  // namespace kalvo
