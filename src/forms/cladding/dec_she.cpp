// fmDecShe: deck sheets, one table of 10 rows weighed by area from
// WeiNonRolSec column 19.
#include "forms/cladding/cladding.h"
#include "rowdata/readers.h"

namespace kalvo {
namespace dec_she {

namespace {

// Every field of a deck sheet row recalculates that row through RecalcDeckSheetRow.
constexpr auto kFields = kSchemaFields<lngIdxDecShe, FormRowRoutine<&RecalcDeckSheetRow>()>;

// Copies the stored row into the shared value record; deck sheets, like roof and side sheets, also
// fill width and area.
void Read(Library& lib, int16_t& row, CatalogueRowValues& v) {
    ReadDeckSheetRow(lib, row, v.key, v.uniWei, v.len, v.wid, v.are, v.num, v.ext, v.wei, v.sst);
}

// The Deck formula weighs the row from the values Read fills.
constexpr CatalogueRowTable kDeckSheet{
    .table = lngIdxDecShe, .fields = kFields, .read = &Read, .formula = CladdingFormula::Deck};

constexpr FrameTable kTables[] = {
    {lngIdxDecShe, kFields, {"SaveDeckSheetData", "LoadDeckSheetData"}, "AfterUpdate"},
};
constexpr EntryDecl kEntries[] = {FormProcedure<&RecalcDeckSheetRow>("fmDecShe.RecalcDeckSheetRow")};
constexpr std::string_view kSheets[] = {"WeiNonRolSec"};

// Row memory for the catalogue rows, made under the form's name.
std::any MakeMemory() { return MakeCatalogueMemory("fmDecShe"); }

// Sits between fmShe and fmGra in the form order.
constexpr FormFrame kFrame{.name = "fmDecShe",
                           .previous = "fmShe",
                           .next = "fmGra",
                           .sheets = kSheets,
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeMemory};

}  // namespace
}  // namespace dec_she

// The whole recalculation is the shared catalogue routine, driven by kDeckSheet.
void RecalcDeckSheetRow(Library& lib, host::Form& form, int16_t& row) {
    RecalcCatalogueRow(lib, dec_she::kDeckSheet, form, row);
}

const FormModule& DeckSheetModule() { return FrameModule<dec_she::kFrame>(); }

}  // namespace kalvo
