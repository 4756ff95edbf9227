/*
 * Lets the user choose a catalogue for each of seven rolled-section families and tick a BOQ
 * split-up option, with Default, Clear and help buttons. Every way out (Next to fmBasPla, Previous
 * to fmProInf, and the cmbLis jump) goes through SwitchToForm. SwitchToForm runs
 * ValidateSectionProfile unless told to skip it, then saves this form under its own name and shows
 * the target. lib.state.intCheckFailed carries the result: the check leaves it 0 or 1, and
 * SwitchToForm stops on 1.
 */
#include "forms/setup/section_profile.h"

#include <array>
#include <string_view>

#include "base/entry_args.h"
#include "base/message_texts.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "catalogue/catalogue_names.h"
#include "forms/setup/setup_controls.h"
#include "host/form_design.h"
#include "store/store_contract.h"
#include "workbook/clearing.h"
#include "workbook/navigation.h"
#include "workbook/show_forms.h"

namespace kalvo {
namespace section_profile {

namespace {

constexpr std::string_view kFormName = "fmSecPro";
constexpr std::string_view kSplitUpBox = "chkBOQSpliUp";
// Only this value of skipCheck skips the validation; Previous passes it, while Next and the jump
// pass 0.
constexpr int32_t kSkipCheck = 1;

// Each family's list with what "Default" chooses in it, in the order of
// FormData B1:B7.
struct Family {
    std::string_view list;
    std::string_view label;
    std::string_view defaultCatalogue;
};
constexpr std::array<Family, 7> kFamilies{{
    {"cmbCouNamISec", "I-profile", "American"},
    {"cmbCouNamTSec", "T-profile", "British"},
    {"cmbCouNamLSec", "Angle", "Indian"},
    {"cmbCouNamCSec", "Channel", "Brazilian"},
    {"cmbCouNamSHS", "SHS", "Japanese"},
    {"cmbCouNamRHS", "RHS", "TATA Structura"},
    {"cmbCouNamCHS", "CHS", "APL Apollo Tubes"},
}};

// Sets each list to its family's default, e.g. cmbCouNamCHS to "APL Apollo Tubes", and unticks the
// split-up box; unlike the other handlers it does not call LeaveScreenUpdatingOff.
void OnDefaultClick(Library&, host::Form& form) {
    for (const Family& family : kFamilies)
        setup::Set(form, family.list, [&](host::Control& c) { c.SetText(family.defaultCatalogue); });
    setup::Set(form, kSplitUpBox, [](host::Control& c) { c.SetValue(false); });
}

void OnClearClick(Library& lib, host::Form& form) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { ClearFormInputs(lib, form); });
}

void OnNeedHelpClick(Library& lib, host::Form&) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { InitMessageConstants(lib); });
    ProgramState& state = lib.state;
    state.varMsg = texts::SectionProfileTips();
    // intCheckFailed is handed to ShowMessageClear as it stands; it is not reset here.
    rt::Step([&] { ShowMessageClear(lib, state.varMsg, state.varMsgInfo, state.intCheckFailed); });
}

// Next, Previous and the jump all leave through SwitchToForm.
template <const char* Target, int32_t SkipFlag>
void OnNavigateClick(Library& lib, host::Form& form) {
    LeaveScreenUpdatingOff(lib);
    std::string own(kFormName);
    std::string target(Target);
    // Copied into locals because SwitchToForm takes all its arguments by non-const reference,
    // which the template constants cannot bind to.
    int32_t skip = SkipFlag;
    SwitchToForm(lib, form, own, target, skip);
}
// Named arrays with static storage so they can be OnNavigateClick's const char* template
// arguments.
constexpr char kBasePlate[] = "fmBasPla";
constexpr char kProjectInformation[] = "fmProInf";

void OnGoToFormClick(Library& lib, host::Form& form) {
    LeaveScreenUpdatingOff(lib);
    std::string title;
    rt::Step([&] { title = setup::TextOf(form, "cmbLis"); });
    // An empty jump list leaves at once, with no check and no save.
    if (title.empty()) return;
    std::string target;
    rt::Step([&] { FormNameFromTitle(lib, title, target); });
    // A text that is no form title goes nowhere and saves nothing.
    if (target.empty()) return;
    std::string own(kFormName);
    // The jump always runs the section check.
    int32_t check = 0;
    SwitchToForm(lib, form, own, target, check);
}

