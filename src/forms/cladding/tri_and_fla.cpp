// fmTriAndFla: gutters, trims, caps, panels and downspouts, eight tables of
// three rows, each weighed from its own block of WeiTri.
#include "forms/cladding/cladding.h"
#include "rowdata/readers.h"

namespace kalvo {
namespace tri_and_fla {

namespace {

// One trim table: its fields, its reader over the row memory and its descriptor.
#define KALVO_TRIM_TABLE(Name, index, Reader, Routine)                                  \
    constexpr auto& k##Name##Fields = kSchemaFields<index, FormRowRoutine<&Routine>()>; \
    void Read##Name(Library& lib, int16_t& row, CatalogueRowValues& v) {                \
        Reader(lib, row, v.key, v.uniWei, v.len, v.num, v.wei, v.sst);                  \
    }                                                                                   \
    constexpr CatalogueRowTable k##Name{                                                \
        .table = index, .fields = k##Name##Fields, .read = &Read##Name, .formula = CladdingFormula::Linear};

// Each use defines three names from Name: KALVO_TRIM_TABLE(EaveGutter, ...) gives
// kEaveGutterFields (a reference to its kSchemaFields instance), ReadEaveGutter and kEaveGutter.
// Every table reads key, unit weight, length, count, weight and sst and is weighed with the Linear
// formula. The routines are named here before they are defined because cladding.h declares them.
KALVO_TRIM_TABLE(EaveGutter, lngIdxTriEavGut, ReadEaveGutterRow, RecalcEaveGutterRow)
KALVO_TRIM_TABLE(ValleyGutter, lngIdxTriValGut, ReadValleyGutterRow, RecalcValleyGutterRow)
KALVO_TRIM_TABLE(EaveTrim, lngIdxTriEavTri, ReadEaveTrimRow, RecalcEaveTrimRow)
KALVO_TRIM_TABLE(RakeTrim, lngIdxTriRakTri, ReadRakeTrimRow, RecalcRakeTrimRow)
KALVO_TRIM_TABLE(RidgeCap, lngIdxTriRidCap, ReadRidgeCapRow, RecalcRidgeCapRow)
KALVO_TRIM_TABLE(PeakPanel, lngIdxTriPeaPan, ReadPeakPanelRow, RecalcPeakPanelRow)
KALVO_TRIM_TABLE(MasonryTrim, lngIdxTriMasTri, ReadMasonryTrimRow, RecalcMasonryTrimRow)
KALVO_TRIM_TABLE(Downspout, lngIdxTriDow, ReadDownspoutRow, RecalcDownspoutRow)
#undef KALVO_TRIM_TABLE

// In the order the SST check runs and the store keeps them.
constexpr FrameTable kTables[] = {
    {lngIdxTriEavGut, kEaveGutterFields, {"SaveEaveGutterData", "LoadEaveGutterData"}, "AfterUpdate"},
    {lngIdxTriValGut, kValleyGutterFields, {"SaveValleyGutterData", "LoadValleyGutterData"}, "AfterUpdate"},
    {lngIdxTriEavTri, kEaveTrimFields, {"SaveEaveTrimData", "LoadEaveTrimData"}, "AfterUpdate"},
    {lngIdxTriRakTri, kRakeTrimFields, {"SaveRakeTrimData", "LoadRakeTrimData"}, "AfterUpdate"},
    {lngIdxTriRidCap, kRidgeCapFields, {"SaveRidgeCapData", "LoadRidgeCapData"}, "AfterUpdate"},
    {lngIdxTriPeaPan, kPeakPanelFields, {"SavePeakPanelData", "LoadPeakPanelData"}, "AfterUpdate"},
    {lngIdxTriMasTri, kMasonryTrimFields, {"SaveMasonryTrimData", "LoadMasonryTrimData"}, "AfterUpdate"},
    {lngIdxTriDow, kDownspoutFields, {"SaveDownspoutData", "LoadDownspoutData"}, "AfterUpdate"},
};
// One entry for each table, in the same order as kTables.
constexpr EntryDecl kEntries[] = {
    FormProcedure<&RecalcEaveGutterRow>("fmTriAndFla.RecalcEaveGutterRow"),
    FormProcedure<&RecalcValleyGutterRow>("fmTriAndFla.RecalcValleyGutterRow"),
    FormProcedure<&RecalcEaveTrimRow>("fmTriAndFla.RecalcEaveTrimRow"),
    FormProcedure<&RecalcRakeTrimRow>("fmTriAndFla.RecalcRakeTrimRow"),
    FormProcedure<&RecalcRidgeCapRow>("fmTriAndFla.RecalcRidgeCapRow"),
    FormProcedure<&RecalcPeakPanelRow>("fmTriAndFla.RecalcPeakPanelRow"),
    FormProcedure<&RecalcMasonryTrimRow>("fmTriAndFla.RecalcMasonryTrimRow"),
    FormProcedure<&RecalcDownspoutRow>("fmTriAndFla.RecalcDownspoutRow"),
};
// All eight tables read the same sheet.
constexpr std::string_view kSheets[] = {"WeiTri"};

// Row memory for the catalogue rows, made under the form's name.
std::any MakeMemory() { return MakeCatalogueMemory("fmTriAndFla"); }

// Sits between fmSagRod and fmShe in the form order.
constexpr FormFrame kFrame{.name = "fmTriAndFla",
                           .previous = "fmSagRod",
                           .next = "fmShe",
                           .sheets = kSheets,
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeMemory};

}  // namespace
}  // namespace tri_and_fla

// Defines the eight public routines declared in cladding.h, outside the file's namespaces so they
// match those declarations. Each forwards to RecalcCatalogueRow with its table; for example,
// RecalcDownspoutRow uses tri_and_fla::kDownspout.
#define KALVO_TRIM_ROUTINE(Routine, table) \
    void Routine(Library& lib, host::Form& form, int16_t& row) { RecalcCatalogueRow(lib, table, form, row); }
KALVO_TRIM_ROUTINE(RecalcEaveGutterRow, tri_and_fla::kEaveGutter)
KALVO_TRIM_ROUTINE(RecalcValleyGutterRow, tri_and_fla::kValleyGutter)
KALVO_TRIM_ROUTINE(RecalcEaveTrimRow, tri_and_fla::kEaveTrim)
KALVO_TRIM_ROUTINE(RecalcRakeTrimRow, tri_and_fla::kRakeTrim)
KALVO_TRIM_ROUTINE(RecalcRidgeCapRow, tri_and_fla::kRidgeCap)
KALVO_TRIM_ROUTINE(RecalcPeakPanelRow, tri_and_fla::kPeakPanel)
KALVO_TRIM_ROUTINE(RecalcMasonryTrimRow, tri_and_fla::kMasonryTrim)
KALVO_TRIM_ROUTINE(RecalcDownspoutRow, tri_and_fla::kDownspout)
#undef KALVO_TRIM_ROUTINE

const FormModule& TrimAndFlashingModule() { return FrameModule<tri_and_fla::kFrame>(); }

}  // namespace kalvo
