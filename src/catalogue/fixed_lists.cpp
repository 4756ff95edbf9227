/*
 * Fills the assembly forms' combo boxes with fixed item lists: plate shapes, single or double
 * types, base and floor types, and numbered IDs. Each FixedListFamily names a table and either a
 * schema list field, whose boxes repeat once per table row, or one named box. Families can chain
 * through next. The per-form fillers pass a span of families and FillFixedFamily to
 * DispatchByTableForm, and the registry also exposes FillFixedFamily bound to each single family.
 * Every box is cleared before it is filled, so a filler can run again without duplicating items.
 */
#include "catalogue/fixed_lists.h"

#include <span>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/member_schema.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "catalogue/catalogue_cells.h"
#include "catalogue/form_dispatch.h"
#include "host/forms.h"
#include "runtime/error.h"

namespace kalvo {
namespace {

// Each text array ends in nullptr, which is how AppendItems finds its end.
constexpr const char* kShapes[] = {"R", "C", "O", nullptr};
constexpr const char* kSingleDouble[] = {"SINGLE", "DOUBLE", nullptr};
constexpr const char* kBaseTypes[] = {"1", "2", "3", "4", "5", "6", "7", nullptr};
constexpr const char* kFloorTypes[] = {"1", "2", nullptr};
constexpr const char* kCagedLadderTypes[] = {"CHANNEL", "EQUAL ANGLE", "UNEQUAL ANGLE", nullptr};
constexpr const char* kStringerTypes[] = {"CHANNEL", "TUBE (RHS)", "TUBE (SHS)", "I-SECTION", nullptr};
constexpr const char* kBracingTypes[] = {"EQUAL ANGLE", "UNEQUAL ANGLE", "T-SECTION", nullptr};

// Only texts is set, with letter nullptr and count 0, so AppendItems takes its text branch.
constexpr FixedItems Texts(const char* const* texts) { return {texts, nullptr, 0}; }

// The lists of a table's list field, a box a row: a name the table's schema
// has no list of fails the build.
consteval FixedListFamily RowLists(TableIndex table, std::string_view field, FixedItems items) {
    if (!schema::HasListField(table, field)) throw "the table has no list field of this name";
    return {.table = table, .field = field, .items = items};
}

constexpr FixedListFamily kBasePlateShape = RowLists(lngIdxBasPla, "Sha", Texts(kShapes));
constexpr FixedListFamily kConnectionPlateShape = RowLists(lngIdxConPla, "Sha", Texts(kShapes));
constexpr FixedListFamily kEqualAngleHrType = RowLists(lngIdxAngEquAngHR, "Typ", Texts(kSingleDouble));
constexpr FixedListFamily kUnequalAngleHrType = RowLists(lngIdxAngUneAngHR, "Typ", Texts(kSingleDouble));
constexpr FixedListFamily kEqualAngleCfType = RowLists(lngIdxAngEquAngCF, "Typ", Texts(kSingleDouble));
constexpr FixedListFamily kChannelHrType = RowLists(lngIdxCSecChaHR, "Typ", Texts(kSingleDouble));
constexpr FixedListFamily kChannelCfType = RowLists(lngIdxCSecChaCF, "Typ", Texts(kSingleDouble));
constexpr FixedListFamily kPurlinMode = RowLists(lngIdxPur, "Mod", Texts(kSingleDouble));
constexpr FixedListFamily kGirtMode = RowLists(lngIdxGir, "Mod", Texts(kSingleDouble));
// With no texts and no letter, the count alone gives the numbers 1 to 3 as items.
constexpr FixedListFamily kSagRodLines = RowLists(lngIdxSagRod, "LinPerBay", {nullptr, nullptr, 3});
constexpr FixedListFamily kHandrailBaseType = RowLists(lngIdxHanRai, "BT", Texts(kBaseTypes));
// The letter "S" with count 9 gives S1 to S9. The flight IDs below give F1 to F99 the same way.
constexpr FixedListFamily kStaircaseId = RowLists(lngIdxStaCas, "ID", {nullptr, "S", 9});
constexpr FixedListFamily kFlightId = RowLists(lngIdxStaCas, "FliID", {nullptr, "F", 99});
constexpr FixedListFamily kFloorType = RowLists(lngIdxStaCas, "FloTyp", Texts(kFloorTypes));
// The assemblies' profile types: single boxes of the form, on no row.
constexpr FixedListFamily kCagedLadderStringerType{
    .table = lngIdxCagLad, .box = "cmbStringerProTyp", .items = Texts(kCagedLadderTypes)};
constexpr FixedListFamily kBracingType{.table = lngIdxStaCas, .box = "cmbBracingProTyp", .items = Texts(kBracingTypes)};
// next chains the bracing family, so one fill of this family refills cmbStringerProTyp and then
// cmbBracingProTyp.
constexpr FixedListFamily kStringerBracingType{
    .table = lngIdxStaCas, .box = "cmbStringerProTyp", .items = Texts(kStringerTypes), .next = &kBracingType};

// What each show-time filler fills; a form's families run in this order.
using Families = std::span<const FixedListFamily* const>;
constexpr const FixedListFamily* kPlateShapeLists[] = {&kBasePlateShape, &kConnectionPlateShape};
constexpr const FixedListFamily* kTypeLists[] = {&kEqualAngleHrType, &kUnequalAngleHrType, &kEqualAngleCfType,
                                                 &kChannelHrType,    &kChannelCfType,      &kPurlinMode,
                                                 &kGirtMode,         &kSagRodLines};
constexpr const FixedListFamily* kHandrailLists[] = {&kHandrailBaseType};
constexpr const FixedListFamily* kCagedLadderLists[] = {&kCagedLadderStringerType};
// The staircase filler runs the chained profile-type boxes first, then the three per-row families.
constexpr const FixedListFamily* kStaircaseLists[] = {&kStringerBracingType, &kStaircaseId, &kFlightId, &kFloorType};

void AppendItems(host::Control& box, const FixedItems& items) {
    // A text list takes precedence. letter and count are only read when texts is nullptr.
    if (items.texts != nullptr) {
        for (const char* const* text = items.texts; *text != nullptr; ++text) rt::Step([&] { box.AddItem(*text); });
        return;
    }
    for (int16_t n = 1; n <= items.count; ++n) {
        // Without a letter, the number itself is added rather than its text. With one, the letter
        // is prefixed, so "F" and 12 give "F12".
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
    // If the Controls lookup does not return, box stays nullptr and only this box is skipped, so
    // the remaining rows still fill.
    if (box == nullptr) return;
    // The box is cleared and filled through the one reference taken above,
    // so whatever a Change handler runs in between, the items land here.
    rt::Step([&] { box->Clear(); });
    AppendItems(*box, items);
}

void Dispatch(Library& lib, Families families, const std::string& formName) {
    // FillFixedFamily is the routine DispatchByTableForm is given to apply to the families it
    // selects for the form.
    DispatchByTableForm(lib, families, formName, &FillFixedFamily);
}

}  // namespace

void FillFixedFamily(Library& lib, const FixedListFamily* family, std::string& formName) {
    LeaveScreenUpdatingOff(lib);
    // Row families read their row count from lib.state below, so InitGlobals runs first for them.
    // Single-box families skip it.
    if (!family->field.empty()) rt::Step([&] { InitGlobals(lib); });
    host::Form* form = LoadedForm(lib, formName);
    // Without the loaded form nothing is filled and no error is raised.
    if (form == nullptr) return;
    for (const FixedListFamily* part = family; part != nullptr; part = part->next) {
        if (part->field.empty()) {
            FillBox(*form, part->box, part->items);
            continue;
        }
        // Row box names are the schema's list stem followed by the row number; row 3 uses stem +
        // "3".
        const std::string stem = schema::ListStem(part->table, part->field);
        // The -1 turns the table index into a position in MemberTables. rows points at the
        // ProgramState member holding that table's row count.
        const int16_t rows = lib.state.*MemberTables()[static_cast<size_t>(part->table) - 1].rows;
        // A row count of 0 fills no boxes, and the loop then moves on to any chained family.
        for (int32_t row = 1; row <= rows; ++row) FillBox(*form, stem + std::to_string(row), part->items);
    }
}

void FillPlateShapeListsFor(Library& lib, std::string& formName) { Dispatch(lib, kPlateShapeLists, formName); }
void FillTypeListsFor(Library& lib, std::string& formName) { Dispatch(lib, kTypeLists, formName); }
void FillHandrailListsFor(Library& lib, std::string& formName) { Dispatch(lib, kHandrailLists, formName); }
void FillCagedLadderListsFor(Library& lib, std::string& formName) { Dispatch(lib, kCagedLadderLists, formName); }
void FillStaircaseListsFor(Library& lib, std::string& formName) { Dispatch(lib, kStaircaseLists, formName); }

void FillCagedLadderStringerTypeList(Library& lib, std::string& formName) {
    FillFixedFamily(lib, &kCagedLadderStringerType, formName);
}
void FillStringerBracingTypeLists(Library& lib, std::string& formName) {
    FillFixedFamily(lib, &kStringerBracingType, formName);
}

void RegisterFixedListEntries(Registry& registry) {
    // Each entry binds a registry name to a routine. Where a family pointer is given, the entry
    // runs FillFixedFamily on that one family.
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
