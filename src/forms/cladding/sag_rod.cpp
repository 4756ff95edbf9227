// fmSagRod: sag rods, one table of 10 rows weighed from first principles.

#include "base/form_registry.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "base/steel.h"
#include "forms/cladding/cladding.h"
#include "rowdata/readers.h"

namespace kalvo {
namespace sag_rod {

namespace {

constexpr auto kFields = kSchemaFields<lngIdxSagRod, FormRowRoutine<&RecalcSagRodRow>()>;

constexpr FrameTable kTables[] = {
    {lngIdxSagRod, kFields, {"SaveSagRodData", "LoadSagRodData"}, "AfterUpdate"},
};
constexpr EntryDecl kEntries[] = {FormProcedure<&RecalcSagRodRow>("fmSagRod.RecalcSagRodRow")};

// No Open Section Database: a sag rod needs no catalogue.
constexpr FormFrame kFrame{.name = "fmSagRod",
                           .previous = "fmEavStr",
                           .next = "fmTriAndFla",
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeSagRodMemory};

}  // namespace
}  // namespace sag_rod

void RecalcSagRodRow(Library& lib, host::Form& form, int16_t& row) { WeighSagRodRow(lib, form, sag_rod::kFields, row); }

const FormModule& SagRodModule() { return FrameModule<sag_rod::kFrame>(); }

}  // namespace kalvo
