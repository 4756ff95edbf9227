// The cairo backend behind the PDF painter, through its C seam: each
// distinct text in each font laid out once, steps replayed into a file,
// and a failing write reported.
#ifdef KALVO_HAS_PDF

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "embedded/io/pdf_backend.h"

namespace kalvo::embedded::pdf {
namespace {

// Collects the bytes the backend writes. Write has a C signature with a void* closure so it can
// pass as a plain function pointer.
struct Sink {
    std::string bytes;
    bool fail = false;

    static int Write(void* closure, const unsigned char* data, unsigned int length) {
        auto* self = static_cast<Sink*>(closure);
        // A nonzero return reports the failure, and nothing is appended.
        if (self->fail) return 1;
        self->bytes.append(reinterpret_cast<const char*>(data), length);
        return 0;
    }
};

class PdfBackendTest : public ::testing::Test {
protected:
    // Opens a 595.28 by 841.89 document writing into sink_. backend_.close is the deleter, so each
    // test's document is closed when the fixture goes.
    PdfBackendTest()
        : document_(backend_.open(&Sink::Write, &sink_, 595.28, 841.89, nullptr, nullptr), backend_.close) {}

    struct Measured {
        int32_t id;
        double width, height;
    };
    // Returns the layout id the backend assigns along with the laid-out width and height; the
    // tests take an id of 0 or more as valid.
    Measured Measure(const std::string& text, const char* family = "Liberation Sans", int bold = 0,
                     double points = 11) {
        Measured m{};
        m.id = backend_.measure(document_.get(), text.data(), text.size(), family, bold, points, &m.width, &m.height);
        return m;
    }

