// fmCagLad: the caged ladder described once, up to 15 ladder heights weighed.
#include <string>

#include "base/entry_args.h"
#include "base/form_registry.h"
#include "base/library.h"
#include "base/table_index.h"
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
#include "weights/assembly_calc.h"
#include "workbook/clearing.h"

namespace kalvo {
namespace cag_lad {

namespace {

// Used as the table's form name and passed to the stringer list routines. The handler names below
// spell it out again in their literals.
constexpr const char* kForm = "fmCagLad";

// As Clear leaves the form: seven bars, flat-bar stringers, parallel hoops.
constexpr CommonInput kCommon[] = {
    {kTxt, "txtCagLadEndHooWid", "End hoop width"},
    {kTxt, "txtCagLadEndHooThi", "End hoop thk."},
    {kTxt, "txtCagLadVerWid", "Vertical bar width"},
    {kTxt, "txtCagLadVerThi", "Vertical bar thk."},
    {kOpt, "optCagLadVerNum5", "5 vertical bars", kPlain, nullptr, "VerNum"},
    {kOpt, "optCagLadVerNum7", "7 vertical bars", kOn, nullptr, "VerNum"},
    {kOpt, "optCagLadVerNum9", "9 vertical bars", kPlain, nullptr, "VerNum"},
    {kTxt, "txtCagLadInnHooWid", "Inner hoop width"},
    {kTxt, "txtCagLadInnHooThi", "Inner hoop thk."},
    {kTxt, "txtCagLadHooSpa", "Hoop spacing"},
    {kTxt, "txtCagLadEndHooWid1", "End hoop 2 width"},
    {kTxt, "txtCagLadEndHooThi1", "End hoop 2 thk."},
    {kTxt, "txtCagLadRunDia", "Rung diameter"},
    {kTxt, "txtCagLadRunSpa", "Rung spacing"},
    {kOpt, "optStrBar", "Flat bar stringers", kOn, nullptr, "StrTyp"},
    {kTxt, "txtCagLadStrBarWid", "Bar width", kPlain, "lblBar1"},
    {kTxt, "txtCagLadStrBarThi", "Bar thk.", kPlain, "lblBar2"},
    {kOpt, "optStrRol", "Rolled stringers", kPlain, nullptr, "StrTyp"},
    {kCmb, "cmbStringerProTyp", "Rolled", kOff, "lblRol1"},
    {kCmb, "cmbStringerPro", "Profile", kOff, "lblRol2"},
    {kCmb, "cmbStringerSec", "Section", kOff},
    {kTxt, "txtStringerSecUniWei", "kg/m", kOffLocked},
    {kTxt, "txtCagLadBasHei", "Base height"},
    {kOpt, "optCagLadHooTypCon", "Connected hoops", kPlain, nullptr, "HooTyp"},
    {kOpt, "optCagLadHooTypPar", "Parallel hoops", kOn, nullptr, "HooTyp"},
    {kTxt, "txtCagLadHooConRad", "Hoop radius", kOff, "lblHooCon"},
    {kTxt, "txtCagLadHooConRun", "Rung length", kOff},
    {kTxt, "txtCagLadHooParRad", "Hoop radius", kPlain, "lblHooPar"},
    {kTxt, "txtCagLadHooParRun", "Rung length"},
};
// Stem "CagLad" puts the frame fraCagLadCom before fraCagLad; its 29 inputs take 8 lines.
constexpr CommonBlock kCommonBlock{"CagLad", "Caged ladder", kCommon};

// Row-alone entry thunk around RecalcCagedLadderRow, which the schema fields of table index
// lngIdxCagLad carry.
constexpr EntryThunk kRecalcRow = RowAloneRoutine<&RecalcCagedLadderRow>();
constexpr auto kFields = kSchemaFields<lngIdxCagLad, kRecalcRow>;

// initGlobalsFirst makes every full recalculation run InitGlobals before intCagLadRows is read.
constexpr AssemblyTable kTable{
    .form = kForm, .rows = &ProgramState::intCagLadRows, .rowRoutine = &RecalcCagedLadderRow, .initGlobalsFirst = true};

// A new stringer type blanks the profile, section and unit weight: the rows
// are weighed again from the inputs as they now stand.
constexpr ListChange kTypeChange{&kTable, &OnCagedLadderStringerProfileTypeChange, true};
// A profile change goes through the same path: its list routine is called with blank true, then
// every row is recalculated.
constexpr ListChange kProfileChange{&kTable, &OnStringerProfileChange, true};

// The rolled-stringer families the type list is refilled with when optStrRol becomes selected.
constexpr const char* kStringerTypes[] = {"CHANNEL", "EQUAL ANGLE", "UNEQUAL ANGLE"};
constexpr OptionStyle kLadder = OptionStyle::Ladder;
// Mode numbers: connected hoops 1, parallel 2; flat-bar stringers 1, rolled 2. AfterClear and
// kStoredChoices use the same values. All four act only while not loading, with events on.
constexpr GroupOption kHoopConnected{&kTable, "optCagLadHooTypCon", &kCagedLadderHoopType, 1, kLadder, nullptr, {}};
constexpr GroupOption kHoopParallel{&kTable, "optCagLadHooTypPar", &kCagedLadderHoopType, 2, kLadder, nullptr, {}};
constexpr GroupOption kStringerBar{&kTable, "optStrBar", &kCagedLadderStringerType, 1, kLadder, nullptr, {}};
// Only the rolled option names a list to refill.
constexpr GroupOption kStringerRolled{
    &kTable, "optStrRol", &kCagedLadderStringerType, 2, kLadder, "cmbStringerProTyp", kStringerTypes};

// The region's whole-table recalculation, also run by the Default buttons.
void RecalcAll(Library& lib, host::Form& form) { RecalcAllRows(lib, form, &kTable); }

// The factory inputs of ladder 1 are weighed again once its weight box has
// been emptied: a ladder that shows no weight would leave the bill.
void RecalcFirstLadder(Library& lib, host::Form&) {
    // Only row 1 is weighed again; other rows keep their weights.
    int16_t row = 1;
    RecalcCagedLadderRow(lib, row);
}

// A group with nothing stored shows the side the design enables, as Clear
// leaves it: flat-bar stringers, parallel hoops, seven bars.
constexpr const char* kStringerOptions[] = {"optStrBar", "optStrRol"};
constexpr const char* kHoopOptions[] = {"optCagLadHooTypCon", "optCagLadHooTypPar"};
constexpr const char* kBarOptions[] = {"optCagLadVerNum5", "optCagLadVerNum7", "optCagLadVerNum9"};
// Each entry names its group's buttons, the OptionGroup switched (none for the bar count) and a
// number. Counted from 1, the numbers give flat bar, parallel hoops and seven bars, the defaults
// the comment above names.
constexpr StoredChoice kStoredChoices[] = {
    {kStringerOptions, &kCagedLadderStringerType, 1},
    {kHoopOptions, &kCagedLadderHoopType, 2},
    {kBarOptions, nullptr, 2},
};
// A form that is not loaded is left alone.
void ShowChoices(Library& lib, std::string& formName) {
    host::Form* form = FindLoadedForm(lib, formName);
    if (form != nullptr) ShowStoredChoices(*form, kStoredChoices);
}

// Default starts from a cleared form; returning true lets the region go on.
bool PrepareDefault(Library& lib, host::Form& form) {
    ClearFormInputs(lib, form);
    return true;
}

// The stringer lists the restored choices need, refilled right after each.
void RefillProfiles(Library& lib, host::Form& form) {
    // An empty type box leaves the profile list as it stands.
    std::string formName = kForm;
    if (!rt::CStr(form.Controls("cmbStringerProTyp").Value()).empty())
        FillCagedLadderStringerProfileList(lib, formName);
}
// Likewise, the section list is refilled only when a profile is shown.
void RefillSections(Library& lib, host::Form& form) {
    std::string formName = kForm;
    if (!rt::CStr(form.Controls("cmbStringerPro").Value()).empty()) FillCagedLadderStringerSectionList(lib, formName);
}

// A rolled stringer the sheet names, from the catalogue chosen for its family.
constexpr SectionBoxes kStringerBoxes{&kCagedLadderStringerProfiles, "cmbStringerSec", "txtStringerSecUniWei",
                                      &RefillSections};

constexpr RegionProperty kValue = RegionProperty::Value;
constexpr RegionProperty kEnabled = RegionProperty::Enabled;
// Cells marked kEnabled carry a control's Enabled state, the rest its value, so each switchable
// input appears twice. The order matters: the type is written, then profiles are refilled; the
// profile, then sections; the section and unit weight come last. After the unit weight, the
// section is taken again from the chosen catalogue.
constexpr RegionCell kRegionCells[] = {
    {3, "txtCagLadEndHooWid"},
    {4, "txtCagLadEndHooThi"},
    {5, "txtCagLadVerWid"},
    {6, "txtCagLadVerThi"},
    {7, "optCagLadVerNum5"},
    {8, "optCagLadVerNum7"},
    {9, "optCagLadVerNum9"},
    {10, "txtCagLadInnHooWid"},
    {11, "txtCagLadInnHooThi"},
    {12, "txtCagLadHooSpa"},
    {13, "txtCagLadEndHooWid1"},
    {14, "txtCagLadEndHooThi1"},
    {15, "txtCagLadRunDia"},
    {16, "txtCagLadRunSpa"},
    {17, "optStrBar"},
    {18, "optStrBar", kEnabled},
    {19, "txtCagLadStrBarWid"},
    {20, "txtCagLadStrBarThi"},
    {21, "txtCagLadStrBarWid", kEnabled},
    {22, "txtCagLadStrBarThi", kEnabled},
    {23, "optStrRol"},
    {24, "optStrRol", kEnabled},
    {25, "cmbStringerProTyp", kValue, &RefillProfiles},
    {26, "cmbStringerPro", kValue, &RefillSections},
    {27, "cmbStringerSec"},
    {28, "txtStringerSecUniWei", kValue, &ChosenCatalogueSection<&kStringerBoxes>, false, true},
    {29, "cmbStringerProTyp", kEnabled},
    {30, "cmbStringerPro", kEnabled},
    {31, "cmbStringerSec", kEnabled},
    {32, "txtStringerSecUniWei", kEnabled},
    {33, "txtCagLadBasHei"},
    {34, "optCagLadHooTypCon"},
    {35, "txtCagLadHooConRad"},
    {36, "txtCagLadHooConRun"},
    {37, "txtCagLadHooConRad", kEnabled},
    {38, "txtCagLadHooConRun", kEnabled},
    {39, "optCagLadHooTypPar"},
    {40, "txtCagLadHooParRad"},
    {41, "txtCagLadHooParRun"},
    {42, "txtCagLadHooParRad", kEnabled},
    {43, "txtCagLadHooParRun", kEnabled},
    {44, "txtCagLadHei1"},
    {45, "txtCagLadNum1"},
    {46, "txtCagLadExt1"},
    {47, "cmbCagLadSST1", kValue, nullptr, true},
    {48, "txtCagLadRem1"},
};
// Factory restore empties the unit weight and ladder 1's weight box; RecalcFirstLadder then weighs
// ladder 1 again.
constexpr const char* kFactoryBlanks[] = {"txtStringerSecUniWei", "txtCagLadWei1"};
// The hooks run in the region's order: PrepareDefault, the whole recalculation, and ladder 1 after
// a factory restore.
constexpr DefaultRegion kRegion{
    kForm, 4, 5, kRegionCells, kFactoryBlanks, &PrepareDefault, &RecalcAll, &RecalcFirstLadder};

// Builds the exported name by literal concatenation, for example
// "fmCagLad.txtCagLadBasHei_Change", and binds it to OnCommonInputChange over kTable.
#define KALVO_COMMON(control) FormHandler<&OnCommonInputChange, &kTable>("fmCagLad." control "_Change")
// The two stringer lists use the list handler and the four group options use the option handler.
// The last entry exposes the whole recalculation as a procedure.
constexpr EntryDecl kEntries[] = {
    KALVO_COMMON("txtCagLadEndHooWid"),
    KALVO_COMMON("txtCagLadEndHooThi"),
    KALVO_COMMON("txtCagLadVerWid"),
    KALVO_COMMON("txtCagLadVerThi"),
    KALVO_COMMON("optCagLadVerNum5"),
    KALVO_COMMON("optCagLadVerNum7"),
    KALVO_COMMON("optCagLadVerNum9"),
    KALVO_COMMON("txtCagLadInnHooWid"),
    KALVO_COMMON("txtCagLadInnHooThi"),
    KALVO_COMMON("txtCagLadHooSpa"),
    KALVO_COMMON("txtCagLadRunDia"),
    KALVO_COMMON("txtCagLadRunSpa"),
    KALVO_COMMON("txtCagLadStrBarWid"),
    KALVO_COMMON("txtCagLadStrBarThi"),
    KALVO_COMMON("cmbStringerSec"),
    KALVO_COMMON("txtCagLadBasHei"),
    KALVO_COMMON("txtCagLadHooConRad"),
    KALVO_COMMON("txtCagLadHooConRun"),
    KALVO_COMMON("txtCagLadHooParRad"),
    KALVO_COMMON("txtCagLadHooParRun"),
    FormHandler<&OnListInputChange, &kTypeChange>("fmCagLad.cmbStringerProTyp_Change"),
    FormHandler<&OnListInputChange, &kProfileChange>("fmCagLad.cmbStringerPro_Change"),
    FormHandler<&OnGroupOptionChange, &kHoopConnected>("fmCagLad.optCagLadHooTypCon_Change"),
    FormHandler<&OnGroupOptionChange, &kHoopParallel>("fmCagLad.optCagLadHooTypPar_Change"),
    FormHandler<&OnGroupOptionChange, &kStringerBar>("fmCagLad.optStrBar_Change"),
    FormHandler<&OnGroupOptionChange, &kStringerRolled>("fmCagLad.optStrRol_Change"),
    FormProcedure<&RecalcAllRows, &kTable>("fmCagLad.RecalcAllRows"),
};
#undef KALVO_COMMON

// Clear leaves flat-bar stringers and parallel hoops.
void AfterClear(Library& lib, host::Form& form) {
    // Clear leaves optStrBar checked, and the groups are set to flat-bar stringers (1) and
    // parallel hoops (2), each as its own step.
    rt::Step([&] { form.Controls("optStrBar").SetValue(true); });
    int16_t bar = 1;
    int16_t parallel = 2;
    rt::Step([&] { SetCagedLadderStringerType(lib, bar); });
    rt::Step([&] { SetCagedLadderHoopType(lib, parallel); });
}

// The option groups are settled once the last common input is in.
void AdjustBlock(StoreBlock& block) {
    // The 29 stored names in table order. The hooks fill the profile list once the type is in and
    // the section list once the profile is in. Once txtCagLadHooParRun, the last common input, has
    // been written, ShowChoices settles the option groups.
    block.common = StoredCommonNames(kCommonBlock);
    block.hooks = {{"cmbStringerProTyp", &FillCagedLadderStringerProfileList, false},
                   {"cmbStringerPro", &FillCagedLadderStringerSectionList, true},
                   {"cmbStringerSec", nullptr, true},
                   {LastCommonInput(kCommon), &ShowChoices, false}};
}

// A single table, saved and loaded by the two named procedures.
constexpr FrameTable kTables[] = {
    {lngIdxCagLad,
     kFields,
     {"SaveCagedLadderData", "LoadCagedLadderData", BlockKind::Assembly, nullptr, nullptr, &AdjustBlock}},
};

constexpr std::string_view kSheets[] = {"WeiChaHR", "WeiEquAngHR", "WeiUneAngHR"};

// The common frame is added to the frame's generated design at decoration time.
void Decorate(host::FormDesign& design) { AddCommonInputs(design, kCommonBlock); }

// Navigation puts the form between fmHanRai and fmStaCas. The extras are the four Default and help
// buttons over kRegion.
constexpr FormFrame kFrame{.name = kForm,
                           .previous = "fmHanRai",
                           .next = "fmStaCas",
                           .sheets = kSheets,
                           .tables = kTables,
                           .extras = kAssemblyButtons<&kRegion, &kCagedLadderHelp>,
                           .afterClear = &AfterClear,
                           .entries = kEntries,
                           .decorate = &Decorate};

}  // namespace
}  // namespace cag_lad

// The region the Default, set-default and factory buttons work on.
const DefaultRegion& CagedLadderDefaults() { return cag_lad::kRegion; }

// The form's module, built from kFrame.
const FormModule& CagedLadderModule() { return FrameModule<cag_lad::kFrame>(); }

}  // namespace kalvo
