/*
 * Builds the frame of common inputs that sits above an assembly form's table of rows, and lists
 * which of those inputs the loader stores. AddCommonInputs turns each CommonInput into a label and
 * its box, with no label for option buttons since they carry their own caption. It wraps them in a
 * frame named "fra" + stem + "Com", inserts that frame before the table's frame, and grows the
 * form to fit. StoredCommonNames keeps the same table order, so the design and the store agree on
 * it.
 */
#include "forms/assemblies/assembly_design.h"

#include <algorithm>
#include <string_view>

namespace kalvo {

namespace {

constexpr double kLabelWidth = 84.0;
constexpr double kBoxWidth = 60.0;
constexpr double kGap = 4.0;
constexpr size_t kPairsPerLine = 4;
constexpr double kFrameBase = 48.0;
constexpr double kLineHeight = 18.0;
// The frame's header is one button line; these forms have two.
constexpr double kExtraHeader = 66.0 - 48.0;
constexpr double kMargin = 24.0;

// An explicit label wins; otherwise the first three characters of the name are swapped for "lbl",
// so "txtCagLadBasHei" gives "lblCagLadBasHei".
std::string LabelName(const CommonInput& input) {
    if (input.label != nullptr) return input.label;
    return "lbl" + std::string(std::string_view(input.name).substr(3));
}

// DisabledLocked counts as both disabled and locked.
bool IsDisabled(DesignState s) { return s == DesignState::Disabled || s == DesignState::DisabledLocked; }
bool IsLocked(DesignState s) { return s == DesignState::Locked || s == DesignState::DisabledLocked; }

// Combo boxes and text boxes take only their name, and any other kind falls to a text box. Option
// buttons also take their caption and group (empty when none), and start checked only in the
// Selected state.
host::ControlDesign Input(const CommonInput& input) {
    host::ControlDesign d;
    switch (input.kind) {
        case host::ControlKind::ComboBox: d = host::ComboBox(input.name); break;
        case host::ControlKind::OptionButton:
            d = host::OptionButton(input.name, input.caption, input.group != nullptr ? input.group : "");
            d.value = input.state == DesignState::Selected;
            break;
        default: d = host::TextBox(input.name); break;
    }
    if (IsDisabled(input.state)) d.Disabled();
    if (IsLocked(input.state)) d.Locked();
    return d;
}

}  // namespace

void AddCommonInputs(host::FormDesign& design, const CommonBlock& block) {
    std::vector<host::ControlDesign> controls;
    for (const CommonInput& input : block.inputs) {
        if (input.kind != host::ControlKind::OptionButton) {
            host::ControlDesign label = host::Label(LabelName(input), input.caption);
            // A label follows its input's disabled state but is never locked.
            if (IsDisabled(input.state)) label.Disabled();
            controls.push_back(std::move(label));
        }
        controls.push_back(Input(input));
    }
    const std::string tableFrame = "fra" + std::string(block.stem);
    // With no table frame in the design, `at` is end() and the common frame goes last.
    auto at = std::find_if(design.controls.begin(), design.controls.end(),
                           [&](const host::ControlDesign& c) { return c.name == tableFrame; });
    design.controls.insert(at, host::Frame(tableFrame + "Com", block.caption, std::move(controls)));
    // Whole lines, rounded up: the caged ladder's 29 inputs give (29 + 3) / 4 = 8 lines.
    const size_t lines = (block.inputs.size() + kPairsPerLine - 1) / kPairsPerLine;
    // 4 × (84 + 60) + 3 × 4 = 588, so the form becomes at least 612 wide and never narrower than
    // it was.
    const double width = static_cast<double>(kPairsPerLine) * (kLabelWidth + kBoxWidth) +
                         static_cast<double>(kPairsPerLine - 1) * kGap;
    design.width = std::max(design.width, kMargin + width);
    // For 8 lines the height grows by 18 + 48 + 18 × 8 = 210.
    design.height += kExtraHeader + kFrameBase + kLineHeight * static_cast<double>(lines);
}

// `stored` defaults to true, so an input is left out only where its table says otherwise.
std::vector<std::string> StoredCommonNames(const CommonBlock& block) {
    std::vector<std::string> names;
    for (const CommonInput& input : block.inputs) {
        if (input.stored) names.emplace_back(input.name);
    }
    return names;
}

}  // namespace kalvo