host::FormDesign Design() {
    host::FormDesign d;
    d.className = std::string(kFormName);
    d.caption = std::string(TitleOf(kFormName));
    d.width = 420;
    d.height = 330;
    d.Add(host::Label("lblHeading", "Choose the section database for each rolled section profile"));
    for (const Family& family : kFamilies) {
        // substr(3) drops the "cmb" prefix, so "cmbCouNamISec" gets the label "lblCouNamISec".
        d.Add(host::Label("lbl" + std::string(family.list.substr(3)), std::string(family.label)));
        d.Add(host::ComboBox(std::string(family.list)));
    }
    d.Add(host::CheckBox(std::string(kSplitUpBox), "BOQ split-up by my categories"));
    d.Add(host::ComboBox("cmbLis")).Add(host::CommandButton("cmdGoTo", "Click here to go to"));
    d.Add(host::CommandButton("cmdDefault", "Default"))
        .Add(host::CommandButton("cmdClear", "Clear"))
        .Add(host::CommandButton("cmdHelp", "I need help"))
        .Add(host::CommandButton("cmdPrevious", "Previous"))
        .Add(host::CommandButton("cmdNext", "Next"));
    return d;
}

constexpr EntryDecl kEntries[] = {
    FormHandler<&OnDefaultClick>("fmSecPro.cmdDefault_Click"),
    FormHandler<&OnClearClick>("fmSecPro.cmdClear_Click"),
    FormHandler<&OnNeedHelpClick>("fmSecPro.cmdHelp_Click"),
    FormHandler<&OnNavigateClick<kBasePlate, 0>>("fmSecPro.cmdNext_Click"),
    FormHandler<&OnNavigateClick<kProjectInformation, kSkipCheck>>("fmSecPro.cmdPrevious_Click"),
    FormHandler<&OnGoToFormClick>("fmSecPro.cmdGoTo_Click"),
    FormProcedure<&SwitchToForm>("fmSecPro.SwitchToForm"),
    FormProcedure<&ValidateSectionProfile>("fmSecPro.ValidateSectionProfile"),
};

}  // namespace

void ValidateSectionProfile(Library& lib, host::Form& form) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { InitMessageConstants(lib); });
    ProgramState& state = lib.state;
    state.intCheckFailed = 0;
    // All seven are read every time; a list that cannot be read counts as
    // empty (the test fails, so its failure branch runs). No trimming: a
    // text of blanks is a choice.
    bool anyEmpty = false;
    for (const Family& family : kFamilies) {
        // anyEmpty stays on the right of || so every list's read still runs after one empty list
        // is found.
        anyEmpty = rt::TestOrMet([&] { return setup::TextOf(form, family.list).empty(); }) || anyEmpty;
    }
    if (!anyEmpty) return;
    state.intCheckFailed = 1;
    state.varMsg = texts::kSelectProfileNames;
    rt::Step([&] { ShowMessage(lib, &form, state.varMsg, state.varMsgCrit); });
}

void SwitchToForm(Library& lib, host::Form& form, std::string& ownName, std::string& targetName, int32_t& skipCheck) {
    LeaveScreenUpdatingOff(lib);
    ProgramState& state = lib.state;
    // Reset first, so a 1 left by an earlier check cannot block a leave whose check is skipped.
    state.intCheckFailed = 0;
    if (skipCheck != kSkipCheck) rt::Step([&] { ValidateSectionProfile(lib, form); });
    // Only a failed ValidateSectionProfile stops here, and then nothing is saved and no form is
    // shown.
    if (state.intCheckFailed == 1) return;
    // Saving comes before showing the target, so the store holds what this form showed when it was
    // left.
    rt::Step([&] { SaveFormData(lib, ownName); });
    rt::Step([&] { ShowInputForm(lib, targetName, ""); });
}

}  // namespace section_profile

// Registers fmSecPro with its design and entries; it has no row handlers.
extern const FormModule kSectionProfileForm{
    "fmSecPro", &section_profile::Design, section_profile::kEntries, {}, {}, nullptr, nullptr, nullptr,
};

}  // namespace kalvo
