/*
 * Recalculates one row of a rolled-section table on its loaded form, driven by a descriptor.
 * RecalcRolledRow finds the form and binds the row's boxes in the schema's clear order. It blanks
 * the row when the trimmed section is "" or "0". Otherwise it copies the boxes into the table's
 * working arrays, looks up the unit weight, forms the weight by the descriptor's formula, shows it
 * and leaves the weight box disabled. The seven descriptors bind program-state arrays through
 * ProgramArrays, and each exported wrapper passes one of them.
 */
#include "weights/rolled_calc.h"

#include <vector>

#include "base/form_registry.h"
#include "base/library.h"
#include "base/member_schema.h"
#include "base/screen_updating.h"
#include "catalogue/lookup.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

// The tables the rolled rows bind; a field some of them lack is looked up
// and skipped.
using RolledRow =
    TableRow<schema::TableSet{lngIdxIRol, lngIdxTee, lngIdxAngEquAngHR, lngIdxAngUneAngHR, lngIdxAngEquAngCF,
                              lngIdxCSecChaHR, lngIdxCSecChaCF, lngIdxTubSecSHS, lngIdxTubSecRHS, lngIdxCirSecCHS}>;

// The row's fields with their kinds, in the order its schema blanks them.
std::vector<RowField> ClearFields(TableIndex index) {
    // Walks ClearOrder and, for each name, appends the schema field of that name with its kind, so
    // the result follows the clear order rather than the schema's; a name the schema lacks adds
    // nothing.
    const schema::MemberSchema& table = schema::SchemaOf(index);
    std::vector<RowField> fields;
    for (std::string_view name : schema::ClearOrder(index)) {
        for (const schema::SchemaField& field : table.fields) {
            if (field.name == name) fields.push_back({field.kind, field.name});
        }
    }
    return fields;
}

// Runs write on the field's box when the form has it.
template <class F>
void With(const RolledRow& boxes, RolledRow::OptionalField field, F&& write) {
    // Get yields nullptr when the bound table has no such field or the form lacks its box, so
    // write is not called; a write that fails is skipped by rt::Step.
    if (host::Control* box = boxes.Get(field)) rt::Step([&] { write(*box); });
}

template <class T, class V>
void Store(PublicArray<T>* array, int16_t row, V value) {
    // A null array stands for a field the table does not have (typ or ext on most tables) and is
    // left alone.
    if (array != nullptr) rt::Step([&] { (*array)[row] = value; });
}

template <class T>
T Stored(PublicArray<T>* array, int16_t row) {
    // An absent array reads as T{}: 0.0 for a number, "" for a text.
    return array != nullptr ? (*array)[row] : T{};
}

// Empties every bound box in clear order, resets all of the row's array elements including unit
// weight and SST, and disables the weight box.
void BlankRow(const RolledRow& boxes, const RolledArrays& arrays, int16_t row) {
    boxes.Empty();
    Store(arrays.sec, row, std::string());
    Store(arrays.typ, row, std::string());
    for (PublicArray<double>* a : {arrays.uniWei, arrays.len, arrays.num, arrays.ext, arrays.wei}) Store(a, row, 0.0);
    Store(arrays.sst, row, int16_t{0});
    With(boxes, "Wei", [](host::Control& box) { box.SetEnabled(false); });
}

// Length and number come from the arrays StoreInputs just filled. Example with extra: u 10.5, l 6,
// n 2, x 5 gives 10.5 x 6 = 63, x 2 = 126, x 1.05 = 132.3.
double RowWeight(const RolledTable& table, const RolledArrays& arrays, int16_t row, double unitWeight) {
    const double len = Stored(arrays.len, row);
    const double num = Stored(arrays.num, row);
    switch (table.formula) {
    case RolledFormula::Plain: return unitWeight * len * num;
    case RolledFormula::WithExtra: return ((unitWeight * len) * num) * (1.0 + Stored(arrays.ext, row) / 100.0);
    case RolledFormula::Angle: {
        // The type is compared exactly after the trim in StoreInputs, so "DOUBLE" with u 4, l 3, n
        // 2 gives 2 x 4 x 3 x 2 = 48, while any other text, lower case included, gives 0.
        const std::string type = Stored(arrays.typ, row);
        if (type == "SINGLE") return unitWeight * len * num;
        if (type == "DOUBLE") return 2.0 * unitWeight * len * num;
        return 0.0;
    }
    }
    return 0.0;
}

