// fmGir: Z girts, one table of 10 rows weighed from WeiNonRolSec column 10,
// single or double, per bay; the form shows no message of its own.
#include "forms/cladding/cladding.h"
#include "rowdata/readers.h"

namespace kalvo {
namespace gir {

namespace {

constexpr auto kFields = kSchemaFields<lngIdxGir, FormRowRoutine<&RecalcGirtRow>()>;

void Read(Library& lib, int16_t& row, CatalogueRowValues& v) {
    ReadGirtRow(lib, row, v.key, v.uniWei, v.mode, v.len, v.num, v.bay, v.ext, v.wei, v.sst);
}

constexpr CatalogueRowTable kGirt{
    .table = lngIdxGir, .fields = kFields, .read = &Read, .formula = CladdingFormula::Moded};

constexpr FrameTable kTables[] = {
    {lngIdxGir, kFields, {"SaveGirtData", "LoadGirtData"}, "AfterUpdate"},
};
constexpr EntryDecl kEntries[] = {FormProcedure<&RecalcGirtRow>("fmGir.RecalcGirtRow")};
constexpr std::string_view kSheets[] = {"WeiNonRolSec"};

std::any MakeMemory() { return MakeCatalogueMemory("fmGir"); }

constexpr FormFrame kFrame{.name = "fmGir",
                           .previous = "fmPur",
                           .next = "fmEavStr",
                           .sheets = kSheets,
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeMemory};

}  // namespace
}  // namespace gir

void RecalcGirtRow(Library& lib, host::Form& form, int16_t& row) { RecalcCatalogueRow(lib, gir::kGirt, form, row); }

const FormModule& GirtModule() { return FrameModule<gir::kFrame>(); }

}  // namespace kalvo
