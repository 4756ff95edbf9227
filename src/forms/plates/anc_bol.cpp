// fmAncBol: the anchor bolts, member table 2 (10 rows).
#include "base/library.h"
#include "forms/frame.h"
#include "forms/plates/plates.h"
#include "rowdata/readers.h"

namespace kalvo {
namespace anc_bol {

namespace {

BoltRowMemory& AnchorBoltMemory(Library& lib, host::Form& form) { return StateOf<AncBolState>(lib, form).ancBol; }

constexpr EntryThunk kRecalc = FormRowRoutine<&RecalcAnchorBoltRow>();

// The third family of row entry points is on the unit-weight box: on the
// remark box it would erase a remark typed into a row without a diameter.
constexpr auto kFields = SchemaFields<lngIdxAncBol>(kRecalc, {{"UniWei", kRecalc}});
constexpr BoltTable kAnchorBolts{.table = lngIdxAncBol,
                                 .fields = kFields,
                                 .blankOnZeroValue = true,
                                 .reader = &ReadAnchorBoltRow,
                                 .memory = &AnchorBoltMemory};

constexpr FrameTable kTables[] = {
    {lngIdxAncBol, kFields, {"SaveAnchorBoltData", "LoadAnchorBoltData"}, kPlateRowEvent},
};

constexpr EntryDecl kEntries[] = {
    FormProcedure<&RecalcAnchorBoltRow>("fmAncBol.RecalcAnchorBoltRow"),
};

std::any MakeState() { return AncBolState{}; }

constexpr FormFrame kFrame{.name = "fmAncBol",
                           .previous = "fmBasPla",
                           .next = "fmIRol",
                           .sheets = kPlateSheets,
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeState};

}  // namespace
}  // namespace anc_bol

void RecalcAnchorBoltRow(Library& lib, host::Form& form, int16_t& row) {
    RecalcBoltRow(lib, form, anc_bol::kAnchorBolts, row);
}

const FormModule& AnchorBoltModule() { return FrameModule<anc_bol::kFrame>(); }

}  // namespace kalvo
