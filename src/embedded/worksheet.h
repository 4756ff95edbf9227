// A worksheet of the embedded host. Order, visibility, activation, copying
// and deleting are the workbook's matter; the sheet forwards them to it.
#pragma once

#include <string>
#include <string_view>

#include "embedded/sheet_data.h"
#include "host/worksheet.h"

namespace kalvo::embedded {

class EmbeddedWorkbook;

class EmbeddedWorksheet : public host::Worksheet {
public:
    EmbeddedWorksheet(EmbeddedWorkbook& parent, std::string name, int32_t visible, SheetData data);

    std::string Name() const override { return name_; }
    void SetName(std::string_view name) override;
    int32_t Visible() const override { return visible_; }
    void SetVisible(int32_t value) override;
    void Activate() override;
    void Select() override;
    bool Delete() override;
    host::Worksheet& Copy(host::Worksheet& after) override;
    host::Workbook& Parent() override;
    uint64_t ContentStamp() const override { return data_.Stamp(); }

    host::Range Range(std::string_view address) override;
    using host::Worksheet::Range;
    host::Shape& Shapes(std::string_view name) override;
    host::OleObject& OLEObjects(std::string_view name) override;
    host::PageSetup& PageSetup() override;
    void ExportAsFixedFormat(const host::FixedFormatExport& options) override;

    // Like every member that reaches the sheet's content, these raise 424
    // once the sheet is deleted or its workbook closed, and 1004 for a block
    // that is not inside the sheet with its corners in order.
    rt::Variant GetValue(const host::CellArea& area) const override;
    void SetValue(const host::CellArea& area, const rt::Variant& value) override;
    host::CellArea End(const host::CellArea& from, int32_t direction) const override;
    void ActivateCell(const host::CellArea& area) override;

    // The embedded host's own access: building templates, reading results.
    SheetData& Data() { return data_; }
    const SheetData& Data() const { return data_; }
    EmbeddedWorkbook& Workbook() const { return *parent_; }
    EmbeddedShape& AddShape(std::string name, double left, double top, double width, double height);
    EmbeddedOleObject& AddTextBox(std::string name);
    EmbeddedOleObject& AddCheckBox(std::string name);
    // A button on the cell anchor that runs macro by name when the user clicks it.
    EmbeddedSheetButton& AddButton(std::string name, std::string caption, std::string macro,
                                   host::CellArea anchor = {});
    const host::CellArea& ActiveCell() const { return activeCell_; }
    bool Deleted() const { return deleted_; }

    // For the workbook, which checks the rules first.
    void AssignName(std::string name) { name_ = std::move(name); }
    void AssignVisible(int32_t visible) { visible_ = visible; }
    void MarkDeleted() { deleted_ = true; }

private:
    void CheckAlive() const;
    void CheckArea(const host::CellArea& area) const;

    EmbeddedWorkbook* parent_;
    std::string name_;
    int32_t visible_;
    SheetData data_;
    host::CellArea activeCell_;
    bool deleted_ = false;
};

}  // namespace kalvo::embedded
