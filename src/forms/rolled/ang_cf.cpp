// fmAngCF: cold-formed equal angles, one table of 10 rows picked straight
// from column 28 of WeiNonRolSec; the form keeps the row's working arrays
// per instance.
#include <any>

#include "forms/frame.h"
#include "forms/rolled/rolled.h"
#include "weights/own_rows.h"

namespace kalvo {
namespace ang_cf {

namespace {

constexpr EntryThunk kRecalc = FormRowRoutine<&RecalcEqualAngleCfRow>();

constexpr FrameTable kTables[] = {
    {lngIdxAngEquAngCF, kSchemaFields<lngIdxAngEquAngCF, kRecalc>, {"SaveEqualAngleCfData", "LoadEqualAngleCfData"}},
};

constexpr std::string_view kSheets[] = {"WeiNonRolSec"};

constexpr EntryDecl kEntries[] = {
    FormProcedure<&RecalcEqualAngleCfRow>("fmAngCF.RecalcEqualAngleCfRow"),
};

std::any MakeState() { return EqualAngleCfState{}; }

constexpr FormFrame kFrame{.name = "fmAngCF",
                           .previous = "fmAngHR",
                           .next = "fmCRol",
                           .sheets = kSheets,
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeState};

}  // namespace
}  // namespace ang_cf

const FormModule& ColdFormedAngleModule() { return FrameModule<ang_cf::kFrame>(); }

}  // namespace kalvo
