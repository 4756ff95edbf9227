/*
 * Holds one fixed table of the member tables the forms weigh, and answers lookups on it by table
 * index. Each row ties an index to: its form; the stem of its numbered weight boxes; the
 * ProgramState member that carries its row count, and that count's default; a display name; a
 * RowReader kind; and the names of its SST and size controls. InitGlobals copies each default
 * count into its state member, and GetTableRowCount then reads that member. MarkTableInUse joins
 * the row count and the weight prefix to scan the form's weight boxes and write a 0 or 1 flag for
 * the index.
 */
#include "base/table_index.h"

#include <array>

#include "base/entry_args.h"
#include "base/library.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/strings.h"
#include "runtime/worksheet.h"

namespace kalvo {

namespace {

using S = ProgramState;
using R = RowReader;

// The two numbers after the SST combo name number the tables that share one form, as the rows
// show. Unequal Angle is 2 of fmAngHR's 2, and Ridge Cap is 5 of fmTriAndFla's 8. Only the two
// tapered rows name a second size box. The last text of a row is empty in several rows.
constexpr std::array<MemberTable, kTableCount> kTables{{
    {lngIdxBasPla, "fmBasPla", "txtBasPlaWei", &S::intBasPlaRows, RowCountOf(lngIdxBasPla), "Baseplate",
     R::WeightBox, "cmbBasPlaSST", 1, 1, "txtBasPlaThi", "", "MM THK. PLATE"},
    {lngIdxAncBol, "fmAncBol", "txtAncBolWei", &S::intAncBolRows, RowCountOf(lngIdxAncBol), "Anchor Bolt",
     R::WeightBox, "cmbAncBolSST", 1, 1, "cmbAncBolDia", "", "MM DIA. ANCHOR ROD"},
    {lngIdxIRol, "fmIRol", "txtIRolWei", &S::intIRolRows, RowCountOf(lngIdxIRol), "I-Section (Rolled)",
     R::WeightBox, "cmbIRolSST", 1, 1, "cmbIRolSec", "", ""},
    {lngIdxICol, "fmTapICol", "txtIColWei", &S::intIColRows, RowCountOf(lngIdxICol), "I-Column (Tapered)",
     R::TaperedColumn, "cmbIColSST", 1, 1, "txtIColFlaThi", "txtIColWebThi", "MM THK. PLATE"},
    {lngIdxIRaf, "fmTapIBea", "txtIRafWei", &S::intIRafRows, RowCountOf(lngIdxIRaf), "I-Beam (Tapered)",
     R::TaperedBeam, "cmbIRafSST", 1, 1, "txtIRafFlaThi", "txtIRafWebThi", "MM THK. PLATE"},
    {lngIdxTee, "fmTRol", "txtTeeWei", &S::intTeeRows, RowCountOf(lngIdxTee), "T-Rolled",
     R::WeightBox, "cmbTeeSST", 1, 1, "cmbTeeSec", "", ""},
    {lngIdxAngEquAngHR, "fmAngHR", "txtAngEquAngHRWei", &S::intAngEquAngHRRows, RowCountOf(lngIdxAngEquAngHR), "Equal Angle (HR)",
     R::WeightBox, "cmbAngEquAngHRSST", 1, 2, "cmbAngEquAngHRSec", "", ""},
    {lngIdxAngUneAngHR, "fmAngHR", "txtAngUneAngHRWei", &S::intAngUneAngHRRows, RowCountOf(lngIdxAngUneAngHR), "Unequal Angle (HR)",
     R::WeightBox, "cmbAngUneAngHRSST", 2, 2, "cmbAngUneAngHRSec", "", ""},
    {lngIdxAngEquAngCF, "fmAngCF", "txtAngEquAngCFWei", &S::intAngEquAngCFRows, RowCountOf(lngIdxAngEquAngCF), "L-Rolled (CF)",
     R::WeightBox, "cmbAngEquAngCFSST", 1, 1, "cmbAngEquAngCFSec", "", ""},
    {lngIdxCSecChaHR, "fmCRol", "txtCSecChaHRWei", &S::intCSecChaHRRows, RowCountOf(lngIdxCSecChaHR), "Channel (HR)",
     R::WeightBox, "cmbCSecChaHRSST", 1, 2, "cmbCSecChaHRSec", "", ""},
    {lngIdxCSecChaCF, "fmCRol", "txtCSecChaCFWei", &S::intCSecChaCFRows, RowCountOf(lngIdxCSecChaCF), "Channel (CF)",
     R::WeightBox, "cmbCSecChaCFSST", 2, 2, "cmbCSecChaCFSec", "", ""},
    {lngIdxTubSecSHS, "fmTubSec", "txtTubSecSHSWei", &S::intTubSecSHSRows, RowCountOf(lngIdxTubSecSHS), "Square Hollow Section",
     R::WeightBox, "cmbTubSecSHSSST", 1, 2, "cmbTubSecSHSSec", "", ""},
    {lngIdxTubSecRHS, "fmTubSec", "txtTubSecRHSWei", &S::intTubSecRHSRows, RowCountOf(lngIdxTubSecRHS), "Rectangular Hollow Section",
     R::WeightBox, "cmbTubSecRHSSST", 2, 2, "cmbTubSecRHSSec", "", ""},
    {lngIdxCirSecRod, "fmCirSec", "txtCirSecRodWei", &S::intCirSecRodRows, RowCountOf(lngIdxCirSecRod), "Circular Rod",
     R::WeightBox, "cmbCirSecRodSST", 1, 2, "txtCirSecRodDia", "", "MM DIA. ROD"},
    {lngIdxCirSecCHS, "fmCirSec", "txtCirSecCHSWei", &S::intCirSecCHSRows, RowCountOf(lngIdxCirSecCHS), "Circular Hollow Section",
     R::WeightBox, "cmbCirSecCHSSST", 2, 2, "cmbCirSecCHSSec", "", ""},
    {lngIdxHanRai, "fmHanRai", "txtHanRaiWei", &S::intHanRaiRows, RowCountOf(lngIdxHanRai), "Handrailing",
     R::WeightBox, "cmbHanRaiSST", 1, 1, "txtHanRaiLen", "", "M SEGMENT"},
    {lngIdxCagLad, "fmCagLad", "txtCagLadWei", &S::intCagLadRows, RowCountOf(lngIdxCagLad), "Caged Ladders",
     R::WeightBox, "cmbCagLadSST", 1, 1, "txtCagLadHei", "", "M HEIGHT"},
    {lngIdxStaCas, "fmStaCas", "txtStaCasWei", &S::intStaCasRows, RowCountOf(lngIdxStaCas), "Staircase",
     R::WeightBox, "cmbStaCasSST", 1, 1, "cmbStaCasID", "", " (ALL FLIGHTS)"},
    {lngIdxConPla, "fmCon", "txtConPlaWei", &S::intConPlaRows, RowCountOf(lngIdxConPla), "Connection Plate",
     R::WeightBox, "cmbConPlaSST", 1, 2, "txtConPlaThi", "", "MM THK. PLATE"},
    {lngIdxConBol, "fmCon", "txtConBolWei", &S::intConBolRows, RowCountOf(lngIdxConBol), "Connection Bolt",
     R::WeightBox, "cmbConBolSST", 2, 2, "cmbConBolDia", "", "MM DIA. BOLT"},
    {lngIdxPur, "fmPur", "txtPurWei", &S::intPurRows, RowCountOf(lngIdxPur), "Z-Purlin",
     R::WeightBox, "cmbPurSST", 1, 1, "cmbPurSec", "", " (MM)"},
    {lngIdxGir, "fmGir", "txtGirWei", &S::intGirRows, RowCountOf(lngIdxGir), "Z-Girt",
     R::WeightBox, "cmbGirSST", 1, 1, "cmbGirSec", "", " (MM)"},
    {lngIdxEavStr, "fmEavStr", "txtEavStrWei", &S::intEavStrRows, RowCountOf(lngIdxEavStr), "Eave Strut",
     R::WeightBox, "cmbEavStrSST", 1, 1, "cmbEavStrSec", "", " (MM)"},
    {lngIdxSagRod, "fmSagRod", "txtSagRodWei", &S::intSagRodRows, RowCountOf(lngIdxSagRod), "Sag Rod",
     R::WeightBox, "cmbSagRodSST", 1, 1, "txtSagRodDia", "", "MM DIA. ROD"},
    {lngIdxTriEavGut, "fmTriAndFla", "txtTriEavGutWei", &S::intTriEavGutRows, RowCountOf(lngIdxTriEavGut), "Eave Gutter",
     R::WeightBox, "cmbTriEavGutSST", 1, 8, "cmbTriEavGutTyp", "", "MM THK. SHEET"},
    {lngIdxTriValGut, "fmTriAndFla", "txtTriValGutWei", &S::intTriValGutRows, RowCountOf(lngIdxTriValGut), "Valley Gutter",
     R::WeightBox, "cmbTriValGutSST", 2, 8, "cmbTriValGutTyp", "", "MM THK. SHEET"},
    {lngIdxTriEavTri, "fmTriAndFla", "txtTriEavTriWei", &S::intTriEavTriRows, RowCountOf(lngIdxTriEavTri), "Eave Trim",
     R::WeightBox, "cmbTriEavTriSST", 3, 8, "cmbTriEavTriTyp", "", "MM THK. SHEET"},
    {lngIdxTriRakTri, "fmTriAndFla", "txtTriRakTriWei", &S::intTriRakTriRows, RowCountOf(lngIdxTriRakTri), "Gable Trim",
     R::WeightBox, "cmbTriRakTriSST", 4, 8, "cmbTriRakTriTyp", "", "MM THK. SHEET"},
    {lngIdxTriRidCap, "fmTriAndFla", "txtTriRidCapWei", &S::intTriRidCapRows, RowCountOf(lngIdxTriRidCap), "Ridge Cap",
     R::WeightBox, "cmbTriRidCapSST", 5, 8, "cmbTriRidCapTyp", "", "MM THK. SHEET"},
    {lngIdxTriPeaPan, "fmTriAndFla", "txtTriPeaPanWei", &S::intTriPeaPanRows, RowCountOf(lngIdxTriPeaPan), "Peak Cap",
     R::WeightBox, "cmbTriPeaPanSST", 6, 8, "cmbTriPeaPanTyp", "", "MM THK. SHEET"},
    {lngIdxTriMasTri, "fmTriAndFla", "txtTriMasTriWei", &S::intTriMasTriRows, RowCountOf(lngIdxTriMasTri), "Masonry Trim",
     R::WeightBox, "cmbTriMasTriSST", 7, 8, "cmbTriMasTriTyp", "", "MM THK. SHEET"},
    {lngIdxTriDow, "fmTriAndFla", "txtTriDowWei", &S::intTriDowRows, RowCountOf(lngIdxTriDow), "Downspout",
     R::WeightBox, "cmbTriDowSST", 8, 8, "cmbTriDowTyp", "", " (MM)"},
    {lngIdxSheRoo, "fmShe", "txtSheRooWei", &S::intSheRooRows, RowCountOf(lngIdxSheRoo), "Roof Sheet",
     R::WeightBox, "cmbSheRooSST", 1, 2, "cmbSheRooThi", "", "MM THK. SHEET"},
    {lngIdxSheSid, "fmShe", "txtSheSidWei", &S::intSheSidRows, RowCountOf(lngIdxSheSid), "Side Sheet",
     R::WeightBox, "cmbSheSidSST", 2, 2, "cmbSheSidThi", "", "MM THK. SHEET"},
    {lngIdxDecShe, "fmDecShe", "txtDecSheWei", &S::intDecSheRows, RowCountOf(lngIdxDecShe), "Deck Sheet",
     R::WeightBox, "cmbDecSheSST", 1, 1, "cmbDecSheThi", "", "MM THK. SHEET"},
    {lngIdxGra, "fmGra", "txtGraWei", &S::intGraRows, RowCountOf(lngIdxGra), "Grating",
     R::WeightBox, "cmbGraSST", 1, 1, "cmbGraSiz", "", " BAR SIZE (INCH)"},
    {lngIdxChePla, "fmChePla", "txtChePlaWei", &S::intChePlaRows, RowCountOf(lngIdxChePla), "Chequered Plate",
     R::WeightBox, "cmbChePlaSST", 1, 1, "cmbChePlaThi", "", "MM THK. CHQD. PLATE"},
}};

// The table of an index, compared in index order; nullptr for any other index.
const MemberTable* FindTable(int32_t index) {
    // Linear search in table order: the first row with the index wins. An index found in no row
    // gives nullptr, which both lookups below turn into an error.
    for (const MemberTable& table : kTables) {
        if (table.index == index) return &table;
    }
    return nullptr;
}

}  // namespace

// Read-only view over the whole table, in the order written above.
std::span<const MemberTable> MemberTables() { return kTables; }

void InitGlobals(Library& lib) {
    ProgramState& state = lib.state;
    // Screen updating is turned off and left off. A failure here is passed over.
    rt::Step([&] { lib.App().SetScreenUpdating(false); });
    // Pi is the host's worksheet function: no Application, no Pi.
    rt::Step([&] {
        (void)lib.App();
        // If the host call fails, dblPi keeps whatever it held before, and the row counts below
        // are still set.
        state.dblPi = rt::wsf::Pi();
    });
    // Overwrites every table's row count in ProgramState with its default. GetTableRowCount reads
    // these members, not the table, so its answer depends on this having run.
    for (const MemberTable& table : kTables) state.*table.rows = table.rowCount;
    // A fixed value, not taken from any table.
    state.intMaxSST = 30;
}

int32_t GetTableRowCount(Library& lib, int32_t index) {
    const MemberTable* table = FindTable(index);
    // An index missing from the table raises kErrNoRowCount with the index in the text, e.g. "No
    // row count defined for table index 99".
    if (table == nullptr) {
        throw rt::Error(kErrNoRowCount, "No row count defined for table index " + std::to_string(index));
    }
    // The count held in state, reached through the row's member pointer.
    return lib.state.*table->rows;
}

// lib is not used: the prefix comes from the table alone. For example, index lngIdxBasPla gives
// "txtBasPlaWei".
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
    // Both lookups find the same row, so once the row count succeeds the prefix lookup finds its
    // row too.
    std::string prefix = GetTableWeightPrefix(lib, index);
    MarkTableHasWeights(lib, form, flags, index, std::move(prefix), rows);
}

void MarkTableHasWeights(Library&, host::Form& form, PublicArray<int32_t>& flags, int32_t index,
                         std::string prefix, int32_t rows) {
    // Starts true and turns false at the first box holding a nonzero number. A rows value of 0 or
    // less skips the loop and writes 0.
    bool empty = true;
    for (int32_t row = 1; row <= rows; ++row) {
        // A box name is the prefix plus the row number counted from 1. With prefix "txtBasPlaWei"
        // and rows 3, the boxes read are txtBasPlaWei1 to txtBasPlaWei3. Each value is turned into
        // text and trimmed before it is tested.
        const std::string text = rt::Trim(rt::CStr(form.Controls(prefix + std::to_string(row)).Value()));
        // Blank boxes and text that reads as zero, such as "0", do not count. A box reading "12.5"
        // does, and ends the scan.
        if (!text.empty() && rt::Val(text) != 0) {
            empty = false;
            break;
        }
    }
    // Only the slot of this index is written: 1 when some box holds a weight, 0 otherwise.
    flags[index] = empty ? 0 : 1;
}

void RegisterTableIndexEntries(Registry& registry) {
    // The row count and prefix lookups are registered as functions that return values; the other
    // three are registered as procedures.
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
