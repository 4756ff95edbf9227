#include "workbook/table_index.h"

#include <array>

#include "entry/entry_args.h"
#include "entry/library.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/strings.h"
#include "runtime/worksheet.h"

namespace kalvo {

namespace {

using S = ProgramState;

constexpr std::array<MemberTable, kTableCount> kTables{{
    {lngIdxBasPla, "fmBasPla", "txtBasPlaWei", &S::intBasPlaRows, 15, "Baseplate"},
    {lngIdxAncBol, "fmAncBol", "txtAncBolWei", &S::intAncBolRows, 10, "Anchor Bolt"},
    {lngIdxIRol, "fmIRol", "txtIRolWei", &S::intIRolRows, 30, "I-Section (Rolled)"},
    {lngIdxICol, "fmTapICol", "txtIColWei", &S::intIColRows, 15, "I-Column (Tapered)"},
    {lngIdxIRaf, "fmTapIBea", "txtIRafWei", &S::intIRafRows, 20, "I-Beam (Tapered)"},
    {lngIdxTee, "fmTRol", "txtTeeWei", &S::intTeeRows, 15, "T-Rolled"},
    {lngIdxAngEquAngHR, "fmAngHR", "txtAngEquAngHRWei", &S::intAngEquAngHRRows, 15, "Equal Angle (HR)"},
    {lngIdxAngUneAngHR, "fmAngHR", "txtAngUneAngHRWei", &S::intAngUneAngHRRows, 10, "Unequal Angle (HR)"},
    {lngIdxAngEquAngCF, "fmAngCF", "txtAngEquAngCFWei", &S::intAngEquAngCFRows, 10, "L-Rolled (CF)"},
    {lngIdxCSecChaHR, "fmCRol", "txtCSecChaHRWei", &S::intCSecChaHRRows, 10, "Channel (HR)"},
    {lngIdxCSecChaCF, "fmCRol", "txtCSecChaCFWei", &S::intCSecChaCFRows, 5, "Channel (CF)"},
    {lngIdxTubSecSHS, "fmTubSec", "txtTubSecSHSWei", &S::intTubSecSHSRows, 15, "Square Hollow Section"},
    {lngIdxTubSecRHS, "fmTubSec", "txtTubSecRHSWei", &S::intTubSecRHSRows, 15, "Rectangular Hollow Section"},
    {lngIdxCirSecRod, "fmCirSec", "txtCirSecRodWei", &S::intCirSecRodRows, 5, "Circular Rod"},
    {lngIdxCirSecCHS, "fmCirSec", "txtCirSecCHSWei", &S::intCirSecCHSRows, 15, "Circular Hollow Section"},
    {lngIdxHanRai, "fmHanRai", "txtHanRaiWei", &S::intHanRaiRows, 15, "Handrailing"},
    {lngIdxCagLad, "fmCagLad", "txtCagLadWei", &S::intCagLadRows, 15, "Caged Ladders"},
    {lngIdxStaCas, "fmStaCas", "txtStaCasWei", &S::intStaCasRows, 20, "Staircase"},
    {lngIdxConPla, "fmCon", "txtConPlaWei", &S::intConPlaRows, 30, "Connection Plate"},
    {lngIdxConBol, "fmCon", "txtConBolWei", &S::intConBolRows, 30, "Connection Bolt"},
    {lngIdxPur, "fmPur", "txtPurWei", &S::intPurRows, 10, "Z-Purlin"},
    {lngIdxGir, "fmGir", "txtGirWei", &S::intGirRows, 10, "Z-Girt"},
    {lngIdxEavStr, "fmEavStr", "txtEavStrWei", &S::intEavStrRows, 10, "Eave Strut"},
    {lngIdxSagRod, "fmSagRod", "txtSagRodWei", &S::intSagRodRows, 10, "Sag Rod"},
    {lngIdxTriEavGut, "fmTriAndFla", "txtTriEavGutWei", &S::intTriEavGutRows, 3, "Eave Gutter"},
    {lngIdxTriValGut, "fmTriAndFla", "txtTriValGutWei", &S::intTriValGutRows, 3, "Valley Gutter"},
    {lngIdxTriEavTri, "fmTriAndFla", "txtTriEavTriWei", &S::intTriEavTriRows, 3, "Eave Trim"},
    {lngIdxTriRakTri, "fmTriAndFla", "txtTriRakTriWei", &S::intTriRakTriRows, 3, "Gable Trim"},
    {lngIdxTriRidCap, "fmTriAndFla", "txtTriRidCapWei", &S::intTriRidCapRows, 3, "Ridge Cap"},
    {lngIdxTriPeaPan, "fmTriAndFla", "txtTriPeaPanWei", &S::intTriPeaPanRows, 3, "Peak Cap"},
    {lngIdxTriMasTri, "fmTriAndFla", "txtTriMasTriWei", &S::intTriMasTriRows, 3, "Masonry Trim"},
    {lngIdxTriDow, "fmTriAndFla", "txtTriDowWei", &S::intTriDowRows, 3, "Downspout"},
    {lngIdxSheRoo, "fmShe", "txtSheRooWei", &S::intSheRooRows, 10, "Roof Sheet"},
    {lngIdxSheSid, "fmShe", "txtSheSidWei", &S::intSheSidRows, 10, "Side Sheet"},
    {lngIdxDecShe, "fmDecShe", "txtDecSheWei", &S::intDecSheRows, 10, "Deck Sheet"},
    {lngIdxGra, "fmGra", "txtGraWei", &S::intGraRows, 15, "Grating"},
    {lngIdxChePla, "fmChePla", "txtChePlaWei", &S::intChePlaRows, 15, "Chequered Plate"},
}};

// The table of an index, compared in index order; nullptr for any other index.
const MemberTable* FindTable(int32_t index) {
    for (const MemberTable& table : kTables) {
        if (table.index == index) return &table;
    }
    return nullptr;
}

}  // namespace

std::span<const MemberTable> MemberTables() { return kTables; }

void InitModuleConstants(Library& lib) {
    lib.constants.lngLogPixelsX = 88;
    lib.constants.lngLogPixelsY = 90;
    lib.constants.lngMonitorNearest = 2;
}

void InitGlobals(Library& lib) {
    ProgramState& state = lib.state;
    rt::Step([&] { lib.App().SetScreenUpdating(false); });
    // Pi is the host's worksheet function: no Application, no Pi.
    rt::Step([&] {
        (void)lib.App();
        state.dblPi = rt::wsf::Pi();
    });
    for (const MemberTable& table : kTables) state.*table.rows = table.rowCount;
    state.intMaxSST = 30;
}

int32_t GetTableRowCount(Library& lib, int32_t index) {
    const MemberTable* table = FindTable(index);
    if (table == nullptr) {
        throw rt::Error(kErrNoRowCount, "No row count defined for table index " + std::to_string(index));
    }
    return lib.state.*table->rows;
}

std::string GetTableWeightPrefix(Library&, int32_t index) {
    const MemberTable* table = FindTable(index);
    if (table == nullptr) {
        throw rt::Error(kErrNoWeightPrefix, "No weight prefix defined for table index " + std::to_string(index));
    }
    return std::string(table->weightPrefix);
}

void MarkTableInUse(Library& lib, host::Form& form, PublicArray<int32_t>& flags, int32_t index) {
    // The row count first: an unknown index ends with its error, no flag written.
    const int32_t rows = GetTableRowCount(lib, index);
    std::string prefix = GetTableWeightPrefix(lib, index);
    MarkTableHasWeights(lib, form, flags, index, std::move(prefix), rows);
}

void MarkTableHasWeights(Library&, host::Form& form, PublicArray<int32_t>& flags, int32_t index,
                         std::string prefix, int32_t rows) {
    bool empty = true;
    for (int32_t row = 1; row <= rows; ++row) {
        const std::string text = rt::Trim(rt::CStr(form.Controls(prefix + std::to_string(row)).Value()));
        if (!text.empty() && rt::Val(text) != 0) {
            empty = false;
            break;
        }
    }
    flags[index] = empty ? 0 : 1;
}

void RegisterTableIndexEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&InitGlobals>("InitGlobals"),
        StandardFunction<&GetTableRowCount>("GetTableRowCount"),
        StandardFunction<&GetTableWeightPrefix>("GetTableWeightPrefix"),
        StandardProcedure<&MarkTableInUse>("MarkTableInUse"),
        StandardProcedure<&MarkTableHasWeights>("MarkTableHasWeights"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
