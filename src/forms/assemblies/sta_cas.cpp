// fmStaCas: the staircase described once, up to 20 flights weighed.
#include <string>

#include "base/entry_args.h"
#include "base/form_registry.h"
#include "base/library.h"
#include "base/message_texts.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "catalogue/catalogue_cells.h"
#include "catalogue/lookup.h"
#include "catalogue/profile_change.h"
#include "catalogue/stringer_lists.h"
#include "forms/assemblies/assemblies.h"
#include "forms/assemblies/assembly_design.h"
#include "forms/assemblies/assembly_handlers.h"
#include "forms/assemblies/chosen_section.h"
#include "forms/assemblies/help_pages.h"
#include "forms/assemblies/option_groups.h"
#include "forms/frame.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "weights/assembly_calc.h"
#include "weights/row_controls.h"
#include "weights/weight_support.h"
#include "workbook/clearing.h"

namespace kalvo {
namespace sta_cas {

namespace {

// The form's name, used to find the loaded form in ShowChoices and ApplyStaircaseFloorType and
// handed as formName to the list fillers; the entry names in kEntries spell the same name out
// literally, so a rename must change both.
constexpr const char* kForm = "fmStaCas";

// As Clear leaves the form: no bracing, its inputs disabled.
constexpr CommonInput kCommon[] = {
    {kCmb, "cmbStringerProTyp", "Rolled"},
    {kCmb, "cmbStringerPro", "Profile"},
    {kCmb, "cmbStringerSec", "Section"},
    {kTxt, "txtStringerSecUniWei", "kg/m", kLocked},
    {kOpt, "optBraYes", "Bracing", kPlain, nullptr, "Bra"},
    {kOpt, "optBraNo", "No bracing", kOn, nullptr, "Bra"},
    {kCmb, "cmbBracingProTyp", "Bracing type", kOff, "lblBra1"},
    {kCmb, "cmbBracingPro", "Bracing profile", kOff, "lblBra2"},
    {kCmb, "cmbBracingSec", "Bracing section", kOff, "lblBra3"},
    {kTxt, "txtBracingSecUniWei", "kg/m", kOffLocked, "lblBra4"},
    {kTxt, "txtStaCasWidOve", "Overall width"},
    {kTxt, "txtStaCasWidFli", "Flight width"},
    {kTxt, "txtStaCasWidFli1", "Flight width", kOff, nullptr, nullptr, false},
    {kTxt, "txtStaCasTreWid", "Tread width"},
    {kTxt, "txtStaCasTreNsg", "Tread nosing"},
    {kTxt, "txtStaCasFlaPlaWid", "Flat plate width"},
    {kTxt, "txtStaCasFlaPlaThi", "Flat plate thk."},
};
// One block feeds both the form design (Decorate adds these inputs) and the store (AdjustBlock
// takes its stored names from it), so an input added to kCommon is drawn and saved with no further
// wiring.
constexpr CommonBlock kCommonBlock{"StaCas", "Staircase", kCommon};

// The form's one row table: the list changes, the bracing options, the flight width handler and
// RecalcAll all recalculate through it, with the row count read from ProgramState::intStaCasRows.
constexpr AssemblyTable kTable{
    .form = kForm, .rows = &ProgramState::intStaCasRows, .rowRoutine = &RecalcStaircaseRow, .initGlobalsFirst = true};

// Only forwards its arguments, so that a function of exactly this signature has an address for the
// stringer type ListChange below.
void StringerTypeChange(Library& lib, const std::string& formName, bool blank) {
    OnStaircaseStringerProfileTypeChange(lib, formName, blank);
}
// Each of the four list boxes that feed another list gets a ListChange on this form's table;
// kEntries binds each one to its box's Change entry through OnListInputChange.
constexpr ListChange kStringerTypeChange{&kTable, &StringerTypeChange, true};
constexpr ListChange kStringerProfileChange{&kTable, &OnStringerProfileChange, true};
constexpr ListChange kBracingTypeChange{&kTable, &OnStaircaseBracingProfileTypeChange, true};
constexpr ListChange kBracingProfileChange{&kTable, &OnStaircaseBracingProfileChange, true};

// The profile types handed with cmbBracingProTyp to the Yes option; the No option names no box and
// passes an empty list.
constexpr const char* kBracingTypes[] = {"EQUAL ANGLE", "UNEQUAL ANGLE", "T-SECTION"};
// The mode numbers must match the group's step tables: 1 runs kStaircaseBracing.mode1, where
// bracing is chosen, and 2 runs mode2, the mode AfterClear also sets.
constexpr GroupOption kBracingYes{
    &kTable, "optBraYes", &kStaircaseBracing, 1, OptionStyle::Bracing, "cmbBracingProTyp", kBracingTypes};
constexpr GroupOption kBracingNo{&kTable, "optBraNo", &kStaircaseBracing, 2, OptionStyle::Bracing, nullptr, {}};

// The flight width shows again in its disabled copy.
void OnFlightWidthChange(Library& lib, host::Form& form) {
    // Nothing is copied or recalculated while the store is loading the form or while handlers are
    // held off, so bulk writes do not set off a recalculation each.
    if (lib.state.blnLoading || !lib.state.blnEventsOn) return;
    host::Control& copy = form.Controls("txtStaCasWidFli1");
    copy.SetValue(form.Controls("txtStaCasWidFli").Value());
    // Disabled again after each write so the copy stays read-only, as its kOff entry in kCommon
    // declares.
    copy.SetEnabled(false);
    // Every row is recalculated, not only one, because this entry belongs to the width box and not
    // to a row.
    RecalcAllRows(lib, form, &kTable);
}

void OnFloorTypeChange(Library& lib, host::Form& form, int16_t row) {
    // ApplyStaircaseFloorType checks blnEventsOn again itself; this check only spares the call.
    if (lib.state.blnEventsOn) ApplyStaircaseFloorType(lib, form, row);
}

// By default every field of a row recalculates the row; the flight ID is given no routine, and the
// floor type runs OnFloorTypeChange instead.
constexpr EntryThunk kRecalcRow = RowAloneRoutine<&RecalcStaircaseRow>();
constexpr auto kFields =
    SchemaFields<lngIdxStaCas>(kRecalcRow, {{"FliID", nullptr}, {"FloTyp", RowRoutine<&OnFloorTypeChange>()}});

// The after-step of the default region, recalculating every row once the defaults are written.
void RecalcAll(Library& lib, host::Form& form) { RecalcAllRows(lib, form, &kTable); }

// Fills the stringer section box from the chosen type and profile; the store runs it after loading
// cmbStringerPro, and PrepareDefault runs it after restoring the profile.
void FillStringerSections(Library& lib, std::string& formName) {
    FillSectionList(lib, formName, "cmbStringerProTyp", "cmbStringerPro", "cmbStringerSec");
}
void FillBracingSections(Library& lib, std::string& formName) {
    FillSectionList(lib, formName, "cmbBracingProTyp", "cmbBracingPro", "cmbBracingSec");
}

// Default keeps the stringer type and profile (the first of each list when
// blank) across the clearing; an empty list stops it with a message.
bool PrepareDefault(Library& lib, host::Form& form) {
    // If the type box holds a choice and the profile box is blank, the type is kept and the
    // profile becomes List(0). If either list has no entries at all, checked type first, the
    // message names that field, focus returns to that box and false comes back before anything is
    // cleared.
    ProgramState& s = lib.state;
    host::Control& typeBox = form.Controls("cmbStringerProTyp");
    host::Control& profileBox = form.Controls("cmbStringerPro");
    const auto stop = [&](const char* field, host::Control& box) {
        s.varMsg = texts::StringerFieldNeeded(field);
        ShowMessageAndRefocus(lib, s.varMsg, s.varMsgOkCancelInfo, &box);
        return false;
    };
    if (typeBox.ListCount() == 0) return stop("Rolled", typeBox);
    if (profileBox.ListCount() == 0) return stop("Profile", profileBox);
    // Both values are read before ClearFormInputs, which would otherwise blank them.
    std::string type = rt::CStr(typeBox.Value());
    std::string profile = rt::CStr(profileBox.Value());
    if (type.empty()) type = rt::CStr(typeBox.List(0));
    if (profile.empty()) profile = rt::CStr(profileBox.List(0));
    ClearFormInputs(lib, form);
    std::string formName = kForm;
    // The order matters: the type is set before its profile list is filled, and the profile before
    // its section list, since each list is filled from the box above it.
    typeBox.SetValue(type);
    FillStaircaseStringerProfileList(lib, formName);
    profileBox.SetValue(profile);
    FillStringerSections(lib, formName);
    return true;
}

// Runs after region cell 5 writes the copy's value, keeping the copy disabled as kCommon declares
// it.
void DisableFlightWidthCopy(Library&, host::Form& form) { form.Controls("txtStaCasWidFli1").SetEnabled(false); }

// Both refills are skipped when the box above is blank, so an empty stored type or profile leaves
// the dependent list as it is.
void RefillBracingProfiles(Library& lib, host::Form& form) {
    std::string formName = kForm;
    if (!rt::CStr(form.Controls("cmbBracingProTyp").Value()).empty()) FillStaircaseBracingProfileList(lib, formName);
}
void RefillBracingSections(Library& lib, host::Form& form) {
    std::string formName = kForm;
    if (!rt::CStr(form.Controls("cmbBracingPro").Value()).empty()) FillBracingSections(lib, formName);
}

// The stringer gets its profile's default section and that section's unit
// weight in the catalogue chosen for its family; another type, none.
void DefaultStringerSection(Library& lib, host::Form& form) {
    // The family comes from the type box's Text; a type not in kStairStringerProfiles returns
    // before any box is written. unitWeight starts at 0.0 and is the lookup's output, written to
    // the unit-weight box together with the section.
    const std::string profile = rt::CStr(form.Controls("cmbStringerPro").Value());
    const SectionType* family = FamilyType(kStairStringerProfiles, form.Controls("cmbStringerProTyp").Text());
    if (family == nullptr) return;
    const std::string section = rt::CStr(DefaultSection(lib, family->sheet, profile, true));
    double unitWeight = 0.0;
    LookupRolledUnitWeight(lib, CatalogueChoice(lib, family->choiceRow), section, family->sheet, unitWeight);
    form.Controls("cmbStringerSec").SetValue(section);
    form.Controls("txtStringerSecUniWei").SetValue(unitWeight);
}

// The bracing the sheet names, from the catalogue chosen for its family.
constexpr SectionBoxes kBracingBoxes{&kStairBracingProfiles, "cmbBracingSec", "txtBracingSecUniWei",
                                     &RefillBracingSections};

// Short names for the two properties used in kRegionCells.
constexpr RegionProperty kValue = RegionProperty::Value;
constexpr RegionProperty kEnabled = RegionProperty::Enabled;
// The cells run from 3 to 39 with no gaps. A control listed twice keeps both its value and its
// enabled state. The bracing type and profile cells carry refills, so each list is filled before
// the box below it is set, and the type, profile and section boxes must keep that order.
constexpr RegionCell kRegionCells[] = {
    {3, "txtStaCasWidOve"},
    {4, "txtStaCasWidFli"},
    {5, "txtStaCasWidFli1", kValue, &DisableFlightWidthCopy},
    {6, "txtStaCasTreWid"},
    {7, "txtStaCasTreNsg"},
    {8, "TxtStaCasFlaPlaWid"},
    {9, "TxtStaCasFlaPlaThi"},
    {10, "optBraYes"},
    {11, "optBraNo"},
    {12, "lblBra1", kEnabled},
    {13, "lblBra2", kEnabled},
    {14, "lblBra3", kEnabled},
    {15, "lblBra4", kEnabled},
    {16, "cmbBracingProTyp", kValue, &RefillBracingProfiles},
    {17, "cmbBracingPro", kValue, &RefillBracingSections},
    {18, "cmbBracingSec"},
    {19, "txtBracingSecUniWei", kValue, &ChosenCatalogueSection<&kBracingBoxes>, false, true},
    {20, "cmbBracingProTyp", kEnabled},
    {21, "cmbBracingPro", kEnabled},
    {22, "cmbBracingSec", kEnabled},
    {23, "txtBracingSecUniWei", kEnabled, &DefaultStringerSection},
    {24, "cmbStaCasID1"},
    {25, "cmbStaCasFliID1"},
    {26, "txtStaCasA1"},
    {27, "txtStaCasB1"},
    {28, "txtStaCasC1"},
    {29, "txtStaCasH1"},
    {30, "txtStaCasRisNum1"},
    {31, "cmbStaCasFloTyp1"},
    {32, "cmbStaCasGraSiz1"},
    {33, "cmbStaCasGraSiz1", kEnabled},
    {34, "cmbStaCasCheThi1"},
    {35, "cmbStaCasCheThi1", kEnabled},
    {36, "txtStaCasFliNum1"},
    {37, "txtStaCasExt1"},
    {38, "cmbStaCasSST1", kValue, nullptr, true},
    {39, "txtStaCasRem1"},
};
constexpr const char* kFactoryBlanks[] = {"txtStringerSecUniWei", "txtBracingSecUniWei", "txtStaCasWei1"};
// PrepareDefault runs before the cells are written and stops the default when it returns false;
// RecalcAll runs after them.
constexpr DefaultRegion kRegion{kForm, 7, 8, kRegionCells, kFactoryBlanks, &PrepareDefault, &RecalcAll};

// Pastes the control name into the entry name by literal concatenation:
// KALVO_COMMON("txtStaCasTreWid") gives "fmStaCas.txtStaCasTreWid_Change", bound to
// OnCommonInputChange with kTable.
#define KALVO_COMMON(control) FormHandler<&OnCommonInputChange, &kTable>("fmStaCas." control "_Change")
// The flight width box and the two bracing options have handlers of their own; the row fields are
// not listed here because kFields carries their routines.
constexpr EntryDecl kEntries[] = {
    FormHandler<&OnListInputChange, &kStringerTypeChange>("fmStaCas.cmbStringerProTyp_Change"),
    FormHandler<&OnListInputChange, &kStringerProfileChange>("fmStaCas.cmbStringerPro_Change"),
    KALVO_COMMON("cmbStringerSec"),
    FormHandler<&OnListInputChange, &kBracingTypeChange>("fmStaCas.cmbBracingProTyp_Change"),
    FormHandler<&OnListInputChange, &kBracingProfileChange>("fmStaCas.cmbBracingPro_Change"),
    KALVO_COMMON("cmbBracingSec"),
    KALVO_COMMON("txtStaCasWidOve"),
    FormHandler<&OnFlightWidthChange>("fmStaCas.txtStaCasWidFli_Change"),
    KALVO_COMMON("txtStaCasTreWid"),
    KALVO_COMMON("txtStaCasTreNsg"),
    KALVO_COMMON("txtStaCasFlaPlaWid"),
    KALVO_COMMON("txtStaCasFlaPlaThi"),
    FormHandler<&OnGroupOptionChange, &kBracingYes>("fmStaCas.optBraYes_Change"),
    FormHandler<&OnGroupOptionChange, &kBracingNo>("fmStaCas.optBraNo_Change"),
    FormProcedure<&RecalcAllRows, &kTable>("fmStaCas.RecalcAllRows"),
    FormProcedure<&ApplyStaircaseFloorType>("fmStaCas.ApplyStaircaseFloorType"),
};
#undef KALVO_COMMON

// Neither bracing option stored: none is shown chosen, and the flights
// weigh without bracing.
constexpr const char* kBracingOptions[] = {"optBraYes", "optBraNo"};
// Fallback 0: with neither option stored, none stays chosen, and every bracing input and label is
// disabled.
constexpr StoredChoice kStoredChoices[] = {{kBracingOptions, &kStaircaseBracing, 0}};
// A store hook; when the form is not loaded it does nothing.
void ShowChoices(Library& lib, std::string& formName) {
    host::Form* form = FindLoadedForm(lib, formName);
    if (form != nullptr) ShowStoredChoices(*form, kStoredChoices);
}

// Clear leaves the staircase without bracing.
void AfterClear(Library& lib, host::Form&) {
    // Mode 2 is the No side of kStaircaseBracing; the variable exists because SetStaircaseBracing
    // takes its mode by reference.
    int16_t none = 2;
    rt::Step([&] { SetStaircaseBracing(lib, none); });
}

// The hooks refill each dependent list right after the box above it is loaded, type before profile
// for both stringer and bracing. ShowChoices hangs on the last common input, so the bracing choice
// is shown once every common input is in place.
void AdjustBlock(StoreBlock& block) {
    block.common = StoredCommonNames(kCommonBlock);
    // Stems of the grating and plate boxes, whose row controls end in the row number
    // (cmbStaCasGraSiz1 in the region table) and whose enabled state the floor type sets.
    block.stateStems = {"cmbStaCasGraSiz", "cmbStaCasCheThi"};
    block.hooks = {{"cmbStringerProTyp", &FillStaircaseStringerProfileList, false},
                   {"cmbStringerPro", &FillStringerSections, false},
                   {"cmbBracingProTyp", &FillStaircaseBracingProfileList, false},
                   {"cmbBracingPro", &FillBracingSections, false},
                   {LastCommonInput(kCommon), &ShowChoices, false}};
}

// One stored table: its save and load entries, BlockKind::Staircase, and AdjustBlock, which adds
// the common inputs, state stems and hooks to the block.
constexpr FrameTable kTables[] = {
    {lngIdxStaCas,
     kFields,
     {"SaveStaircaseData", "LoadStaircaseData", BlockKind::Staircase, nullptr, nullptr, &AdjustBlock}},
};

// The catalogue sheets the form uses.
constexpr std::string_view kSheets[] = {"WeiIRol", "WeiRHS",      "WeiSHS",     "WeiChaHR",
                                        "WeiTee",  "WeiEquAngHR", "WeiUneAngHR"};

void Decorate(host::FormDesign& design) { AddCommonInputs(design, kCommonBlock); }

// The form sits between fmCagLad and fmCon in the form order, and AfterClear leaves the staircase
// without bracing after Clear.
constexpr FormFrame kFrame{.name = kForm,
                           .previous = "fmCagLad",
                           .next = "fmCon",
                           .sheets = kSheets,
                           .tables = kTables,
                           .extras = kAssemblyButtons<&kRegion, &kStaircaseHelp>,
                           .afterClear = &AfterClear,
                           .entries = kEntries,
                           .decorate = &Decorate};

}  // namespace
}  // namespace sta_cas

// The rule of a row's floor type: grating ("1") or plate ("2") enabled,
// both for anything else; both boxes blanked, which recalculates the row
// through their own handlers.
void ApplyStaircaseFloorType(Library& lib, host::Form& /*form*/, int16_t row) {
    // Screen updating goes off before the checks, so it is left off even when the routine returns
    // early.
    LeaveScreenUpdatingOff(lib);
    if (!lib.state.blnEventsOn) return;
    host::Form* form = nullptr;
    // The form argument is ignored; the loaded fmStaCas is looked up instead, and if it is not
    // loaded nothing changes.
    rt::Step([&] { form = FindLoadedForm(lib, sta_cas::kForm); });
    if (form == nullptr) return;
    const RowOf<lngIdxStaCas> controls(*form, lngIdxStaCas, sta_cas::kFields, row);
    // A row that is missing any of its controls is left untouched.
    if (!controls.Complete()) return;
    host::Control& grating = controls["GraSiz"];
    host::Control& plate = controls["CheThi"];
    const std::string text = controls["FloTyp"].Text();
    // For example, "1" enables the grating box and disables the plate box, "2" does the reverse,
    // and "" or any other text enables both.
    rt::Step([&] { grating.SetEnabled(text != "2"); });
    rt::Step([&] { plate.SetEnabled(text != "1"); });
    // Both boxes are blanked whatever the floor type, so a value entered for the other floor type
    // does not stay on the row.
    rt::Step([&] { grating.SetText(""); });
    rt::Step([&] { plate.SetText(""); });
}

// The staircase default region, for code outside this file.
const DefaultRegion& StaircaseDefaults() { return sta_cas::kRegion; }

// The form module built from kFrame.
const FormModule& StaircaseModule() { return FrameModule<sta_cas::kFrame>(); }

}  // namespace kalvo
