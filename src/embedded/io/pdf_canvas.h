// The painter's side of the drawing backend: records the steps of a page
// in cairo's terms and hands them over in one call.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "embedded/io/pdf_backend.h"
#include "embedded/sheet_data.h"

namespace kalvo::embedded::pdf {

struct Rect {
    double x, y, w, h;
};

class Canvas {
public:
    Canvas(const KalvoPdfBackend& backend, KalvoPdfDocument* document) : backend_(backend), document_(document) {}

    void Save() { Add(KALVO_PDF_SAVE); }
    void Restore() { Add(KALVO_PDF_RESTORE); }
    void Translate(double x, double y) { Add(KALVO_PDF_TRANSLATE, x, y); }
    void Scale(double x, double y) { Add(KALVO_PDF_SCALE, x, y); }
    void Rectangle(const Rect& r) { Add(KALVO_PDF_RECTANGLE, r.x, r.y, r.w, r.h); }
    void Clip() { Add(KALVO_PDF_CLIP); }
    void Fill() { Add(KALVO_PDF_FILL); }
    void Stroke() { Add(KALVO_PDF_STROKE); }
    void MoveTo(double x, double y) { Add(KALVO_PDF_MOVE_TO, x, y); }
    void LineTo(double x, double y) { Add(KALVO_PDF_LINE_TO, x, y); }
    void SetRgb(double red, double green, double blue) { Add(KALVO_PDF_SET_RGB, red, green, blue); }
    // An RGB as the platform packs it: red in the low byte.
    void SetColor(int32_t rgb) {
        SetRgb((rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, ((rgb >> 16) & 0xFF) / 255.0);
    }
    void SetLineWidth(double width) { Add(KALVO_PDF_LINE_WIDTH, width); }
    void PageSize(double width, double height) { Add(KALVO_PDF_PAGE_SIZE, width, height); }
    void ShowPage() { Add(KALVO_PDF_SHOW_PAGE); }

    // The part of a text a cell prints laid out in the format's font (each
    // distinct one once while it is printed now and then).
    struct Text {
        int32_t id = -1;
        double width = 0;
        double height = 0;
        Rect ink{0, 0, 0, 0};  // the inked part, from the top left corner
    };
    Text Measure(std::string_view text, const CellFormat& format);
    // The text with its top left corner at (x, y).
    void Show(const Text& text, double x, double y) { Add(KALVO_PDF_TEXT, x, y, 0, 0, text.id); }
    // The same, cut to the box; the cut is left out where the ink lies well
    // inside it, since a clip costs the backend far more than the text.
    void ShowIn(const Text& text, double x, double y, const Rect& box, double margin);
    // Premultiplied ARGB32 pixels, width * 4 bytes a row, stretched over the box.
    void Picture(std::vector<unsigned char> pixels, int32_t width, int32_t height, const Rect& box);

    // Hands the steps recorded so far to the backend.
    void Flush();

private:
    void Add(int32_t code, double a = 0, double b = 0, double c = 0, double d = 0, int32_t index = 0) {
        ops_.push_back({code, index, a, b, c, d});
    }

    struct PictureData {
        std::vector<unsigned char> pixels;
        int32_t width, height;
    };

    const KalvoPdfBackend& backend_;
    KalvoPdfDocument* document_;
    std::vector<KalvoPdfOp> ops_;
    std::vector<PictureData> pictures_;
};

}  // namespace kalvo::embedded::pdf
