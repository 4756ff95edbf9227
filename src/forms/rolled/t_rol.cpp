// fmTRol: rolled tees, one table of 15 rows.
#include "catalogue/profile_change.h"
#include "catalogue/profile_lists.h"
#include "catalogue/section_lists.h"
#include "forms/frame.h"
#include "forms/rolled/rolled.h"
#include "weights/rolled_calc.h"

namespace kalvo {
namespace t_rol {

namespace {

// One table: picking a profile runs OnTeeProfileChange, any other input recalculates only its own
// row through RecalcTeeRow, and the block names its save and load routines and its list fillers.
constexpr FrameTable kTables[] = {
    {lngIdxTee,
     kProfiledFields<lngIdxTee, &OnTeeProfileChange, RowAloneRoutine<&RecalcTeeRow>()>,
     {"SaveTeeData", "LoadTeeData", BlockKind::Rolled, &FillTeeProfileLists, &FillTeeSectionList}},
};

constexpr std::string_view kSheets[] = {"WeiTee"};

// Neighbours by form name: fmTapIBea before, fmAngHR after.
constexpr FormFrame kFrame{
    .name = "fmTRol", .previous = "fmTapIBea", .next = "fmAngHR", .sheets = kSheets, .tables = kTables};

}  // namespace
}  // namespace t_rol

const FormModule& TeeModule() { return FrameModule<t_rol::kFrame>(); }

}  // namespace kalvo
