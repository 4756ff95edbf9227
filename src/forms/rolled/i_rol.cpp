// fmIRol: rolled I-sections, one table of 30 rows, the only rolled table
// with an extra percentage.
#include "catalogue/profile_change.h"
#include "catalogue/profile_lists.h"
#include "catalogue/section_lists.h"
#include "forms/frame.h"
#include "forms/rolled/rolled.h"
#include "weights/rolled_calc.h"

namespace kalvo {
namespace i_rol {

namespace {

constexpr FrameTable kTables[] = {
    {lngIdxIRol,
     kProfiledFields<lngIdxIRol, &OnRolledIProfileChange, RowAloneRoutine<&RecalcRolledIRow>()>,
     {"SaveRolledIData", "LoadRolledIData", BlockKind::Rolled, &FillRolledIProfileLists, &FillRolledISectionList}},
};

constexpr std::string_view kSheets[] = {"WeiIRol"};

constexpr FormFrame kFrame{
    .name = "fmIRol", .previous = "fmAncBol", .next = "fmTapICol", .sheets = kSheets, .tables = kTables};

}  // namespace
}  // namespace i_rol

const FormModule& RolledIModule() { return FrameModule<i_rol::kFrame>(); }

}  // namespace kalvo
