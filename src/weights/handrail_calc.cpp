/*
 * Recalculates one row of the handrail form. It reads the form-wide inputs into lib.state, looks
 * up the rail and post pipe unit weights and writes the common boxes back as the numbers used. It
 * then reads the row, weighs one segment from its components and scales that weight to the row's
 * length with the extra. Every value passes through lib.state, which the component calculations
 * read, so the reads and lookups must come before SegmentWeight. RecalcHandrailRow shuts out
 * nested recalculation with blnLoading and blnEventsOn and sets both back once the calculation
 * ends or raises an rt::Error.
 */
#include <string>

#include "base/form_registry.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "catalogue/lookup.h"
#include "host/forms.h"
#include "rowdata/readers.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "weights/assembly_calc.h"
#include "weights/components.h"
#include "weights/row_controls.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

void ReadCommonInputs(Library& lib, host::Form& form) {
    ProgramState& s = lib.state;
    // The two combo values are read first and are passed on to ReadHandrailCommonInputs with the
    // remaining outputs.
    s.strHanRaiHSec = rt::CStr(form.Controls("cmbHanRaiHSec").Value());
    s.strHanRaiPSec = rt::CStr(form.Controls("cmbHanRaiPSec").Value());
    ReadHandrailCommonInputs(lib, s.strHanRaiPro, s.strHanRaiHSec, s.dblHanRaiHUniWeiBox, s.strHanRaiPSec,
                             s.dblHanRaiPUniWeiBox, s.dblHanRaiHei, s.dblHanRaiVerSid, s.dblHanRaiTPWid,
                             s.dblHanRaiTPThi, s.dblHanRaiEndDisL, s.dblHanRaiEndDisR, s.dblHanRaiMidDis,
                             s.dblHanRaiCleGap);
}

void LookupPipes(Library& lib) {
    ProgramState& s = lib.state;
    const std::string catalogue = CatalogueChoice(lib, 7);
    // Both are reset first, so an empty section leaves a unit weight of 0, which CalculateRow
    // takes as no weight.
    s.dblHanRaiHUniWei = 0.0;
    s.dblHanRaiPUniWei = 0.0;
    if (!s.strHanRaiHSec.empty()) LookupRolledUnitWeight(lib, catalogue, s.strHanRaiHSec, "WeiCHS", s.dblHanRaiHUniWei);
    if (!s.strHanRaiPSec.empty()) LookupRolledUnitWeight(lib, catalogue, s.strHanRaiPSec, "WeiCHS", s.dblHanRaiPUniWei);
}

using S = ProgramState;

// The common boxes the weight reads as numbers, and the numbers used.
constexpr std::pair<const char*, double S::*> kCommonBoxes[] = {
    {"txtHanRaiHUniWei", &S::dblHanRaiHUniWei}, {"txtHanRaiPUniWei", &S::dblHanRaiPUniWei},
    {"txtHanRaiHei", &S::dblHanRaiHei},         {"txtHanRaiVerSid", &S::dblHanRaiVerSid},
    {"txtHanRaiTPWid", &S::dblHanRaiTPWid},     {"txtHanRaiTPThi", &S::dblHanRaiTPThi},
    {"txtHanRaiEndDisL", &S::dblHanRaiEndDisL}, {"txtHanRaiMidDis", &S::dblHanRaiMidDis},
    {"txtHanRaiCleGap", &S::dblHanRaiCleGap},
};

// The common boxes shown as the numbers used. The right end distance keeps
// what the user entered: the weight takes the left distance at both ends.
void WriteCommonBoxes(Library& lib, host::Form& form) {
    // Each entry pairs a box name with a pointer to the ProgramState member shown in it.
    for (const auto& [name, number] : kCommonBoxes) WriteBackNumber(form.Controls(name), lib.state.*number);
}

