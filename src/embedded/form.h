// The embedded host's user form: an instance of a form design, loaded into a
// FormsRuntime. Its events go through the runtime to the event sink.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/control.h"
#include "embedded/form_design.h"
#include "host/forms.h"
#include "runtime/variant.h"

namespace kalvo::embedded {

class FormsRuntime;

// Sees every control look-up on every form: the form's class and the name
// asked for, found or not. A test uses it to check the names the library
// spells against the designs; nullptr (the default) sees nothing.
using ControlLookupObserver = void (*)(std::string_view form, std::string_view name);
void SetControlLookupObserver(ControlLookupObserver observer);

// The border and the title bar take this much of a form's outer size.
inline constexpr double kFormBorderWidth = 6.0;
inline constexpr double kFormBorderHeight = 24.0;

class EmbeddedForm final : public host::Form {
public:
    // The controls are built from the design when first reached.
    EmbeddedForm(FormsRuntime& runtime, std::shared_ptr<const RegisteredDesign> design);
    // The collection of loaded forms (the macro project) the form belongs to.
    FormsRuntime& Runtime() const { return runtime_; }
    EmbeddedForm(const EmbeddedForm&) = delete;
    EmbeddedForm& operator=(const EmbeddedForm&) = delete;

    // host::ControlContainer
    host::Control& Controls(std::string_view name) override { return Find(name); }
    int32_t ControlCount() const override { return static_cast<int32_t>(Walk().size()); }
    host::Control& ControlAt(int32_t index) override;

    // host::Form
    std::string Name() const override { return className_; }
    std::string TypeName() const override { return className_; }
    std::string Caption() const override { return caption_; }
    void SetCaption(std::string_view caption) override { caption_ = caption; }
    bool Visible() const override { return visible_; }
    void SetVisible(bool visible) override;
    void Show(int32_t modal) override;
    void Hide() override { visible_ = false; }
    void SetFocus() override;
    host::Control* ActiveControl() override { return active_; }

    double Left() const override { return left_; }
    void SetLeft(double value) override { left_ = value; }
    double Top() const override { return top_; }
    void SetTop(double value) override { top_ = value; }
    double Width() const override { return width_; }
    void SetWidth(double value) override;
    double Height() const override { return height_; }
    void SetHeight(double value) override;
    double InsideWidth() const override;
    double InsideHeight() const override;
    int32_t ScrollBars() const override { return scrollBars_; }
    void SetScrollBars(int32_t value) override;
    double ScrollWidth() const override { return scrollWidth_; }
    void SetScrollWidth(double value) override { scrollWidth_ = value; }
    double ScrollHeight() const override { return scrollHeight_; }
    void SetScrollHeight(double value) override { scrollHeight_ = value; }
    double ScrollLeft() const override { return scrollLeft_; }
    void SetScrollLeft(double value) override { scrollLeft_ = value; }
    double ScrollTop() const override { return scrollTop_; }
    void SetScrollTop(double value) override { scrollTop_ = value; }
    int32_t StartUpPosition() const override { return startUpPosition_; }
    void SetStartUpPosition(int32_t value) override;

    // For the runtime, the controls and the scripted user.
    EmbeddedControl& Find(std::string_view name);  // error 9 when missing
    const std::vector<EmbeddedControl*>& Walk() const;
    bool Loaded() const { return loaded_; }
    // Whether the controls exist yet; an unloaded form's controls can be
    // released, after which Controls raises 9 and the walk is empty.
    bool ControlsBuilt() const { return built_; }
    bool ControlsReleased() const { return released_; }
    void ReleaseControls();
    // Raises an event of the form (control empty) or of one of its controls.
    // A form that has been unloaded raises nothing any more.
    void Raise(std::string_view control, std::string_view event, std::vector<rt::Variant>& args);
    void Raise(std::string_view control, std::string_view event);
    // Moves the focus: "Exit" of the control that has it (its Cancel keeps
    // the focus there: returns false), then "Enter" of the target.
    bool MoveFocus(EmbeddedControl& target);
    // The option buttons that clear each other with this one, itself included.
    std::vector<EmbeddedControl*> OptionGroup(const EmbeddedControl& option) const;

private:
    friend class FormsRuntime;
    // Asks the form's QueryClose handler; true when it lets the form close.
    bool QueryClose(int16_t closeMode);
    // Terminate, then the form is hidden and stops raising events.
    void Terminate();

    // Builds the controls from the design on first use (never after release).
    void BuildControls() const;

    FormsRuntime& runtime_;
    std::shared_ptr<const RegisteredDesign> design_;
    std::string className_;
    std::string caption_;
    bool visible_ = false;
    bool loaded_ = true;
    bool unloading_ = false;
    double left_ = 0.0;
    double top_ = 0.0;
    double width_;
    double height_;
    int32_t scrollBars_ = 0;
    double scrollWidth_ = 0.0;
    double scrollHeight_ = 0.0;
    double scrollLeft_ = 0.0;
    double scrollTop_ = 0.0;
    int32_t startUpPosition_ = 1;
    // Built on first use, hence mutable.
    mutable bool built_ = false;
    bool released_ = false;
    mutable std::unique_ptr<ControlSlots> controls_;  // walk order: the design's index places them
    EmbeddedControl* active_ = nullptr;
};

}  // namespace kalvo::embedded
