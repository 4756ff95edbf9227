// fmTapIBea: tapered I-beams, one table of 20 rows weighed from their plates.
#include "forms/tapered/tapered.h"

namespace kalvo {
namespace tap_i_bea {

namespace {

constexpr auto kFields = kSchemaFields<lngIdxIRaf, FormRowRoutine<&RecalcTaperedBeamRow>()>;

constexpr TaperedTable kBeam{.table = lngIdxIRaf, .fields = kFields, .arrays = kTaperedBeamArrays};

constexpr FrameTable kTables[] = {
    {lngIdxIRaf, kFields, {"SaveTaperedBeamData", "LoadTaperedBeamData"}, "AfterUpdate"},
};

constexpr EntryDecl kEntries[] = {
    FormProcedure<&RecalcTaperedBeamRow>("fmTapIBea.RecalcTaperedBeamRow"),
};

// No Open Section Database: the plates need no catalogue.
constexpr FormFrame kFrame{
    .name = "fmTapIBea", .previous = "fmTapICol", .next = "fmTRol", .tables = kTables, .entries = kEntries};

}  // namespace
}  // namespace tap_i_bea

void RecalcTaperedBeamRow(Library& lib, host::Form&, int16_t& row) { RecalcTaperedRow(lib, tap_i_bea::kBeam, row); }

const FormModule& TaperedBeamModule() { return FrameModule<tap_i_bea::kFrame>(); }

}  // namespace kalvo
