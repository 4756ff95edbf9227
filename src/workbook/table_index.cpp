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
    {lngIdxBasPla, "fmBasPla", "txtBasPlaWei", &S::intBasPlaRows, RowCountOf(lngIdxBasPla), "Baseplate"},
    {lngIdxAncBol, "fmAncBol", "txtAncBolWei", &S::intAncBolRows, RowCountOf(lngIdxAncBol), "Anchor Bolt"},
    {lngIdxIRol, "fmIRol", "txtIRolWei", &S::intIRolRows, RowCountOf(lngIdxIRol), "I-Section (Rolled)"},
    {lngIdxICol, "fmTapICol", "txtIColWei", &S::intIColRows, RowCountOf(lngIdxICol), "I-Column (Tapered)"},
    {lngIdxIRaf, "fmTapIBea", "txtIRafWei", &S::intIRafRows, RowCountOf(lngIdxIRaf), "I-Beam (Tapered)"},
    {lngIdxTee, "fmTRol", "txtTeeWei", &S::intTeeRows, RowCountOf(lngIdxTee), "T-Rolled"},
    {lngIdxAngEquAngHR, "fmAngHR", "txtAngEquAngHRWei", &S::intAngEquAngHRRows, RowCountOf(lngIdxAngEquAngHR), "Equal Angle (HR)"},
    {lngIdxAngUneAngHR, "fmAngHR", "txtAngUneAngHRWei", &S::intAngUneAngHRRows, RowCountOf(lngIdxAngUneAngHR), "Unequal Angle (HR)"},
    {lngIdxAngEquAngCF, "fmAngCF", "txtAngEquAngCFWei", &S::intAngEquAngCFRows, RowCountOf(lngIdxAngEquAngCF), "L-Rolled (CF)"},
    {lngIdxCSecChaHR, "fmCRol", "txtCSecChaHRWei", &S::intCSecChaHRRows, RowCountOf(lngIdxCSecChaHR), "Channel (HR)"},
    {lngIdxCSecChaCF, "fmCRol", "txtCSecChaCFWei", &S::intCSecChaCFRows, RowCountOf(lngIdxCSecChaCF), "Channel (CF)"},
    {lngIdxTubSecSHS, "fmTubSec", "txtTubSecSHSWei", &S::intTubSecSHSRows, RowCountOf(lngIdxTubSecSHS), "Square Hollow Section"},
    {lngIdxTubSecRHS, "fmTubSec", "txtTubSecRHSWei", &S::intTubSecRHSRows, RowCountOf(lngIdxTubSecRHS), "Rectangular Hollow Section"},
    {lngIdxCirSecRod, "fmCirSec", "txtCirSecRodWei", &S::intCirSecRodRows, RowCountOf(lngIdxCirSecRod), "Circular Rod"},
    {lngIdxCirSecCHS, "fmCirSec", "txtCirSecCHSWei", &S::intCirSecCHSRows, RowCountOf(lngIdxCirSecCHS), "Circular Hollow Section"},
    {lngIdxHanRai, "fmHanRai", "txtHanRaiWei", &S::intHanRaiRows, RowCountOf(lngIdxHanRai), "Handrailing"},
    {lngIdxCagLad, "fmCagLad", "txtCagLadWei", &S::intCagLadRows, RowCountOf(lngIdxCagLad), "Caged Ladders"},
    {lngIdxStaCas, "fmStaCas", "txtStaCasWei", &S::intStaCasRows, RowCountOf(lngIdxStaCas), "Staircase"},
    {lngIdxConPla, "fmCon", "txtConPlaWei", &S::intConPlaRows, RowCountOf(lngIdxConPla), "Connection Plate"},
    {lngIdxConBol, "fmCon", "txtConBolWei", &S::intConBolRows, RowCountOf(lngIdxConBol), "Connection Bolt"},
    {lngIdxPur, "fmPur", "txtPurWei", &S::intPurRows, RowCountOf(lngIdxPur), "Z-Purlin"},
    {lngIdxGir, "fmGir", "txtGirWei", &S::intGirRows, RowCountOf(lngIdxGir), "Z-Girt"},
    {lngIdxEavStr, "fmEavStr", "txtEavStrWei", &S::intEavStrRows, RowCountOf(lngIdxEavStr), "Eave Strut"},
    {lngIdxSagRod, "fmSagRod", "txtSagRodWei", &S::intSagRodRows, RowCountOf(lngIdxSagRod), "Sag Rod"},
    {lngIdxTriEavGut, "fmTriAndFla", "txtTriEavGutWei", &S::intTriEavGutRows, RowCountOf(lngIdxTriEavGut), "Eave Gutter"},
    {lngIdxTriValGut, "fmTriAndFla", "txtTriValGutWei", &S::intTriValGutRows, RowCountOf(lngIdxTriValGut), "Valley Gutter"},
    {lngIdxTriEavTri, "fmTriAndFla", "txtTriEavTriWei", &S::intTriEavTriRows, RowCountOf(lngIdxTriEavTri), "Eave Trim"},
    {lngIdxTriRakTri, "fmTriAndFla", "txtTriRakTriWei", &S::intTriRakTriRows, RowCountOf(lngIdxTriRakTri), "Gable Trim"},
    {lngIdxTriRidCap, "fmTriAndFla", "txtTriRidCapWei", &S::intTriRidCapRows, RowCountOf(lngIdxTriRidCap), "Ridge Cap"},
    {lngIdxTriPeaPan, "fmTriAndFla", "txtTriPeaPanWei", &S::intTriPeaPanRows, RowCountOf(lngIdxTriPeaPan), "Peak Cap"},
    {lngIdxTriMasTri, "fmTriAndFla", "txtTriMasTriWei", &S::intTriMasTriRows, RowCountOf(lngIdxTriMasTri), "Masonry Trim"},
    {lngIdxTriDow, "fmTriAndFla", "txtTriDowWei", &S::intTriDowRows, RowCountOf(lngIdxTriDow), "Downspout"},
    {lngIdxSheRoo, "fmShe", "txtSheRooWei", &S::intSheRooRows, RowCountOf(lngIdxSheRoo), "Roof Sheet"},
    {lngIdxSheSid, "fmShe", "txtSheSidWei", &S::intSheSidRows, RowCountOf(lngIdxSheSid), "Side Sheet"},
    {lngIdxDecShe, "fmDecShe", "txtDecSheWei", &S::intDecSheRows, RowCountOf(lngIdxDecShe), "Deck Sheet"},
    {lngIdxGra, "fmGra", "txtGraWei", &S::intGraRows, RowCountOf(lngIdxGra), "Grating"},
    {lngIdxChePla, "fmChePla", "txtChePlaWei", &S::intChePlaRows, RowCountOf(lngIdxChePla), "Chequered Plate"},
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
