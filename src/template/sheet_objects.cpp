#include "template/sheet_objects.h"

#include <string>

#include "embedded/names.h"
#include "embedded/persistence.h"
#include "embedded/sheet_data.h"
#include "embedded/sheet_geometry.h"
#include "template/template_layout.h"

namespace kalvo::tmpl {

namespace {

using embedded::SheetData;

template <class Items>
bool HasNamed(const Items& items, std::string_view name) {
    for (const auto& item : items)
        if (embedded::SameName(item.Name(), name)) return true;
    return false;
}

int AddControl(SheetData& data, const AnchoredControl& control) {
    if (HasNamed(data.Controls(), control.name)) return 0;
    using Kind = embedded::EmbeddedOleObject::Kind;
    auto& added = data.Controls().emplace_back(control.name, control.checkBox ? Kind::CheckBox : Kind::TextBox);
    added.SetAnchor(control.anchor);
    return 1;
}

// The logo's frame covers the layout's logo columns over rows 1 to 3.
int AddLogo(SheetData& data, const SummaryLayout& layout) {
    if (HasNamed(data.Shapes(), "picLogo")) return 0;
    const double left = embedded::SheetX(data, layout.logo.first);
    const double width = embedded::SheetX(data, layout.logo.last + 1) - left;
    data.Shapes().emplace_back("picLogo", left, 0.0, width, embedded::SheetY(data, 4));
    return 1;
}

int AddSummaryObjects(SheetData& data, const SummaryLayout& layout) {
    int added = 0;
    for (const AnchoredControl& control : SummaryControls(layout)) added += AddControl(data, control);
    return added + AddLogo(data, layout);
}

int AddMainButton(SheetData& data) {
    if (HasNamed(data.Buttons(), kMainButtonName)) return 0;
    data.Buttons().emplace_back(std::string(kMainButtonName), std::string(kMainButtonCaption),
                                std::string(kMainButtonMacro), kMainButtonAnchor);
    return 1;
}

}  // namespace

int AddTemplateObjects(std::string_view templateName, SheetData& data) {
    if (const SummaryLayout* layout = SummaryLayoutOf(templateName)) return AddSummaryObjects(data, *layout);
    if (templateName == kMainSheet) return AddMainButton(data);
    return 0;
}

std::string_view TemplateOriginOf(std::string_view sheetName, const SheetData& data) {
    return data.TemplateOrigin().empty() ? sheetName : std::string_view(data.TemplateOrigin());
}

void RestoreTemplateObjects(embedded::WorkbookImage& image) {
    for (embedded::SheetImage& sheet : image.sheets) {
        const std::string origin(TemplateOriginOf(sheet.name, sheet.data));
        if (AddTemplateObjects(origin, sheet.data) > 0 && sheet.data.TemplateOrigin().empty())
            sheet.data.SetTemplateOrigin(origin);
    }
}

std::function<void(embedded::WorkbookImage&)> TemplateObjectRestorer() { return &RestoreTemplateObjects; }

}  // namespace kalvo::tmpl
