#include "embedded/io/pdf_renderer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "embedded/io/pdf_canvas.h"
#include "embedded/io/pdf_layout.h"
#include "embedded/io/temporary_file.h"
#include "embedded/workbook.h"
#include "embedded/worksheet.h"
#include "runtime/convert.h"
#include "runtime/datetime.h"
#include "runtime/error.h"

namespace kalvo::embedded::pdf {

namespace {

constexpr double kCellPadding = 2.0;
constexpr double kMaxPictureDpi = 300.0;
constexpr double kHeaderFontSize = 10.0;
// How far inside its cell a text's ink must stay to print without a clip.
constexpr double kInkSlack = 0.25;
// Black to any device (one step in 16 bits), yet another colour to cairo.
constexpr double kNearBlack = 1.0 / 65535;

// The cell borders of a page, stroked a few at a time rather than one by
// one. A stroke holds only lines that neither touch nor overlap, so each
// prints exactly as if stroked alone: where two lines meet (an edge two
// cells share, the ends of two rows' edges) the antialiased pixels still
// take ink twice, as before.
class BorderLines {
public:
    void AddHorizontal(double y, double x1, double x2) { horizontal_.push_back({y, x1, x2}); }
    void AddVertical(double x, double y1, double y2) { vertical_.push_back({x, y1, y2}); }

    // Black lines 0.75 points wide; the colour is already set.
    void Stroke(Canvas& canvas) {
        if (horizontal_.empty() && vertical_.empty()) return;
        canvas.SetLineWidth(0.75);
        Sort(horizontal_);
        Sort(vertical_);
        StrokeApart(canvas, Join(horizontal_, vertical_), true);
        StrokeApart(canvas, Join(vertical_, horizontal_), false);
    }

private:
    struct Line {
        double at;  // y of a horizontal line, x of a vertical one
        double from, to;
    };
    // Lines closer than this (sheet points, ends to ends) share no stroke.
    static constexpr double kApart = 2.0;

    static void Sort(std::vector<Line>& lines) {
        std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            return std::tie(a.at, a.from, a.to) < std::tie(b.at, b.from, b.to);
        });
    }

    // Whether lines across run on both sides of `along` at `at`: there the
    // meeting ends of two lines are inked over whole.
    static bool Crossed(const std::vector<Line>& across, double at, double along) {
        auto it = std::lower_bound(across.begin(), across.end(), at,
                                   [](const Line& l, double value) { return l.at < value; });
        bool before = false, after = false;
        for (; it != across.end() && it->at == at; ++it) {
            before = before || (it->from <= along - kApart && it->to >= along);
            after = after || (it->from <= along && it->to >= along + kApart);
        }
        return before && after;
    }

    // Sorted lines with each run of them that meet end to end where a
    // crossing line covers the joint made one line (a line stroked n
    // times stays n lines).
    static std::vector<Line> Join(const std::vector<Line>& lines, const std::vector<Line>& across) {
        std::vector<Line> joined;
        for (const Line& line : lines) {
            auto open = joined.rbegin();
            while (open != joined.rend() && open->at == line.at &&
                   !(open->to == line.from && Crossed(across, line.from, line.at)))
                ++open;
            if (open != joined.rend() && open->at == line.at) {
                open->to = line.to;
            } else {
                joined.push_back(line);
            }
        }
        Sort(joined);
        return joined;
    }

    static void StrokeApart(Canvas& canvas, const std::vector<Line>& lines, bool horizontal) {
        // Each group keeps its last line: the lines come along one edge at a time.
        std::vector<std::vector<const Line*>> groups;
        std::vector<const Line*> last;
        for (const Line& line : lines) {
            size_t g = 0;
            while (g < groups.size() && last[g]->at == line.at && last[g]->to + kApart > line.from) ++g;
            if (g == groups.size()) {
                groups.emplace_back();
                last.push_back(nullptr);
            }
            groups[g].push_back(&line);
            last[g] = &line;
        }
        for (const auto& group : groups) {
            for (const Line* line : group) {
                canvas.MoveTo(horizontal ? line->from : line->at, horizontal ? line->at : line->from);
                canvas.LineTo(horizontal ? line->to : line->at, horizontal ? line->at : line->to);
            }
            canvas.Stroke();
        }
    }

    std::vector<Line> horizontal_;
    std::vector<Line> vertical_;
};