// Section is stored as given; length, number and extra through rt::Val; type as trimmed text; SST
// through rt::CInt(rt::Val). Where the box or the array is absent the element keeps what it held.
void StoreInputs(const RolledRow& boxes, const RolledArrays& arrays, int16_t row, const std::string& section) {
    Store(arrays.sec, row, section);
    const auto numeric = [&](RolledRow::OptionalField field, PublicArray<double>* array) {
        host::Control* box = boxes.Get(field);
        if (box != nullptr && array != nullptr) rt::Step([&] { (*array)[row] = rt::Val(box->Value()); });
    };
    numeric("Len", arrays.len);
    numeric("Num", arrays.num);
    numeric("Ext", arrays.ext);
    if (host::Control* type = boxes.Get("Typ"); type != nullptr && arrays.typ != nullptr) {
        rt::Step([&] { (*arrays.typ)[row] = rt::Trim(rt::CStr(type->Value())); });
    }
    if (host::Control* sst = boxes.Get("SST"); sst != nullptr && arrays.sst != nullptr) {
        rt::Step([&] { (*arrays.sst)[row] = rt::CInt(rt::Val(sst->Value())); });
    }
}

}  // namespace

void RecalcRolledRow(Library& lib, const RolledTable& table, int16_t row, host::Form* own) {
    if (table.returnsWhileLoading && lib.state.blnLoading) return;
    // Screen updating stays off for the call; LeaveOff keeps it off after the early return below
    // unless the descriptor asks for it back.
    ScreenUpdatingOffScope screen(lib);
    host::Form* form = nullptr;
    rt::Step([&] { form = FindLoadedForm(lib, table.Form()); });
    if (form == nullptr) {
        if (!table.screenOnWhenAbsent) screen.LeaveOff();
        return;
    }
    // The arrays come from own when given, else from the found form; the boxes are always those of
    // the found form.
    const RolledArrays arrays = table.arrays(lib, own != nullptr ? *own : *form);
    const std::vector<RowField> fields = ClearFields(table.table);
    const RolledRow boxes(*form, table.table, fields, row);

    std::string section;
    // A missing Sec box leaves the section empty, so the row is blanked.
    if (host::Control* box = boxes.Get("Sec")) rt::Step([&] { section = rt::Trim(box->Text()); });
    if (rt::IsZeroOrEmpty(section)) {
        BlankRow(boxes, arrays, row);
        return;
    }
    StoreInputs(boxes, arrays, row, section);

    double unitWeight = 0.0;
    // With items set (formDataRow 0) the section is looked up in the block's column; otherwise in
    // the rolled sheet under the catalogue that FormData row names. unitWeight stays 0 if the
    // lookup step fails.
    rt::Step([&] {
        if (table.items != nullptr) {
            LookupUnitWeightInColumn(lib, section, std::string(table.items->sheet), table.items->column, unitWeight);
        } else {
            LookupRolledUnitWeight(lib, CatalogueChoice(lib, table.formDataRow), section, std::string(table.sheet),
                                   unitWeight);
        }
    });
    With(boxes, "UniWei", [&](host::Control& box) { WriteNumberOrBlank(box, unitWeight); });
    Store(arrays.uniWei, row, unitWeight);

    // kNoWeight stays when a weight input holds comma text, so such a row shows no weight.
    double weight = kNoWeight;
    if (!RowHoldsCommaText(*form, table.table, row))
        rt::Step([&] { weight = RowWeight(table, arrays, row, unitWeight); });
    With(boxes, "Wei", [&](host::Control& box) { ShowWeight(box, weight); });
    // The array's weight is read back from the box, so it holds the figure as shown rather than
    // the raw product.
    if (host::Control* box = boxes.Get("Wei"); box != nullptr && arrays.wei != nullptr) {
        rt::Step([&] { (*arrays.wei)[row] = rt::Val(box->Value()); });
    }
    With(boxes, "Wei", [](host::Control& box) { box.SetEnabled(false); });
}

