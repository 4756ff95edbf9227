/*
 * Recalculates one flight row of the staircase form. RecalcStaircaseRow reads the form-wide boxes
 * into ProgramState and looks up the stringer and bracing unit weights. It clears the row when its
 * ID is "" or "0". Otherwise it reads the row into the staircase arrays, looks up the floor's unit
 * weight, sums one flight's component weights and scales by flight count and extra percent. The
 * component routines and readers share the ProgramState scalars and arrays these steps fill, so
 * the reads must come before the sums.
 */
#include <string>

#include "base/form_registry.h"
#include "base/library.h"
#include "base/member_schema.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "catalogue/lookup.h"
#include "host/forms.h"
#include "rowdata/readers.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"
#include "weights/assembly_calc.h"
#include "weights/components.h"
#include "weights/row_controls.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

using S = ProgramState;

// The catalogue cell and sheet of a stringer or bracing profile type.
struct Family {
    const char* type;
    // cell is the FormData row passed to CatalogueChoice; the values match the rolled tables'
    // formDataRow for the same profiles.
    int32_t cell;
    const char* sheet;
};
constexpr Family kStringerFamilies[] = {
    {"CHANNEL", 4, "WeiChaHR"}, {"TUBE (RHS)", 6, "WeiRHS"}, {"TUBE (SHS)", 5, "WeiSHS"}, {"I-SECTION", 1, "WeiIRol"}};
// Both angle families read the catalogue of cell 3 and differ only in sheet.
constexpr Family kBracingFamilies[] = {
    {"EQUAL ANGLE", 3, "WeiEquAngHR"}, {"UNEQUAL ANGLE", 3, "WeiUneAngHR"}, {"T-SECTION", 2, "WeiTee"}};

// Returns "" when the control is missing or its value fails to convert.
std::string ValueText(host::Form& form, const std::string& name) {
    std::string text;
    rt::Step([&] { text = rt::CStr(form.Controls(name).Value()); });
    return text;
}

// The section's unit weight under its family's catalogue; 0 for an unknown
// type, an empty section or a section the catalogue lacks. The box shows it.
template <size_t N>
double SectionUnitWeight(Library& lib, host::Form& form, const Family (&families)[N], const char* typeBox,
                         const char* sectionBox, const char* unitWeightBox) {
    // type must match a family's text exactly; with no match, or an empty section, no lookup runs
    // and 0 is shown and returned.
    const std::string type = ValueText(form, typeBox);
    const std::string section = ValueText(form, sectionBox);
    double unitWeight = 0.0;
    const Family* family = nullptr;
    for (const Family& f : families) {
        if (type == f.type) family = &f;
    }
    if (family != nullptr && !section.empty()) {
        rt::Step([&] {
            LookupRolledUnitWeight(lib, CatalogueChoice(lib, family->cell), section, family->sheet, unitWeight);
        });
    }
    // The box is written on every call, 0 included.
    rt::Step([&] { WriteNumberOrBlank(form.Controls(unitWeightBox), unitWeight); });
    return unitWeight;
}

// The form-wide boxes read as numbers.
constexpr std::pair<const char*, double S::*> kCommonNumbers[] = {
    {"txtStringerSecUniWei", &S::dblStaCasStrUniWei}, {"txtBracingSecUniWei", &S::dblStaCasBraUniWei},
    {"txtStaCasWidOve", &S::dblStaCasWidOve},         {"txtStaCasWidFli", &S::dblStaCasWidFli},
    {"txtStaCasTreWid", &S::dblStaCasTreWid},         {"txtStaCasTreNsg", &S::dblStaCasTreNsg},
    {"TxtStaCasFlaPlaWid", &S::dblStaCasFlaPlaWid},   {"TxtStaCasFlaPlaThi", &S::dblStaCasFlaPlaThi}};