// Draws one sheet page: everything in sheet points, scaled onto the page.
class PagePainter {
public:
    PagePainter(Canvas& canvas, const SheetData& sheet, const SheetLayout& layout, const PageSlice& page,
                const PictureLoader& pictures)
        : canvas_(canvas), sheet_(sheet), layout_(layout), page_(page), pictures_(pictures) {}

    void Paint() {
        canvas_.Save();
        canvas_.Translate(page_.originX, page_.originY);
        canvas_.Scale(layout_.scale, layout_.scale);
        canvas_.Translate(0, -layout_.RowY(page_.firstRow));
        canvas_.Rectangle(SliceRect());
        canvas_.Clip();
        const std::vector<CellKey> cells = CellsToPaint(sheet_, layout_.area, page_.firstRow, page_.lastRow);
        for (const CellKey& cell : cells) PaintFill(cell.first, cell.second);
        if (sheet_.PageSetup().PrintGridlines()) PaintGridlines();
        // Texts and borders are all black, so the borders may wait until
        // the texts are drawn and go in a few strokes.
        BorderLines borders;
        for (const CellKey& cell : cells) PaintBordersAndText(cell.first, cell.second, borders);
        canvas_.SetRgb(0, 0, 0);
        borders.Stroke(canvas_);
        PaintControls();
        PaintShapes();
        canvas_.Restore();
    }

private:
    Rect SliceRect() const {
        const double top = layout_.RowY(page_.firstRow);
        return {0, top, layout_.Width(), layout_.RowY(page_.lastRow + 1) - top};
    }

    // The merged block a cell belongs to, or the cell itself.
    host::CellArea BlockOf(int32_t row, int32_t column) const {
        for (const host::CellArea& merged : sheet_.MergedAreas()) {
            if (merged.Contains(row, column)) return merged;
        }
        return {row, column, row, column};
    }

    Rect CellRect(const host::CellArea& block) const {
        const int32_t right = std::min(block.right, layout_.area.right);
        const int32_t bottom = std::min(block.bottom, layout_.area.bottom);
        const double x = layout_.ColumnX(std::max(block.left, layout_.area.left));
        const double y = layout_.RowY(std::max(block.top, layout_.area.top));
        return {x, y, layout_.ColumnX(right + 1) - x, layout_.RowY(bottom + 1) - y};
    }

    // A cell that draws itself: not inside a merge unless its first cell.
    bool IsOwner(int32_t row, int32_t column, host::CellArea* block) const {
        *block = BlockOf(row, column);
        return block->top == row && block->left == column;
    }

    void PaintFill(int32_t row, int32_t column) {
        host::CellArea block;
        const CellFormat& format = sheet_.FormatAt(row, column);
        if (!format.fillColor || !IsOwner(row, column, &block)) return;
        const Rect r = CellRect(block);
        canvas_.SetColor(*format.fillColor);
        canvas_.Rectangle(r);
        canvas_.Fill();
    }

    void PaintGridlines() {
        canvas_.SetRgb(0.75, 0.75, 0.75);
        canvas_.SetLineWidth(0.25);
        const Rect slice = SliceRect();
        for (int32_t column = layout_.area.left; column <= layout_.area.right + 1; ++column) {
            canvas_.MoveTo(layout_.ColumnX(column), slice.y);
            canvas_.LineTo(layout_.ColumnX(column), slice.y + slice.h);
        }
        for (int32_t row = page_.firstRow; row <= page_.lastRow + 1; ++row) {
            canvas_.MoveTo(0, layout_.RowY(row));
            canvas_.LineTo(slice.w, layout_.RowY(row));
        }
        canvas_.Stroke();
    }

    static void AddBorders(const Rect& r, uint8_t edges, BorderLines& borders) {
        if (edges & kBorderLeft) borders.AddVertical(r.x, r.y, r.y + r.h);
        if (edges & kBorderTop) borders.AddHorizontal(r.y, r.x, r.x + r.w);
        if (edges & kBorderRight) borders.AddVertical(r.x + r.w, r.y, r.y + r.h);
        if (edges & kBorderBottom) borders.AddHorizontal(r.y + r.h, r.x, r.x + r.w);
    }

    bool CellEmpty(int32_t row, int32_t column) const {
        const rt::Variant& v = sheet_.Get(row, column);
        return v.IsEmpty() || (v.IsString() && v.AsString().empty());
    }

