// The common inputs of the assembly forms: a frame of their own,
// fra<stem>Com, above the frame's table of rows.
//
// Common inputs go in store order, four to a line, each a label of 84
// points and its box of 60 (4 apart); the frame takes 48 + 18 a line. The
// labels the option groups switch carry the names the groups use; any other
// is "lbl" + the input's name without its type prefix. The form is 24 wider
// than the wider frame and 66 (two button lines) higher than both frames.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/form_design.h"

namespace kalvo {

enum class DesignState : uint8_t {
    Plain,
    Disabled,  // input and label disabled
    Locked,    // written by the program only
    DisabledLocked,
    Selected,  // an option chosen in the design
};

// Short names for the assembly forms' tables of common inputs.
constexpr host::ControlKind kTxt = host::ControlKind::TextBox;
constexpr host::ControlKind kCmb = host::ControlKind::ComboBox;
constexpr host::ControlKind kOpt = host::ControlKind::OptionButton;
constexpr DesignState kPlain = DesignState::Plain;
constexpr DesignState kOff = DesignState::Disabled;
constexpr DesignState kLocked = DesignState::Locked;
constexpr DesignState kOffLocked = DesignState::DisabledLocked;
constexpr DesignState kOn = DesignState::Selected;

struct CommonInput {
    host::ControlKind kind;
    const char* name;
    const char* caption;
    DesignState state = DesignState::Plain;
    const char* label = nullptr;  // the group's label name, else derived
    const char* group = nullptr;  // option buttons
    bool stored = true;           // kept in FormData
};

struct CommonBlock {
    const char* stem;  // "HanRai": the frame fraHanRaiCom, before fraHanRai
    const char* caption;
    std::span<const CommonInput> inputs;
};

// Puts the common frame into the frame's design, before the table, and
// sizes the form.
void AddCommonInputs(host::FormDesign& design, const CommonBlock& block);

// The last of a form's common inputs: once the loader has written it, the
// form holds every common input (it must be a stored one).
template <size_t N>
constexpr const char* LastCommonInput(const CommonInput (&inputs)[N]) {
    return inputs[N - 1].name;
}

// The stored common inputs in order.
std::vector<std::string> StoredCommonNames(const CommonBlock& block);

}  // namespace kalvo
