// Everything a worksheet holds, as a copyable value: cells, formats, shapes,
// embedded controls and page set-up. Copy After and the persistence layer
// copy it whole; the cells and formats are shared by the copies until one
// of them writes.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "embedded/cell_formats.h"
#include "embedded/cell_store.h"
#include "embedded/picture_loader.h"
#include "host/errors.h"
#include "host/worksheet.h"
#include "runtime/variant.h"

namespace kalvo::embedded {

// A block read or filled in one piece may hold at most this many cells (four
// full columns); a bigger one is refused with the platform's "Out of memory".
inline constexpr int64_t kMaxBlockCells = int64_t{4} * host::kSheetRows;
using host::errOutOfMemory;

class EmbeddedFill : public host::FillFormat {
public:
    void UserPicture(std::string_view pictureFile) override;
    // The picture file last placed into the fill ("" when none) and its
    // bytes, which travel with the workbook into its file.
    const std::string& PictureFile() const { return pictureFile_; }
    const std::vector<unsigned char>& PictureBytes() const;
    // A picture read from a workbook file.
    void SetPicture(std::string pictureFile, std::vector<unsigned char> bytes);
    // A picture other fills may show too (one a file anchors many times):
    // its bytes are held once.
    void SetPicture(std::string pictureFile, std::shared_ptr<const std::vector<unsigned char>> bytes);
    // The loader UserPicture reads through (the sniffing one when none).
    void SetLoader(const PictureLoader* loader) { loader_ = loader; }

private:
    const PictureLoader* loader_ = nullptr;
    std::string pictureFile_;
    std::shared_ptr<const std::vector<unsigned char>> pictureBytes_;  // never changed once set
};

// A drawing shape (the logo's picture frame), in points.
class EmbeddedShape : public host::Shape {
public:
    EmbeddedShape(std::string name, double left, double top, double width, double height)
        : name_(std::move(name)), left_(left), top_(top), width_(width), height_(height) {}
    std::string Name() const override { return name_; }
    host::FillFormat& Fill() override { return fill_; }
    const EmbeddedFill& FillState() const { return fill_; }
    EmbeddedFill& FillState() { return fill_; }
    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }

private:
    std::string name_;
    double left_, top_, width_, height_;
    EmbeddedFill fill_;
};

// What a saved workbook shows for a ticked tick box (U+2713).
inline constexpr std::string_view kTickMark = "\xE2\x9C\x93";

// A text box or tick box embedded in a sheet.
class EmbeddedOleObject : public host::OleObject {
public:
    enum class Kind { TextBox, CheckBox };
    EmbeddedOleObject(std::string name, Kind kind);
    std::string Name() const override { return name_; }
    std::string TypeName() const override;
    std::string Text() const override;
    void SetText(std::string_view text) override;
    // A text box's text that other controls may hold too (read from a drawing
    // several sheets use), referred to rather than copied.
    void ShareText(rt::SharedText text);
    rt::Variant Value() const override { return value_; }
    void SetValue(const rt::Variant& value) override;
    Kind ControlKind() const { return kind_; }
    // The cell the control sits on (the PDF draws it there); none for a
    // control placed by code without one.
    const std::optional<host::CellArea>& Anchor() const { return anchor_; }
    void SetAnchor(const host::CellArea& cell) { anchor_ = cell; }
    // The text a saved workbook shows in the control's place: a text box's
    // text, a tick box's kTickMark or "" (ticked or not); nullopt when it
    // holds no value (an empty text box, a tick box holding Null).
    std::optional<std::string> ShownText() const;
    // The value back from that text: a tick box is ticked by kTickMark alone.
    void SetShownText(std::string_view text);

private:
    std::string name_;
    Kind kind_;
    std::optional<host::CellArea> anchor_;
    rt::Variant value_;  // a String for a text box; True, False or Null for a tick box
};

// A button drawn on a sheet: a click runs its macro by name.
struct EmbeddedSheetButton {
    std::string name;
    std::string caption;
    std::string macro;
    host::CellArea anchor;
    const std::string& Name() const { return name; }
};

