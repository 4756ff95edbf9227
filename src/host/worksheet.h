// Worksheets, their cells (Range), drawing shapes, embedded controls and page
// set-up.
//
// Conventions: rows and columns count from 1; members raise rt::Error with
// the platform's numbers: 9 for a shape or embedded control that does not
// exist, 438 for a member the object's kind lacks, 1004 for anything the host
// refuses (a name already taken, hiding or deleting the last visible sheet,
// a cell outside the sheet, an address it cannot read), 424 for a sheet that
// was deleted or whose workbook was closed (a reference the caller kept).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/error.h"
#include "runtime/variant.h"

namespace kalvo::host {

class Workbook;
class Worksheet;

// End directions.
inline constexpr int32_t xlUp = -4162;
inline constexpr int32_t xlDown = -4121;
inline constexpr int32_t xlToLeft = -4159;
inline constexpr int32_t xlToRight = -4161;

// Sheet visibility.
inline constexpr int32_t xlSheetVisible = -1;
inline constexpr int32_t xlSheetHidden = 0;
inline constexpr int32_t xlSheetVeryHidden = 2;

// The sheet's size (Rows.Count, Columns.Count).
inline constexpr int32_t kSheetRows = 1048576;
inline constexpr int32_t kSheetColumns = 16384;

// Page set-up and export values.
inline constexpr int32_t xlPortrait = 1;
inline constexpr int32_t xlLandscape = 2;
inline constexpr int32_t xlPaperA4 = 9;
inline constexpr int32_t xlTypePDF = 0;
inline constexpr int32_t xlQualityStandard = 0;

// Content stamps come from one counter for the whole process, so two sheets
// (or two states of one sheet) never share a stamp.
inline uint64_t NextContentStamp() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// A block of cells with its corners ordered (top <= bottom, left <= right).
struct CellArea {
    int32_t top = 1;
    int32_t left = 1;
    int32_t bottom = 1;
    int32_t right = 1;

    // The block spanned by two corner cells given in either order.
    static constexpr CellArea Spanning(int32_t row1, int32_t col1, int32_t row2, int32_t col2) {
        return {row1 < row2 ? row1 : row2, col1 < col2 ? col1 : col2,
                row1 < row2 ? row2 : row1, col1 < col2 ? col2 : col1};
    }
    constexpr int32_t RowCount() const { return bottom - top + 1; }
    constexpr int32_t ColumnCount() const { return right - left + 1; }
    constexpr bool Contains(int32_t row, int32_t column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    friend bool operator==(const CellArea&, const CellArea&) = default;
};

// A Range: a block of cells of one sheet. A small value (sheet and corners);
// every read and write goes to the sheet.
class Range {
public:
    Range(Worksheet& sheet, CellArea area) : sheet_(&sheet), area_(area) {}

    Worksheet& Parent() const { return *sheet_; }
    const CellArea& Area() const { return area_; }
    int32_t Row() const { return area_.top; }
    int32_t Column() const { return area_.left; }
    int32_t RowCount() const { return area_.RowCount(); }        // Rows.Count
    int32_t ColumnCount() const { return area_.ColumnCount(); }  // Columns.Count

