#include "weights/rolled_calc.h"

#include <map>
#include <vector>

#include "catalogue/lookup.h"
#include "base/library.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"
#include "weights/weight_support.h"
#include "base/form_registry.h"
#include "workbook/member_schema.h"

namespace kalvo {

namespace {

std::string BoxName(const RolledTable& table, std::string_view field, int16_t row) {
    const bool combo = field == "Sec" || field == "Typ" || field == "SST";
    return std::string(combo ? "cmb" : "txt") + std::string(table.stem) + std::string(field) + std::to_string(row);
}

// The row's boxes by field; a box the form lacks is absent (and skipped).
class RowBoxes {
public:
    RowBoxes(host::Form& form, const RolledTable& table, int16_t row) : order_(schema::ClearOrder(table.table)) {
        for (std::string_view field : order_) {
            rt::Step([&] { boxes_[field] = &form.Controls(BoxName(table, field, row)); });
        }
    }
    host::Control* Get(std::string_view field) const {
        const auto it = boxes_.find(field);
        return it == boxes_.end() ? nullptr : it->second;
    }
    // Runs write on the box when the form has it.
    template <class F>
    void With(std::string_view field, F&& write) const {
        if (host::Control* box = Get(field)) rt::Step([&] { write(*box); });
    }
    const std::vector<std::string_view>& Order() const { return order_; }

private:
    std::vector<std::string_view> order_;
    std::map<std::string_view, host::Control*> boxes_;
};

template <class T, class V>
void Store(PublicArray<T>* array, int16_t row, V value) {
    if (array != nullptr) rt::Step([&] { (*array)[row] = value; });
}

template <class T>
T Stored(PublicArray<T>* array, int16_t row) {
    return array != nullptr ? (*array)[row] : T{};
}

void BlankRow(Library& lib, const RowBoxes& boxes, const RolledArrays& arrays, int16_t row) {
    for (std::string_view field : boxes.Order()) {
        boxes.With(field, [](host::Control& box) { box.SetValue(std::string()); });
    }
    Store(arrays.sec, row, std::string());
    Store(arrays.typ, row, std::string());
    for (PublicArray<double>* a : {arrays.uniWei, arrays.len, arrays.num, arrays.ext, arrays.wei}) Store(a, row, 0.0);
    Store(arrays.sst, row, int16_t{0});
    boxes.With("Wei", [](host::Control& box) { box.SetEnabled(false); });
    ScreenUpdatingOn(lib);
}

double RowWeight(const RolledTable& table, const RolledArrays& arrays, int16_t row, double unitWeight) {
    const double len = Stored(arrays.len, row);
    const double num = Stored(arrays.num, row);
    switch (table.formula) {
        case RolledFormula::Plain: return unitWeight * len * num;
        case RolledFormula::WithExtra: return ((unitWeight * len) * num) * (1.0 + Stored(arrays.ext, row) / 100.0);
        case RolledFormula::Angle: {
            const std::string type = Stored(arrays.typ, row);
            if (type == "SINGLE") return unitWeight * len * num;
            if (type == "DOUBLE") return 2.0 * unitWeight * len * num;
            return 0.0;
        }
    }
    return 0.0;
}

void StoreInputs(const RowBoxes& boxes, const RolledArrays& arrays, int16_t row, const std::string& section) {
    Store(arrays.sec, row, section);
    const auto numeric = [&](std::string_view field, PublicArray<double>* array) {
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
    ScreenUpdatingOff(lib);
    host::Form* form = nullptr;
    rt::Step([&] { form = FindLoadedForm(lib, table.form); });
    if (form == nullptr) {
        if (table.screenOnWhenAbsent) ScreenUpdatingOn(lib);
        return;
    }
    const RolledArrays arrays = table.arrays(lib, own != nullptr ? *own : *form);
    const RowBoxes boxes(*form, table, row);

    std::string section;
    if (host::Control* box = boxes.Get("Sec")) rt::Step([&] { section = rt::Trim(box->Text()); });
    if (section.empty() || section == "0") {
        BlankRow(lib, boxes, arrays, row);
        return;
    }
    StoreInputs(boxes, arrays, row, section);

    double unitWeight = 0.0;
    rt::Step([&] {
        const std::string sheet(table.sheet);
        if (table.formDataRow == 0) {
            LookupUnitWeightInColumn(lib, section, sheet, table.itemColumn, unitWeight);
        } else {
            LookupRolledUnitWeight(lib, CatalogueChoice(lib, table.formDataRow), section, sheet, unitWeight);
        }
    });
    boxes.With("UniWei", [&](host::Control& box) { WriteNumberOrBlank(box, unitWeight); });
    Store(arrays.uniWei, row, unitWeight);

    double weight = 0.0;
    rt::Step([&] { weight = RowWeight(table, arrays, row, unitWeight); });
    boxes.With("Wei", [&](host::Control& box) { ShowWeight(box, weight); });
    if (host::Control* box = boxes.Get("Wei"); box != nullptr && arrays.wei != nullptr) {
        rt::Step([&] { (*arrays.wei)[row] = rt::Val(box->Value()); });
    }
    boxes.With("Wei", [](host::Control& box) { box.SetEnabled(false); });
    ScreenUpdatingOn(lib);
}

namespace {

using S = ProgramState;

template <PublicArray<std::string> S::*Sec, PublicArray<std::string> S::*Typ, PublicArray<double> S::*UniWei,
          PublicArray<double> S::*Len, PublicArray<double> S::*Num, PublicArray<double> S::*Ext,
          PublicArray<double> S::*Wei, PublicArray<int16_t> S::*Sst>
RolledArrays ProgramArrays(Library& lib, host::Form&) {
    S& s = lib.state;
    return {&(s.*Sec), Typ ? &(s.*Typ) : nullptr, &(s.*UniWei), &(s.*Len), &(s.*Num), Ext ? &(s.*Ext) : nullptr,
            &(s.*Wei), &(s.*Sst)};
}

#define KALVO_ARRAYS(stem, typ, ext)                                                                      \
    &ProgramArrays<&S::arrStr##stem##Sec, typ, &S::arrDbl##stem##UniWei, &S::arrDbl##stem##Len,           \
                   &S::arrDbl##stem##Num, ext, &S::arrDbl##stem##Wei, &S::arrInt##stem##SST>

constexpr PublicArray<std::string> S::*kNoText = nullptr;
constexpr PublicArray<double> S::*kNoNumber = nullptr;

// The seven tables; every calculator returns while a form is being filled.
const RolledTable kIRol{"fmIRol", "IRol", lngIdxIRol, 1, "WeiIRol",
                        RolledFormula::WithExtra, true, KALVO_ARRAYS(IRol, kNoText, &S::arrDblIRolExt)};
const RolledTable kTee{"fmTRol", "Tee", lngIdxTee, 2, "WeiTee",
                       RolledFormula::Plain, true, KALVO_ARRAYS(Tee, kNoText, kNoNumber)};
const RolledTable kEquAng{"fmAngHR", "AngEquAngHR", lngIdxAngEquAngHR, 3, "WeiEquAngHR",
                          RolledFormula::Angle, true,
                          KALVO_ARRAYS(AngEquAngHR, &S::arrStrAngEquAngHRTyp, kNoNumber)};
const RolledTable kUneAng{"fmAngHR", "AngUneAngHR", lngIdxAngUneAngHR, 3, "WeiUneAngHR",
                          RolledFormula::Angle, true,
                          KALVO_ARRAYS(AngUneAngHR, &S::arrStrAngUneAngHRTyp, kNoNumber)};
const RolledTable kShs{"fmTubSec", "TubSecSHS", lngIdxTubSecSHS, 5, "WeiSHS",
                       RolledFormula::Plain, true, KALVO_ARRAYS(TubSecSHS, kNoText, kNoNumber)};
const RolledTable kRhs{"fmTubSec", "TubSecRHS", lngIdxTubSecRHS, 6, "WeiRHS",
                       RolledFormula::Plain, true, KALVO_ARRAYS(TubSecRHS, kNoText, kNoNumber)};
const RolledTable kChs{"fmCirSec", "CirSecCHS", lngIdxCirSecCHS, 7, "WeiCHS",
                       RolledFormula::Plain, true, KALVO_ARRAYS(CirSecCHS, kNoText, kNoNumber)};

#undef KALVO_ARRAYS

}  // namespace

void RecalcRolledIRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kIRol, row); }
void RecalcTeeRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kTee, row); }
void RecalcEqualAngleHrRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kEquAng, row); }
void RecalcUnequalAngleHrRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kUneAng, row); }
void RecalcShsRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kShs, row); }
void RecalcRhsRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kRhs, row); }
void RecalcCircularHollowRow(Library& lib, int16_t& row) { RecalcRolledRow(lib, kChs, row); }

}  // namespace kalvo