class EmbeddedPageSetup : public host::PageSetup {
public:
    rt::Variant Zoom() const override { return zoom_; }
    void SetZoom(const rt::Variant& value) override;
    rt::Variant FitToPagesWide() const override { return fitWide_; }
    void SetFitToPagesWide(const rt::Variant& value) override;
    rt::Variant FitToPagesTall() const override { return fitTall_; }
    void SetFitToPagesTall(const rt::Variant& value) override;
    int32_t PaperSize() const override { return paperSize_; }
    void SetPaperSize(int32_t value) override { paperSize_ = value; }
    int32_t Orientation() const override { return orientation_; }
    void SetOrientation(int32_t value) override;
    bool CenterHorizontally() const override { return centerHorizontally_; }
    void SetCenterHorizontally(bool value) override { centerHorizontally_ = value; }
    bool CenterVertically() const override { return centerVertically_; }
    void SetCenterVertically(bool value) override { centerVertically_ = value; }
    double LeftMargin() const override { return margins_[0]; }
    void SetLeftMargin(double points) override { SetMargin(0, points); }
    double RightMargin() const override { return margins_[1]; }
    void SetRightMargin(double points) override { SetMargin(1, points); }
    double TopMargin() const override { return margins_[2]; }
    void SetTopMargin(double points) override { SetMargin(2, points); }
    double BottomMargin() const override { return margins_[3]; }
    void SetBottomMargin(double points) override { SetMargin(3, points); }
    bool PrintGridlines() const override { return printGridlines_; }
    void SetPrintGridlines(bool value) override { printGridlines_ = value; }
    std::string PrintArea() const override { return printArea_; }
    void SetPrintArea(std::string_view address) override;
    std::string PrintTitleRows() const override { return titleRows_; }
    void SetPrintTitleRows(std::string_view rows) override;
    // The title rows as first and last row; nullopt for none.
    std::optional<std::pair<int32_t, int32_t>> TitleRowSpan() const;
    std::string LeftHeader() const override { return leftHeader_; }
    void SetLeftHeader(std::string_view text) override { leftHeader_ = std::string(text); }
    std::string RightHeader() const override { return rightHeader_; }
    void SetRightHeader(std::string_view text) override { rightHeader_ = std::string(text); }

private:
    void SetMargin(int index, double points);
    rt::Variant zoom_ = int32_t{100};
    rt::Variant fitWide_ = int32_t{1};
    rt::Variant fitTall_ = int32_t{1};
    int32_t paperSize_ = host::xlPaperA4;
    int32_t orientation_ = host::xlPortrait;
    bool centerHorizontally_ = false;
    bool centerVertically_ = false;
    double margins_[4] = {51.0, 51.0, 54.0, 54.0};  // left, right, top, bottom
    bool printGridlines_ = false;
    std::string printArea_;
    std::string titleRows_;
    std::string leftHeader_;
    std::string rightHeader_;
};

// The sheet's content stamp: a fresh value on every write, and on every
// copy or move, so a copied or reopened sheet never shares one. Taking a
// stamp cannot throw, so neither can a move.
class ContentStampValue {
public:
    ContentStampValue() = default;
    ContentStampValue(const ContentStampValue&) : value_(host::NextContentStamp()) {}
    ContentStampValue(ContentStampValue&&) noexcept : value_(host::NextContentStamp()) {}
    ContentStampValue& operator=(const ContentStampValue&) {
        value_ = host::NextContentStamp();
        return *this;
    }
    ContentStampValue& operator=(ContentStampValue&&) noexcept {
        value_ = host::NextContentStamp();
        return *this;
    }
    uint64_t Value() const { return value_; }
    void Touch() { value_ = host::NextContentStamp(); }

private:
    uint64_t value_ = host::NextContentStamp();
};

// A run of columns from its key (the first column) to `last`, all of one
// width in characters. A sheet keeps widths as runs: one width given to
// every column costs one entry, not 16,384.
struct ColumnWidthRun {
    int32_t last;
    double width;
};
using ColumnWidthRuns = std::map<int32_t, ColumnWidthRun>;

class SheetData {
public:
    SheetData() = default;
    SheetData(const SheetData&) = default;
    SheetData& operator=(const SheetData&) = default;
    // Never throws (short of memory running out), so vectors of sheets grow
    // by moving them.
    SheetData(SheetData&&) noexcept = default;
    SheetData& operator=(SheetData&&) noexcept = default;

    // Changes on every cell write or clear (see host::Worksheet::ContentStamp).
    uint64_t Stamp() const { return stamp_.Value(); }

    // Cells hold the Variant assigned, as it is; Empty and "" erase the value
    // (a cell given "" reads back Empty, as on the platform); an object or
    // an array raises 13.
    const rt::Variant& Get(int32_t row, int32_t column) const;
    void Set(int32_t row, int32_t column, rt::Variant value);
    // A cell End passes over: never written, Empty, or an empty text (which
    // only a loaded file can leave).
    bool IsBlank(int32_t row, int32_t column) const;
    host::CellArea End(int32_t row, int32_t column, int32_t direction) const;
    // Block read (a 2-D 1-based Array, or the value of a single cell) and
    // write; 7 past kMaxBlockCells, except that writing Empty clears any block.
    rt::Variant GetBlock(const host::CellArea& area) const;
    void SetBlock(const host::CellArea& area, const rt::Variant& value);
    size_t CellCount() const;

