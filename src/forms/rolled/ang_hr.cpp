// fmAngHR: hot-rolled equal and unequal angles, two tables that differ only
// in their names, row counts and catalogue sheets (one catalogue cell, B3).
#include "catalogue/profile_change.h"
#include "catalogue/profile_lists.h"
#include "catalogue/section_lists.h"
#include "forms/frame.h"
#include "forms/rolled/rolled.h"
#include "weights/rolled_calc.h"

namespace kalvo {
namespace ang_hr {

namespace {

constexpr FrameTable kTables[] = {
    {lngIdxAngEquAngHR,
     kProfiledFields<lngIdxAngEquAngHR, &OnEqualAngleHrProfileChange, RowAloneRoutine<&RecalcEqualAngleHrRow>()>,
     {"SaveEqualAngleHrData", "LoadEqualAngleHrData", BlockKind::Rolled, &FillEqualAngleHrProfileLists,
      &FillEqualAngleHrSectionList}},
    {lngIdxAngUneAngHR,
     kProfiledFields<lngIdxAngUneAngHR, &OnUnequalAngleHrProfileChange, RowAloneRoutine<&RecalcUnequalAngleHrRow>()>,
     {"SaveUnequalAngleHrData", "LoadUnequalAngleHrData", BlockKind::Rolled, &FillUnequalAngleHrProfileLists,
      &FillUnequalAngleHrSectionList}},
};

constexpr std::string_view kSheets[] = {"WeiEquAngHR", "WeiUneAngHR"};

constexpr FormFrame kFrame{
    .name = "fmAngHR", .previous = "fmTRol", .next = "fmAngCF", .sheets = kSheets, .tables = kTables};

}  // namespace
}  // namespace ang_hr

const FormModule& HotRolledAngleModule() { return FrameModule<ang_hr::kFrame>(); }

}  // namespace kalvo
