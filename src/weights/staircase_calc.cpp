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
    int32_t cell;
    const char* sheet;
};
constexpr Family kStringerFamilies[] = {
    {"CHANNEL", 4, "WeiChaHR"}, {"TUBE (RHS)", 6, "WeiRHS"}, {"TUBE (SHS)", 5, "WeiSHS"}, {"I-SECTION", 1, "WeiIRol"}};
constexpr Family kBracingFamilies[] = {
    {"EQUAL ANGLE", 3, "WeiEquAngHR"}, {"UNEQUAL ANGLE", 3, "WeiUneAngHR"}, {"T-SECTION", 2, "WeiTee"}};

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
    rt::Step([&] { WriteNumberOrBlank(form.Controls(unitWeightBox), unitWeight); });
    return unitWeight;
}

// The form-wide boxes read as numbers.
constexpr std::pair<const char*, double S::*> kCommonNumbers[] = {
    {"txtStringerSecUniWei", &S::dblStaCasStrUniWei}, {"txtBracingSecUniWei", &S::dblStaCasBraUniWei},
    {"txtStaCasWidOve", &S::dblStaCasWidOve},         {"txtStaCasWidFli", &S::dblStaCasWidFli},
    {"txtStaCasTreWid", &S::dblStaCasTreWid},         {"txtStaCasTreNsg", &S::dblStaCasTreNsg},
    {"TxtStaCasFlaPlaWid", &S::dblStaCasFlaPlaWid},   {"TxtStaCasFlaPlaThi", &S::dblStaCasFlaPlaThi}};

