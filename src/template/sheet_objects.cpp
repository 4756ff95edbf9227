#include "template/sheet_objects.h"

#include <algorithm>
#include <deque>
#include <string>

#include "boq/bill_writes.h"
#include "embedded/cell_address.h"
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

// The template's controls in its order, and no others. One the sheet
// already holds as the template has it stays; one read from a file's text
// box of that name (a text box without the template's kind or cell) becomes
// the template's control holding that text, when a cell could hold it. What
// else the sheet held, and any text too long, is left out and counted in
// `ignored`.
int AddControls(SheetData& data, const std::vector<AnchoredControl>& controls, size_t& ignored) {
    using Kind = embedded::EmbeddedOleObject::Kind;
    std::deque<embedded::EmbeddedOleObject> held;
    held.swap(data.Controls());
    int added = 0;
    for (const AnchoredControl& control : controls) {
        embedded::EmbeddedOleObject rebuilt(control.name, control.checkBox ? Kind::CheckBox : Kind::TextBox);
        rebuilt.SetAnchor(control.anchor);
        const auto same = std::find_if(held.begin(), held.end(),
                                       [&](const auto& c) { return embedded::SameName(c.Name(), control.name); });
        const auto shown = same == held.end() ? std::nullopt : same->ShownText();
        if (same == held.end()) {
            ++added;
        } else if (shown && !embedded::FitsACell(*shown)) {
            ++ignored;
            ++added;
        } else if (same->ControlKind() == rebuilt.ControlKind() && same->Anchor() == rebuilt.Anchor()) {
            rebuilt = *same;
        } else {
            if (shown) rebuilt.SetShownText(*shown);
            ++added;
        }
        if (same != held.end()) held.erase(same);
        data.Controls().push_back(std::move(rebuilt));
    }
    ignored += held.size();
    return added;
}

// The logo's frame covers the layout's logo columns over rows 1 to 3.
int AddLogo(SheetData& data, const SummaryLayout& layout) {
    if (HasNamed(data.Shapes(), "picLogo")) return 0;
    const double left = embedded::SheetX(data, layout.logo.first);
    const double width = embedded::SheetX(data, layout.logo.last + 1) - left;
    data.Shapes().emplace_back("picLogo", left, 0.0, width, embedded::SheetY(data, 4));
    return 1;
}

int AddSummaryObjects(SheetData& data, const SummaryLayout& layout, size_t& ignored) {
    return AddControls(data, SummaryControls(layout), ignored) + AddLogo(data, layout);
}

int AddMainButton(SheetData& data) {
    if (HasNamed(data.Buttons(), kMainButtonName)) return 0;
    data.Buttons().emplace_back(std::string(kMainButtonName), std::string(kMainButtonCaption),
                                std::string(kMainButtonMacro), kMainButtonAnchor);
    return 1;
}

}  // namespace

int AddTemplateObjects(std::string_view templateName, SheetData& data) {
    size_t ignored = 0;
    return AddTemplateObjects(templateName, data, ignored);
}

int AddTemplateObjects(std::string_view templateName, SheetData& data, size_t& ignored) {
    if (const SummaryLayout* layout = SummaryLayoutOf(templateName)) return AddSummaryObjects(data, *layout, ignored);
    // The user's own shapes on the main sheet never reach the bill: kept.
    if (templateName == kMainSheet) return AddMainButton(data);
    // The size-wise template and any sheet the PDF export prints hold no
    // controls of the program's, and keep none that could reach the bill.
    if (templateName == kSizeTemplate || templateName.starts_with(kOutputPrefix)) return AddControls(data, {}, ignored);
    return 0;
}

std::string_view TemplateOriginOf(std::string_view sheetName, const SheetData& data) {
    return data.TemplateOrigin().empty() ? sheetName : std::string_view(data.TemplateOrigin());
}

void RestoreTemplateObjects(embedded::WorkbookImage& image) {
    for (embedded::SheetImage& sheet : image.sheets) {
        const std::string origin(TemplateOriginOf(sheet.name, sheet.data));
        if (AddTemplateObjects(origin, sheet.data, image.ignoredShapes) > 0 && sheet.data.TemplateOrigin().empty())
            sheet.data.SetTemplateOrigin(origin);
        // A hidden summary is saved without its print area.
        const SummaryLayout* layout = SummaryLayoutOf(origin);
        if (layout != nullptr && sheet.data.PageSetup().PrintArea().empty())
            sheet.data.PageSetup().SetPrintArea(embedded::FormatAddress(layout->PrintedCells()));
    }
}

std::function<void(embedded::WorkbookImage&)> TemplateObjectRestorer() { return &RestoreTemplateObjects; }

embedded::ProgramWork ProgramWorkOnWorkbooks() {
    embedded::ProgramWork work;
    work.copiedSheets = {"Master1", "Master2", "Master3"};
    // What Finish writes, from its writers' own layouts.
    for (const BillWrite& write : BillWrites())
        work.writes.push_back({std::string(write.sheet), write.intoTemplate, write.cells, write.textBytesPerCell});
    // The input store's block, and the columns the defaults buttons write.
    work.writtenAreas = {{"FormData", {1, 1, 500, 40}}, {"ProInf_Default", {1, 1, 50, 2}}, {"Default", {1, 1, 100, 8}}};
    // What the PDF prints of the copies: the size-wise list, and each
    // summary's print area with its controls drawn on it.
    work.printedLists = {{std::string(kSizeListTemplate), kSizeListColumns, kSizeListClearedRow}};
    for (const SummaryLayout* layout : {&Master1Layout(), &Master2Layout()})
        work.printedSummaries.push_back(
            {std::string(layout->sheet), layout->PrintedCells(), SummaryControls(*layout).size()});
    return work;
}

}  // namespace kalvo::tmpl
