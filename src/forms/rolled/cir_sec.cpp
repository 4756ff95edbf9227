// fmCirSec: round bars weighed from their diameter (the form's own row
// routine, arrays per instance) and circular hollow sections from WeiCHS
// under the catalogue in FormData B7.
#include <any>

#include "catalogue/profile_change.h"
#include "catalogue/profile_lists.h"
#include "catalogue/section_lists.h"
#include "forms/frame.h"
#include "forms/rolled/rolled.h"
#include "weights/own_rows.h"
#include "weights/rolled_calc.h"

namespace kalvo {
namespace cir_sec {

namespace {

constexpr EntryThunk kRoundBar = FormRowRoutine<&RecalcCircularRodRow>();
constexpr EntryThunk kHollow = RowAloneRoutine<&RecalcCircularHollowRow>();

constexpr FrameTable kTables[] = {
    {lngIdxCirSecRod, kSchemaFields<lngIdxCirSecRod, kRoundBar>, {"SaveCircularRodData", "LoadCircularRodData"}},
    {lngIdxCirSecCHS,
     kProfiledFields<lngIdxCirSecCHS, &OnCircularHollowProfileChange, kHollow>,
     {"SaveCircularHollowData", "LoadCircularHollowData", BlockKind::Rolled, &FillCircularHollowProfileLists,
      &FillCircularHollowSectionList}},
};

constexpr std::string_view kSheets[] = {"WeiCHS"};

constexpr EntryDecl kEntries[] = {
    FormProcedure<&RecalcCircularRodRow>("fmCirSec.RecalcCircularRodRow"),
};

std::any MakeState() { return CircularRodState{}; }

constexpr FormFrame kFrame{.name = "fmCirSec",
                           .previous = "fmTubSec",
                           .next = "fmHanRai",
                           .sheets = kSheets,
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeState};

}  // namespace
}  // namespace cir_sec

const FormModule& CircularSectionModule() { return FrameModule<cir_sec::kFrame>(); }

}  // namespace kalvo
