// The option groups of the caged ladder and the staircase: choosing a side
// selects its option, blanks every input of the group on both sides and
// switches which inputs and labels are enabled. One routine walks the
// group's step table for the mode; the three public procedures bind it to
// their group.
#pragma once

#include <cstdint>
#include <span>

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;
class Registry;

enum class GroupOp : uint8_t {
    Select,     // the option's Value = True
    Blank,      // Value = ""
    BlankText,  // Text = "" (the flat-bar boxes)
    Enable,
    Disable,
};

struct GroupStep {
    GroupOp op;
    const char* control;
};

struct OptionGroup {
    const char* form;
    // The staircase bracing acts only while the assembly handlers are on.
    bool needsEventsOn;
    std::span<const GroupStep> mode1;
    std::span<const GroupStep> mode2;
};

extern const OptionGroup kCagedLadderHoopType;
extern const OptionGroup kCagedLadderStringerType;
extern const OptionGroup kStaircaseBracing;

// Screen updating off (left off); each step skipped when it fails; a mode
// other than 1 or 2, or a form that is not loaded, changes nothing. The
// flags are not touched, so every write raises its control's handler.
void SetOptionGroup(Library& lib, const OptionGroup& group, int16_t mode);

// A group as its form shows it from the store, so that what is shown is what
// is weighed: the option stored as chosen, else the fallback (0: none stays
// chosen). The group's inputs and labels take the enabled states of the
// chosen side; with none chosen every one of them is disabled. Nothing is
// blanked and the flags are not touched (the loader holds the handlers off).
struct StoredChoice {
    std::span<const char* const> options;  // in mode order
    const OptionGroup* group;              // nullptr: options without inputs
    int16_t fallback;                      // the mode chosen when none is stored
};
void ShowStoredChoices(host::Form& form, std::span<const StoredChoice> choices);

void SetCagedLadderHoopType(Library& lib, int16_t& mode);
void SetCagedLadderStringerType(Library& lib, int16_t& mode);
void SetStaircaseBracing(Library& lib, int16_t& mode);

void RegisterOptionGroupEntries(Registry& registry);

}  // namespace kalvo