// Reads the profile texts, both bracing options and the form-wide numbers into ProgramState, then
// hands them all to ReadStaircaseCommonInputs. The unit weight boxes are read as they stand,
// before SectionUnitWeight rewrites them; the flight sums use the freshly looked-up values
// instead.
void ReadStaircaseInputs(Library& lib, host::Form& form) {
    S& s = lib.state;
    const std::pair<const char*, std::string S::*> texts[] = {
        {"cmbStringerProTyp", &S::strStaCasStrProTyp}, {"cmbStringerPro", &S::strStaCasStrPro},
        {"cmbStringerSec", &S::strStaCasStrSec},       {"cmbBracingProTyp", &S::strStaCasBraProTyp},
        {"cmbBracingPro", &S::strStaCasBraPro},        {"cmbBracingSec", &S::strStaCasBraSec}};
    // Each member is its own step, so one missing box leaves only that member unchanged.
    for (const auto& [name, member] : texts) rt::Step([&] { s.*member = rt::CStr(form.Controls(name).Value()); });
    const std::pair<const char*, bool S::*> options[] = {{"optBraYes", &S::blnStaCasBraYes},
                                                         {"optBraNo", &S::blnStaCasBraNo}};
    for (const auto& [name, member] : options) rt::Step([&] { s.*member = rt::CBool(form.Controls(name).Value()); });
    for (const auto& [name, member] : kCommonNumbers)
        rt::Step([&] { s.*member = rt::Val(form.Controls(name).Value()); });
    ReadStaircaseCommonInputs(lib, s.strStaCasStrProTyp, s.strStaCasStrPro, s.strStaCasStrSec, s.dblStaCasStrUniWei,
                              s.blnStaCasBraYes, s.blnStaCasBraNo, s.strStaCasBraProTyp, s.strStaCasBraPro,
                              s.strStaCasBraSec, s.dblStaCasBraUniWei, s.dblStaCasWidOve, s.dblStaCasWidFli,
                              s.dblStaCasTreWid, s.dblStaCasTreNsg, s.dblStaCasFlaPlaWid, s.dblStaCasFlaPlaThi);
}

using FlightRow = RowOf<lngIdxStaCas>;

// A flight's boxes in the order Clear blanks them, each with the array it
// is read into: a text, a number or a count. The weight and the remark are
// cleared, not read; the reader fills them.
struct FlightBox {
    FlightRow::Field field;
    PublicArray<std::string> S::*text = nullptr;
    PublicArray<double> S::*number = nullptr;
    PublicArray<int32_t> S::*count = nullptr;
    // Wei and Rem set it false: ReadRow skips them, ClearRow still empties them.
    bool read = true;
};
constexpr FlightBox kFlightBoxes[] = {{"ID", &S::arrStrStaCasID},
                                      {"FliID", &S::arrStrStaCasFliID},
                                      {"FloTyp", &S::arrStrStaCasFloTyp},
                                      {"GraSiz", &S::arrStrStaCasGraSiz},
                                      {"CheThi", &S::arrStrStaCasCheThi},
                                      {"A", nullptr, &S::arrDblStaCasA},
                                      {"B", nullptr, &S::arrDblStaCasB},
                                      {"C", nullptr, &S::arrDblStaCasC},
                                      {"H", nullptr, &S::arrDblStaCasH},
                                      {"RisNum", nullptr, nullptr, &S::arrLngStaCasRisNum},
                                      {"FliNum", nullptr, nullptr, &S::arrLngStaCasFliNum},
                                      {"Ext", nullptr, &S::arrDblStaCasExt},
                                      {"Wei", nullptr, &S::arrDblStaCasWei, nullptr, false},
                                      {"Rem", &S::arrStrStaCasRem, nullptr, nullptr, false}};

