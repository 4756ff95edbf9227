/*
 * Recalculates one caged ladder row while its form is loaded. The form-wide inputs are copied into
 * program state, and the rolled stringer unit weight is looked up and shown. The row's height,
 * number and extra are then copied into their arrays, and the weight of one ladder, built from the
 * component routines, is scaled by the number and the extra. The weight box shows the result or
 * the no-weight value, and the weight array takes back what that box then holds.
 */
#include <string>
#include <variant>

#include "base/form_registry.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "base/steel.h"
#include "base/table_index.h"
#include "catalogue/lookup.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "weights/assembly_calc.h"
#include "weights/components.h"
#include "weights/row_controls.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

using LadderRow = RowOf<lngIdxCagLad>;

using S = ProgramState;
using Target = std::variant<double S::*, bool S::*, std::string S::*>;

// The form-wide inputs in reading order: boxes by their numeric value,
// option buttons as Booleans, combo boxes as text.
const std::pair<const char*, Target> kCommonInputs[] = {
    {"txtCagLadEndHooWid", &S::dblCagLadEndHooWid},
    {"txtCagLadEndHooThi", &S::dblCagLadEndHooThi},
    {"txtCagLadVerWid", &S::dblCagLadVerWid},
    {"txtCagLadVerThi", &S::dblCagLadVerThi},
    {"optCagLadVerNum5", &S::blnCagLadVerNum5},
    {"optCagLadVerNum7", &S::blnCagLadVerNum7},
    {"optCagLadVerNum9", &S::blnCagLadVerNum9},
    {"txtCagLadInnHooWid", &S::dblCagLadInnHooWid},
    {"txtCagLadInnHooThi", &S::dblCagLadInnHooThi},
    {"txtCagLadHooSpa", &S::dblCagLadHooSpa},
    {"txtCagLadRunDia", &S::dblCagLadRunDia},
    {"txtCagLadRunSpa", &S::dblCagLadRunSpa},
    {"optStrBar", &S::blnCagLadStrBar},
    {"txtCagLadStrBarWid", &S::dblCagLadStrBarWid},
    {"txtCagLadStrBarThi", &S::dblCagLadStrBarThi},
    {"optStrRol", &S::blnCagLadStrRol},
    {"cmbStringerProTyp", &S::strCagLadStrProTyp},
    {"cmbStringerSec", &S::strCagLadStrSec},
    {"txtCagLadBasHei", &S::dblCagLadBasHei},
    {"optCagLadHooTypCon", &S::blnCagLadHooTypCon},
    {"optCagLadHooTypPar", &S::blnCagLadHooTypPar},
    {"txtCagLadHooConRad", &S::dblCagLadHooConRad},
    {"txtCagLadHooConRun", &S::dblCagLadHooConRun},
    {"txtCagLadHooParRad", &S::dblCagLadHooParRad},
    {"txtCagLadHooParRun", &S::dblCagLadHooParRun},
};

// Each control is read in its own step, and the type of the member pointer picks Val, CBool or
// CStr when the lambda is instantiated, so an entry's member type alone decides how its control is
// converted.
void ReadLadderInputs(Library& lib, host::Form& form) {
    for (const auto& [name, target] : kCommonInputs) {
        rt::Step([&] {
            const rt::Variant value = form.Controls(name).Value();
            std::visit(
                [&](auto member) {
                    auto& field = lib.state.*member;
                    using T = std::remove_reference_t<decltype(field)>;
                    if constexpr (std::is_same_v<T, double>) {
                        field = rt::Val(value);
                    } else if constexpr (std::is_same_v<T, bool>) {
                        field = rt::CBool(value);
                    } else {
                        field = rt::CStr(value);
                    }
                },
                target);
        });
    }
}

// Rolled-section stringers: the catalogue and sheet of their profile type.
double StringerUnitWeight(Library& lib) {
    // Returns 0 unless rolled stringers are chosen and both profile type and section are filled
    // in; a profile type other than the three below also returns 0.
    const S& s = lib.state;
    double unitWeight = 0.0;
    if (!s.blnCagLadStrRol || s.strCagLadStrProTyp.empty() || s.strCagLadStrSec.empty()) return unitWeight;
    int32_t cell = 0;
    const char* sheet = "";
    if (s.strCagLadStrProTyp == "CHANNEL") {
        // cell is the value handed to CatalogueChoice and sheet the table searched; the comma
        // operator sets both together.
        cell = 4, sheet = "WeiChaHR";
    } else if (s.strCagLadStrProTyp == "EQUAL ANGLE") {
        cell = 3, sheet = "WeiEquAngHR";
    } else if (s.strCagLadStrProTyp == "UNEQUAL ANGLE") {
        cell = 3, sheet = "WeiUneAngHR";
    }
    if (cell == 0) return unitWeight;
    // The unit weight stays 0 unless the lookup writes it.
    rt::Step([&] { LookupRolledUnitWeight(lib, CatalogueChoice(lib, cell), s.strCagLadStrSec, sheet, unitWeight); });
    return unitWeight;
}