    void PaintBordersAndText(int32_t row, int32_t column, BorderLines& borders) {
        host::CellArea block;
        if (!IsOwner(row, column, &block)) return;
        const CellFormat& format = sheet_.FormatAt(row, column);
        const Rect r = CellRect(block);
        AddBorders(r, format.borders, borders);
        if (!CellEmpty(row, column)) PaintText(row, column, block, r, format);
    }

    // The width text of that width may take from the cell's left edge: the
    // cell, then the empty, unmerged cells to its right while it needs more.
    double SpillWidth(int32_t row, int32_t column, const Rect& r, double width) const {
        double w = r.w;
        for (int32_t next = column + 1; width + 2 * kCellPadding > w && next <= layout_.area.right; ++next) {
            if (!CellEmpty(row, next) || BlockOf(row, next).left != next || HasControl(row, next)) break;
            w = layout_.ColumnX(next + 1) - r.x;
        }
        return w;
    }

    bool HasControl(int32_t row, int32_t column) const {
        for (const EmbeddedOleObject& control : sheet_.Controls()) {
            if (control.Anchor() && control.Anchor()->Contains(row, column)) return true;
        }
        return false;
    }

    void PaintText(int32_t row, int32_t column, const host::CellArea& block, Rect r, const CellFormat& format) {
        const rt::Variant& value = sheet_.Get(row, column);
        // A text prints as it is, not copied: Measure takes the part a cell prints.
        const std::string shown = value.IsString() ? std::string() : DisplayText(value, format.numberFormat);
        const std::string_view text = value.IsString() ? std::string_view(value.AsString()) : shown;
        int32_t align = format.horizontalAlignment;
        if (align == xlGeneral) align = value.IsString() || value.Type() == rt::VarType::Boolean ? xlLeft : xlRight;
        // Left-aligned text spills over the empty cells to its right.
        const bool spills = align == xlLeft && block.left == block.right;
        const Canvas::Text laidOut = canvas_.Measure(text, format);
        const double width = laidOut.width;
        if (spills) r.w = SpillWidth(row, column, r, width);
        double x = r.x + kCellPadding;
        if (align == xlRight) x = r.x + r.w - kCellPadding - width;
        if (align == xlCenter) x = r.x + (r.w - width) / 2;
        // Each text in a text object of its own, placed by its own matrix,
        // as when a border came between every two: texts that follow one
        // another on a line would share one, their places rounded to 1/1000
        // em, and print a shade apart. A change of colour ends cairo's text
        // object; black alternates with a black no device can tell from it.
        canvas_.SetRgb(tinted_ ? kNearBlack : 0, 0, 0);
        tinted_ = !tinted_;
        canvas_.ShowIn(laidOut, x, r.y + std::max(0.0, r.h - laidOut.height) / 2, r, kInkSlack);
    }

    bool OnThisPage(const host::CellArea& anchor) const {
        return anchor.top >= page_.firstRow && anchor.top <= page_.lastRow && anchor.left >= layout_.area.left &&
               anchor.left <= layout_.area.right;
    }

    void PaintControls() {
        CellFormat format;
        format.fontSize = 9;
        for (const EmbeddedOleObject& control : sheet_.Controls()) {
            if (!control.Anchor() || !OnThisPage(*control.Anchor())) continue;
            const host::CellArea& anchor = *control.Anchor();
            const Rect r = CellRect(anchor.top == anchor.bottom && anchor.left == anchor.right
                                        ? BlockOf(anchor.top, anchor.left)
                                        : anchor);
            canvas_.SetRgb(0, 0, 0);
            canvas_.SetLineWidth(0.5);
            if (control.ControlKind() == EmbeddedOleObject::Kind::TextBox) {
                canvas_.Rectangle({r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1});
                canvas_.Stroke();
                const Canvas::Text text = canvas_.Measure(control.Text(), format);
                // The text box's text runs on over empty cells, as cell text does.
                const double room = SpillWidth(anchor.top, anchor.left, r, text.width);
                canvas_.ShowIn(text, r.x + kCellPadding, r.y + std::max(0.0, r.h - text.height) / 2,
                               {r.x, r.y, room, r.h}, kInkSlack);
            } else {
                PaintTickBox(control, r);
            }
        }
    }

