// The painter's canvas: a text whose ink lies inside its box is drawn as
// it is; one whose ink reaches the box's edge is cut to the box.
#ifdef KALVO_HAS_PDF

#include <gtest/gtest.h>

#include <vector>

#include "embedded/io/pdf_canvas.h"

namespace kalvo::embedded::pdf {
namespace {

// A backend that lays out every text as 40 x 12 points inked from (1, 2)
// to (39, 11), and keeps the codes of the steps it is given.
std::vector<int32_t> drawn;

int32_t FakeMeasure(KalvoPdfDocument*, const char*, size_t, const char*, int, double, double* width, double* height) {
    *width = 40;
    *height = 12;
    return 0;
}

void FakeDraw(KalvoPdfDocument*, const KalvoPdfOp* ops, size_t count, const KalvoPdfPicture*, size_t) {
    for (size_t i = 0; i < count; ++i) drawn.push_back(ops[i].code);
}

void FakeInk(KalvoPdfDocument*, int32_t, double box[4]) {
    box[0] = 1;
    box[1] = 2;
    box[2] = 38;
    box[3] = 9;
}

const KalvoPdfBackend kFake{KALVO_PDF_ABI, nullptr, FakeMeasure, FakeDraw, nullptr, nullptr, nullptr, FakeInk, nullptr};

TEST(PdfCanvas, TextIsCutOnlyWhereItsInkReachesTheBoxEdge) {
    const std::vector<int32_t> plain{KALVO_PDF_TEXT};
    const std::vector<int32_t> cut{KALVO_PDF_SAVE, KALVO_PDF_RECTANGLE, KALVO_PDF_CLIP, KALVO_PDF_TEXT,
                                   KALVO_PDF_RESTORE};
    struct Case {
        const char* what;
        Rect box;  // the text is shown at (10, 10): ink from (11, 12) to (49, 21)
        std::vector<int32_t> steps;
    };
    const Case cases[] = {
        {"well inside", {0, 0, 100, 40}, plain},
        {"logical box wider than the cell, ink inside", {10.5, 11.5, 39, 10}, plain},
        {"ink past the right edge", {0, 0, 45, 40}, cut},
        {"ink past the left edge", {12, 0, 100, 40}, cut},
        {"ink past the bottom edge", {0, 0, 100, 20}, cut},
        {"ink past the top edge", {0, 13, 100, 40}, cut},
        {"ink within the slack of the edge", {0, 0, 49.1, 40}, cut},
    };
    Canvas canvas(kFake, nullptr);
    const Canvas::Text text = canvas.Measure("Steel", CellFormat{});
    for (const Case& c : cases) {
        drawn.clear();
        canvas.ShowIn(text, 10, 10, c.box, 0.25);
        canvas.Flush();
        EXPECT_EQ(drawn, c.steps) << c.what;
    }
}

}  // namespace
}  // namespace kalvo::embedded::pdf

#endif
