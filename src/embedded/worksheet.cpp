/*
 * A worksheet that checks it is still usable, then forwards naming, visibility, activation,
 * selection, deletion, copying and export to its parent workbook. Cell reads and writes go to its
 * SheetData after CheckArea has checked that the sheet is alive and the block is in bounds and
 * ordered. Shapes and OLE objects are looked up by name in the SheetData's deques; the Add…
 * builders append to them without checking the sheet.
 */
#include "embedded/worksheet.h"

#include "embedded/cell_address.h"
#include "embedded/host.h"
#include "embedded/names.h"
#include "embedded/workbook.h"
#include "runtime/error.h"

namespace kalvo::embedded {

namespace {

// Linear search; the first item whose name matches by SameName is returned, otherwise the
// subscript error.
template <class Item>
Item& FindByName(std::deque<Item>& items, std::string_view name) {
    for (auto& item : items)
        if (SameName(item.Name(), name)) return item;
    throw rt::Error(rt::errSubscript);
}

}  // namespace

EmbeddedWorksheet::EmbeddedWorksheet(EmbeddedWorkbook& parent, std::string name, int32_t visible, SheetData data)
    : parent_(&parent), name_(std::move(name)), visible_(visible), data_(std::move(data)) {}

// A deleted sheet, or one of a closed workbook, is an object the platform no
// longer has: the caller's reference is kept alive here only so that using it
// fails cleanly.
void EmbeddedWorksheet::CheckAlive() const {
    // The sheet's own deletion flag and its workbook's open state are both checked, so every sheet
    // of a closed workbook fails at once.
    if (deleted_ || !parent_->IsOpen()) throw rt::Error(rt::errObjectRequired);
}

void EmbeddedWorksheet::CheckArea(const host::CellArea& area) const {
    CheckAlive();
    // CheckCell tests each corner on its own.
    CheckCell(area.top, area.left);
    CheckCell(area.bottom, area.right);
    // Corners in the wrong order are refused: top 5 with bottom 3 raises errHostRefused even when
    // both cells are valid.
    if (area.top > area.bottom || area.left > area.right) throw rt::Error(rt::errHostRefused);
}

rt::Variant EmbeddedWorksheet::GetValue(const host::CellArea& area) const {
    CheckArea(area);
    return data_.GetBlock(area);
}

void EmbeddedWorksheet::SetValue(const host::CellArea& area, const rt::Variant& value) {
    CheckArea(area);
    data_.SetBlock(area, value);
}

host::CellArea EmbeddedWorksheet::End(const host::CellArea& from, int32_t direction) const {
    CheckArea(from);
    // Only from's top-left cell is the starting point; the rest of from's extent is checked but
    // does not affect the result.
    return data_.End(from.top, from.left, direction);
}

void EmbeddedWorksheet::SetName(std::string_view name) {
    CheckAlive();
    // The workbook owns the naming rules, since names must be compared across its sheets.
    parent_->RenameSheet(*this, name);
}

void EmbeddedWorksheet::SetVisible(int32_t value) {
    CheckAlive();
    parent_->SetSheetVisible(*this, value);
}

void EmbeddedWorksheet::Activate() {
    CheckAlive();
    parent_->ActivateSheet(*this);
}

void EmbeddedWorksheet::Select() {
    CheckAlive();
    parent_->SelectSheets({this});
}

bool EmbeddedWorksheet::Delete() {
    CheckAlive();
    return parent_->DeleteSheet(*this);
}

host::Worksheet& EmbeddedWorksheet::Copy(host::Worksheet& after) {
    CheckAlive();
    // after must be an embedded sheet that is not deleted; the copy is made by after's workbook,
    // which need not be this sheet's.
    auto* target = dynamic_cast<EmbeddedWorksheet*>(&after);
    if (!target || target->Deleted()) throw rt::Error(rt::errHostRefused);
    return target->Workbook().CopySheet(*this, *target);
}

host::Workbook& EmbeddedWorksheet::Parent() { return *parent_; }

host::Range EmbeddedWorksheet::Range(std::string_view address) {
    CheckAlive();
    const auto area = ParseAddress(address);
    // An address ParseAddress cannot read raises errHostRefused; the Range keeps this sheet and
    // the parsed block.
    if (!area) throw rt::Error(rt::errHostRefused);
    return host::Range(*this, *area);
}

host::Shape& EmbeddedWorksheet::Shapes(std::string_view name) {
    CheckAlive();
    EmbeddedShape& shape = FindByName(data_.Shapes(), name);
    // The fill reads pictures through the host's loader.
    shape.FillState().SetLoader(&Workbook().Host().Pictures());
    return shape;
}

host::OleObject& EmbeddedWorksheet::OLEObjects(std::string_view name) {
    CheckAlive();
    return FindByName(data_.Controls(), name);
}

host::PageSetup& EmbeddedWorksheet::PageSetup() {
    CheckAlive();
    return data_.PageSetup();
}

void EmbeddedWorksheet::ExportAsFixedFormat(const host::FixedFormatExport& options) {
    CheckAlive();
    parent_->Export(*this, options);
}

void EmbeddedWorksheet::ActivateCell(const host::CellArea& area) {
    CheckArea(area);
    // Only the parent's active sheet takes an active cell, and it collapses to the block's
    // top-left cell: area B2:D4 leaves activeCell_ as the single cell B2.
    if (parent_->ActiveSheet() != this) throw rt::Error(rt::errHostRefused);
    activeCell_ = {area.top, area.left, area.top, area.left};
}

EmbeddedShape& EmbeddedWorksheet::AddShape(std::string name, double left, double top, double width,
                                           double height) {
    // emplace_back on a deque leaves references to earlier shapes valid, so references already
    // returned survive later additions.
    return data_.Shapes().emplace_back(std::move(name), left, top, width, height);
}

EmbeddedOleObject& EmbeddedWorksheet::AddTextBox(std::string name) {
    return data_.Controls().emplace_back(std::move(name), EmbeddedOleObject::Kind::TextBox);
}

EmbeddedOleObject& EmbeddedWorksheet::AddCheckBox(std::string name) {
    return data_.Controls().emplace_back(std::move(name), EmbeddedOleObject::Kind::CheckBox);
}

}  // namespace kalvo::embedded

namespace kalvo::embedded {

EmbeddedSheetButton& EmbeddedWorksheet::AddButton(std::string name, std::string caption, std::string macro,
                                                  host::CellArea anchor) {
    // The anchor defaults to an empty CellArea when the caller gives none.
    return data_.Buttons().emplace_back(
        EmbeddedSheetButton{std::move(name), std::move(caption), std::move(macro), anchor});
}

}  // namespace kalvo::embedded