namespace {

using S = ProgramState;

// Builds RolledArrays from member pointers into ProgramState, turning a null Typ or Ext into a
// null array; the form argument is unused, so every form instance shares the program's arrays.
template <PublicArray<std::string> S::*Sec, PublicArray<std::string> S::*Typ, PublicArray<double> S::*UniWei,
          PublicArray<double> S::*Len, PublicArray<double> S::*Num, PublicArray<double> S::*Ext,
          PublicArray<double> S::*Wei, PublicArray<int16_t> S::*Sst>
RolledArrays ProgramArrays(Library& lib, host::Form&) {
    S& s = lib.state;
    return {&(s.*Sec), Typ ? &(s.*Typ) : nullptr, &(s.*UniWei), &(s.*Len),
            &(s.*Num), Ext ? &(s.*Ext) : nullptr, &(s.*Wei),    &(s.*Sst)};
}

// Pastes the stem into the member names: stem IRol gives arrStrIRolSec, arrDblIRolUniWei and so on
// to arrIntIRolSST; typ and ext are passed whole.
#define KALVO_ARRAYS(stem, typ, ext)                                                                                   \
    &ProgramArrays<&S::arrStr##stem##Sec, typ, &S::arrDbl##stem##UniWei, &S::arrDbl##stem##Len, &S::arrDbl##stem##Num, \
                   ext, &S::arrDbl##stem##Wei, &S::arrInt##stem##SST>

constexpr PublicArray<std::string> S::*kNoText = nullptr;
constexpr PublicArray<double> S::*kNoNumber = nullptr;

// The seven tables; every calculator returns while a form is being filled.
const RolledTable kIRol{.table = lngIdxIRol,
                        .formDataRow = 1,
                        .sheet = "WeiIRol",
                        .formula = RolledFormula::WithExtra,
                        .returnsWhileLoading = true,
                        .arrays = KALVO_ARRAYS(IRol, kNoText, &S::arrDblIRolExt)};
const RolledTable kTee{.table = lngIdxTee,
                       .formDataRow = 2,
                       .sheet = "WeiTee",
                       .formula = RolledFormula::Plain,
                       .returnsWhileLoading = true,
                       .arrays = KALVO_ARRAYS(Tee, kNoText, kNoNumber)};
const RolledTable kEquAng{.table = lngIdxAngEquAngHR,
                          .formDataRow = 3,
                          .sheet = "WeiEquAngHR",
                          .formula = RolledFormula::Angle,
                          .returnsWhileLoading = true,
                          .arrays = KALVO_ARRAYS(AngEquAngHR, &S::arrStrAngEquAngHRTyp, kNoNumber)};
// Both angle tables read the catalogue named on FormData row 3 and differ only in sheet and
// arrays.
const RolledTable kUneAng{.table = lngIdxAngUneAngHR,
                          .formDataRow = 3,
                          .sheet = "WeiUneAngHR",
                          .formula = RolledFormula::Angle,
                          .returnsWhileLoading = true,
                          .arrays = KALVO_ARRAYS(AngUneAngHR, &S::arrStrAngUneAngHRTyp, kNoNumber)};
const RolledTable kShs{.table = lngIdxTubSecSHS,
                       .formDataRow = 5,
                       .sheet = "WeiSHS",
                       .formula = RolledFormula::Plain,
                       .returnsWhileLoading = true,
                       .arrays = KALVO_ARRAYS(TubSecSHS, kNoText, kNoNumber)};
const RolledTable kRhs{.table = lngIdxTubSecRHS,
                       .formDataRow = 6,
                       .sheet = "WeiRHS",
                       .formula = RolledFormula::Plain,
                       .returnsWhileLoading = true,
                       .arrays = KALVO_ARRAYS(TubSecRHS, kNoText, kNoNumber)};
const RolledTable kChs{.table = lngIdxCirSecCHS,
                       .formDataRow = 7,
                       .sheet = "WeiCHS",
                       .formula = RolledFormula::Plain,
                       .returnsWhileLoading = true,
                       .arrays = KALVO_ARRAYS(CirSecCHS, kNoText, kNoNumber)};

#undef KALVO_ARRAYS

}  // namespace

// Each wrapper passes no own form, so arrays come from the loaded form found; the row is taken by
// reference but only its value is used.
void RecalcRolledIRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kIRol, row); }
void RecalcTeeRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kTee, row); }
void RecalcEqualAngleHrRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kEquAng, row); }
void RecalcUnequalAngleHrRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kUneAng, row); }
void RecalcShsRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kShs, row); }
void RecalcRhsRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kRhs, row); }
void RecalcCircularHollowRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kChs, row); }

}  // namespace kalvo