    const CellFormat& FormatAt(int32_t row, int32_t column) const;
    void SetFormat(const host::CellArea& area, const CellFormat& format);
    // Every cell given a format (from row `first` to row `last`), row by row
    // and across each row: visit(row, column, format).
    template <class Visit>
    void ForEachFormat(Visit&& visit) const {
        formats_.Read().ForEachIn(1, host::kSheetRows, visit);
    }
    template <class Visit>
    void ForEachFormat(int32_t first, int32_t last, Visit&& visit) const {
        formats_.Read().ForEachIn(first, last, visit);
    }
    size_t FormatCount() const { return formats_.Read().CellCount(); }
    // Takes formats no other sheet holds, such as those just read from a file.
    void AdoptFormats(FormatStore formats) { formats_.Adopt(std::move(formats)); }
    std::optional<double> ColumnWidth(int32_t column) const;
    // The runs of columns given a width, by first column; they never overlap.
    const ColumnWidthRuns& ColumnWidths() const { return columnWidths_; }
    void SetColumnWidth(int32_t column, double width) { SetColumnWidths(column, column, width); }
    // Every column from first to last; what it covers of earlier runs is replaced.
    void SetColumnWidths(int32_t first, int32_t last, double width);
    std::optional<double> RowHeight(int32_t row) const;
    const std::map<int32_t, double>& RowHeights() const { return rowHeights_; }
    void SetRowHeight(int32_t row, double points) { rowHeights_[row] = points; }
    void Merge(const host::CellArea& area) { merged_.push_back(area); }
    const std::vector<host::CellArea>& MergedAreas() const { return merged_; }

    std::deque<EmbeddedShape>& Shapes() { return shapes_; }
    const std::deque<EmbeddedShape>& Shapes() const { return shapes_; }
    std::deque<EmbeddedOleObject>& Controls() { return controls_; }
    const std::deque<EmbeddedOleObject>& Controls() const { return controls_; }
    std::deque<EmbeddedSheetButton>& Buttons() { return buttons_; }
    const std::deque<EmbeddedSheetButton>& Buttons() const { return buttons_; }
    EmbeddedPageSetup& PageSetup() { return pageSetup_; }
    const EmbeddedPageSetup& PageSetup() const { return pageSetup_; }

    // The template a sheet was built from ("Master1" for the template and for
    // every copy of it): what a file reader needs to rebuild the embedded
    // objects a file cannot hold. "" for any other sheet.
    const std::string& TemplateOrigin() const { return templateOrigin_; }
    void SetTemplateOrigin(std::string origin) { templateOrigin_ = std::move(origin); }

    // Every written cell inside the area (the whole sheet when none is
    // given), column by column and down each column: visit(row, column, value).
    template <class Visit>
    void ForEachCell(const host::CellArea& area, Visit&& visit) const {
        cells_.Read().ForEachIn(area, visit);
    }
    template <class Visit>
    void ForEachCell(Visit&& visit) const {
        cells_.Read().ForEachIn({1, 1, host::kSheetRows, host::kSheetColumns}, visit);
    }
    // The cell store itself, to be shared: a sheet given it by ShareCells
    // holds the same cells until either writes (the store is never written
    // while shared). Sharing counts as a write for the content stamp.
    const std::shared_ptr<const CellStore>& SharedCells() const { return cells_.Shared(); }
    void ShareCells(std::shared_ptr<const CellStore> cells);
    // Takes cells no other sheet holds, such as those just read from a file.
    void AdoptCells(CellStore cells);

private:
    std::optional<int32_t> NextNonBlank(int32_t row, int32_t column, int32_t direction) const;
    void ClearBlock(const host::CellArea& area);

    CopyOnWrite<CellStore> cells_;
    ContentStampValue stamp_;
    CopyOnWrite<FormatStore> formats_;
    ColumnWidthRuns columnWidths_;
    std::map<int32_t, double> rowHeights_;  // points
    std::string templateOrigin_;
    std::vector<host::CellArea> merged_;
    std::deque<EmbeddedShape> shapes_;  // a deque: references stay valid as shapes are added
    std::deque<EmbeddedOleObject> controls_;
    std::deque<EmbeddedSheetButton> buttons_;
    EmbeddedPageSetup pageSetup_;
};

}  // namespace kalvo::embedded