    void PaintTickBox(const EmbeddedOleObject& control, const Rect& r) {
        const double side = std::min(9.0, r.h - 2);
        const double x = r.x + kCellPadding;
        const double y = r.y + (r.h - side) / 2;
        canvas_.Rectangle({x, y, side, side});
        canvas_.Stroke();
        const rt::Variant value = control.Value();
        if (value.Type() == rt::VarType::Boolean && value.AsBool()) {
            canvas_.MoveTo(x + side * 0.2, y + side * 0.55);
            canvas_.LineTo(x + side * 0.42, y + side * 0.8);
            canvas_.LineTo(x + side * 0.85, y + side * 0.2);
            canvas_.Stroke();
        }
    }

    void PaintShapes() {
        for (const EmbeddedShape& shape : sheet_.Shapes()) {
            const auto& bytes = shape.FillState().PictureBytes();
            if (bytes.empty()) continue;
            const double areaX = SheetX(sheet_, layout_.area.left);
            const double areaY = SheetY(sheet_, layout_.area.top);
            const Rect r{shape.Left() - areaX, shape.Top() - areaY, shape.Width(), shape.Height()};
            if (r.y < layout_.RowY(page_.firstRow) || r.y >= layout_.RowY(page_.lastRow + 1)) continue;
            try {
                PaintPicture(pictures_.Decode(bytes), r);
            } catch (const rt::Error&) {
                // A picture the loader cannot decode prints as nothing.
            }
        }
    }

    // The picture stretched to its box, at most 300 dpi at the printed size.
    void PaintPicture(const DecodedPicture& picture, const Rect& r) {
        const int maxW = std::max(1, static_cast<int>(std::ceil(r.w * layout_.scale / 72.0 * kMaxPictureDpi)));
        const int maxH = std::max(1, static_cast<int>(std::ceil(r.h * layout_.scale / 72.0 * kMaxPictureDpi)));
        const int outW = std::min(picture.width, maxW);
        const int outH = std::min(picture.height, maxH);
        std::vector<unsigned char> pixels(static_cast<size_t>(outW) * outH * 4);
        for (int y = 0; y < outH; ++y) {
            const int sy = static_cast<int>(static_cast<int64_t>(y) * picture.height / outH);
            unsigned char* row = pixels.data() + static_cast<size_t>(y) * outW * 4;
            for (int x = 0; x < outW; ++x) {
                const int sx = static_cast<int>(static_cast<int64_t>(x) * picture.width / outW);
                const unsigned char* p = &picture.rgba[(static_cast<size_t>(sy) * picture.width + sx) * 4];
                const uint32_t a = p[3];
                const uint32_t argb = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
                std::memcpy(row + static_cast<size_t>(x) * 4, &argb, 4);  // native order, as cairo reads it
            }
        }
        canvas_.Picture(std::move(pixels), outW, outH, r);
    }

    Canvas& canvas_;
    bool tinted_ = false;
    const SheetData& sheet_;
    const SheetLayout& layout_;
    const PageSlice& page_;
    const PictureLoader& pictures_;
};

// The host clock's time as the document's creation date, so a run on a
// scripted clock writes the same bytes each time.
std::string PdfDate(rt::Date local) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", rt::Year(local), rt::Month(local), rt::Day(local),
                  rt::Hour(local), rt::Minute(local), rt::Second(local));
    return text;
}

// The title rows first where the page has them, then the page's own rows.
void PaintPage(Canvas& canvas, const SheetData& sheet, const SheetLayout& layout, const PageSlice& page,
               const PictureLoader& pictures) {
    PageSlice body = page;
    if (page.HasTitles()) {
        const PageSlice titles{page.titleFirst, page.titleLast, page.originX, page.originY};
        PagePainter(canvas, sheet, layout, titles, pictures).Paint();
        body.originY += (layout.RowY(page.titleLast + 1) - layout.RowY(page.titleFirst)) * layout.scale;
    }
    PagePainter(canvas, sheet, layout, body, pictures).Paint();
}

