#include "catalogue/fixed_lists.h"

#include "base/entry_args.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "catalogue/catalogue_cells.h"
#include "catalogue/form_dispatch.h"
#include "host/forms.h"
#include "runtime/error.h"

namespace kalvo {
namespace {

using S = ProgramState;

constexpr const char* kShapes[] = {"R", "C", "O", nullptr};
constexpr const char* kSingleDouble[] = {"SINGLE", "DOUBLE", nullptr};
constexpr const char* kBaseTypes[] = {"1", "2", "3", "4", "5", "6", "7", nullptr};
constexpr const char* kFloorTypes[] = {"1", "2", nullptr};
constexpr const char* kCagedLadderTypes[] = {"CHANNEL", "EQUAL ANGLE", "UNEQUAL ANGLE", nullptr};
constexpr const char* kStringerTypes[] = {"CHANNEL", "TUBE (RHS)", "TUBE (SHS)", "I-SECTION", nullptr};
constexpr const char* kBracingTypes[] = {"EQUAL ANGLE", "UNEQUAL ANGLE", "T-SECTION", nullptr};

constexpr FixedItems Texts(const char* const* texts) { return {texts, nullptr, 0}; }

constexpr FixedListFamily kBasePlateShape{"cmbBasPlaSha", &S::intBasPlaRows, Texts(kShapes), nullptr};
constexpr FixedListFamily kConnectionPlateShape{"cmbConPlaSha", &S::intConPlaRows, Texts(kShapes), nullptr};
constexpr FixedListFamily kEqualAngleHrType{"cmbAngEquAngHRTyp", &S::intAngEquAngHRRows, Texts(kSingleDouble), nullptr};
constexpr FixedListFamily kUnequalAngleHrType{"cmbAngUneAngHRTyp", &S::intAngUneAngHRRows, Texts(kSingleDouble),
                                              nullptr};
constexpr FixedListFamily kEqualAngleCfType{"cmbAngEquAngCFTyp", &S::intAngEquAngCFRows, Texts(kSingleDouble), nullptr};
constexpr FixedListFamily kChannelHrType{"cmbCSecChaHRTyp", &S::intCSecChaHRRows, Texts(kSingleDouble), nullptr};
constexpr FixedListFamily kChannelCfType{"cmbCSecChaCFTyp", &S::intCSecChaCFRows, Texts(kSingleDouble), nullptr};
constexpr FixedListFamily kPurlinMode{"cmbPurMod", &S::intPurRows, Texts(kSingleDouble), nullptr};
constexpr FixedListFamily kGirtMode{"cmbGirMod", &S::intGirRows, Texts(kSingleDouble), nullptr};
constexpr FixedListFamily kSagRodLines{"cmbSagRodLinPerBay", &S::intSagRodRows, {nullptr, nullptr, 3}, nullptr};
constexpr FixedListFamily kHandrailBaseType{"cmbHanRaiBT", &S::intHanRaiRows, Texts(kBaseTypes), nullptr};
constexpr FixedListFamily kCagedLadderStringerType{"cmbStringerProTyp", nullptr, Texts(kCagedLadderTypes), nullptr};
constexpr FixedListFamily kBracingType{"cmbBracingProTyp", nullptr, Texts(kBracingTypes), nullptr};
constexpr FixedListFamily kStringerBracingType{"cmbStringerProTyp", nullptr, Texts(kStringerTypes), &kBracingType};
constexpr FixedListFamily kStaircaseId{"cmbStaCasID", &S::intStaCasRows, {nullptr, "S", 9}, nullptr};
constexpr FixedListFamily kFlightId{"cmbStaCasFliID", &S::intStaCasRows, {nullptr, "F", 99}, nullptr};
constexpr FixedListFamily kFloorType{"cmbStaCasFloTyp", &S::intStaCasRows, Texts(kFloorTypes), nullptr};

using FixedForm = FormFillers<FixedListFamily, 4>;
constexpr FixedForm kPlateShapeForms[] = {
    {"fmBasPla", {&kBasePlateShape}},
    {"fmCon", {&kConnectionPlateShape}},
};
constexpr FixedForm kTypeForms[] = {
    {"fmAngHR", {&kEqualAngleHrType, &kUnequalAngleHrType}},
    {"fmAngCF", {&kEqualAngleCfType}},
    {"fmCRol", {&kChannelHrType, &kChannelCfType}},
    {"fmPur", {&kPurlinMode}},
    {"fmGir", {&kGirtMode}},
    {"fmSagRod", {&kSagRodLines}},
};
constexpr FixedForm kHandrailForms[] = {{"fmHanRai", {&kHandrailBaseType}}};
constexpr FixedForm kCagedLadderForms[] = {{"fmCagLad", {&kCagedLadderStringerType}}};
constexpr FixedForm kStaircaseForms[] = {{"fmStaCas", {&kStringerBracingType, &kStaircaseId, &kFlightId, &kFloorType}}};

void AppendItems(host::Control& box, const FixedItems& items) {
    if (items.texts != nullptr) {
        for (const char* const* text = items.texts; *text != nullptr; ++text) rt::Step([&] { box.AddItem(*text); });
        return;
    }
    for (int16_t n = 1; n <= items.count; ++n) {
        if (items.letter == nullptr) {
            rt::Step([&] { box.AddItem(n); });
        } else {
            rt::Step([&] { box.AddItem(items.letter + std::to_string(n)); });
        }
    }
}

void FillBox(host::Form& form, const std::string& name, const FixedItems& items) {
    host::Control* box = nullptr;
    rt::Step([&] { box = &form.Controls(name); });
    if (box == nullptr) return;
    // The box is cleared and filled through the one reference taken above,
    // so whatever a Change handler runs in between, the items land here.
    rt::Step([&] { box->Clear(); });
    AppendItems(*box, items);
}

template <size_t N>
void Dispatch(Library& lib, const FixedForm (&forms)[N], const std::string& formName) {
    DispatchFillers<FixedListFamily, 4>(lib, forms, formName, &FillFixedFamily);
}

}  // namespace

void FillFixedFamily(Library& lib, const FixedListFamily* family, std::string& formName) {
    LeaveScreenUpdatingOff(lib);
    if (family->rows != nullptr) rt::Step([&] { InitGlobals(lib); });
    host::Form* form = LoadedForm(lib, formName);
    if (form == nullptr) return;
    for (const FixedListFamily* part = family; part != nullptr; part = part->next) {
        if (part->rows == nullptr) {
            FillBox(*form, part->box, part->items);
            continue;
        }
        const int16_t rows = lib.state.*part->rows;
        for (int32_t row = 1; row <= rows; ++row) FillBox(*form, part->box + std::to_string(row), part->items);
    }
}

void FillPlateShapeListsFor(Library& lib, std::string& formName) { Dispatch(lib, kPlateShapeForms, formName); }
void FillTypeListsFor(Library& lib, std::string& formName) { Dispatch(lib, kTypeForms, formName); }
void FillHandrailListsFor(Library& lib, std::string& formName) { Dispatch(lib, kHandrailForms, formName); }
void FillCagedLadderListsFor(Library& lib, std::string& formName) { Dispatch(lib, kCagedLadderForms, formName); }
void FillStaircaseListsFor(Library& lib, std::string& formName) { Dispatch(lib, kStaircaseForms, formName); }

void FillCagedLadderStringerTypeList(Library& lib, std::string& formName) {
    FillFixedFamily(lib, &kCagedLadderStringerType, formName);
}
void FillStringerBracingTypeLists(Library& lib, std::string& formName) {
    FillFixedFamily(lib, &kStringerBracingType, formName);
}

void RegisterFixedListEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&FillPlateShapeListsFor>("FillPlateShapeListsFor"),
        StandardProcedure<&FillTypeListsFor>("FillTypeListsFor"),
        StandardProcedure<&FillHandrailListsFor>("FillHandrailListsFor"),
        StandardProcedure<&FillCagedLadderListsFor>("FillCagedLadderListsFor"),
        StandardProcedure<&FillStaircaseListsFor>("FillStaircaseListsFor"),
        StandardProcedure<&FillFixedFamily, &kBasePlateShape>("FillBasePlateShapeLists"),
        StandardProcedure<&FillFixedFamily, &kConnectionPlateShape>("FillConnectionPlateShapeLists"),
        StandardProcedure<&FillFixedFamily, &kEqualAngleHrType>("FillEqualAngleHrTypeLists"),
        StandardProcedure<&FillFixedFamily, &kUnequalAngleHrType>("FillUnequalAngleHrTypeLists"),
        StandardProcedure<&FillFixedFamily, &kEqualAngleCfType>("FillEqualAngleCfTypeLists"),
        StandardProcedure<&FillFixedFamily, &kChannelHrType>("FillChannelHrTypeLists"),
        StandardProcedure<&FillFixedFamily, &kChannelCfType>("FillChannelCfTypeLists"),
        StandardProcedure<&FillFixedFamily, &kPurlinMode>("FillPurlinModLists"),
        StandardProcedure<&FillFixedFamily, &kGirtMode>("FillGirtModLists"),
        StandardProcedure<&FillFixedFamily, &kSagRodLines>("FillSagRodLinesPerBayLists"),
        StandardProcedure<&FillFixedFamily, &kHandrailBaseType>("FillHandrailBaseTypeLists"),
        StandardProcedure<&FillFixedFamily, &kCagedLadderStringerType>("FillCagedLadderStringerTypeList"),
        StandardProcedure<&FillFixedFamily, &kStringerBracingType>("FillStringerBracingTypeLists"),
        StandardProcedure<&FillFixedFamily, &kStaircaseId>("FillRowStaircaseIdLists"),
        StandardProcedure<&FillFixedFamily, &kFlightId>("FillRowFlightIdLists"),
        StandardProcedure<&FillFixedFamily, &kFloorType>("FillRowFloorTypeLists"),
        // The staircase row procedures under their second names: the same routines.
        StandardProcedure<&FillStaircaseListsFor>("FillStaircaseLists"),
        StandardProcedure<&FillFixedFamily, &kStaircaseId>("FillStaircaseIdLists"),
        StandardProcedure<&FillFixedFamily, &kFlightId>("FillFlightIdLists"),
        StandardProcedure<&FillFixedFamily, &kFloorType>("FillFloorTypeLists"),
        StandardProcedure<&FillFixedFamily, &kStringerBracingType>("FillStaircaseProfileTypeLists"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
