/*
 * Holds a worksheet's cell values, formats, column widths, row heights, picture fills, controls
 * and page set-up, and makes each setter refuse what the platform refuses by throwing rt::Error.
 * Cells are read through cells_.Read() and written through cells_.Write(), so a store shared with
 * other sheets is copied only when one of them writes. Each cell write, clear, share or adoption
 * takes a fresh content stamp; format and size changes do not. Block reads and writes and End are
 * built on the single-cell Get, Set and IsBlank.
 */
#include "embedded/sheet_data.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "embedded/cell_address.h"
#include "embedded/control.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/files.h"

namespace kalvo::embedded {

namespace {

// Returned by reference for unwritten cells, so Get's result stays valid after the call.
const rt::Variant kEmpty;
const CellFormat kDefaultFormat;

// One move in rows and columns for a direction constant; exactly one of the two is non-zero.
struct Step {
    int32_t rows;
    int32_t columns;
};

// Any direction but the four is refused, so End and NextNonBlank never walk with a zero step.
Step StepOf(int32_t direction) {
    switch (direction) {
        case host::xlUp: return {-1, 0};
        case host::xlDown: return {1, 0};
        case host::xlToLeft: return {0, -1};
        case host::xlToRight: return {0, 1};
        default: throw rt::Error(rt::errHostRefused);
    }
}

// Rows and columns are 1-based and bounded by the sheet's size on both sides.
bool InsideSheet(int32_t row, int32_t column) {
    return row >= 1 && row <= host::kSheetRows && column >= 1 && column <= host::kSheetColumns;
}

// The platform reads the first bytes of a picture file to know its kind.
bool LooksLikePicture(const std::vector<unsigned char>& head) {
    // Shorter data, including the empty vector left by an unreadable file, is never a picture.
    if (head.size() < 4) return false;
    const bool png = head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G';
    const bool jpeg = head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
    const bool gif = head[0] == 'G' && head[1] == 'I' && head[2] == 'F';
    const bool bmp = head[0] == 'B' && head[1] == 'M';
    return png || jpeg || gif || bmp;
}

// The product is taken in 64 bits, so a very large area cannot wrap round to a small count and
// pass.
void CheckBlockSize(const host::CellArea& area) {
    if (int64_t{area.RowCount()} * area.ColumnCount() > kMaxBlockCells)
        throw rt::Error(errOutOfMemory, "Out of memory");
}

// False passes and True fails; a number passes from 1 up, so 2 is kept while 0.5 and 0 are
// refused, as is text that is not numeric.
bool IsFalseOrPositive(const rt::Variant& value) {
    if (value.Type() == rt::VarType::Boolean) return !value.AsBool();
    return rt::IsNumeric(value) && rt::CDbl(value) >= 1;
}

}  // namespace

// Load throws before SetPicture runs, so a refused file leaves the earlier picture and file name
// in place.
void EmbeddedFill::UserPicture(std::string_view pictureFile) {
    const PictureLoader& loader = loader_ != nullptr ? *loader_ : SniffingPictureLoader();
    std::vector<unsigned char> bytes = loader.Load(std::string(pictureFile));
    SetPicture(std::string(pictureFile), std::move(bytes));
}

namespace {

// Reads a picture file whole and accepts it only by its first bytes; it cannot decode one.
class SniffingLoader : public PictureLoader {
public:
    std::vector<unsigned char> Load(const std::string& file) const override {
        // Both filesystem calls report through ec instead of throwing; on failure is_regular_file
        // gives false and file_size gives the largest uintmax_t, which is over the cap, so the
        // file is not read.
        std::error_code ec;
        std::filesystem::path path;
        try {
            path = rt::PathFromUtf8(file);
        } catch (const std::system_error&) {
            // text that is not UTF-8 names no file: refused below
        }
        std::vector<unsigned char> bytes;
        // 64 MiB: a bigger file is not read, and the empty bytes are then refused as no picture.
        constexpr uintmax_t kMaxPictureBytes = uintmax_t{64} << 20;
        if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) <= kMaxPictureBytes) {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // A read that fails part-way drops what it got, so a truncated file is refused rather
            // than kept.
            if (in.bad()) bytes.clear();
        }
        if (!LooksLikePicture(bytes)) throw rt::Error(rt::errHostRefused, "The picture file cannot be read.");
        return bytes;
    }
    // Decoding is never supported here, so a caller needing pixels must set another loader.
    DecodedPicture Decode(const std::vector<unsigned char>&) const override {
        throw rt::Error(rt::errHostRefused, "The picture cannot be decoded.");
    }
};

}  // namespace