// Empties every flight box first, then resets the row's elements in all arrays named in
// kFlightBoxes, plus SST, which has no box entry, and finally disables the weight box.
void ClearRow(Library& lib, const FlightRow& boxes, int16_t row) {
    S& s = lib.state;
    for (const FlightBox& box : kFlightBoxes) boxes.Write(box.field, std::string());
    for (const FlightBox& box : kFlightBoxes) {
        rt::Step([&] {
            if (box.text != nullptr) (s.*box.text)[row] = std::string();
            if (box.number != nullptr) (s.*box.number)[row] = 0.0;
            if (box.count != nullptr) (s.*box.count)[row] = 0;
        });
    }
    rt::Step([&] { s.arrLngStaCasSST[row] = 0; });
    boxes.Disable("Wei");
}

// The row into its array elements: numbers by their numeric value first,
// then the reader, whose results overwrite where its conversions succeed.
void ReadRow(Library& lib, const FlightRow& boxes, int16_t row) {
    S& s = lib.state;
    for (const FlightBox& box : kFlightBoxes) {
        // Boxes marked unread and boxes the form lacks are skipped, leaving their elements as they
        // were.
        host::Control* control = box.read ? boxes.Get(box.field) : nullptr;
        if (control == nullptr) continue;
        rt::Step([&] {
            if (box.text != nullptr) (s.*box.text)[row] = rt::CStr(control->Value());
            if (box.number != nullptr) (s.*box.number)[row] = rt::Val(control->Value());
            // A count goes through Val then CLng, so "12" and "12.0" both store 12.
            if (box.count != nullptr) (s.*box.count)[row] = rt::CLng(rt::Val(control->Value()));
        });
    }
    // The whole reader call is one step: if it fails, the values stored above stay.
    rt::Step([&] {
        ReadStaircaseRow(lib, row, s.arrStrStaCasID[row], s.arrStrStaCasFliID[row], s.arrDblStaCasA[row],
                         s.arrDblStaCasB[row], s.arrDblStaCasC[row], s.arrDblStaCasH[row], s.arrLngStaCasRisNum[row],
                         s.arrStrStaCasFloTyp[row], s.arrStrStaCasGraSiz[row], s.arrStrStaCasCheThi[row],
                         s.arrLngStaCasFliNum[row], s.arrDblStaCasExt[row], s.arrDblStaCasWei[row],
                         s.arrLngStaCasSST[row]);
    });
}

// Example: floor type "1" at row 4 reads the grating-size list box of row 4 and looks it up in the
// grating block's sheet and column; any type other than "1" or "2" gives 0 with no lookup.
double FloorUnitWeight(Library& lib, host::Form& form, const std::string& floorType, int16_t row) {
    double unitWeight = 0.0;
    // Floor type 1 is a grating, 2 a chequered plate: the list and block of its field.
    constexpr const schema::ItemBlock& kGrating = schema::ItemBlockOf(lngIdxStaCas, "GraSiz");
    constexpr const schema::ItemBlock& kChequered = schema::ItemBlockOf(lngIdxStaCas, "CheThi");
    const schema::ItemBlock* floor = floorType == "1" ? &kGrating : floorType == "2" ? &kChequered : nullptr;
    if (floor == nullptr) return unitWeight;
    const std::string item = ValueText(form, schema::ListStem(floor->table, floor->field) + std::to_string(row));
    rt::Step([&] { LookupUnitWeightInColumn(lib, item, std::string(floor->sheet), floor->column, unitWeight); });
    return unitWeight;
}

struct UnitWeights {
    double stringer = 0.0;
    double bracing = 0.0;
    double floor = 0.0;
};

