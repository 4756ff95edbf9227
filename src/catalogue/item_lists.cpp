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

using S = ProgramState;

constexpr ItemListFamily kAnchorBolt{"cmbAncBolDia", &S::intAncBolRows, "WeiNonRolSec", 1};
constexpr ItemListFamily kEqualAngleCf{"cmbAngEquAngCFSec", &S::intAngEquAngCFRows, "WeiNonRolSec", 28};
constexpr ItemListFamily kChannelCf{"cmbCSecChaCFSec", &S::intCSecChaCFRows, "WeiNonRolSec", 4};
constexpr ItemListFamily kStairGrating{"cmbStaCasGraSiz", &S::intStaCasRows, "WeiNonRolSec", 22};
constexpr ItemListFamily kStairChequered{"cmbStaCasCheThi", &S::intStaCasRows, "WeiNonRolSec", 25};
constexpr ItemListFamily kConnectionBolt{"cmbConBolDia", &S::intConBolRows, "WeiNonRolSec", 7};
constexpr ItemListFamily kPurlin{"cmbPurSec", &S::intPurRows, "WeiNonRolSec", 10};
constexpr ItemListFamily kGirt{"cmbGirSec", &S::intGirRows, "WeiNonRolSec", 10};
constexpr ItemListFamily kEaveStrut{"cmbEavStrSec", &S::intEavStrRows, "WeiNonRolSec", 13};
constexpr ItemListFamily kEaveGutter{"cmbTriEavGutTyp", &S::intTriEavGutRows, "WeiTri", 1};
constexpr ItemListFamily kValleyGutter{"cmbTriValGutTyp", &S::intTriValGutRows, "WeiTri", 4};
constexpr ItemListFamily kEaveTrim{"cmbTriEavTriTyp", &S::intTriEavTriRows, "WeiTri", 7};
constexpr ItemListFamily kRakeTrim{"cmbTriRakTriTyp", &S::intTriRakTriRows, "WeiTri", 10};
constexpr ItemListFamily kRidgeCap{"cmbTriRidCapTyp", &S::intTriRidCapRows, "WeiTri", 13};
constexpr ItemListFamily kPeakPanel{"cmbTriPeaPanTyp", &S::intTriPeaPanRows, "WeiTri", 16};
constexpr ItemListFamily kMasonryTrim{"cmbTriMasTriTyp", &S::intTriMasTriRows, "WeiTri", 19};
constexpr ItemListFamily kDownspout{"cmbTriDowTyp", &S::intTriDowRows, "WeiTri", 22};
constexpr ItemListFamily kRoofSheet{"cmbSheRooThi", &S::intSheRooRows, "WeiNonRolSec", 16};
constexpr ItemListFamily kSideSheet{"cmbSheSidThi", &S::intSheSidRows, "WeiNonRolSec", 16};
constexpr ItemListFamily kDeckSheet{"cmbDecSheThi", &S::intDecSheRows, "WeiNonRolSec", 19};
constexpr ItemListFamily kGrating{"cmbGraSiz", &S::intGraRows, "WeiNonRolSec", 22};
constexpr ItemListFamily kChequeredPlate{"cmbChePlaThi", &S::intChePlaRows, "WeiNonRolSec", 25};

using ItemForm = FormFillers<ItemListFamily>;
constexpr ItemForm kItemForms[] = {
    {"fmAncBol", {&kAnchorBolt}},
    {"fmAngCF", {&kEqualAngleCf}},
    {"fmCRol", {&kChannelCf}},
    {"fmStaCas", {&kStairGrating, &kStairChequered}},
    {"fmCon", {&kConnectionBolt}},
    {"fmPur", {&kPurlin}},
    {"fmGir", {&kGirt}},
    {"fmEavStr", {&kEaveStrut}},
    {"fmTriAndFla",
     {&kEaveGutter, &kValleyGutter, &kEaveTrim, &kRakeTrim, &kRidgeCap, &kPeakPanel, &kMasonryTrim, &kDownspout}},
    {"fmShe", {&kRoofSheet, &kSideSheet}},
    {"fmDecShe", {&kDeckSheet}},
    {"fmGra", {&kGrating}},
    {"fmChePla", {&kChequeredPlate}},
};

}  // namespace

void FillItemFamily(Library& lib, const ItemListFamily* family, std::string& formName) {
    LeaveScreenUpdatingOff(lib);
    InitGlobals(lib);
    std::vector<rt::Variant> items;
    if (host::Worksheet* sheet = ProgramSheet(lib, family->sheet)) {
        rt::Step([&] {
            // A 32-bit row: an item column may run past row 32767.
            const int32_t lastRow = LastFilledRow(*sheet, family->column);
            items = ColumnCells(*sheet, family->column, 3, lastRow);
        });
    }
    host::Form* form = LoadedForm(lib, formName);
    if (form == nullptr) return;
    const int16_t rows = lib.state.*family->rows;
    for (int32_t row = 1; row <= rows; ++row) {
        host::Control* box = nullptr;
        rt::Step([&] { box = &form->Controls(family->prefix + std::to_string(row)); });
        if (box == nullptr) continue;
        if (!rt::Step([&] { box->Clear(); })) continue;
        AddListItems(*box, items, false);
    }
}

void FillNonRolledListsFor(Library& lib, std::string& formName) {
    DispatchFillers<ItemListFamily, 8>(lib, kItemForms, formName, &FillItemFamily);
}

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