// Built once on first use and kept for the program's life, so the reference may be held by any
// fill.
const PictureLoader& SniffingPictureLoader() {
    static const SniffingLoader loader;
    return loader;
}

void EmbeddedFill::SetPicture(std::string pictureFile, std::vector<unsigned char> bytes) {
    // Wraps the bytes in a shared holder so both overloads store pictures the same way.
    SetPicture(std::move(pictureFile), std::make_shared<const std::vector<unsigned char>>(std::move(bytes)));
}

void EmbeddedFill::SetPicture(std::string pictureFile, std::shared_ptr<const std::vector<unsigned char>> bytes) {
    pictureFile_ = std::move(pictureFile);
    pictureBytes_ = std::move(bytes);
}

const std::vector<unsigned char>& EmbeddedFill::PictureBytes() const {
    static const std::vector<unsigned char> kNone;
    // A fill with no picture reads back an empty vector, never a null reference.
    return pictureBytes_ ? *pictureBytes_ : kNone;
}

// A text box starts with "" and a tick box with False, matching what ShownText and Value expect of
// each kind.
EmbeddedOleObject::EmbeddedOleObject(std::string name, Kind kind)
    : name_(std::move(name)), kind_(kind), value_(kind == Kind::TextBox ? rt::Variant("") : rt::Variant(false)) {}

std::string EmbeddedOleObject::TypeName() const { return kind_ == Kind::TextBox ? "TextBox" : "CheckBox"; }

std::string EmbeddedOleObject::Text() const {
    // Text calls on a tick box raise the runtime's "no such member" error rather than returning
    // its value.
    if (kind_ != Kind::TextBox) throw rt::Error(rt::errNoMember);
    return value_.AsString();
}

void EmbeddedOleObject::SetText(std::string_view text) {
    if (kind_ != Kind::TextBox) throw rt::Error(rt::errNoMember);
    value_ = rt::Variant(text);
}

void EmbeddedOleObject::ShareText(rt::SharedText text) {
    if (kind_ != Kind::TextBox) throw rt::Error(rt::errNoMember);
    value_ = rt::Variant(std::move(text));
}

void EmbeddedOleObject::SetValue(const rt::Variant& value) {
    if (kind_ == Kind::TextBox) {
        // A text box always stores text: any value is converted with CStr, so 5 reads back as "5".
        value_ = rt::Variant(rt::CStr(value));
    } else {
        value_ = ChoiceValue(value);
    }
}

std::optional<std::string> EmbeddedOleObject::ShownText() const {
    if (kind_ == Kind::TextBox) {
        if (value_.AsString().empty()) return std::nullopt;
        return value_.AsString();
    }
    // A tick box holding anything but a Boolean (Null) shows nothing, as an empty text box does.
    if (value_.Type() != rt::VarType::Boolean) return std::nullopt;
    return std::string(value_.AsBool() ? kTickMark : "");
}

void EmbeddedOleObject::SetShownText(std::string_view text) {
    // The inverse of ShownText: for a tick box only the exact kTickMark ticks it, and "" or any
    // other text unticks it.
    value_ = kind_ == Kind::TextBox ? rt::Variant(text) : rt::Variant(text == kTickMark);
}

void EmbeddedPageSetup::SetZoom(const rt::Variant& value) {
    // Zoom takes a number from 10 to 400 or False; True is refused. The Variant is stored as
    // given, so 100 stays an integer and False stays False.
    if (value.Type() != rt::VarType::Boolean) {
        const double percent = rt::CDbl(value);
        if (percent < 10 || percent > 400) throw rt::Error(rt::errHostRefused);
    } else if (value.AsBool()) {
        throw rt::Error(rt::errHostRefused);
    }
    zoom_ = value;
}

void EmbeddedPageSetup::SetFitToPagesWide(const rt::Variant& value) {
    if (!IsFalseOrPositive(value)) throw rt::Error(rt::errHostRefused);
    fitWide_ = value;
}

