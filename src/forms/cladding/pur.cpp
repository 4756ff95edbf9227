// fmPur: Z purlins, one table of 10 rows weighed from WeiNonRolSec column 10,
// single or double, per bay.
#include "forms/cladding/cladding.h"
#include "rowdata/readers.h"

namespace kalvo {
namespace pur {

namespace {

// Every field of a purlin row recalculates that row through RecalcPurlinRow.
constexpr auto kFields = kSchemaFields<lngIdxPur, FormRowRoutine<&RecalcPurlinRow>()>;

// Purlins also fill mode and bay, as girts do; both are weighed with the Moded formula.
void Read(Library& lib, int16_t& row, CatalogueRowValues& v) {
    ReadPurlinRow(lib, row, v.key, v.uniWei, v.mode, v.len, v.num, v.bay, v.ext, v.wei, v.sst);
}

// messageWhenMissing is on here; fmGir uses the same formula but leaves it off.
constexpr CatalogueRowTable kPurlin{.table = lngIdxPur,
                                    .fields = kFields,
                                    .read = &Read,
                                    .formula = CladdingFormula::Moded,
                                    .messageWhenMissing = true};

constexpr FrameTable kTables[] = {
    {lngIdxPur, kFields, {"SavePurlinData", "LoadPurlinData"}, "AfterUpdate"},
};
constexpr EntryDecl kEntries[] = {FormProcedure<&RecalcPurlinRow>("fmPur.RecalcPurlinRow")};
constexpr std::string_view kSheets[] = {"WeiNonRolSec"};

// Row memory for the catalogue rows, made under the form's name.
std::any MakeMemory() { return MakeCatalogueMemory("fmPur"); }

// Follows fmCon in the form order and comes before fmGir.
constexpr FormFrame kFrame{.name = "fmPur",
                           .previous = "fmCon",
                           .next = "fmGir",
                           .sheets = kSheets,
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeMemory};

}  // namespace
}  // namespace pur

// The shared catalogue routine, driven by kPurlin.
void RecalcPurlinRow(Library& lib, host::Form& form, int16_t& row) { RecalcCatalogueRow(lib, pur::kPurlin, form, row); }

const FormModule& PurlinModule() { return FrameModule<pur::kFrame>(); }

}  // namespace kalvo