    // One cell: its value as assigned (Empty when never written). Several:
    // a 2-D Array, rows x columns, both 1-based (error 7 for a block too big
    // to hold in memory).
    inline rt::Variant Value() const;
    // A scalar goes into every cell. A 2-D Array goes in from the top-left
    // cell; a 1-D Array counts as one row; a dimension of size 1 repeats;
    // cells beyond the array's extent receive #N/A. Empty clears the block,
    // whatever its size.
    inline void SetValue(const rt::Variant& value) const;
    // End(xlUp / xlDown / xlToLeft / xlToRight) from the block's top-left cell.
    inline Range End(int32_t direction) const;
    // The same-sized block moved by rows and columns; 1004 off the sheet.
    inline Range Offset(int32_t rows, int32_t columns) const;
    // Cells(row, column) relative to the block's top-left cell (1, 1).
    inline Range Cells(int32_t row, int32_t column) const;
    // Makes the block's top-left cell the active cell of its (active) sheet.
    inline void Activate() const;

private:
    Worksheet* sheet_;
    CellArea area_;
};

// The fill of a drawing shape.
class FillFormat : public rt::Object {
public:
    // Fills the shape with the picture in that file, replacing its fill.
    // 1004 when the file is missing or is not a picture the host can read.
    virtual void UserPicture(std::string_view pictureFile) = 0;
};

class Shape : public rt::Object {
public:
    virtual std::string Name() const = 0;
    virtual FillFormat& Fill() = 0;
};

// A control embedded in a sheet (a text box or a tick box), reached by name
// through OLEObjects. Text and Value are those of the control itself.
class OleObject : public rt::Object {
public:
    virtual std::string Name() const = 0;
    // "TextBox" or "CheckBox".
    virtual std::string TypeName() const = 0;
    // Text box only (438 on a tick box).
    virtual std::string Text() const = 0;
    virtual void SetText(std::string_view text) = 0;
    // A text box's Value is its text (a number written becomes its CStr text);
    // a tick box's is True, False or Null.
    virtual rt::Variant Value() const = 0;
    virtual void SetValue(const rt::Variant& value) = 0;
};

class PageSetup : public rt::Object {
public:
    // Zoom: a percentage, or False to scale by FitToPagesWide/Tall.
    virtual rt::Variant Zoom() const = 0;
    virtual void SetZoom(const rt::Variant& value) = 0;
    // A page count, or False for as many pages as needed.
    virtual rt::Variant FitToPagesWide() const = 0;
    virtual void SetFitToPagesWide(const rt::Variant& value) = 0;
    virtual rt::Variant FitToPagesTall() const = 0;
    virtual void SetFitToPagesTall(const rt::Variant& value) = 0;
    virtual int32_t PaperSize() const = 0;
    virtual void SetPaperSize(int32_t value) = 0;
    virtual int32_t Orientation() const = 0;
    virtual void SetOrientation(int32_t value) = 0;
    virtual bool CenterHorizontally() const = 0;
    virtual void SetCenterHorizontally(bool value) = 0;
    virtual bool CenterVertically() const = 0;
    virtual void SetCenterVertically(bool value) = 0;
    // Margins in points.
    virtual double LeftMargin() const = 0;
    virtual void SetLeftMargin(double points) = 0;
    virtual double RightMargin() const = 0;
    virtual void SetRightMargin(double points) = 0;
    virtual double TopMargin() const = 0;
    virtual void SetTopMargin(double points) = 0;
    virtual double BottomMargin() const = 0;
    virtual void SetBottomMargin(double points) = 0;
    virtual bool PrintGridlines() const = 0;
    virtual void SetPrintGridlines(bool value) = 0;
    // "" for none (the used range prints), else an address such as "A1:E40".
    virtual std::string PrintArea() const = 0;
    virtual void SetPrintArea(std::string_view address) = 0;
    // Rows printed at the top of every page, as "$1:$1"; "" for none.
    virtual std::string PrintTitleRows() const = 0;
    virtual void SetPrintTitleRows(std::string_view rows) = 0;
    // The left and right parts of the page header: text in which &P is the
    // page number, &N the number of pages and && an ampersand.
    virtual std::string LeftHeader() const = 0;
    virtual void SetLeftHeader(std::string_view text) = 0;
    virtual std::string RightHeader() const = 0;
    virtual void SetRightHeader(std::string_view text) = 0;
};

// The named arguments of ExportAsFixedFormat.
struct FixedFormatExport {
    int32_t type = xlTypePDF;
    std::string fileName;
    int32_t quality = xlQualityStandard;
    bool includeDocProperties = true;
    bool ignorePrintAreas = false;
    bool openAfterPublish = false;
};

class Worksheet : public rt::Object {
public:
    // Sheet names compare without regard to letter case; SetName raises 1004
    // for a name another sheet of the workbook has, an empty name, a name over
    // 31 characters or one holding : \ / ? * [ ].
    virtual std::string Name() const = 0;
    virtual void SetName(std::string_view name) = 0;
    // xlSheetVisible (-1), xlSheetHidden (0) or xlSheetVeryHidden (2); any
    // other value shows the sheet. Hiding the last visible sheet raises 1004.
    virtual int32_t Visible() const = 0;
    virtual void SetVisible(int32_t value) = 0;

    // Makes the sheet active (and its workbook); a different sheet raises the
    // workbook's "SheetActivate" while events are enabled. 1004 when hidden.
    virtual void Activate() = 0;
    // Selects the sheet alone (ending a group selection) and activates it.
    virtual void Select() = 0;
    // Deletes the sheet; with alerts on the host asks first. Returns false
    // when the user declined. 1004 for the last visible sheet.
    virtual bool Delete() = 0;
    // Copy After:=after. The copy is inserted right after `after` (in its
    // workbook), named "<name> (2)" (or (3) ... when taken; into another
    // workbook that lacks the name, the name itself), and carries values,
    // formats, embedded controls and shapes. A visible copy becomes the
    // active sheet; the copy of a hidden sheet stays hidden and inactive.
    // Returns the copy.
    virtual Worksheet& Copy(Worksheet& after) = 0;

