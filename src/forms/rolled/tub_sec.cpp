// fmTubSec: square and rectangular hollow sections, two tables of 15 rows
// that differ only in their names, sheets and catalogue cells.
#include "catalogue/profile_change.h"
#include "catalogue/profile_lists.h"
#include "catalogue/section_lists.h"
#include "forms/frame.h"
#include "forms/rolled/rolled.h"
#include "weights/rolled_calc.h"

namespace kalvo {

namespace {

// The fields of a hollow-section table, bound to its profile routine and
// its calculator.
template <void (*Profile)(Library&, int16_t&, bool), void (*Recalc)(Library&, int16_t&)>
constexpr FrameField kHollowFields[] = {
    ComboField("Pro", ProfileRoutine<Profile>()),
    ComboField("Sec", RowAloneRoutine<Recalc>()),
    TextField("UniWei"),
    TextField("Len", RowAloneRoutine<Recalc>()),
    TextField("Num", RowAloneRoutine<Recalc>()),
    TextField("Wei"),
    ComboField("SST"),
    TextField("Rem"),
};

constexpr FrameTable kTables[] = {
    {lngIdxTubSecSHS, "TubSecSHS", kHollowFields<&OnShsProfileChange, &RecalcShsRow>,
     {"SaveShsData", "LoadShsData", BlockKind::Rolled, &FillShsProfileLists, &FillShsSectionList}},
    {lngIdxTubSecRHS, "TubSecRHS", kHollowFields<&OnRhsProfileChange, &RecalcRhsRow>,
     {"SaveRhsData", "LoadRhsData", BlockKind::Rolled, &FillRhsProfileLists, &FillRhsSectionList}},
};

constexpr std::string_view kSheets[] = {"WeiSHS", "WeiRHS"};

constexpr FormFrame kFrame{
    .name = "fmTubSec", .previous = "fmCRol", .next = "fmCirSec", .sheets = kSheets, .tables = kTables};

}  // namespace

const FormModule& TubeSectionModule() { return FrameModule<kFrame>(); }

}  // namespace kalvo