void ReadStaircaseInputs(Library& lib, host::Form& form) {
    S& s = lib.state;
    const std::pair<const char*, std::string S::*> texts[] = {
        {"cmbStringerProTyp", &S::strStaCasStrProTyp}, {"cmbStringerPro", &S::strStaCasStrPro},
        {"cmbStringerSec", &S::strStaCasStrSec},       {"cmbBracingProTyp", &S::strStaCasBraProTyp},
        {"cmbBracingPro", &S::strStaCasBraPro},        {"cmbBracingSec", &S::strStaCasBraSec}};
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

constexpr const char* kRowBoxes[] = {"cmbStaCasID",     "cmbStaCasFliID",  "cmbStaCasFloTyp", "cmbStaCasGraSiz",
                                     "cmbStaCasCheThi", "txtStaCasA",      "txtStaCasB",      "txtStaCasC",
                                     "txtStaCasH",      "txtStaCasRisNum", "txtStaCasFliNum", "txtStaCasExt",
                                     "txtStaCasWei",    "txtStaCasRem"};

void ClearRow(Library& lib, host::Form& form, int16_t row) {
    S& s = lib.state;
    const std::string suffix = std::to_string(row);
    for (const char* name : kRowBoxes) rt::Step([&] { form.Controls(name + suffix).SetValue(std::string()); });
    for (PublicArray<std::string>* a : {&s.arrStrStaCasID, &s.arrStrStaCasFliID, &s.arrStrStaCasFloTyp,
                                        &s.arrStrStaCasGraSiz, &s.arrStrStaCasCheThi, &s.arrStrStaCasRem}) {
        rt::Step([&] { (*a)[row] = std::string(); });
    }
    for (PublicArray<double>* a : {&s.arrDblStaCasA, &s.arrDblStaCasB, &s.arrDblStaCasC, &s.arrDblStaCasH,
                                   &s.arrDblStaCasExt, &s.arrDblStaCasWei}) {
        rt::Step([&] { (*a)[row] = 0.0; });
    }
    for (PublicArray<int32_t>* a : {&s.arrLngStaCasRisNum, &s.arrLngStaCasFliNum, &s.arrLngStaCasSST}) {
        rt::Step([&] { (*a)[row] = 0; });
    }
    rt::Step([&] { form.Controls("txtStaCasWei" + suffix).SetEnabled(false); });
}

// The row into its array elements: numbers by their numeric value first,
// then the reader, whose results overwrite where its conversions succeed.
void ReadRow(Library& lib, host::Form& form, int16_t row) {
    S& s = lib.state;
    const std::string suffix = std::to_string(row);
    const std::pair<const char*, PublicArray<std::string>*> texts[] = {{"cmbStaCasID", &s.arrStrStaCasID},
                                                                       {"cmbStaCasFliID", &s.arrStrStaCasFliID},
                                                                       {"cmbStaCasFloTyp", &s.arrStrStaCasFloTyp},
                                                                       {"cmbStaCasGraSiz", &s.arrStrStaCasGraSiz},
                                                                       {"cmbStaCasCheThi", &s.arrStrStaCasCheThi}};
    for (const auto& [name, a] : texts) rt::Step([&] { (*a)[row] = rt::CStr(form.Controls(name + suffix).Value()); });
    const std::pair<const char*, PublicArray<double>*> numbers[] = {{"txtStaCasA", &s.arrDblStaCasA},
                                                                    {"txtStaCasB", &s.arrDblStaCasB},
                                                                    {"txtStaCasC", &s.arrDblStaCasC},
                                                                    {"txtStaCasH", &s.arrDblStaCasH},
                                                                    {"txtStaCasExt", &s.arrDblStaCasExt}};
    for (const auto& [name, a] : numbers) rt::Step([&] { (*a)[row] = rt::Val(form.Controls(name + suffix).Value()); });
    const std::pair<const char*, PublicArray<int32_t>*> counts[] = {{"txtStaCasRisNum", &s.arrLngStaCasRisNum},
                                                                    {"txtStaCasFliNum", &s.arrLngStaCasFliNum}};
    for (const auto& [name, a] : counts) {
        rt::Step([&] { (*a)[row] = rt::CLng(rt::Val(form.Controls(name + suffix).Value())); });
    }
    rt::Step([&] {
        ReadStaircaseRow(lib, row, s.arrStrStaCasID[row], s.arrStrStaCasFliID[row], s.arrDblStaCasA[row],
                         s.arrDblStaCasB[row], s.arrDblStaCasC[row], s.arrDblStaCasH[row], s.arrLngStaCasRisNum[row],
                         s.arrStrStaCasFloTyp[row], s.arrStrStaCasGraSiz[row], s.arrStrStaCasCheThi[row],
                         s.arrLngStaCasFliNum[row], s.arrDblStaCasExt[row], s.arrDblStaCasWei[row],
                         s.arrLngStaCasSST[row]);
    });
}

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
    if (s.blnLoading || !s.blnEventsOn) return;
    ScreenUpdatingOffScope screen(lib);
    InitGlobals(lib);
    host::Form* form = nullptr;
    rt::Step([&] { form = FindLoadedForm(lib, "fmStaCas"); });
    if (form == nullptr) {
        screen.LeaveOff();
        return;
    }
    ReadStaircaseInputs(lib, *form);
    UnitWeights u;
    u.stringer =
        SectionUnitWeight(lib, *form, kStringerFamilies, "cmbStringerProTyp", "cmbStringerSec", "txtStringerSecUniWei");
    u.bracing =
        SectionUnitWeight(lib, *form, kBracingFamilies, "cmbBracingProTyp", "cmbBracingSec", "txtBracingSecUniWei");
    const std::string id = rt::Trim(ValueText(*form, "cmbStaCasID" + std::to_string(row)));
    if (rt::IsZeroOrEmpty(id)) {
        ClearRow(lib, *form, row);
        return;
    }
    ReadRow(lib, *form, row);
    double weight = 0.0;
    rt::Step([&] {
        u.floor = FloorUnitWeight(lib, *form, s.arrStrStaCasFloTyp[row], row);
        weight = Finite(FlightWeight(lib, row, u) * s.arrLngStaCasFliNum[row] * (1.0 + s.arrDblStaCasExt[row] / 100.0));
    });
    if (RowHoldsCommaText(*form, lngIdxStaCas, row) || AnyHoldsCommaText(*form, kCommonNumbers)) weight = kNoWeight;
    rt::Step([&] { ShowWeight(form->Controls("txtStaCasWei" + std::to_string(row)), weight); });
}

}  // namespace kalvo
