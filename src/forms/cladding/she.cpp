// fmShe: roof and side sheets, two tables of 10 rows weighed by area from
// WeiNonRolSec column 16.
#include "forms/cladding/cladding.h"
#include "rowdata/readers.h"

namespace kalvo {
namespace she {

namespace {

// Two schemas, one for each table, each field recalculating through its own table's routine.
constexpr auto kRoofFields = kSchemaFields<lngIdxSheRoo, FormRowRoutine<&RecalcRoofSheetRow>()>;
constexpr auto kSideFields = kSchemaFields<lngIdxSheSid, FormRowRoutine<&RecalcSideSheetRow>()>;

// The two readers differ only in the stored table they read; each fills width and area as well as
// the linear fields.
void ReadRoof(Library& lib, int16_t& row, CatalogueRowValues& v) {
    ReadRoofSheetRow(lib, row, v.key, v.uniWei, v.len, v.wid, v.are, v.num, v.ext, v.wei, v.sst);
}
void ReadSide(Library& lib, int16_t& row, CatalogueRowValues& v) {
    ReadSideSheetRow(lib, row, v.key, v.uniWei, v.len, v.wid, v.are, v.num, v.ext, v.wei, v.sst);
}

// Both tables share the Sheet formula; only the table index, the fields and the reader differ.
constexpr CatalogueRowTable kRoof{
    .table = lngIdxSheRoo, .fields = kRoofFields, .read = &ReadRoof, .formula = CladdingFormula::Sheet};
constexpr CatalogueRowTable kSide{
    .table = lngIdxSheSid, .fields = kSideFields, .read = &ReadSide, .formula = CladdingFormula::Sheet};

// Each table is saved and loaded under its own entry names.
constexpr FrameTable kTables[] = {
    {lngIdxSheRoo, kRoofFields, {"SaveRoofSheetData", "LoadRoofSheetData"}, "AfterUpdate"},
    {lngIdxSheSid, kSideFields, {"SaveSideSheetData", "LoadSideSheetData"}, "AfterUpdate"},
};
// One entry for each table, so each table's rows recalculate through their own routine.
constexpr EntryDecl kEntries[] = {
    FormProcedure<&RecalcRoofSheetRow>("fmShe.RecalcRoofSheetRow"),
    FormProcedure<&RecalcSideSheetRow>("fmShe.RecalcSideSheetRow"),
};
constexpr std::string_view kSheets[] = {"WeiNonRolSec"};

// Row memory for the catalogue rows, made under the form's name.
std::any MakeMemory() { return MakeCatalogueMemory("fmShe"); }

// Sits between fmTriAndFla and fmDecShe in the form order.
constexpr FormFrame kFrame{.name = "fmShe",
                           .previous = "fmTriAndFla",
                           .next = "fmDecShe",
                           .sheets = kSheets,
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeMemory};

}  // namespace
}  // namespace she

// Roof rows use kRoof and side rows use kSide; both go through the same catalogue routine.
void RecalcRoofSheetRow(Library& lib, host::Form& form, int16_t& row) {
    RecalcCatalogueRow(lib, she::kRoof, form, row);
}
void RecalcSideSheetRow(Library& lib, host::Form& form, int16_t& row) {
    RecalcCatalogueRow(lib, she::kSide, form, row);
}

const FormModule& SheetingModule() { return FrameModule<she::kFrame>(); }

}  // namespace kalvo