    virtual Workbook& Parent() = 0;

    // A value that changes whenever a cell of the sheet is written or
    // cleared (and when the sheet is opened or copied), so a reader may keep
    // an index over the cells while the stamp stays the same. A host that
    // cannot tell returns a new value on every call, which only disables
    // such caching.
    virtual uint64_t ContentStamp() const { return NextContentStamp(); }

    // Cells(row, column); 1004 outside the sheet.
    host::Range Cells(int32_t row, int32_t column) {
        CheckCell(row, column);
        return host::Range(*this, {row, column, row, column});
    }
    // Range("B8"), Range("A1:AN500"), Range("CV1"); corners in either order.
    // 1004 for an address that cannot be read.
    virtual host::Range Range(std::string_view address) = 0;
    // Range(Cells(...), Cells(...)): the block spanned by two corners.
    host::Range Range(const host::Range& corner1, const host::Range& corner2) {
        if (&corner1.Parent() != this || &corner2.Parent() != this) throw rt::Error(rt::errHostRefused);
        const CellArea& a = corner1.Area();
        const CellArea& b = corner2.Area();
        return host::Range(*this, {a.top < b.top ? a.top : b.top, a.left < b.left ? a.left : b.left,
                                   a.bottom > b.bottom ? a.bottom : b.bottom,
                                   a.right > b.right ? a.right : b.right});
    }
    // Rows.Count and Columns.Count.
    int32_t RowsCount() const { return kSheetRows; }
    int32_t ColumnsCount() const { return kSheetColumns; }

    // Shapes(name) and OLEObjects(name): letter case ignored; 9 when missing.
    virtual Shape& Shapes(std::string_view name) = 0;
    virtual OleObject& OLEObjects(std::string_view name) = 0;
    virtual host::PageSetup& PageSetup() = 0;
    // Exports this sheet, or the whole selected group when this sheet is
    // part of it, to a fixed-format file. 1004 when it cannot be written.
    virtual void ExportAsFixedFormat(const FixedFormatExport& options) = 0;

    // The cell services behind Range.
    virtual rt::Variant GetValue(const CellArea& area) const = 0;
    virtual void SetValue(const CellArea& area, const rt::Variant& value) = 0;
    virtual CellArea End(const CellArea& from, int32_t direction) const = 0;
    virtual void ActivateCell(const CellArea& area) = 0;

    static void CheckCell(int32_t row, int32_t column) {
        if (row < 1 || row > kSheetRows || column < 1 || column > kSheetColumns)
            throw rt::Error(rt::errHostRefused);
    }
    // A row or column reached by moving `by` from `base` (both as the library
    // passes them, any Long): the result when it lies inside the sheet, else
    // 1004. Computed wide, so no move can wrap around.
    static int32_t Moved(int32_t base, int64_t by, int32_t limit) {
        const int64_t to = static_cast<int64_t>(base) + by;
        if (to < 1 || to > limit) throw rt::Error(rt::errHostRefused);
        return static_cast<int32_t>(to);
    }
};

inline rt::Variant Range::Value() const { return sheet_->GetValue(area_); }
inline void Range::SetValue(const rt::Variant& value) const { sheet_->SetValue(area_, value); }
inline Range Range::End(int32_t direction) const { return Range(*sheet_, sheet_->End(area_, direction)); }
inline void Range::Activate() const { sheet_->ActivateCell(area_); }

inline Range Range::Offset(int32_t rows, int32_t columns) const {
    return Range(*sheet_, {Worksheet::Moved(area_.top, rows, kSheetRows),
                           Worksheet::Moved(area_.left, columns, kSheetColumns),
                           Worksheet::Moved(area_.bottom, rows, kSheetRows),
                           Worksheet::Moved(area_.right, columns, kSheetColumns)});
}

inline Range Range::Cells(int32_t row, int32_t column) const {
    const int32_t r = Worksheet::Moved(area_.top, int64_t{row} - 1, kSheetRows);
    const int32_t c = Worksheet::Moved(area_.left, int64_t{column} - 1, kSheetColumns);
    return Range(*sheet_, {r, c, r, c});
}

}  // namespace kalvo::host
