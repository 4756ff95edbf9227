// Form designs: what the forms designer holds for each form class (its
// caption, size and controls with their design-time state). Plain data, so
// the form files of the library can declare their forms; only the host
// validates a design and creates forms from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/forms.h"
#include "runtime/variant.h"

namespace kalvo::host {

// Colour numbers (red + 256 * green + 65536 * blue) the designer gives new
// controls: white for boxes, the dialog grey for the rest.
inline constexpr int32_t kWindowBackColor = 0xFFFFFF;
inline constexpr int32_t kDialogBackColor = 0xF0F0F0;

struct ControlDesign {
    ControlKind kind = ControlKind::Label;
    std::string name;
    std::string caption;
    // Design-time Value: text for text and combo boxes, True/False/Null for
    // check boxes and option buttons, the selected page for a multi-page.
    rt::Variant value;
    bool enabled = true;
    bool visible = true;
    bool locked = false;
    int32_t backColor = kDialogBackColor;
    std::string groupName;                // option buttons
    std::vector<std::string> items;       // combo boxes
    std::vector<ControlDesign> children;  // frames and pages; pages of a multi-page

    // Chainable tweaks for building designs in code.
    ControlDesign& Disabled() {
        enabled = false;
        return *this;
    }
    ControlDesign& Hidden() {
        visible = false;
        return *this;
    }
    ControlDesign& Locked() {
        locked = true;
        return *this;
    }
    ControlDesign& WithValue(rt::Variant v) {
        value = std::move(v);
        return *this;
    }
    ControlDesign& WithBackColor(int32_t color) {
        backColor = color;
        return *this;
    }
};

namespace design_detail {

inline ControlDesign Make(ControlKind kind, std::string name, std::string caption = {}) {
    ControlDesign d;
    d.kind = kind;
    d.name = std::move(name);
    d.caption = std::move(caption);
    return d;
}

inline bool IsBox(ControlKind kind) { return kind == ControlKind::TextBox || kind == ControlKind::ComboBox; }
inline bool IsChoice(ControlKind kind) { return kind == ControlKind::CheckBox || kind == ControlKind::OptionButton; }

}  // namespace design_detail

inline ControlDesign TextBox(std::string name) {
    return design_detail::Make(ControlKind::TextBox, std::move(name)).WithBackColor(kWindowBackColor);
}

inline ControlDesign ComboBox(std::string name, std::vector<std::string> items = {}) {
    ControlDesign d = design_detail::Make(ControlKind::ComboBox, std::move(name)).WithBackColor(kWindowBackColor);
    d.items = std::move(items);
    return d;
}

inline ControlDesign CheckBox(std::string name, std::string caption = {}) {
    return design_detail::Make(ControlKind::CheckBox, std::move(name), std::move(caption)).WithValue(false);
}

inline ControlDesign OptionButton(std::string name, std::string caption = {}, std::string groupName = {}) {
    ControlDesign d = design_detail::Make(ControlKind::OptionButton, std::move(name), std::move(caption));
    d.value = false;
    d.groupName = std::move(groupName);
    return d;
}

inline ControlDesign Label(std::string name, std::string caption = {}) {
    return design_detail::Make(ControlKind::Label, std::move(name), std::move(caption));
}

inline ControlDesign CommandButton(std::string name, std::string caption = {}) {
    return design_detail::Make(ControlKind::CommandButton, std::move(name), std::move(caption));
}

inline ControlDesign Frame(std::string name, std::string caption, std::vector<ControlDesign> children) {
    ControlDesign d = design_detail::Make(ControlKind::Frame, std::move(name), std::move(caption));
    d.children = std::move(children);
    return d;
}

inline ControlDesign Page(std::string name, std::string caption, std::vector<ControlDesign> children) {
    ControlDesign d = design_detail::Make(ControlKind::Page, std::move(name), std::move(caption));
    d.children = std::move(children);
    return d;
}

inline ControlDesign MultiPage(std::string name, std::vector<ControlDesign> pages) {
    ControlDesign d = design_detail::Make(ControlKind::MultiPage, std::move(name));
    d.children = std::move(pages);
    d.value = int32_t{0};
    return d;
}

// The name prefix of a kind in the designs' naming scheme: "txt", "cmb",
// "chk", "opt", "lbl", "cmd", "fra", "mpg", "pag".
constexpr std::string_view NamePrefix(ControlKind kind) {
    switch (kind) {
    case ControlKind::TextBox: return "txt";
    case ControlKind::ComboBox: return "cmb";
    case ControlKind::CheckBox: return "chk";
    case ControlKind::OptionButton: return "opt";
    case ControlKind::Label: return "lbl";
    case ControlKind::CommandButton: return "cmd";
    case ControlKind::Frame: return "fra";
    case ControlKind::MultiPage: return "mpg";
    case ControlKind::Page: return "pag";
    }
    return {};
}

// One column of a table of rows: its control kind and field name.
struct TableField {
    ControlKind kind;
    std::string field;
};

// The controls of a table of rows, row by row in field order: prefix of the
// kind + stem + field + row number, rows 1 to rowCount. Stem "IRol" with a
// combo field "Pro" and 30 rows gives cmbIRolPro1 ... cmbIRolPro30. Take the
// row count from RowCountOf (base/member_schema.h), never a literal.
inline std::vector<ControlDesign> Table(std::string_view stem, const std::vector<TableField>& fields,
                                        int32_t rowCount) {
    std::vector<ControlDesign> controls;
    controls.reserve(fields.size() * static_cast<size_t>(rowCount > 0 ? rowCount : 0));
    for (int32_t row = 1; row <= rowCount; ++row) {
        for (const TableField& f : fields) {
            std::string name = std::string(NamePrefix(f.kind)) + std::string(stem) + f.field + std::to_string(row);
            ControlDesign d = design_detail::Make(f.kind, std::move(name));
            if (design_detail::IsBox(f.kind)) d.backColor = kWindowBackColor;
            if (design_detail::IsChoice(f.kind)) d.value = false;
            controls.push_back(std::move(d));
        }
    }
    return controls;
}

struct FormDesign {
    std::string className;
    std::string caption;
    double width = 400.0;
    double height = 300.0;
    std::vector<ControlDesign> controls;

    FormDesign& Add(ControlDesign control) {
        controls.push_back(std::move(control));
        return *this;
    }
    FormDesign& Add(std::vector<ControlDesign> more) {
        for (ControlDesign& c : more) controls.push_back(std::move(c));
        return *this;
    }
};

}  // namespace kalvo::host
