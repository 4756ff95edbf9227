// fmGra: the gratings, member table 36 (15 rows).
#include "base/library.h"
#include "forms/frame.h"
#include "forms/plates/plates.h"
#include "rowdata/readers.h"

namespace kalvo {
namespace gra {

namespace {

AreaRowMemory& GratingMemory(Library& lib, host::Form& form) { return StateOf<GraState>(lib, form).gra; }

constexpr auto kFields = SchemaFields<lngIdxGra>(FormRowRoutine<&RecalcGratingRow>());
// With notLoadedMessage false, RecalcAreaRow returns silently when fmGra is not loaded, where the
// chequered plates show a message.
constexpr AreaTable kGratings{.table = lngIdxGra,
                              .fields = kFields,
                              .notLoadedMessage = false,
                              .reader = &ReadGratingRow,
                              .memory = &GratingMemory};

constexpr FrameTable kTables[] = {
    {lngIdxGra, kFields, {"SaveGratingData", "LoadGratingData"}, kPlateRowEvent},
};

constexpr EntryDecl kEntries[] = {
    FormProcedure<&RecalcGratingRow>("fmGra.RecalcGratingRow"),
};

std::any MakeState() { return GraState{}; }

// Navigation runs fmDecShe, fmGra, fmChePla.
constexpr FormFrame kFrame{.name = "fmGra",
                           .previous = "fmDecShe",
                           .next = "fmChePla",
                           .sheets = kPlateSheets,
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeState};

}  // namespace
}  // namespace gra

// The entry point's row passed by reference reaches RecalcAreaRow by value, so the caller's row is
// never changed.
void RecalcGratingRow(Library& lib, host::Form& form, int16_t& row) { RecalcAreaRow(lib, form, gra::kGratings, row); }

const FormModule& GratingModule() { return FrameModule<gra::kFrame>(); }

}  // namespace kalvo