// The header line above the margin: its left part at the left margin, its
// right part ending at the right margin.
void PaintHeader(Canvas& canvas, const EmbeddedPageSetup& setup, const SheetLayout& layout, int32_t page,
                 int32_t pages) {
    CellFormat format;
    format.fontSize = kHeaderFontSize;
    canvas.SetRgb(0, 0, 0);
    const std::string left = HeaderText(setup.LeftHeader(), page, pages);
    if (!left.empty()) canvas.Show(canvas.Measure(left, format), setup.LeftMargin(), kHeaderMargin);
    const std::string right = HeaderText(setup.RightHeader(), page, pages);
    if (!right.empty()) {
        const Canvas::Text text = canvas.Measure(right, format);
        canvas.Show(text, layout.pageWidth - setup.RightMargin() - text.width, kHeaderMargin);
    }
}

// The temporary file the backend writes into, through a stream of our own
// so that a failure keeps the system's reason.
struct PdfStream {
    std::FILE* file = nullptr;
    int error = 0;  // errno of the first failed write

    static int Write(void* closure, const unsigned char* data, unsigned int length) {
        auto* self = static_cast<PdfStream*>(closure);
        if (self->error != 0) return 1;
        if (std::fwrite(data, 1, length, self->file) != length) {
            self->error = errno != 0 ? errno : EIO;
            return 1;
        }
        return 0;
    }
};

std::string SystemReason(int error) { return std::generic_category().message(error); }

void RenderInto(const std::string& file, const std::string& shownPath, const ExportRecord& record,
                EmbeddedWorkbook& workbook, const PictureLoader& pictures, const KalvoPdfBackend& backend,
                const KalvoPdfLimits* limits) {
    PdfStream stream;
    errno = 0;
    stream.file = std::fopen(file.c_str(), "wb");
    if (stream.file == nullptr) CannotWrite(shownPath, SystemReason(errno != 0 ? errno : EIO));
    std::unique_ptr<std::FILE, decltype(&std::fclose)> fileGuard(stream.file, std::fclose);
    const std::string createDate = record.at ? PdfDate(*record.at) : std::string();
    KalvoPdfDocument* document =
        backend.open(&PdfStream::Write, &stream, kA4Width, kA4Height, record.at ? createDate.c_str() : nullptr, limits);
    std::unique_ptr<KalvoPdfDocument, void (*)(KalvoPdfDocument*)> documentGuard(document, backend.close);
    auto check = [&] {
        if (stream.error != 0) CannotWrite(shownPath, SystemReason(stream.error));
        if (const char* failure = backend.status(document)) CannotWrite(shownPath, failure);
    };
    check();
    Canvas canvas(backend, document);
    for (const std::string& name : record.sheetNames) {
        const SheetData& sheet = workbook.Sheet(name).Data();
        // Each block of the print area on pages of its own, in order, the
        // pages numbered on through the sheet's blocks.
        std::vector<SheetLayout> layouts;
        int32_t pages = 0;
        for (const host::CellArea& area : PrintedAreas(sheet)) {
            layouts.push_back(LayOut(sheet, area));
            pages += static_cast<int32_t>(layouts.back().pages.size());
        }
        int32_t number = 0;
        for (const SheetLayout& layout : layouts) {
            for (const PageSlice& page : layout.pages) {
                canvas.PageSize(layout.pageWidth, layout.pageHeight);
                PaintPage(canvas, sheet, layout, page, pictures);
                PaintHeader(canvas, sheet.PageSetup(), layout, ++number, pages);
                canvas.ShowPage();
                canvas.Flush();
                // A document past its limits fails at once, not pages later.
                check();
            }
        }
    }
    backend.finish(document);
    check();
    documentGuard.reset();
    errno = 0;
    if (std::fclose(fileGuard.release()) != 0) CannotWrite(shownPath, SystemReason(errno != 0 ? errno : EIO));
}

}  // namespace

void CannotWrite(const std::string& path, const std::string& reason) {
    throw rt::Error(rt::errHostRefused, "The file '" + path + "' cannot be written: " + reason + ".");
}

void RenderPdf(const ExportRecord& record, EmbeddedWorkbook& workbook, const PictureLoader& pictures,
               const KalvoPdfBackend& backend, const KalvoPdfLimits* limits) {
    const std::string& path = record.options.fileName;
    if (path.empty()) CannotWrite(path, "no file name was given");
    try {
        TemporaryFile temporary{path};
        RenderInto(temporary.Path(), path, record, workbook, pictures, backend, limits);
        temporary.Commit();
    } catch (const std::system_error& e) {
        CannotWrite(path, e.what());
    }
}

}  // namespace kalvo::embedded::pdf