void EmbeddedPageSetup::SetFitToPagesTall(const rt::Variant& value) {
    if (!IsFalseOrPositive(value)) throw rt::Error(rt::errHostRefused);
    fitTall_ = value;
}

void EmbeddedPageSetup::SetOrientation(int32_t value) {
    if (value != host::xlPortrait && value != host::xlLandscape) throw rt::Error(rt::errHostRefused);
    orientation_ = value;
}

// Zero is allowed, a negative margin is refused.
void EmbeddedPageSetup::SetMargin(int index, double points) {
    if (points < 0) throw rt::Error(rt::errHostRefused);
    margins_[index] = points;
}

void EmbeddedPageSetup::SetPrintArea(std::string_view address) {
    // An empty address clears the print area; any other text must parse as one or more areas.
    if (!address.empty() && !ParseAreas(address)) throw rt::Error(rt::errHostRefused);
    printArea_ = std::string(address);
}

namespace {

// "$1:$3", "1:3" or "$2:$2": the first and last row.
std::optional<std::pair<int32_t, int32_t>> ParseRowSpan(std::string_view rows) {
    std::string bare;
    for (char c : rows)
        if (c != '$') bare += c;
    const size_t colon = bare.find(':');
    // Needs a colon and nothing but digits once the dollars are gone, so "3" or "A1:A3" is
    // refused.
    if (colon == std::string::npos || bare.find_first_not_of("0123456789:") != std::string::npos) return std::nullopt;
    // Reuses the cell-address parser for its row checks: "$1:$3" becomes "1:3" and then "A1:A3",
    // giving the pair (1, 3).
    const auto area = ParseAddress("A" + bare.substr(0, colon) + ":A" + bare.substr(colon + 1));
    if (!area) return std::nullopt;
    return std::pair{area->top, area->bottom};
}

}  // namespace

void EmbeddedPageSetup::SetPrintTitleRows(std::string_view rows) {
    // "" removes the title rows; TitleRowSpan then gives nullopt because the empty text has no
    // colon.
    if (!rows.empty() && !ParseRowSpan(rows)) throw rt::Error(rt::errHostRefused);
    titleRows_ = std::string(rows);
}

std::optional<std::pair<int32_t, int32_t>> EmbeddedPageSetup::TitleRowSpan() const {
    return ParseRowSpan(titleRows_);
}

const rt::Variant& SheetData::Get(int32_t row, int32_t column) const {
    const rt::Variant* value = cells_.Read().Find(row, column);
    return value ? *value : kEmpty;
}

namespace {

// What a cell can hold: any value but an object or an array.
void CheckCellValue(const rt::Variant& value) {
    // Arrays and objects raise 13; every other type, errors and Null included, is stored.
    if (value.IsObject() || value.IsArray()) throw rt::Error(rt::errTypeMismatch);
}

}  // namespace

void SheetData::Set(int32_t row, int32_t column, rt::Variant value) {
    // Checked before the stamp is touched, so a refused value changes nothing.
    CheckCellValue(value);
    stamp_.Touch();
    // Assigning "" empties the cell, as on the platform: it reads back Empty.
    if (value.IsEmpty() || (value.IsString() && value.AsString().empty())) {
        // Reading first means erasing a cell that was never written does not copy a shared store.
        if (cells_.Read().Find(row, column)) cells_.Write().Erase(row, column);
        return;
    }
    cells_.Write().Put(row, column, std::move(value));
}

bool SheetData::IsBlank(int32_t row, int32_t column) const {
    const rt::Variant& value = Get(row, column);
    return value.IsEmpty() || (value.IsString() && value.AsString().empty());
}

