/*
 * Groups option buttons with the controls they switch, so choosing one option of a pair blanks,
 * enables or disables the matching inputs. Each OptionGroup holds a form name and two ordered
 * GroupStep lists, one per mode; SetOptionGroup runs all the steps of mode 1 or 2 on the loaded
 * form. ShowStoredChoices works on a form whose values are already loaded: it reads which option
 * is set, optionally selects a fallback, and then replays only the enable and disable steps so
 * stored values are not blanked. Every control action runs in its own rt::Step.
 */
#include "forms/assemblies/option_groups.h"

#include <string>

#include "base/entry_args.h"
#include "base/form_registry.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "weights/weight_support.h"

namespace kalvo {
namespace option_groups {

namespace {

using enum GroupOp;

// Connected hoop: both input pairs are blanked first, then only the connected pair and its label
// are enabled.
constexpr GroupStep kHoopConnected[] = {
    {Select, "optCagLadHooTypCon"},  {Blank, "txtCagLadHooConRun"},  {Blank, "txtCagLadHooConRad"},
    {Enable, "txtCagLadHooConRun"},  {Enable, "txtCagLadHooConRad"}, {Enable, "lblHooCon"},
    {Blank, "txtCagLadHooParRun"},   {Blank, "txtCagLadHooParRad"},  {Disable, "txtCagLadHooParRun"},
    {Disable, "txtCagLadHooParRad"}, {Disable, "lblHooPar"},
};
// Mirror of the connected list with enable and disable swapped, so either mode leaves the other
// pair blank and disabled.
constexpr GroupStep kHoopParallel[] = {
    {Select, "optCagLadHooTypPar"},  {Blank, "txtCagLadHooConRun"},   {Blank, "txtCagLadHooConRad"},
    {Disable, "txtCagLadHooConRun"}, {Disable, "txtCagLadHooConRad"}, {Disable, "lblHooCon"},
    {Blank, "txtCagLadHooParRun"},   {Blank, "txtCagLadHooParRad"},   {Enable, "txtCagLadHooParRun"},
    {Enable, "txtCagLadHooParRad"},  {Enable, "lblHooPar"},
};

// The bar boxes are enabled before their text is cleared with SetText, while the rolled-section
// combos are blanked by value and then disabled.
constexpr GroupStep kStringerBar[] = {
    {Select, "optStrBar"},
    {Enable, "txtCagLadStrBarWid"},
    {Enable, "txtCagLadStrBarThi"},
    {BlankText, "txtCagLadStrBarWid"},
    {BlankText, "txtCagLadStrBarThi"},
    {Enable, "lblBar1"},
    {Enable, "lblBar2"},
    {Blank, "cmbStringerProTyp"},
    {Blank, "cmbStringerPro"},
    {Blank, "cmbStringerSec"},
    {Blank, "txtStringerSecUniWei"},
    {Disable, "cmbStringerProTyp"},
    {Disable, "cmbStringerPro"},
    {Disable, "cmbStringerSec"},
    {Disable, "txtStringerSecUniWei"},
    {Disable, "lblRol1"},
    {Disable, "lblRol2"},
};
// In the rolled mode the unit-weight box stays disabled while the three combos are enabled.
constexpr GroupStep kStringerRolled[] = {
    {Select, "optStrRol"},
    {BlankText, "txtCagLadStrBarWid"},
    {BlankText, "txtCagLadStrBarThi"},
    {Disable, "txtCagLadStrBarWid"},
    {Disable, "txtCagLadStrBarThi"},
    {Disable, "lblBar1"},
    {Disable, "lblBar2"},
    {Blank, "cmbStringerProTyp"},
    {Blank, "cmbStringerPro"},
    {Blank, "cmbStringerSec"},
    {Blank, "txtStringerSecUniWei"},
    {Enable, "cmbStringerProTyp"},
    {Enable, "cmbStringerPro"},
    {Enable, "cmbStringerSec"},
    {Disable, "txtStringerSecUniWei"},
    {Enable, "lblRol1"},
    {Enable, "lblRol2"},
};

// The bracing section inputs are blanked and the combos enabled, but the unit-weight box stays
// disabled.
constexpr GroupStep kBracingYes[] = {
    {Select, "optBraYes"},
    {Blank, "cmbBracingProTyp"},
    {Blank, "cmbBracingPro"},
    {Blank, "cmbBracingSec"},
    {Blank, "txtBracingSecUniWei"},
    {Enable, "cmbBracingProTyp"},
    {Enable, "cmbBracingPro"},
    {Enable, "cmbBracingSec"},
    {Disable, "txtBracingSecUniWei"},
    {Enable, "lblBra1"},
    {Enable, "lblBra2"},
    {Enable, "lblBra3"},
    {Enable, "lblBra4"},
};
// Every bracing input is blanked and then disabled, labels included.
constexpr GroupStep kBracingNo[] = {
    {Select, "optBraNo"},       {Blank, "cmbBracingProTyp"},    {Blank, "cmbBracingPro"},
    {Blank, "cmbBracingSec"},   {Blank, "txtBracingSecUniWei"}, {Disable, "cmbBracingProTyp"},
    {Disable, "cmbBracingPro"}, {Disable, "cmbBracingSec"},     {Disable, "txtBracingSecUniWei"},
    {Disable, "lblBra1"},       {Disable, "lblBra2"},           {Disable, "lblBra3"},
    {Disable, "lblBra4"},
};

void RunStep(host::Form& form, const GroupStep& step) {
    host::Control& control = form.Controls(step.control);
    switch (step.op) {
    // Selecting sets the option button's value to true; nothing here clears the other option of
    // the pair.
    case Select: control.SetValue(true); break;
    case Blank: control.SetValue(std::string()); break;
    case BlankText: control.SetText(""); break;
    case Enable: control.SetEnabled(true); break;
    case Disable: control.SetEnabled(false); break;
    }
}

// Only these ops are replayed for a stored choice, so loaded values are not blanked and no option
// is reselected.
bool SwitchesEnabled(const GroupStep& step) { return step.op == Enable || step.op == Disable; }

// The option chosen, by mode; 0 when none is (a value that is no Boolean
// counts as not chosen).
int16_t ChosenMode(host::Form& form, std::span<const char* const> options) {
    // Modes count from 1 in the order of options: with the second option set, the result is 2.
    for (size_t i = 0; i < options.size(); ++i) {
        bool chosen = false;
        rt::Step([&] { chosen = rt::CBool(form.Controls(options[i]).Value()); });
        if (chosen) return static_cast<int16_t>(i + 1);
    }
    return 0;
}

void ShowStoredChoice(host::Form& form, const StoredChoice& choice) {
    int16_t mode = ChosenMode(form, choice.options);
    // With nothing chosen and a fallback of 2, the second option is set and the form is read again
    // to confirm it took.
    if (mode == 0 && choice.fallback > 0) {
        rt::Step([&] { form.Controls(choice.options[choice.fallback - 1]).SetValue(true); });
        mode = ChosenMode(form, choice.options);
    }
    // A choice without a group only gets its fallback selection.
    if (choice.group == nullptr) return;
    if (mode == 1 || mode == 2) {
        for (const GroupStep& step : mode == 1 ? choice.group->mode1 : choice.group->mode2) {
            if (SwitchesEnabled(step)) rt::Step([&] { RunStep(form, step); });
        }
        return;
    }
    // For mode 0 or any mode past 2, every control that either side enables or disables ends up
    // disabled.
    for (std::span<const GroupStep> side : {choice.group->mode1, choice.group->mode2}) {
        for (const GroupStep& step : side) {
            if (SwitchesEnabled(step)) rt::Step([&] { form.Controls(step.control).SetEnabled(false); });
        }
    }
}

}  // namespace
}  // namespace option_groups

// The two caged-ladder groups run even while events are off.
const OptionGroup kCagedLadderHoopType{"fmCagLad", false, option_groups::kHoopConnected, option_groups::kHoopParallel};
const OptionGroup kCagedLadderStringerType{"fmCagLad", false, option_groups::kStringerBar,
                                           option_groups::kStringerRolled};
// Only the staircase bracing group sets needsEventsOn, so it does nothing while blnEventsOn is
// false.
const OptionGroup kStaircaseBracing{"fmStaCas", true, option_groups::kBracingYes, option_groups::kBracingNo};

void SetOptionGroup(Library& lib, const OptionGroup& group, int16_t mode) {
    LeaveScreenUpdatingOff(lib);
    // Screen updating is switched off before this early return and is not switched back on.
    if (group.needsEventsOn && !lib.state.blnEventsOn) return;
    host::Form* form = nullptr;
    rt::Step([&] { form = FindLoadedForm(lib, group.form); });
    // A form that is not loaded, or any mode other than 1 or 2, ends the call with nothing
    // changed.
    if (form == nullptr || (mode != 1 && mode != 2)) return;
    // Every step of the chosen mode runs in order, the Select and the blanks included.
    for (const GroupStep& step : mode == 1 ? group.mode1 : group.mode2)
        rt::Step([&] { option_groups::RunStep(*form, step); });
}

void ShowStoredChoices(host::Form& form, std::span<const StoredChoice> choices) {
    for (const StoredChoice& choice : choices) option_groups::ShowStoredChoice(form, choice);
}

// The mode is taken by non-const reference but is only read.
void SetCagedLadderHoopType(Library& lib, int16_t& mode) { SetOptionGroup(lib, kCagedLadderHoopType, mode); }
void SetCagedLadderStringerType(Library& lib, int16_t& mode) { SetOptionGroup(lib, kCagedLadderStringerType, mode); }
void SetStaircaseBracing(Library& lib, int16_t& mode) { SetOptionGroup(lib, kStaircaseBracing, mode); }

// Makes the three setters callable by name as standard procedures; the entry table is static
// because the registry is handed the span.
void RegisterOptionGroupEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&SetCagedLadderHoopType>("SetCagedLadderHoopType"),
        StandardProcedure<&SetCagedLadderStringerType>("SetCagedLadderStringerType"),
        StandardProcedure<&SetStaircaseBracing>("SetStaircaseBracing"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