// One flight from its seven component groups. A flight without bracing has
// no bracing members, node plates or bolts; a form where neither bracing
// option is chosen (a fresh store loads both as False) has none either.
double FlightWeight(Library& lib, int16_t row, UnitWeights u) {
    // Each component routine fills its own total; bracing stays 0 unless blnStaCasBraYes is set,
    // so with both options False no bracing is added. Landings use the overall width, treads and
    // bracing the flight width.
    S& s = lib.state;
    double a = s.arrDblStaCasA[row], b = s.arrDblStaCasB[row], c = s.arrDblStaCasC[row], h = s.arrDblStaCasH[row];
    int32_t risers = s.arrLngStaCasRisNum[row];
    std::string floorType = s.arrStrStaCasFloTyp[row];
    double stringers = 0.0, landings = 0.0, treads = 0.0, fixings = 0.0, bolts = 0.0, bracing = 0.0, plate = 0.0;
    CalcStaircaseStringerWeight(lib, a, b, c, h, u.stringer, stringers);
    CalcStaircaseLandingWeight(lib, s.dblStaCasWidOve, a, c, u.floor, landings);
    CalcStaircaseTreadWeight(lib, risers, s.dblStaCasWidFli, s.dblStaCasTreWid, s.dblStaCasTreNsg, u.floor, treads);
    CalcStaircaseTreadFixingWeight(lib, floorType, risers, s.dblStaCasTreWid, s.dblStaCasTreNsg, fixings);
    CalcStaircaseTreadBoltWeight(lib, risers, bolts);
    if (s.blnStaCasBraYes) CalcStaircaseBracingWeight(lib, a, b, c, s.dblStaCasWidFli, u.bracing, bracing);
    CalcStaircaseFlatPlateWeight(lib, a, s.dblStaCasWidFli, s.dblStaCasFlaPlaWid, s.dblStaCasFlaPlaThi, plate);
    return stringers + landings + treads + fixings + bolts + bracing + plate;
}

}  // namespace

void RecalcStaircaseRow(Library& lib, int16_t& row) {
    S& s = lib.state;
    // Returns while a form is loading or while events are off, before touching the screen.
    if (s.blnLoading || !s.blnEventsOn) return;
    ScreenUpdatingOffScope screen(lib);
    InitGlobals(lib);
    host::Form* form = nullptr;
    rt::Step([&] { form = FindLoadedForm(lib, "fmStaCas"); });
    // Without the form, screen updating is left off.
    if (form == nullptr) {
        screen.LeaveOff();
        return;
    }
    ReadStaircaseInputs(lib, *form);
    UnitWeights u;
    // The unit weights are looked up on every call, even for a row that is then cleared.
    u.stringer =
        SectionUnitWeight(lib, *form, kStringerFamilies, "cmbStringerProTyp", "cmbStringerSec", "txtStringerSecUniWei");
    u.bracing =
        SectionUnitWeight(lib, *form, kBracingFamilies, "cmbBracingProTyp", "cmbBracingSec", "txtBracingSecUniWei");
    const FlightRow boxes(*form, lngIdxStaCas, kSchemaRowFields<lngIdxStaCas>, row);
    std::string id;
    // The ID is read from Value, trimmed; a missing ID box leaves it empty and clears the row.
    if (host::Control* box = boxes.Get("ID")) rt::Step([&] { id = rt::Trim(rt::CStr(box->Value())); });
    if (rt::IsZeroOrEmpty(id)) {
        ClearRow(lib, boxes, row);
        return;
    }
    ReadRow(lib, boxes, row);
    double weight = 0.0;
    // Example: a flight of 850, FliNum 2 and Ext 10 gives 850 x 2 x 1.1 = 1870; a failing step
    // leaves 0.
    rt::Step([&] {
        u.floor = FloorUnitWeight(lib, *form, s.arrStrStaCasFloTyp[row], row);
        weight = Finite(FlightWeight(lib, row, u) * s.arrLngStaCasFliNum[row] * (1.0 + s.arrDblStaCasExt[row] / 100.0));
    });
    // Comma text in any row input or any form-wide number box replaces the weight with kNoWeight.
    if (RowHoldsCommaText(*form, lngIdxStaCas, row) || AnyHoldsCommaText(*form, kCommonNumbers)) weight = kNoWeight;
    // Only the box is written here; the Wei array keeps what ReadStaircaseRow put there.
    if (host::Control* box = boxes.Get("Wei")) rt::Step([&] { ShowWeight(*box, weight); });
}

}  // namespace kalvo
