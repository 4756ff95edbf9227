/*
 * Records a page's drawing as backend ops and hands them over in one call. Measure alone reaches
 * the backend at once, returning a text's id, size and ink. Showing text, drawing pictures and the
 * other steps only append ops, and pictures are kept beside the ops that refer to them by index.
 * Flush passes both to the backend's draw call and clears them.
 */
#include "embedded/io/pdf_canvas.h"

#include <utility>

#include "embedded/io/printed_text.h"

namespace kalvo::embedded::pdf {

Canvas::Text Canvas::Measure(std::string_view text, const CellFormat& format) {
    Text measured;
    // An empty font name falls back to the standard family.
    const char* family = format.fontName.empty() ? KALVO_PDF_STANDARD_FONT : format.fontName.c_str();
    const std::string_view printed = PrintedPart(text);
    measured.id = backend_.measure(document_, printed.data(), printed.size(), family, format.bold ? 1 : 0,
                                   format.fontSize, &measured.width, &measured.height);
    double ink[4];
    backend_.ink(document_, measured.id, ink);
    measured.ink = {ink[0], ink[1], ink[2], ink[3]};
    return measured;
}

void Canvas::ShowIn(const Text& text, double x, double y, const Rect& box, double margin) {
    const Rect& ink = text.ink;
    // An empty ink (zero width or height) has nothing to cut, so it counts as inside. For example,
    // with a box at x 10, width 100, margin 2, and a text at x 20 whose ink runs 0 to 50: 20 ≥ 12
    // and 70 ≤ 108, so no clip is needed.
    const bool inside = ink.w <= 0 || ink.h <= 0 ||
                        (x + ink.x >= box.x + margin && x + ink.x + ink.w <= box.x + box.w - margin &&
                         y + ink.y >= box.y + margin && y + ink.y + ink.h <= box.y + box.h - margin);
    if (inside) {
        Show(text, x, y);
        return;
    }
    Save();
    Rectangle(box);
    Clip();
    // What lies beyond the box is not drawn: a long text shows a few words.
    Add(KALVO_PDF_TEXT, x, y, box.x - x, box.x + box.w - x, text.id);
    Restore();
}

void Canvas::Picture(std::vector<unsigned char> pixels, int32_t width, int32_t height, const Rect& box) {
    // The op's index is the picture's position in pictures_, so ops and pictures must stay in
    // step; Flush clears both together.
    Add(KALVO_PDF_PICTURE, box.x, box.y, box.w, box.h, static_cast<int32_t>(pictures_.size()));
    pictures_.push_back({std::move(pixels), width, height});
}

void Canvas::Flush() {
    std::vector<KalvoPdfPicture> pictures;
    pictures.reserve(pictures_.size());
    // Rows are packed, so the stride is width * 4. The pointers into pictures_ stay valid until
    // the clear that follows the draw.
    for (const PictureData& p : pictures_) pictures.push_back({p.width, p.height, p.width * 4, p.pixels.data()});
    backend_.draw(document_, ops_.data(), ops_.size(), pictures.data(), pictures.size());
    ops_.clear();
    pictures_.clear();
}

}  // namespace kalvo::embedded::pdf
