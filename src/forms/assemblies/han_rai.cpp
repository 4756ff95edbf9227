// fmHanRai: the handrail segment described once, up to 15 runs weighed.
#include <string>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/message_texts.h"
#include "base/messages.h"
#include "base/table_index.h"
#include "catalogue/catalogue_cells.h"
#include "catalogue/lookup.h"
#include "catalogue/profile_change.h"
#include "catalogue/section_lists.h"
#include "forms/assemblies/assemblies.h"
#include "forms/assemblies/assembly_design.h"
#include "forms/assemblies/assembly_handlers.h"
#include "forms/assemblies/help_pages.h"
#include "forms/frame.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/strings.h"
#include "weights/assembly_calc.h"
#include "weights/weight_support.h"
#include "workbook/clearing.h"

namespace kalvo {
namespace han_rai {

namespace {

// Name used both to find the loaded form and as the frame's name.
constexpr const char* kForm = "fmHanRai";

// Inputs shared by all runs, each with its kind, control and caption; the two unit-weight boxes
// carry kLocked.
constexpr CommonInput kCommon[] = {
    {kCmb, "cmbHanRaiPro", "Member profile"},     {kCmb, "cmbHanRaiHSec", "Rail section"},
    {kTxt, "txtHanRaiHUniWei", "kg/m", kLocked},  {kCmb, "cmbHanRaiPSec", "Post section"},
    {kTxt, "txtHanRaiPUniWei", "kg/m", kLocked},  {kTxt, "txtHanRaiHei", "Height"},
    {kTxt, "txtHanRaiVerSid", "Vertical side"},   {kTxt, "txtHanRaiTPWid", "Toe plate width"},
    {kTxt, "txtHanRaiTPThi", "Toe plate thk."},   {kTxt, "txtHanRaiEndDisL", "End distance L"},
    {kTxt, "txtHanRaiEndDisR", "End distance R"}, {kTxt, "txtHanRaiMidDis", "Middle distance"},
    {kTxt, "txtHanRaiCleGap", "Clear gap"},
};
// Ties the common inputs to the "HanRai" prefix and the "Handrail" title used when the design is
// decorated and the block stored.
constexpr CommonBlock kCommonBlock{"HanRai", "Handrail", kCommon};

// The per-row recalculation wrapped as an entry routine so that the schema fields can call it.
constexpr EntryThunk kRecalcRow = RowAloneRoutine<&RecalcHandrailRow>();
constexpr auto kFields = kSchemaFields<lngIdxHanRai, kRecalcRow>;

// The row count lives in ProgramState::intHanRaiRows; initGlobalsFirst is false for this form.
constexpr AssemblyTable kTable{
    .form = kForm, .rows = &ProgramState::intHanRaiRows, .rowRoutine = &RecalcHandrailRow, .initGlobalsFirst = false};

// A profile of "0" or nothing empties the whole form once, with the row
// routines held off; any other profile refills both section lists and
// blanks both sections, which recalculates every row.
void OnProfileChange(Library& lib, host::Form& form) {
    ProgramState& s = lib.state;
    // Fills run by the Default button or by loading set these flags, so their profile changes do
    // nothing here.
    if (!s.blnEventsOn || s.blnLoading) return;
    const std::string profile = rt::Trim(rt::CStr(form.Controls("cmbHanRaiPro").Value()));
    // The trimmed text is tested, so a profile of spaces counts as empty.
    if (!profile.empty() && profile != "0") {
        // Refilling the lists returns at once; the clearing path below is only for an empty
        // profile.
        OnHandrailProfileChange(lib, true);
        return;
    }
    // The flag comes back even when the clearing fails half-way.
    struct Loading {
        ProgramState& s;
        ~Loading() { s.blnLoading = false; }
    } loading{s};
    // Set before the clear so that Change events raised by the clearing, this handler's own among
    // them, return at the guard.
    s.blnLoading = true;
    ClearFormInputs(lib, form);
    // The profile box is blanked after the clear while blnLoading is still true, so its Change
    // event stops at the guard.
    form.Controls("cmbHanRaiPro").SetValue(std::string());
}

// Default: the first profile of the list, the form cleared around it and
// the section lists filled for it. An empty list stops the button.
bool PrepareDefault(Library& lib, host::Form& form) {
    ProgramState& s = lib.state;
    host::Control& profileBox = form.Controls("cmbHanRaiPro");
    // With no profiles listed, the user is told to pick one, focus goes back to the box, and false
    // keeps RegionDefault from filling.
    if (profileBox.ListCount() <= 0) {
        s.varMsg = std::string(texts::kSelectMemberProfile);
        ShowMessageAndRefocus(lib, s.varMsg, s.varMsgOkCancelInfo, &profileBox);
        return false;
    }
    // The first list entry becomes the profile; the worked profile is kept across the clear.
    profileBox.SetValue(profileBox.List(0));
    const std::string profile = rt::CStr(profileBox.Value());
    ClearFormInputs(lib, form);
    // Restored after ClearFormInputs, which runs between the read and this write.
    profileBox.SetValue(profile);
    // A named std::string is passed instead of the constant.
    std::string formName = kForm;
    FillHandrailSectionLists(lib, formName);
    return true;
}

// Rail and post get the profile's default section and its unit weight in
// the catalogue chosen for circular hollow sections.
void DefaultSections(Library& lib, host::Form& form) {
    const std::string profile = rt::CStr(form.Controls("cmbHanRaiPro").Value());
    // The sheet WeiCHS is read without the 16-bit row check; the post takes the same section as
    // the rail.
    form.Controls("cmbHanRaiHSec").SetValue(DefaultSection(lib, "WeiCHS", profile, false));
    form.Controls("cmbHanRaiPSec").SetValue(form.Controls("cmbHanRaiHSec").Value());
    const std::string catalogue = CatalogueChoice(lib, 7);
    const std::string section = rt::CStr(form.Controls("cmbHanRaiHSec").Value());
    // The weight is written through a reference into the program state, starting from 0 before the
    // lookup.
    double& unitWeight = lib.state.dblHanRaiHUniWei;
    unitWeight = 0.0;
    LookupRolledUnitWeight(lib, catalogue, section, "WeiCHS", unitWeight);
    // Both boxes get the one weight because the post section was just copied from the rail
    // section.
    form.Controls("txtHanRaiHUniWei").SetValue(unitWeight);
    form.Controls("txtHanRaiPUniWei").SetValue(unitWeight);
}

// Adapts RecalcAllRows to the region's two-argument hook by binding this form's table.
void RecalcAll(Library& lib, host::Form& form) { RecalcAllRows(lib, form, &kTable); }

// Sheet rows 3 to 15 for the Default region; row 14's SST is gated by the split-up switch, and row
// 15's hook sets the sections last, after every other row. No cell sets afterOnFactory, so Factory
// never runs DefaultSections.
constexpr RegionCell kRegionCells[] = {
    {3, "txtHanRaiHei"},
    {4, "txtHanRaiVerSid"},
    {5, "txtHanRaiTPWid"},
    {6, "txtHanRaiTPThi"},
    {7, "txtHanRaiEndDisL"},
    {8, "txtHanRaiEndDisR"},
    {9, "txtHanRaiMidDis"},
    {10, "txtHanRaiCleGap"},
    {11, "txtHanRaiLen1"},
    {12, "cmbHanRaiBT1"},
    {13, "txtHanRaiExt1"},
    {14, "cmbHanRaiSST1", RegionProperty::Value, nullptr, true},
    {15, "txtHanRaiRem1", RegionProperty::Value, &DefaultSections},
};
// After a factory fill these boxes are emptied: both unit weights and the first run's weight.
constexpr const char* kFactoryBlanks[] = {"txtHanRaiHUniWei", "txtHanRaiPUniWei", "txtHanRaiWei1"};
// User values in column 1 and factory values in column 2 of Default; afterFactory is left at
// nullptr, so Factory does nothing after the blanks.
constexpr DefaultRegion kRegion{kForm, 1, 2, kRegionCells, kFactoryBlanks, &PrepareDefault, &RecalcAll};

// The listed Change events go to the common-input handler with this form's table; the profile box
// has its own handler.
constexpr EntryDecl kEntries[] = {
    FormHandler<&OnCommonInputChange, &kTable>("fmHanRai.cmbHanRaiHSec_Change"),
    FormHandler<&OnCommonInputChange, &kTable>("fmHanRai.cmbHanRaiPSec_Change"),
    FormHandler<&OnCommonInputChange, &kTable>("fmHanRai.txtHanRaiHei_Change"),
    FormHandler<&OnCommonInputChange, &kTable>("fmHanRai.txtHanRaiVerSid_Change"),
    FormHandler<&OnCommonInputChange, &kTable>("fmHanRai.txtHanRaiTPWid_Change"),
    FormHandler<&OnCommonInputChange, &kTable>("fmHanRai.txtHanRaiTPThi_Change"),
    FormHandler<&OnCommonInputChange, &kTable>("fmHanRai.txtHanRaiEndDisL_Change"),
    FormHandler<&OnCommonInputChange, &kTable>("fmHanRai.txtHanRaiMidDis_Change"),
    FormHandler<&OnCommonInputChange, &kTable>("fmHanRai.txtHanRaiCleGap_Change"),
    FormHandler<&OnProfileChange>("fmHanRai.cmbHanRaiPro_Change"),
    FormProcedure<&RecalcAllRows, &kTable>("fmHanRai.RecalcAllRows"),
};

// Stored blocks keep the common-input names, and loading a profile refills the handrail section
// lists through the hook.
void AdjustBlock(StoreBlock& block) {
    block.common = StoredCommonNames(kCommonBlock);
    block.hooks = {{"cmbHanRaiPro", &FillHandrailSectionLists, false}};
}

// The one stored table, saved and loaded under the named routines as an assembly block.
constexpr FrameTable kTables[] = {
    {lngIdxHanRai,
     kFields,
     {"SaveHandrailData", "LoadHandrailData", BlockKind::Assembly, nullptr, nullptr, &AdjustBlock}},
};

// Sheets this form reads; DefaultSections looks up WeiCHS.
constexpr std::string_view kSheets[] = {"WeiCHS"};

void Decorate(host::FormDesign& design) { AddCommonInputs(design, kCommonBlock); }

// Navigation sits between fmCirSec and fmCagLad; the assembly buttons get this form's Default
// region and handrail help book.
constexpr FormFrame kFrame{.name = kForm,
                           .previous = "fmCirSec",
                           .next = "fmCagLad",
                           .sheets = kSheets,
                           .tables = kTables,
                           .extras = kAssemblyButtons<&kRegion, &kHandrailHelp>,
                           .entries = kEntries,
                           .decorate = &Decorate};

}  // namespace
}  // namespace han_rai

// Exposes the region so that code outside this file can reach the Default, Set and Factory
// routines for this form.
const DefaultRegion& HandrailDefaults() { return han_rai::kRegion; }

const FormModule& HandrailModule() { return FrameModule<han_rai::kFrame>(); }

}  // namespace kalvo
