#include "weights/own_rows.h"

#include <array>
#include <string_view>

#include "base/form_registry.h"
#include "base/library.h"
#include "base/member_schema.h"
#include "base/screen_updating.h"
#include "base/steel.h"
#include "host/forms.h"
#include "rowdata/readers.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"
#include "runtime/worksheet.h"
#include "weights/row_controls.h"
#include "weights/weight_support.h"

namespace kalvo {

OwnTableArrays::OwnTableArrays() {
    sec.Allocate(0, kOwnArrayUpper);
    uniWei.Allocate(0, kOwnArrayUpper);
    typ.Allocate(0, kOwnArrayUpper);
    len.Allocate(0, kOwnArrayUpper);
    num.Allocate(0, kOwnArrayUpper);
    wei.Allocate(0, kOwnArrayUpper);
    sst.Allocate(0, kOwnArrayUpper);
}

RolledArrays OwnTableArrays::View() { return {&sec, &typ, &uniWei, &len, &num, nullptr, &wei, &sst}; }

CircularRodState::CircularRodState() {
    arrDblCirSecRodDia.Allocate(0, kOwnArrayUpper);
    arrDblCirSecRodLen.Allocate(0, kOwnArrayUpper);
    arrDblCirSecRodNum.Allocate(0, kOwnArrayUpper);
    arrDblCirSecRodWei.Allocate(0, kOwnArrayUpper);
    arrIntCirSecRodSST.Allocate(0, kOwnArrayUpper);
}

namespace {

using RodRow = RowOf<lngIdxCirSecRod>;

template <class State, OwnTableArrays State::*Table>
RolledArrays InstanceArrays(Library& lib, host::Form& form) {
    return (StateOf<State>(lib, form).*Table).View();
}

// The three tables blank their fields in table order and return while a
// form is being filled.
const RolledTable kEqualAngleCf{.table = lngIdxAngEquAngCF,
                                .formDataRow = 0,
                                .formula = RolledFormula::Angle,
                                .returnsWhileLoading = true,
                                .arrays = &InstanceArrays<EqualAngleCfState, &EqualAngleCfState::angEquAngCF>,
                                .screenOnWhenAbsent = true};
const RolledTable kChannelHr{.table = lngIdxCSecChaHR,
                             .formDataRow = 4,
                             .sheet = "WeiChaHR",
                             .formula = RolledFormula::Angle,
                             .returnsWhileLoading = true,
                             .arrays = &InstanceArrays<ChannelState, &ChannelState::cSecChaHR>,
                             .screenOnWhenAbsent = true};
const RolledTable kChannelCf{.table = lngIdxCSecChaCF,
                             .formDataRow = 0,
                             .formula = RolledFormula::Angle,
                             .returnsWhileLoading = true,
                             .arrays = &InstanceArrays<ChannelState, &ChannelState::cSecChaCF>,
                             .screenOnWhenAbsent = true};

constexpr double kSquareMillimetres = 1000000.0;  // per square metre

void With(host::Control* box, auto&& action) {
    if (box != nullptr) rt::Step([&] { action(*box); });
}

void BlankRodRow(const RodRow& boxes, CircularRodState& a, int16_t row) {
    boxes.Empty();
    for (PublicArray<double>* array :
         {&a.arrDblCirSecRodDia, &a.arrDblCirSecRodLen, &a.arrDblCirSecRodNum, &a.arrDblCirSecRodWei}) {
        rt::Step([&] { (*array)[row] = 0.0; });
    }
    rt::Step([&] { a.arrIntCirSecRodSST[row] = 0; });
    boxes.Disable("Wei");
}

// Writes the number used into its box unless the box already says it; a
// zero shows as "0". The write raises the box's Change, which runs this row
// again with the same numbers, so nothing changes further.
void WriteBackUsed(host::Control* box, double number) {
    With(box, [&](host::Control& b) {
        if (!KeepsTypedText(b.Text(), number)) b.SetValue(number);
    });
}

}  // namespace

void RecalcEqualAngleCfRow(Library& lib, host::Form& form, int16_t& row) {
    RecalcRolledRow(lib, kEqualAngleCf, row, &form);
}

void RecalcChannelHrRow(Library& lib, host::Form& form, int16_t& row) { RecalcRolledRow(lib, kChannelHr, row, &form); }

void RecalcChannelCfRow(Library& lib, host::Form& form, int16_t& row) { RecalcRolledRow(lib, kChannelCf, row, &form); }

void RecalcCircularRodRow(Library& lib, host::Form& form, int16_t& row) {
    const ScreenUpdatingOffScope screen(lib);
    double pi = 0.0;
    rt::Step([&] { pi = rt::wsf::Pi(); });
    host::Form* loaded = nullptr;
    rt::Step([&] { loaded = FindLoadedForm(lib, "fmCirSec"); });
    if (loaded == nullptr) {
        return;
    }
    // A box the form lacks is null and everything that depends on it is
    // skipped (never another row's box).
    const RodRow boxes(*loaded, lngIdxCirSecRod, kSchemaRowFields<lngIdxCirSecRod>, row);
    host::Control* const dia = boxes.Get("Dia");
    if (dia == nullptr) {
        return;
    }
    CircularRodState& a = StateOf<CircularRodState>(lib, form);

    // The blank test's conversion fails as a step does: an overflowing
    // diameter blanks the row, and no error leaves the routine.
    if (BlankByLeadingNumber(*dia)) {
        BlankRodRow(boxes, a, row);
        return;
    }
    // A diameter with a decimal comma is no diameter: the row keeps its last
    // numbers and shows no weight.
    const bool noNumber = RowHoldsCommaText(*loaded, lngIdxCirSecRod, row);
    if (!HoldsCommaText(*dia)) rt::Step([&] { a.arrDblCirSecRodDia[row] = rt::Val(dia->Text()); });
    rt::Step([&] {
        ReadCircularRodRow(lib, row, a.arrDblCirSecRodDia[row], a.arrDblCirSecRodLen[row], a.arrDblCirSecRodNum[row],
                           a.arrDblCirSecRodWei[row], a.arrIntCirSecRodSST[row]);
    });
    rt::Step([&] { WriteBackUsed(dia, a.arrDblCirSecRodDia[row]); });
    rt::Step([&] { WriteBackUsed(boxes.Get("Len"), a.arrDblCirSecRodLen[row]); });
    rt::Step([&] { WriteBackUsed(boxes.Get("Num"), a.arrDblCirSecRodNum[row]); });

    double area = 0.0;
    double weight = 0.0;
    rt::Step([&] {
        const double dia = a.arrDblCirSecRodDia[row];
        area = (pi * (dia * dia)) / 4.0;
    });
    rt::Step([&] {
        weight = kSteelDensity * area * a.arrDblCirSecRodLen[row] * a.arrDblCirSecRodNum[row] / kSquareMillimetres;
    });
    host::Control* const wei = boxes.Get("Wei");
    With(wei, [&](host::Control& b) { ShowWeight(b, noNumber ? kNoWeight : weight, ZeroWeight::Shown); });
    With(wei, [&](host::Control& b) { a.arrDblCirSecRodWei[row] = rt::Val(b.Value()); });
    boxes.Disable("Wei");
}

}  // namespace kalvo