// Rails, posts, toe plate and bases of one segment.
double SegmentWeight(Library& lib, std::string& baseType) {
    ProgramState& s = lib.state;
    // The same end and middle Variants serve both the rails and the toe plate; only the left end
    // distance is used.
    rt::Variant end(s.dblHanRaiEndDisL);
    rt::Variant middle(s.dblHanRaiMidDis);
    rt::Variant gap(s.dblHanRaiCleGap);
    double rails = 0.0;
    double posts = 0.0;
    double toePlate = 0.0;
    double bases = 0.0;
    CalcHandrailRailWeight(lib, end, middle, s.dblHanRaiVerSid, s.dblHanRaiHUniWei, rails);
    CalcHandrailPostWeight(lib, s.dblHanRaiHei, baseType, s.dblHanRaiPUniWei, posts);
    CalcHandrailToePlateWeight(lib, end, middle, gap, s.dblHanRaiTPWid, s.dblHanRaiTPThi, toePlate);
    CalcHandrailBaseWeight(lib, baseType, bases);
    return rails + posts + toePlate + bases;
}

void CalculateRow(Library& lib, host::Form& form, int16_t row) {
    ProgramState& s = lib.state;
    ReadCommonInputs(lib, form);
    LookupPipes(lib);
    WriteCommonBoxes(lib, form);
    ReadHandrailRow(lib, row, s.arrDblHanRaiLen[row], s.arrStrHanRaiBT[row], s.arrDblHanRaiExt[row],
                    s.arrDblHanRaiWei[row], s.arrIntHanRaiSST[row]);
    const RowOf<lngIdxHanRai> boxes(form, lngIdxHanRai, kSchemaRowFields<lngIdxHanRai>, row);
    const double length = s.arrDblHanRaiLen[row];
    const double extra = s.arrDblHanRaiExt[row];
    std::string baseType = s.arrStrHanRaiBT[row];
    WriteBackNumber(boxes["Len"], length);
    boxes["BT"].SetValue(baseType);
    WriteBackNumber(boxes["Ext"], extra);
    host::Control& weightBox = boxes["Wei"];
    // The weight box is cleared first, so each early return below leaves it empty and shows no
    // stale weight.
    weightBox.SetValue(std::string());
    if (baseType.empty() || s.strHanRaiHSec.empty() || s.strHanRaiPSec.empty() || s.dblHanRaiHUniWei == 0.0 ||
        s.dblHanRaiPUniWei == 0.0 || length == 0.0) {
        return;
    }
    // Comma text in the row or in any common box leaves the weight empty.
    if (RowHoldsCommaText(form, lngIdxHanRai, row) || AnyHoldsCommaText(form, kCommonBoxes)) return;
    const double segment = SegmentWeight(lib, baseType);
    // Example, end 500, middle 1000 and gap 10 give 500 + 1000 + 500 + 58 = 2058, i.e. 2.058 after
    // /1000. A row length of 6.174 then gives a ratio of 3, and a 40 kg segment with 5 extra
    // weighs 40·3·1.05 = 126.
    const double segmentLength =
        s.dblHanRaiEndDisL + s.dblHanRaiMidDis + s.dblHanRaiEndDisL + (s.dblHanRaiCleGap + 48.0);
    // Guards the division below.
    if (segmentLength == 0.0) return;
    const double ratio = length / (segmentLength / 1000.0);
    const double weight = segment * ratio * (1.0 + extra / 100.0);
    ShowWeight(weightBox, weight, ZeroWeight::Shown);
}

}  // namespace

void RecalcHandrailRow(Library& lib, int16_t& row) {
    ProgramState& s = lib.state;
    if (s.blnLoading || !s.blnEventsOn) return;
    // Any error ends the calculation; the flags and screen come back regardless.
    const ScreenUpdatingOffScope screen(lib);
    try {
        // Writes to the boxes while these flags are set hit the guard above, so they trigger no
        // nested recalculation.
        s.blnLoading = true;
        s.blnEventsOn = false;
        InitGlobals(lib);
        // With fmHanRai not loaded, nothing changes.
        if (host::Form* form = FindLoadedForm(lib, "fmHanRai")) CalculateRow(lib, *form, row);
    } catch (const rt::Error& e) {
        // The error is recorded in rt::Err and not rethrown; any other exception skips the flag
        // reset below.
        rt::Err().Set(e);
    }
    // The guard ensured events were on and loading off on entry, so fixed values restore them.
    s.blnEventsOn = true;
    s.blnLoading = false;
}

}  // namespace kalvo