    const KalvoPdfBackend& backend_ = CairoBackend();
    Sink sink_;
    // Declared after backend_ and sink_, so both are initialised before open uses them.
    std::unique_ptr<KalvoPdfDocument, void (*)(KalvoPdfDocument*)> document_;
};

TEST_F(PdfBackendTest, EachDistinctTextInEachFontIsLaidOutOnce) {
    const Measured first = Measure("Base plate");
    ASSERT_GE(first.id, 0);
    EXPECT_GT(first.width, 0);
    EXPECT_GT(first.height, 0);
    const Measured again = Measure("Base plate");
    // The same text in the same font returns the cached id and the same width.
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(again.width, first.width);
    // 11.00001 points is 11 points in pango's units: the same font.
    EXPECT_EQ(Measure("Base plate", "Liberation Sans", 0, 11.00001).id, first.id);

    struct Case {
        const char* what;
        Measured measured;
    };
    // Each variant differs from first in one respect and must get its own id, distinct from first
    // and from every earlier case. Empty text still gets an id.
    const Case others[] = {
        {"other text", Measure("Base plates")},
        {"bold", Measure("Base plate", "Liberation Sans", 1)},
        {"other size", Measure("Base plate", "Liberation Sans", 0, 10)},
        {"other family", Measure("Base plate", "Liberation Serif")},
        {"empty text", Measure("")},
    };
    for (size_t i = 0; i < std::size(others); ++i) {
        EXPECT_GE(others[i].measured.id, 0) << others[i].what;
        EXPECT_NE(others[i].measured.id, first.id) << others[i].what;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(others[i].measured.id, others[j].measured.id) << others[i].what;
    }
    // A null status means no error so far.
    EXPECT_EQ(backend_.status(document_.get()), nullptr);
}

// The fonts warmed on another thread serve a later document unchanged.
TEST_F(PdfBackendTest, WarmingOnAnotherThreadChangesNoMeasure) {
    // Measured before warming and again in a new document afterwards; width and height must match
    // exactly.
    const Measured before = Measure("Base plate", "Liberation Sans", 1);
    ASSERT_NE(backend_.warm, nullptr);
    std::thread(backend_.warm).join();
    Sink sink;
    std::unique_ptr<KalvoPdfDocument, void (*)(KalvoPdfDocument*)> later(
        backend_.open(&Sink::Write, &sink, 595.28, 841.89, nullptr, nullptr), backend_.close);
    Measured after{};
    // 10 is the byte length of "Base plate".
    after.id = backend_.measure(later.get(), "Base plate", 10, "Liberation Sans", 1, 11, &after.width, &after.height);
    EXPECT_GE(after.id, 0);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
}

// The four ink values read as x, y, width and height within the laid-out box. Inked text has
// positive sizes, its bottom stays within the box height, and its left edge lies before the box
// width. Blank or empty text has zero width or height.
TEST_F(PdfBackendTest, TheInkOfATextLiesWithinItsLaidOutBox) {
    struct Case {
        const char* text;
        bool inked;
    };
    const Case cases[] = {{"Steel", true}, {"gyp", true}, {"W", true}, {"   ", false}, {"", false}};
    for (const Case& c : cases) {
        const Measured m = Measure(c.text);
        double ink[4] = {-1, -1, -1, -1};
        backend_.ink(document_.get(), m.id, ink);
        if (!c.inked) {
            EXPECT_TRUE(ink[2] <= 0 || ink[3] <= 0) << c.text;
            continue;
        }
        EXPECT_GT(ink[2], 0) << c.text;
        EXPECT_GT(ink[3], 0) << c.text;
        EXPECT_GE(ink[1], 0) << c.text;
        EXPECT_LE(ink[1] + ink[3], m.height) << c.text;
        EXPECT_LT(ink[0], m.width) << c.text;
    }
    double unknown[4] = {-1, -1, -1, -1};
    // An unknown id sets all four values to 0.
    backend_.ink(document_.get(), 9999, unknown);
    for (double v : unknown) EXPECT_EQ(v, 0);
}

TEST_F(PdfBackendTest, StepsAreReplayedIntoAFinishedFile) {
    const Measured text = Measure("Steel");
    const unsigned char pixel[4] = {0xFF, 0x00, 0x00, 0xFF};
    const KalvoPdfPicture picture{1, 1, 4, pixel};
    // The first value after the kind is the text or picture id. The page size swaps the two
    // dimensions, and the MediaBox check below confirms the 841.89 by 595.28 page.
    const KalvoPdfOp ops[] = {
        {KALVO_PDF_PAGE_SIZE, 0, 841.89, 595.28, 0, 0},
        {KALVO_PDF_SET_RGB, 0, 0.5, 0.5, 0.5, 0},
        {KALVO_PDF_RECTANGLE, 0, 10, 10, 100, 20},
        {KALVO_PDF_FILL, 0, 0, 0, 0, 0},
        {KALVO_PDF_TEXT, text.id, 12, 12, 0, 0},
        {KALVO_PDF_TEXT, 9999, 12, 40, 0, 0},  // no such text: nothing drawn
        {KALVO_PDF_PICTURE, 0, 200, 200, 50, 50},
        {KALVO_PDF_PICTURE, 7, 200, 200, 50, 50},  // no such picture: nothing drawn
        {KALVO_PDF_SHOW_PAGE, 0, 0, 0, 0, 0},
    };
    // The single picture is 1 by 1 with a 4-byte stride, so id 0 draws it and id 7 matches
    // nothing.
    backend_.draw(document_.get(), ops, std::size(ops), &picture, 1);
    backend_.finish(document_.get());
    EXPECT_EQ(backend_.status(document_.get()), nullptr);
    EXPECT_EQ(sink_.bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(sink_.bytes.find("/MediaBox [ 0 0 841.89 595.28 ]"), std::string::npos);
    EXPECT_NE(sink_.bytes.find("%%EOF"), std::string::npos);
}

TEST_F(PdfBackendTest, AFailingWriteShowsInTheStatus) {
    // Set before anything is written, so the finished file cannot reach the sink and the status
    // must name a write failure.
    sink_.fail = true;
    const KalvoPdfOp page[] = {{KALVO_PDF_SHOW_PAGE, 0, 0, 0, 0, 0}};
    backend_.draw(document_.get(), page, 1, nullptr, 0);
    backend_.finish(document_.get());
    const char* status = backend_.status(document_.get());
    ASSERT_NE(status, nullptr);
    EXPECT_NE(std::string(status).find("writ"), std::string::npos) << status;
}

}  // namespace
}  // namespace kalvo::embedded::pdf

#endif