std::optional<int32_t> SheetData::NextNonBlank(int32_t row, int32_t column, int32_t direction) const {
    const Step step = StepOf(direction);
    // A vertical walk looks only at the rows written in this column; a column with no entry has
    // nothing below or above.
    if (step.columns == 0) {  // along a column: walk its rows
        const CellStore& cells = cells_.Read();
        const auto col = cells.ColumnFrom(column);
        if (col == cells.end() || col->column != column) return std::nullopt;
        const auto& rows = col->cells;
        if (step.rows > 0) {
            // RowFrom gives the first written row at or after the given one, so starting at row +
            // 1 skips the cell itself; stored blanks are skipped.
            for (auto it = CellStore::RowFrom(*col, row + 1); it != rows.end(); ++it)
                if (!IsBlank(it->row, column)) return it->row;
        } else {
            // Reversing from the first row at or after `row` visits only rows above it, nearest
            // first.
            for (auto it = std::make_reverse_iterator(CellStore::RowFrom(*col, row)); it != rows.rend(); ++it)
                if (!IsBlank(it->row, column)) return it->row;
        }
        return std::nullopt;
    }
    const CellStore& cells = cells_.Read();
    // A horizontal walk tries each written column after this one and asks whether this row is
    // filled there.
    if (step.columns > 0) {  // along a row: walk the written columns
        for (auto it = cells.ColumnFrom(column + 1); it != cells.end(); ++it)
            if (!IsBlank(row, it->column)) return it->column;
    } else {
        const auto first = std::make_reverse_iterator(cells.begin());
        for (auto it = std::make_reverse_iterator(cells.ColumnFrom(column)); it != first; ++it)
            if (!IsBlank(row, it->column)) return it->column;
    }
    return std::nullopt;
}

// The platform's End: from a filled cell whose neighbour is filled, the last
// filled cell of that run; otherwise the next filled cell in the direction,
// or the sheet's edge when there is none.
host::CellArea SheetData::End(int32_t row, int32_t column, int32_t direction) const {
    const Step step = StepOf(direction);
    auto at = [&](int32_t r, int32_t c) { return host::CellArea{r, c, r, c}; };
    // At the sheet's edge End stays on the starting cell.
    if (!InsideSheet(row + step.rows, column + step.columns)) return at(row, column);
    // Example in column A with rows 1 to 3 and 5 filled: from row 1 down, rows 1 and 2 are filled,
    // so the walk stops at 3, the last before blank row 4. From row 3 down, row 4 is blank, so
    // NextNonBlank gives 5; from row 5 down nothing follows, so the result is the last row.
    if (!IsBlank(row, column) && !IsBlank(row + step.rows, column + step.columns)) {
        int32_t r = row + step.rows;
        int32_t c = column + step.columns;
        while (InsideSheet(r + step.rows, c + step.columns) && !IsBlank(r + step.rows, c + step.columns)) {
            r += step.rows;
            c += step.columns;
        }
        return at(r, c);
    }
    const auto next = NextNonBlank(row, column, direction);
    if (step.columns == 0) return at(next.value_or(step.rows < 0 ? 1 : host::kSheetRows), column);
    return at(row, next.value_or(step.columns < 0 ? 1 : host::kSheetColumns));
}

rt::Variant SheetData::GetBlock(const host::CellArea& area) const {
    // A single cell reads as its value, not as a one-element array.
    if (area.RowCount() == 1 && area.ColumnCount() == 1) return Get(area.top, area.left);
    CheckBlockSize(area);
    rt::Array block(1, area.RowCount(), 1, area.ColumnCount());
    cells_.Read().ForEachIn(area, [&](int32_t row, int32_t column, const rt::Variant& value) {
        // Only written cells are assigned, shifted so the area's top-left lands at (1, 1): for
        // area B2:C3, cell C3 goes to block(2, 2).
        block.At(row - area.top + 1, column - area.left + 1) = value;
    });
    return rt::Variant(std::move(block));
}

void SheetData::ClearBlock(const host::CellArea& area) {
    stamp_.Touch();
    cells_.Write().EraseBlock(area);
}

