// fmAngHR: hot-rolled equal and unequal angles, two tables that differ only
// in their names, row counts and catalogue sheets (one catalogue cell, B3).
#include "catalogue/profile_change.h"
#include "catalogue/profile_lists.h"
#include "catalogue/section_lists.h"
#include "forms/frame.h"
#include "forms/rolled/rolled.h"
#include "weights/rolled_calc.h"

namespace kalvo {

namespace {

// The fields of an angle table, bound to its profile routine and its calculator.
template <void (*Profile)(Library&, int16_t&, bool), void (*Recalc)(Library&, int16_t&)>
constexpr FrameField kAngleFields[] = {
    ComboField("Pro", ProfileRoutine<Profile>()),
    ComboField("Sec", RowAloneRoutine<Recalc>()),
    TextField("UniWei"),
    ComboField("Typ", RowAloneRoutine<Recalc>()),
    TextField("Len", RowAloneRoutine<Recalc>()),
    TextField("Num", RowAloneRoutine<Recalc>()),
    TextField("Wei"),
    ComboField("SST"),
    TextField("Rem"),
};

constexpr FrameTable kTables[] = {
    {lngIdxAngEquAngHR, "AngEquAngHR", kAngleFields<&OnEqualAngleHrProfileChange, &RecalcEqualAngleHrRow>,
     {"SaveEqualAngleHrData", "LoadEqualAngleHrData", BlockKind::Rolled, &FillEqualAngleHrProfileLists,
      &FillEqualAngleHrSectionList}},
    {lngIdxAngUneAngHR, "AngUneAngHR", kAngleFields<&OnUnequalAngleHrProfileChange, &RecalcUnequalAngleHrRow>,
     {"SaveUnequalAngleHrData", "LoadUnequalAngleHrData", BlockKind::Rolled, &FillUnequalAngleHrProfileLists,
      &FillUnequalAngleHrSectionList}},
};

constexpr std::string_view kSheets[] = {"WeiEquAngHR", "WeiUneAngHR"};

constexpr FormFrame kFrame{
    .name = "fmAngHR", .previous = "fmTRol", .next = "fmAngCF", .sheets = kSheets, .tables = kTables};

}  // namespace

const FormModule& HotRolledAngleModule() { return FrameModule<kFrame>(); }

}  // namespace kalvo
