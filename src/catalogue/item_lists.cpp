/*
 * Fills the item-list combo boxes of member forms from catalogue columns on the program's sheets.
 * Each family names a table and one of its list fields, and the schema's block for that pair gives
 * the sheet and column to read. FillItemFamily reads that column once, from row 3 down, and puts
 * the same entries into the box of every row the table currently has. Each box is found by the
 * field's stem plus the row number. FillNonRolledListsFor picks the families whose table belongs
 * to the named form and runs FillItemFamily for each under resume-next.
 */
#include "catalogue/item_lists.h"

#include <vector>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "catalogue/catalogue_cells.h"
#include "catalogue/form_dispatch.h"
#include "host/forms.h"
#include "host/worksheet.h"
#include "runtime/error.h"

namespace kalvo {
namespace {

using schema::ItemBlockOf;

// Each family pairs a table index with a field stem, and FillItemFamily reads the sheet and column
// that the schema's block for that pair supplies.
constexpr ItemListFamily kAnchorBolt = ItemBlockOf(lngIdxAncBol, "Dia");
constexpr ItemListFamily kEqualAngleCf = ItemBlockOf(lngIdxAngEquAngCF, "Sec");
constexpr ItemListFamily kChannelCf = ItemBlockOf(lngIdxCSecChaCF, "Sec");
// The staircase table carries two item lists, grating size and chequered-plate thickness, so it
// has two families and two named entries.
constexpr ItemListFamily kStairGrating = ItemBlockOf(lngIdxStaCas, "GraSiz");
constexpr ItemListFamily kStairChequered = ItemBlockOf(lngIdxStaCas, "CheThi");
constexpr ItemListFamily kConnectionBolt = ItemBlockOf(lngIdxConBol, "Dia");
constexpr ItemListFamily kPurlin = ItemBlockOf(lngIdxPur, "Sec");
constexpr ItemListFamily kGirt = ItemBlockOf(lngIdxGir, "Sec");
constexpr ItemListFamily kEaveStrut = ItemBlockOf(lngIdxEavStr, "Sec");
constexpr ItemListFamily kEaveGutter = ItemBlockOf(lngIdxTriEavGut, "Typ");
constexpr ItemListFamily kValleyGutter = ItemBlockOf(lngIdxTriValGut, "Typ");
constexpr ItemListFamily kEaveTrim = ItemBlockOf(lngIdxTriEavTri, "Typ");
constexpr ItemListFamily kRakeTrim = ItemBlockOf(lngIdxTriRakTri, "Typ");
constexpr ItemListFamily kRidgeCap = ItemBlockOf(lngIdxTriRidCap, "Typ");
constexpr ItemListFamily kPeakPanel = ItemBlockOf(lngIdxTriPeaPan, "Typ");
constexpr ItemListFamily kMasonryTrim = ItemBlockOf(lngIdxTriMasTri, "Typ");
constexpr ItemListFamily kDownspout = ItemBlockOf(lngIdxTriDow, "Typ");
constexpr ItemListFamily kRoofSheet = ItemBlockOf(lngIdxSheRoo, "Thi");
constexpr ItemListFamily kSideSheet = ItemBlockOf(lngIdxSheSid, "Thi");
constexpr ItemListFamily kDeckSheet = ItemBlockOf(lngIdxDecShe, "Thi");
constexpr ItemListFamily kGrating = ItemBlockOf(lngIdxGra, "Siz");
constexpr ItemListFamily kChequeredPlate = ItemBlockOf(lngIdxChePla, "Thi");

}  // namespace

void FillItemFamily(Library& lib, const ItemListFamily* family, std::string& formName) {
    LeaveScreenUpdatingOff(lib);
    // The row count is read from lib.state further down, only after this call.
    InitGlobals(lib);
    // Stays empty when the sheet is missing or the read fails; the boxes are then still cleared
    // and left with no entries.
    std::vector<rt::Variant> items;
    if (host::Worksheet* sheet = ProgramSheet(lib, family->sheet)) {
        // Under resume-next: a failing read of the column leaves items empty rather than ending
        // the fill.
        rt::Step([&] {
            // A 32-bit row: an item column may run past row 32767.
            const int32_t lastRow = LastFilledRow(*sheet, family->column);
            // Read once and shared: every row's box gets the same entries, in sheet order.
            items = ColumnCells(*sheet, family->column, 3, lastRow);
        });
    }
    host::Form* form = LoadedForm(lib, formName);
    // With no loaded form, no box is cleared or filled.
    if (form == nullptr) return;
    // Table indexes count from 1, so the table's entry sits one place lower in MemberTables();
    // e.g. a table index of 3 reads element 2.
    const MemberTable& table = MemberTables()[static_cast<size_t>(family->table) - 1];
    const std::string prefix = schema::ListStem(family->table, family->field);
    // rows is a pointer to a member of the program state, so the count is whatever the state holds
    // now, not a number fixed in the schema.
    const int16_t rows = lib.state.*table.rows;
    for (int32_t row = 1; row <= rows; ++row) {
        host::Control* box = nullptr;
        // A control name the form lacks leaves box null under resume-next, and that row is
        // skipped; e.g. prefix "cmbAncBolDia" and row 2 look up "cmbAncBolDia2".
        rt::Step([&] { box = &form->Controls(prefix + std::to_string(row)); });
        if (box == nullptr) continue;
        // A box that cannot be cleared is not appended to, so a failed clear never leaves the old
        // entries with the new ones after them.
        if (!rt::Step([&] { box->Clear(); })) continue;
        AddListItems(*box, items, false);
    }
}

// The form's item-list fields in index order, each filled under resume-next.
void FillNonRolledListsFor(Library& lib, std::string& formName) {
    // The dispatcher switches screen updating off even when no family matches the name.
    DispatchByTableForm(lib, schema::kItemBlocks, formName, &FillItemFamily);
}

// Exposes the per-form dispatcher and one named entry per family; each named entry binds
// FillItemFamily to one of the families above.
void RegisterItemListEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&FillNonRolledListsFor>("FillNonRolledListsFor"),
        StandardProcedure<&FillItemFamily, &kAnchorBolt>("FillAnchorBoltDiameterLists"),
        StandardProcedure<&FillItemFamily, &kEqualAngleCf>("FillEqualAngleCfSectionLists"),
        StandardProcedure<&FillItemFamily, &kChannelCf>("FillChannelCfSectionLists"),
        StandardProcedure<&FillItemFamily, &kStairGrating>("FillStaircaseGratingSizeLists"),
        StandardProcedure<&FillItemFamily, &kStairChequered>("FillStaircaseChequeredPlateLists"),
        StandardProcedure<&FillItemFamily, &kConnectionBolt>("FillConnectionBoltDiameterLists"),
        StandardProcedure<&FillItemFamily, &kPurlin>("FillPurlinSectionLists"),
        StandardProcedure<&FillItemFamily, &kGirt>("FillGirtSectionLists"),
        StandardProcedure<&FillItemFamily, &kEaveStrut>("FillEaveStrutSectionLists"),
        StandardProcedure<&FillItemFamily, &kEaveGutter>("FillEaveGutterTypeLists"),
        StandardProcedure<&FillItemFamily, &kValleyGutter>("FillValleyGutterTypeLists"),
        StandardProcedure<&FillItemFamily, &kEaveTrim>("FillEaveTrimTypeLists"),
        StandardProcedure<&FillItemFamily, &kRakeTrim>("FillRakeTrimTypeLists"),
        StandardProcedure<&FillItemFamily, &kRidgeCap>("FillRidgeCapTypeLists"),
        StandardProcedure<&FillItemFamily, &kPeakPanel>("FillPeakPanelTypeLists"),
        StandardProcedure<&FillItemFamily, &kMasonryTrim>("FillMasonryTrimTypeLists"),
        StandardProcedure<&FillItemFamily, &kDownspout>("FillDownspoutTypeLists"),
        StandardProcedure<&FillItemFamily, &kRoofSheet>("FillRoofSheetThicknessLists"),
        StandardProcedure<&FillItemFamily, &kSideSheet>("FillSideSheetThicknessLists"),
        StandardProcedure<&FillItemFamily, &kDeckSheet>("FillDeckSheetThicknessLists"),
        StandardProcedure<&FillItemFamily, &kGrating>("FillGratingSizeLists"),
        StandardProcedure<&FillItemFamily, &kChequeredPlate>("FillChequeredPlateThicknessLists"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
