// fmTapICol: tapered I-columns, one table of 15 rows weighed from their plates.
#include "forms/tapered/tapered.h"

namespace kalvo {
namespace tap_i_col {

namespace {

constexpr auto kFields = kSchemaFields<lngIdxICol, FormRowRoutine<&RecalcTaperedColumnRow>()>;

constexpr TaperedTable kColumn{.table = lngIdxICol, .fields = kFields, .arrays = kTaperedColumnArrays};

constexpr FrameTable kTables[] = {
    {lngIdxICol, kFields, {"SaveTaperedColumnData", "LoadTaperedColumnData"}, "AfterUpdate"},
};

constexpr EntryDecl kEntries[] = {
    FormProcedure<&RecalcTaperedColumnRow>("fmTapICol.RecalcTaperedColumnRow"),
};

// No Open Section Database: the plates need no catalogue.
constexpr FormFrame kFrame{
    .name = "fmTapICol", .previous = "fmIRol", .next = "fmTapIBea", .tables = kTables, .entries = kEntries};

}  // namespace
}  // namespace tap_i_col

void RecalcTaperedColumnRow(Library& lib, host::Form&, int16_t& row) { RecalcTaperedRow(lib, tap_i_col::kColumn, row); }

const FormModule& TaperedColumnModule() { return FrameModule<tap_i_col::kFrame>(); }

}  // namespace kalvo
