// fmTubSec: square and rectangular hollow sections, two tables of 15 rows
// that differ only in their names, sheets and catalogue cells.
#include "catalogue/profile_change.h"
#include "catalogue/profile_lists.h"
#include "catalogue/section_lists.h"
#include "forms/frame.h"
#include "forms/rolled/rolled.h"
#include "weights/rolled_calc.h"

namespace kalvo {
namespace tub_sec {

namespace {

constexpr FrameTable kTables[] = {
    {lngIdxTubSecSHS,
     kProfiledFields<lngIdxTubSecSHS, &OnShsProfileChange, RowAloneRoutine<&RecalcShsRow>()>,
     {"SaveShsData", "LoadShsData", BlockKind::Rolled, &FillShsProfileLists, &FillShsSectionList}},
    {lngIdxTubSecRHS,
     kProfiledFields<lngIdxTubSecRHS, &OnRhsProfileChange, RowAloneRoutine<&RecalcRhsRow>()>,
     {"SaveRhsData", "LoadRhsData", BlockKind::Rolled, &FillRhsProfileLists, &FillRhsSectionList}},
};

constexpr std::string_view kSheets[] = {"WeiSHS", "WeiRHS"};

constexpr FormFrame kFrame{
    .name = "fmTubSec", .previous = "fmCRol", .next = "fmCirSec", .sheets = kSheets, .tables = kTables};

}  // namespace
}  // namespace tub_sec

const FormModule& TubeSectionModule() { return FrameModule<tub_sec::kFrame>(); }

}  // namespace kalvo
