// fmCon: the connection plates (member table 19) and connection bolts
// (table 20), 30 rows each; the SST check runs on both tables always.
#include "base/library.h"
#include "forms/frame.h"
#include "forms/plates/plates.h"
#include "rowdata/readers.h"

namespace kalvo {
namespace con {

namespace {

// Both tables' memories live in the one ConState of each fmCon instance.
PlateRowMemory& ConnectionPlateMemory(Library& lib, host::Form& form) { return StateOf<ConState>(lib, form).conPla; }
BoltRowMemory& ConnectionBoltMemory(Library& lib, host::Form& form) { return StateOf<ConState>(lib, form).conBol; }

// Named once because the bolt fields are built from it twice, at 324 and 343.
constexpr EntryThunk kBoltRecalc = FormRowRoutine<&RecalcConnectionBoltRow>();
constexpr const auto& kPlateFields = kPlateTableFields<lngIdxConPla, FormRowRoutine<&ApplyConnectionPlateShape>(),
                                                       FormRowRoutine<&RecalcConnectionPlateRow>()>;
// Every bolt input runs RecalcConnectionBoltRow; unlike the anchor bolts, no extra entry is added.
constexpr const auto& kBoltFields = kSchemaFields<lngIdxConBol, kBoltRecalc>;
// Without baseSlotAndOpenArea, the shape rule only finds an already loaded fmCon and does not
// enable the area box first.
constexpr PlateTable kConnectionPlates{.table = lngIdxConPla,
                                       .fields = kPlateFields,
                                       .baseSlotAndOpenArea = false,
                                       .reader = &ReadConnectionPlateRow,
                                       .memory = &ConnectionPlateMemory};
// blankOnZeroValue is the opposite of the anchor bolt table's setting, so RecalcBoltRow treats the
// two tables differently.
constexpr BoltTable kConnectionBolts{.table = lngIdxConBol,
                                     .fields = kBoltFields,
                                     .blankOnZeroValue = false,
                                     .reader = &ReadConnectionBoltRow,
                                     .memory = &ConnectionBoltMemory};

// Each table has its own save and load pair; the plate table comes first, then the bolt table.
constexpr FrameTable kTables[] = {
    {lngIdxConPla,
     kPlateTableFields<lngIdxConPla, FormRowRoutine<&ApplyConnectionPlateShape>(),
                       FormRowRoutine<&RecalcConnectionPlateRow>()>,
     {"SaveConnectionPlateData", "LoadConnectionPlateData"},
     kPlateRowEvent},
    {lngIdxConBol,
     kSchemaFields<lngIdxConBol, kBoltRecalc>,
     {"SaveConnectionBoltData", "LoadConnectionBoltData"},
     kPlateRowEvent},
};

constexpr EntryDecl kEntries[] = {
    FormProcedure<&ApplyConnectionPlateShape>("fmCon.ApplyConnectionPlateShape"),
    FormProcedure<&RecalcConnectionPlateRow>("fmCon.RecalcConnectionPlateRow"),
    FormProcedure<&RecalcConnectionBoltRow>("fmCon.RecalcConnectionBoltRow"),
};

std::any MakeState() { return ConState{}; }

// Navigation runs fmStaCas, fmCon, fmPur.
constexpr FormFrame kFrame{.name = "fmCon",
                           .previous = "fmStaCas",
                           .next = "fmPur",
                           .sheets = kPlateSheets,
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeState};

}  // namespace
}  // namespace con

// The form argument is unused; ApplyPlateShape finds fmCon through the table.
void ApplyConnectionPlateShape(Library& lib, host::Form&, int16_t& row) {
    ApplyPlateShape(lib, con::kConnectionPlates, row);
}
void RecalcConnectionPlateRow(Library& lib, host::Form& form, int16_t& row) {
    RecalcPlateRow(lib, form, con::kConnectionPlates, row);
}
// Bolt rows keep their memory in the same ConState as the plate rows.
void RecalcConnectionBoltRow(Library& lib, host::Form& form, int16_t& row) {
    RecalcBoltRow(lib, form, con::kConnectionBolts, row);
}

const FormModule& ConnectionModule() { return FrameModule<con::kFrame>(); }

}  // namespace kalvo
