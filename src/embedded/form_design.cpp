#include "embedded/form_design.h"

#include <stdexcept>
#include <unordered_set>

#include "embedded/names.h"

namespace kalvo::embedded {

using host::ControlKind;

namespace {

bool IsBox(ControlKind kind) { return kind == ControlKind::TextBox || kind == ControlKind::ComboBox; }
bool IsChoice(ControlKind kind) { return kind == ControlKind::CheckBox || kind == ControlKind::OptionButton; }

void Fail(const std::string& className, const ControlDesign& c, std::string_view what) {
    throw std::invalid_argument("form design " + className + ", control '" + c.name + "': " +
                                std::string(what));
}

void CheckValue(const std::string& className, const ControlDesign& c) {
    const rt::Variant& v = c.value;
    if (v.IsEmpty()) return;
    if (IsBox(c.kind) && v.IsString()) return;
    if (IsChoice(c.kind) && (v.IsNull() || v.Type() == rt::VarType::Boolean)) return;
    if (c.kind == ControlKind::MultiPage && v.Type() == rt::VarType::Long && v.AsLong() >= 0 &&
        static_cast<size_t>(v.AsLong()) < c.children.size())
        return;
    Fail(className, c, "design-time value does not suit the control kind");
}

void CheckChildren(const std::string& className, const ControlDesign& c) {
    for (const ControlDesign& child : c.children) {
        const bool isPage = child.kind == ControlKind::Page;
        if (c.kind == ControlKind::MultiPage ? !isPage : isPage)
            Fail(className, child, "pages belong in a multi-page and a multi-page holds only pages");
    }
    const bool container = c.kind == ControlKind::Frame || c.kind == ControlKind::Page ||
                           c.kind == ControlKind::MultiPage;
    if (!container && !c.children.empty()) Fail(className, c, "only containers hold controls");
}

void CheckAll(const std::string& className, const std::vector<ControlDesign>& controls,
              std::unordered_set<std::string>& names) {
    for (const ControlDesign& c : controls) {
        if (c.name.empty()) Fail(className, c, "a control needs a name");
        if (!names.insert(LowerKey(c.name)).second) Fail(className, c, "name used twice");
        CheckValue(className, c);
        CheckChildren(className, c);
        CheckAll(className, c.children, names);
    }
}

}  // namespace

void Validate(const FormDesign& design) {
    if (design.className.empty()) throw std::invalid_argument("form design without a class name");
    std::unordered_set<std::string> names;
    CheckAll(design.className, design.controls, names);
}

}  // namespace kalvo::embedded