// Height is in metres here: the flat bars divide width × thickness in mm² by 1e6, and the hoops
// compare 1000 × height with the base height in mm.
double LadderWeight(Library& lib, double height, double stringerUnitWeight) {
    S& s = lib.state;
    double stringers = 0.0;
    double hoops = 0.0;
    double verticals = 0.0;
    double rungs = 0.0;
    double brackets = 0.0;
    // Flat bars win when both stringer options are set; with neither, stringers stay 0.
    if (s.blnCagLadStrBar) {
        // Two flat bars of the full height.
        rt::Step([&] {
            stringers = Finite(2.0 * kSteelDensity * height * s.dblCagLadStrBarWid * s.dblCagLadStrBarThi / 1e6);
        });
    } else if (s.blnCagLadStrRol) {
        CalcCagedLadderStringerWeight(lib, height, stringerUnitWeight, stringers);
    }
    CalcCagedLadderHoopWeight(lib, height, s.dblCagLadBasHei, s.blnCagLadHooTypCon, s.blnCagLadHooTypPar,
                              s.dblCagLadHooConRad, s.dblCagLadHooParRad, s.dblCagLadInnHooWid, s.dblCagLadInnHooThi,
                              s.dblCagLadHooSpa, s.dblCagLadEndHooWid, s.dblCagLadEndHooThi, hoops);
    CalcCagedLadderVerticalWeight(lib, height, s.dblCagLadBasHei, s.blnCagLadVerNum5, s.blnCagLadVerNum7,
                                  s.blnCagLadVerNum9, s.dblCagLadVerWid, s.dblCagLadVerThi, verticals);
    CalcCagedLadderRungWeight(lib, height, s.dblCagLadRunDia, s.dblCagLadRunSpa, s.blnCagLadHooTypCon,
                              s.blnCagLadHooTypPar, s.dblCagLadHooConRun, s.dblCagLadHooParRun, rungs);
    CalcCagedLadderBracketWeight(lib, height, brackets);
    // Weight of one ladder only; the caller applies the number and the extra.
    return stringers + hoops + verticals + rungs + brackets;
}

}  // namespace

void RecalcCagedLadderRow(Library& lib, int16_t& row) {
    S& s = lib.state;
    // Returns before touching screen updating or the form while a form is loading or events are
    // off.
    if (s.blnLoading || !s.blnEventsOn) return;
    ScreenUpdatingOffScope screen(lib);
    InitGlobals(lib);
    host::Form* form = nullptr;
    rt::Step([&] { form = FindLoadedForm(lib, "fmCagLad"); });
    // With the form not loaded, the scope is told to leave screen updating off on the way out.
    if (form == nullptr) {
        screen.LeaveOff();
        return;
    }
    ReadLadderInputs(lib, *form);
    const double stringerUnitWeight = StringerUnitWeight(lib);
    rt::Step([&] { WriteNumberOrBlank(form->Controls("txtStringerSecUniWei"), stringerUnitWeight); });

    const LadderRow boxes(*form, lngIdxCagLad, kSchemaRowFields<lngIdxCagLad>, row);
    const struct {
        LadderRow::Field field;
        PublicArray<double>* array;
    } inputs[] = {{"Hei", &s.arrDblCagLadHei}, {"Num", &s.arrDblCagLadNum}, {"Ext", &s.arrDblCagLadExt}};
    // The row's height, number and extra reach the state arrays before the weight is computed from
    // them.
    for (const auto& [field, array] : inputs) {
        rt::Step([&] { (*array)[row] = rt::Val(boxes[field].Value()); });
    }
    double weight = kNoWeight;
    // A decimal comma in the row or in any form-wide input leaves weight at kNoWeight.
    const bool noNumber = RowHoldsCommaText(*form, lngIdxCagLad, row) || AnyHoldsCommaText(*form, kCommonInputs);
    if (!noNumber)
        rt::Step([&] {
            const double height = s.arrDblCagLadHei[row];
            // One ladder × number × (1 + extra / 100): 120 kg, number 2 and extra 5 give 252.
            weight = Finite(LadderWeight(lib, height, stringerUnitWeight) * s.arrDblCagLadNum[row] *
                            (1.0 + s.arrDblCagLadExt[row] / 100.0));
        });
    host::Control* weightBox = nullptr;
    rt::Step([&] { weightBox = &boxes["Wei"]; });
    if (weightBox != nullptr) {
        rt::Step([&] { ShowWeight(*weightBox, weight); });
        // The array takes the number read back from the box after ShowWeight, so it matches what
        // is shown; with no weight box the array keeps its old value.
        rt::Step([&] { s.arrDblCagLadWei[row] = rt::Val(weightBox->Value()); });
    }
}

}  // namespace kalvo
