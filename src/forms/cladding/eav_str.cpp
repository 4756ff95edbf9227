// fmEavStr: eave struts, one table of 10 rows weighed from WeiNonRolSec column 13.
#include "forms/cladding/cladding.h"
#include "rowdata/readers.h"

namespace kalvo {
namespace eav_str {

namespace {

// Every field of an eave strut row recalculates that row through RecalcEaveStrutRow.
constexpr auto kFields = kSchemaFields<lngIdxEavStr, FormRowRoutine<&RecalcEaveStrutRow>()>;

// Eave struts fill no width, area, mode, bay or extra field, only key, unit weight, length, count,
// weight and sst.
void Read(Library& lib, int16_t& row, CatalogueRowValues& v) {
    ReadEaveStrutRow(lib, row, v.key, v.uniWei, v.len, v.num, v.wei, v.sst);
}

// The Linear formula, the same one the trim tables use.
constexpr CatalogueRowTable kEaveStrut{
    .table = lngIdxEavStr, .fields = kFields, .read = &Read, .formula = CladdingFormula::Linear};

constexpr FrameTable kTables[] = {
    {lngIdxEavStr, kFields, {"SaveEaveStrutData", "LoadEaveStrutData"}, "AfterUpdate"},
};
constexpr EntryDecl kEntries[] = {FormProcedure<&RecalcEaveStrutRow>("fmEavStr.RecalcEaveStrutRow")};
constexpr std::string_view kSheets[] = {"WeiNonRolSec"};

// Row memory for the catalogue rows, made under the form's name.
std::any MakeMemory() { return MakeCatalogueMemory("fmEavStr"); }

// Sits between fmGir and fmSagRod in the form order.
constexpr FormFrame kFrame{.name = "fmEavStr",
                           .previous = "fmGir",
                           .next = "fmSagRod",
                           .sheets = kSheets,
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeMemory};

}  // namespace
}  // namespace eav_str

// The shared catalogue routine, driven by kEaveStrut.
void RecalcEaveStrutRow(Library& lib, host::Form& form, int16_t& row) {
    RecalcCatalogueRow(lib, eav_str::kEaveStrut, form, row);
}

const FormModule& EaveStrutModule() { return FrameModule<eav_str::kFrame>(); }

}  // namespace kalvo