void SheetData::SetBlock(const host::CellArea& area, const rt::Variant& value) {
    // Empty clears a block of any size, so clearing skips the size check.
    if (value.IsEmpty()) {
        ClearBlock(area);
        return;
    }
    CheckBlockSize(area);
    if (!value.IsArray()) {
        // A single value goes to every cell column by column; Set checks the same value each time,
        // so a refused one fails at the first cell before any is written.
        for (int32_t c = area.left; c <= area.right; ++c)
            for (int32_t r = area.top; r <= area.bottom; ++r) Set(r, c, value);
        return;
    }
    const rt::Array& source = value.AsArray();
    // A 1-D array is taken as one row; its bounds may start anywhere, so positions are offset from
    // LBound.
    const bool oneRow = source.Dimensions() == 1;
    const int32_t rowBase = oneRow ? 0 : source.LBound(1);
    const int32_t colBase = source.LBound(oneRow ? 1 : 2);
    const int32_t rows = oneRow ? 1 : source.UBound(1) - rowBase + 1;
    const int32_t cols = source.UBound(oneRow ? 1 : 2) - colBase + 1;
    const auto forEachCell = [&](const auto& visit) {
        for (int32_t i = 0; i < area.RowCount(); ++i) {
            for (int32_t j = 0; j < area.ColumnCount(); ++j) {
                // Example: a 1-D array of three items written to A1:E2 repeats its one row in both
                // rows, while columns D and E lie outside it and get #N/A; a single-column array
                // repeats across the block likewise.
                const int32_t si = rows == 1 ? 0 : i;  // a single row or column repeats
                const int32_t sj = cols == 1 ? 0 : j;
                static const rt::Variant kNotAvailable = rt::ErrorValue{rt::xlErrNA};
                const bool inside = si < rows && sj < cols;
                visit(area.top + i, area.left + j,
                      !inside ? kNotAvailable : oneRow ? source.At(colBase + sj) : source.At(rowBase + si, colBase + sj));
            }
        }
    };
    // The whole block is checked before a cell is written: a refused value
    // leaves every cell as it was, not half of them written.
    forEachCell([](int32_t, int32_t, const rt::Variant& cell) { CheckCellValue(cell); });
    forEachCell([this](int32_t r, int32_t c, const rt::Variant& cell) { Set(r, c, cell); });
}

size_t SheetData::CellCount() const { return cells_.Read().CellCount(); }

// Sharing or adopting replaces every cell, so both count as a write for the stamp.
void SheetData::ShareCells(std::shared_ptr<const CellStore> cells) {
    stamp_.Touch();
    cells_.Share(std::move(cells));
}

void SheetData::AdoptCells(CellStore cells) {
    stamp_.Touch();
    cells_.Adopt(std::move(cells));
}

// A cell never given a format reads the shared default, returned by reference.
const CellFormat& SheetData::FormatAt(int32_t row, int32_t column) const {
    const CellFormat* format = formats_.Read().Find(row, column);
    return format ? *format : kDefaultFormat;
}

void SheetData::SetFormat(const host::CellArea& area, const CellFormat& format) {
    // Formats do not touch the content stamp, which follows cell values only.
    FormatStore& formats = formats_.Write();
    formats.Set(area, formats.Intern(format));
}

std::optional<double> SheetData::ColumnWidth(int32_t column) const {
    // Finds the last run starting at or before the column, then checks that it reaches it: with a
    // run 3 to 5, column 4 gets its width and column 6 gets nullopt.
    auto it = columnWidths_.upper_bound(column);
    if (it == columnWidths_.begin()) return std::nullopt;
    --it;
    if (it->second.last < column) return std::nullopt;
    return it->second.width;
}

void SheetData::SetColumnWidths(int32_t first, int32_t last, double width) {
    // Runs that overlap the new one keep only what lies outside it.
    auto it = columnWidths_.upper_bound(first);
    // Steps back to a run that starts before `first` but reaches into it, so its front part can be
    // kept.
    if (it != columnWidths_.begin() && std::prev(it)->second.last >= first) --it;
    while (it != columnWidths_.end() && it->first <= last) {
        const int32_t start = it->first;
        const ColumnWidthRun run = it->second;
        it = columnWidths_.erase(it);
        // Example: with a run 2 to 10 of width 12, setting 5 to 6 leaves 2 to 4 and 7 to 10 at 12
        // and adds 5 to 6 at the new width. A run reaching past `last` is the final overlap, so
        // the loop stops there.
        if (start < first) columnWidths_.emplace(start, ColumnWidthRun{first - 1, run.width});
        if (run.last > last) {
            columnWidths_.emplace(last + 1, run);
            break;
        }
    }
    columnWidths_[first] = {last, width};
}

std::optional<double> SheetData::RowHeight(int32_t row) const {
    // Only rows given a height have an entry; the rest give nullopt.
    const auto it = rowHeights_.find(row);
    if (it == rowHeights_.end()) return std::nullopt;
    return it->second;
}

}  // namespace kalvo::embedded
