// The backend's texts: a text it shapes as one glyph run, and one it lays
// out line by line (lines, tabs, right to left, several fonts), measures,
// inks and prints exactly as pango's own layout of its first 1,024
// characters does. A text in a narrow box draws what the box shows of it.
// Its work is metered and its layouts kept within bounds.
#ifdef KALVO_HAS_PDF

#include <cairo-pdf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "embedded/io/pdf_backend.h"
#include "embedded/io/pdf_text.h"
#include "embedded/io/printed_text.h"

namespace kalvo::embedded::pdf {
namespace {

constexpr const char* kDate = "2026-01-02T10:00:00";
constexpr double kScale = 0.877;  // a page scale, so that places round as on a page
constexpr double kX = 17.3, kY = 40.71;

int AppendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return 0;
}

cairo_status_t AppendToCairo(void* closure, const unsigned char* data, unsigned int length) {
    AppendTo(closure, data, length);
    return CAIRO_STATUS_SUCCESS;
}

struct Printed {
    double width = 0, height = 0;
    double ink[4] = {0, 0, 0, 0};
    std::string file;
};

// The text through the backend's seam, on a scaled page.
Printed ThroughTheBackend(const std::string& text, const char* family, bool bold, double points) {
    const KalvoPdfBackend& backend = CairoBackend();
    Printed printed;
    KalvoPdfDocument* document = backend.open(&AppendTo, &printed.file, 595.28, 841.89, kDate, nullptr);
    const int32_t id = backend.measure(document, text.data(), text.size(), family, bold ? 1 : 0, points, &printed.width,
                                       &printed.height);
    backend.ink(document, id, printed.ink);
    const KalvoPdfOp ops[] = {
        {KALVO_PDF_SCALE, 0, kScale, kScale, 0, 0},
        {KALVO_PDF_TEXT, id, kX, kY, 0, 0},
        {KALVO_PDF_SHOW_PAGE, 0, 0, 0, 0, 0},
    };
    backend.draw(document, ops, std::size(ops), nullptr, 0);
    backend.finish(document);
    EXPECT_EQ(backend.status(document), nullptr);
    backend.close(document);
    return printed;
}

// The same with a pango layout made here, as the backend once did for all.
Printed ThroughALayout(const std::string& text, const char* family, bool bold, double points) {
    Printed printed;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&AppendToCairo, &printed.file, 595.28, 841.89);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, kDate);
    cairo_t* cr = cairo_create(surface);
    PangoContext* context = pango_cairo_create_context(cr);
    pango_cairo_context_set_resolution(context, 72.0);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_size(font, static_cast<gint>(points * PANGO_SCALE));
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    printed.width = static_cast<double>(logical.width) / PANGO_SCALE;
    printed.height = static_cast<double>(logical.height) / PANGO_SCALE;
    const int box[4] = {ink.x, ink.y, ink.width, ink.height};
    for (int i = 0; i < 4; ++i) printed.ink[i] = static_cast<double>(box[i]) / PANGO_SCALE;
    cairo_scale(cr, kScale, kScale);
    cairo_move_to(cr, kX, kY);
    pango_cairo_show_layout(cr, layout);
    cairo_show_page(cr);
    pango_font_description_free(font);
    g_object_unref(layout);
    g_object_unref(context);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return printed;
}

// The text through the backend and, what a cell prints of it (`printed`,
// else the text), through pango's layout: the same size, ink and file.
void ExpectAsPangosLayout(const std::string& text, const char* family, bool bold, double points,
                          const std::string* printed = nullptr) {
    const Printed ours = ThroughTheBackend(text, family, bold, points);
    const Printed theirs = ThroughALayout(printed ? *printed : text, family, bold, points);
    const std::string shown = text.substr(0, 60);
    EXPECT_EQ(ours.width, theirs.width) << shown;
    EXPECT_EQ(ours.height, theirs.height) << shown;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ours.ink[i], theirs.ink[i]) << shown << " ink " << i;
    EXPECT_EQ(ours.file, theirs.file) << shown;
}

TEST(PdfTexts, EachTextPrintsAsPangosLayoutOfItWould) {
    struct Case {
        const char* text;
        const char* family = KALVO_PDF_STANDARD_FONT;
        bool bold = false;
        double points = 11;
    };
    const Case cases[] = {
        {"Base plate"},
        {"187.5"},
        {"Weight (kg)", KALVO_PDF_STANDARD_FONT, true, 9.5},
        {"AVATAR WAVE To", KALVO_PDF_STANDARD_FONT, false, 14},  // kerning pairs
        {"Sheet 2 of 10", KALVO_PDF_STANDARD_FONT, false, 10},
        {"  leading and trailing  "},
        {"   "},
        {""},
        {"UB 203 x 133 x 25 m\xC2\xB2 \xC3\x98"
         "12"},                                   // non-ASCII Latin
        {"Steel \xCE\xA9\xCE\xBC"},               // Latin then Greek
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12"},  // right to left
        {"two\nlines"},
        {"a\ttab"},
        {"line\xE2\x80\xA8separator"},
        // Line separators end a line within the paragraph, which keeps its
        // direction; other breaks and controls of direction.
        {"a\u2028"},
        {"\u2028"},
        {"a\u2028\u2028b\tc\u2028\td"},
        {"\u05D0\u05D1\u2028b\tc 12\u2028"},
        {"tab\t\u2028\u2029\r\n\u2028"},
        {"x\u0085y\u000Bv\u000Cf"},
        {"cr\ralone\r\r"},
        {"a\u2029b\u2029"},
        {"a\u202B\u05D0 b\u202C c\u202E over\u202C\t\u2067\u05D0 1\u2069 \u2066x\u2069\u200F."},
        {"\u05D0 first\nEnglish second\n\u05D1\t12\n\n"},
        {"Serif text", "Liberation Serif"},
        {"no such family", "Kalvo Nonexistent Sans"},
        // A line that begins with a character no font has sits its runs of
        // other fonts on that character's baseline.
        {"\u4E2D abc \u0639"},
        {"abc\n\u4E2D\t\u05D0 \u0639 x\n\u0639 \u4E2D b"},
        {"\u0639\u4E2D\u2028\u4E2D\u0639\u2028\u0915 \u0639 \u4E2D"},
    };
    for (const Case& c : cases) ExpectAsPangosLayout(c.text, c.family, c.bold, c.points);
}

// Words numbered from 0, each followed by what `after` gives for its number.
template <typename After>
std::string Words(const std::string& word, int count, After after) {
    std::string text;
    for (int i = 0; i < count; ++i) text += word + std::to_string(i) + after(i);
    return text;
}

// Texts of many runs, which the backend lays out line by line itself,
// print as pango's layout of their first 1,024 characters would: tabs whose
// text before them ends at, near and past a stop, paragraphs of either
// direction or none (which take the direction of the one before, the first
// the whole text's), empty lines and line ends of every kind, mixed
// scripts and a fallback font.
TEST(PdfTexts, ALongTextPrintsAsPangosLayoutOfItsPrintedPartWould) {
    const std::string hebrew = "\u05E9\u05DC\u05D5\u05DD";
    const auto widths = [](int i) { return std::string(static_cast<size_t>(i % 11), 'i') + "\t"; };
    const std::string cases[] = {
        Words("w", 400, widths),
        Words("m", 300, [](int i) { return std::string(static_cast<size_t>(i % 7), 'W') + (i % 5 ? "\t" : "\t\t"); }),
        Words(hebrew + " ", 300, [](int i) { return i % 4 ? " " : "\t"; }),
        Words("row ", 200,
              [&](int i) { return (i % 3 ? "\tcol " : "\t" + hebrew + " ") + std::string(i % 2 ? "\n" : "\r\n"); }),
        "123 456\n" + Words(hebrew, 200, [](int i) { return i % 9 ? " 12 " : "\n\n789\n"; }) + "\n",
        Words("Beam \u05E9\u05DC\u05D5\u05DD \u03A9\u03BC \u0532\u0561\u0580 \u92FC ", 120,
              [](int i) { return i % 10 ? "\t" : "\u2029"; }),
        "\n\n" + Words("a\u05D0", 700, [](int i) { return i % 50 ? "" : "\n"; }),
        Words("\u05D0", 400, [](int i) { return i % 3 ? "a\t\u2028" : "\u2028\u2028"; }),
        Words("x", 400, [](int i) { return i % 2 ? "\u0085\t" : "\u202E\u05D0b\u202C\u2067c\u2069"; }),
    };
    for (const std::string& text : cases) {
        const std::string printed(PrintedPart(text));
        ASSERT_LT(printed.size(), text.size());
        ExpectAsPangosLayout(text, KALVO_PDF_STANDARD_FONT, false, 11, &printed);
        ExpectAsPangosLayout(text, "Liberation Serif", true, 9.5, &printed);
    }
}

// A cell prints its first 1,024 UTF-16 units, never half a pair: a text of
// 1,100 characters prints as its first 1,024 would, one of 1,024 whole.
TEST(PdfTexts, ACellPrintsItsFirst1024Characters) {
    const std::string face = "\U0001F600";  // two UTF-16 units
    const std::string alef = "\u05D0";      // two bytes, one unit
    std::string alefs;
    for (int i = 0; i < 1100; ++i) alefs += alef;
    struct Case {
        const char* what;
        std::string text;
        std::string printed;
    };
    const Case cases[] = {
        {"1,100 characters", std::string(1100, 'a'), std::string(1024, 'a')},
        {"1,024 characters", std::string(1024, 'a'), std::string(1024, 'a')},
        {"a pair across the end", std::string(1023, 'a') + face + "b", std::string(1023, 'a')},
        {"a pair that ends at it", std::string(1022, 'a') + face + "b", std::string(1022, 'a') + face},
        {"letters of two bytes", alefs, alefs.substr(0, 2 * 1024)},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PrintedPart(c.text), c.printed);
        if (!c.text.empty()) ExpectAsPangosLayout(c.text, KALVO_PDF_STANDARD_FONT, false, 11, &c.printed);
    }
}

constexpr int kImageWidth = 600, kImageHeight = 400;

// A text in a narrow box on an image surface, where glyphs land exactly
// where their positions say: drawn within the box (from < to) or whole
// behind the same clip, as a text was drawn before. The pixels, and how
// many glyphs were drawn.
std::string ClippedOnAnImage(const std::string& text, double points, const double box[4], bool withinTheBox,
                             size_t& glyphs) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kImageWidth, kImageHeight);
    cairo_t* cr = cairo_create(surface);
    {
        TextCache texts(cr);
        const MeasuredText measured = texts.Measure(text, {KALVO_PDF_STANDARD_FONT, false, points});
        cairo_scale(cr, kScale, kScale);
        cairo_rectangle(cr, box[0], box[1], box[2], box[3]);
        cairo_clip(cr);
        glyphs = withinTheBox ? texts.Show(cr, measured.id, kX, kY, box[0] - kX, box[0] + box[2] - kX)
                              : texts.Show(cr, measured.id, kX, kY);
    }
    cairo_surface_flush(surface);
    const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(surface));
    std::string pixels(data, static_cast<size_t>(cairo_image_surface_get_stride(surface)) * kImageHeight);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return pixels;
}

bool Inked(const std::string& pixels) { return pixels.find_first_not_of('\0') != std::string::npos; }

// Each way a text is laid out (one run; tabs; lines; right to left; mixed
// scripts with a fallback font) draws in a narrow box only the glyphs near
// it, and the same pixels as the whole printed part behind the clip.
TEST(PdfTexts, ALongTextInANarrowBoxDrawsWhatTheBoxShows) {
    const auto space = [](int) { return std::string(" "); };
    const std::string hebrew = "\u05E9\u05DC\u05D5\u05DD ";
    // Latin, Hebrew, Greek, Armenian (DejaVu, not Liberation, has it) and
    // Chinese (no font here has it: boxes).
    const std::string mixed = "Beam \u05E9\u05DC\u05D5\u05DD \u03A9\u03BC \u0532\u0561\u0580 \u92FC ";
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"one run", "Start " + Words("word", 3000, space) + "End"},
        {"tabs", Words("word", 3000, [](int i) { return i % 3 == 0 ? "\t" : " "; })},
        {"lines with tabs", Words("row ", 2000, [](int i) { return "\tcol\t" + std::to_string(i * 7) + "\n"; })},
        {"right to left", Words(hebrew, 1500, space)},
        {"mixed scripts", Words(mixed, 600, space)},
        {"a line break in a run", "Start\n" + Words("word", 3000, space)},
    };
    const double boxes[][4] = {
        {kX, kY, 80, 20},              // its start
        {kX + 300, kY, 120, 20},       // a piece of its first line
        {kX + 200, kY + 200, 60, 30},  // further down
        {kX - 50, kY, 30, 20},         // left of it
        {kX + 1e5, kY, 80, 20},        // far along it
        {kX + 1e6, kY, 80, 20},        // past its end: nothing
    };
    for (const Case& c : cases) {
        for (const auto& box : boxes) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(box[0]) + ", " + std::to_string(box[1]));
            size_t within = 0, whole = 0;
            const std::string pixels = ClippedOnAnImage(c.text, 11, box, true, within);
            EXPECT_EQ(pixels, ClippedOnAnImage(c.text, 11, box, false, whole));
            EXPECT_GT(whole, 500u);
            EXPECT_LT(within, 150u);
            if (box[0] > 5e5) {
                EXPECT_EQ(within, 0u);
            }
        }
    }
    // Shorter texts are cut to the box alike.
    for (const std::string& text : {Words("w", 40, [](int i) { return i % 3 ? " " : "\t"; }),
                                    Words("row\t", 30, [](int) { return "\n"; }), Words(hebrew, 30, space)}) {
        ASSERT_LT(text.size(), 1024u);
        for (const auto& box : boxes) {
            size_t within = 0, whole = 0;
            EXPECT_EQ(ClippedOnAnImage(text, 11, box, true, within), ClippedOnAnImage(text, 11, box, false, whole))
                << text.substr(0, 20) << " at " << box[0] << ", " << box[1];
            EXPECT_LE(within, whole);
        }
    }
    // A text that fits its box is drawn whole.
    const double wide[4] = {0, 0, 500, 100};
    for (const char* text : {"Base plate", "a\ttab", "\u05E9\u05DC\u05D5\u05DD 12"}) {
        size_t within = 0, whole = 0;
        EXPECT_EQ(ClippedOnAnImage(text, 11, wide, true, within), ClippedOnAnImage(text, 11, wide, false, whole));
        EXPECT_EQ(within, whole) << text;
    }
}

// At the largest size a file allows, a long text with a tab (too wide for
// pango's own arithmetic) is drawn, and as its start alone would be.
TEST(PdfTexts, ALongTextAtTheLargestSizeIsDrawn) {
    const std::string start = "Tab\tplate ";
    const double box[4] = {kX, kY, 500, 300};
    for (const std::string& text : {start + std::string(32000, 'x'), std::string(32000, 'x')}) {
        size_t glyphs = 0, alone = 0;
        const std::string pixels = ClippedOnAnImage(text, 409, box, true, glyphs);
        EXPECT_TRUE(Inked(pixels));
        EXPECT_EQ(pixels, ClippedOnAnImage(text.substr(0, 40), 409, box, true, alone));
        EXPECT_LT(glyphs, 20u);
    }
}

// A small image surface whose text cache the test fills.
class OnAnImage {
public:
    explicit OnAnImage(const TextLimits& limits = {})
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, 200, 100)),
          cr_(cairo_create(surface_)),
          texts_(std::make_unique<TextCache>(cr_, limits)) {}
    ~OnAnImage() {
        texts_.reset();
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    OnAnImage(const OnAnImage&) = delete;
    OnAnImage& operator=(const OnAnImage&) = delete;

    TextCache& Texts() { return *texts_; }
    cairo_t* Context() { return cr_; }
    MeasuredText Measure(const std::string& text) {
        return texts_->Measure(text, {KALVO_PDF_STANDARD_FONT, false, 11});
    }
    // Shows the text in a box at the image's top left corner.
    size_t ShowIn(int32_t id, double width, double height) {
        cairo_save(cr_);
        cairo_rectangle(cr_, 0, 0, width, height);
        cairo_clip(cr_);
        const size_t drawn = texts_->Show(cr_, id, 0, 0, 0, width);
        cairo_restore(cr_);
        return drawn;
    }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    std::unique_ptr<TextCache> texts_;
};

// One text in boxes of two shapes, a wide low one and a narrow high one in
// turn, is laid out once.
TEST(PdfTexts, OneTextInBoxesOfTwoShapesIsLaidOutOnce) {
    std::string lines;
    for (int i = 0; i < 20; ++i) lines += (i ? "\n" : "") + std::string(1600, static_cast<char>('a' + i));
    OnAnImage image;
    for (int pair = 0; pair < 50; ++pair) {
        EXPECT_GT(image.ShowIn(image.Measure(lines).id, 190, 15), 0u);
        EXPECT_GT(image.ShowIn(image.Measure(lines).id, 40, 95), 0u);
    }
    EXPECT_EQ(image.Texts().Layouts(), 1u);
    EXPECT_EQ(image.Texts().Failure(), nullptr);
}

// Every layout and every glyph drawn counts against the budget: past it
// nothing more is laid out or drawn, and the failure says why.
TEST(PdfTexts, TheWorkIsMeteredAgainstTheBudget) {
    {
        TextLimits limits;
        limits.work = 200000;
        OnAnImage image(limits);
        int laidOut = 0;
        while (laidOut < 10000 && image.Measure("Base plate " + std::to_string(laidOut)).id >= 0) ++laidOut;
        EXPECT_GT(laidOut, 100);
        EXPECT_LT(laidOut, 10000);
        ASSERT_NE(image.Texts().Failure(), nullptr);
        EXPECT_THAT(std::string(image.Texts().Failure()), ::testing::HasSubstr("more work"));
        EXPECT_EQ(image.Measure("Base plate 0").id, -1) << "a text kept is not printed either";
        EXPECT_EQ(image.ShowIn(0, 190, 95), 0u);
    }
    {
        // So does each font asked for the first time, matched by its name.
        TextLimits limits;
        limits.work = 10 * TextWork::kPerFont;
        OnAnImage image(limits);
        int fonts = 0;
        for (std::string family = "Family 0"; fonts < 1000; family = "Family " + std::to_string(++fonts))
            if (image.Texts().Measure("x", {family, false, 11}).id < 0) break;
        EXPECT_GE(fonts, 5);
        EXPECT_LE(fonts, 10);
    }
    {
        // Glyphs drawn count too: one text drawn again and again.
        TextLimits limits;
        limits.work = 100000;
        OnAnImage image(limits);
        const int32_t id = image.Measure("Base plate").id;
        int shown = 0;
        while (shown < 100000 && image.ShowIn(id, 190, 95) > 0) ++shown;
        EXPECT_GT(shown, 100);
        EXPECT_LT(shown, 100000);
        EXPECT_NE(image.Texts().Failure(), nullptr);
    }
}

// The layouts kept from one page to the next are bounded, the least
// recently printed let go first; so are one page's.
TEST(PdfTexts, TheLayoutsKeptAreBounded) {
    const auto text = [](int i) { return std::to_string(i) + std::string(500, 'x'); };
    {
        TextLimits limits;
        limits.keptBytes = 200000;
        OnAnImage image(limits);
        int32_t most = 0;
        for (int i = 0; i < 100; ++i) most = std::max(most, image.Measure(text(i)).id);
        EXPECT_EQ(most, 99) << "a page's texts are all kept while it is drawn";
        image.Texts().EndPage();
        EXPECT_EQ(image.Texts().Layouts(), 100u);
        image.Measure(text(99));
        EXPECT_EQ(image.Texts().Layouts(), 100u) << "the most recent is kept";
        EXPECT_LE(image.Measure(text(0)).id, 99) << "a slot let go is taken again";
        EXPECT_EQ(image.Texts().Layouts(), 101u) << "the least recent was let go";
        EXPECT_EQ(image.Texts().Failure(), nullptr);
    }
    {
        TextLimits limits;
        limits.pageBytes = 200000;
        OnAnImage image(limits);
        for (int i = 0; i < 100 && image.Texts().Failure() == nullptr; ++i) image.Measure(text(i));
        ASSERT_NE(image.Texts().Failure(), nullptr);
        EXPECT_THAT(std::string(image.Texts().Failure()), ::testing::HasSubstr("memory"));
    }
}

// Each kind of text: the work counted for it grows linearly in its
// characters, and the reader foresees at least what its layout counts.
TEST(PdfTexts, EachKindOfTextCostsWorkLinearInItsCharactersAndForeseen) {
    const std::vector<std::vector<std::string>> kinds = {
        {"x"},
        {"x", "\t"},
        {"\u2028", "a", "\t"},
        {"\u2029", "a", "\t"},
        {"\u0085", "a", "\t"},
        {"\r", "a", "\t"},
        {"\n", "a", " "},
        {"a", "\u202B", "\u05D0", "\u202C", "\t"},
        {"a", "\u202E", "b", "\u202C", "\t"},
        {"a", "\u2067", "\u05D0", "\u2069", "\t"},
        {"\u05D0", "b", "\t", "\n"},
        {"\u05D0", " ", "1", "2"},
        {"\u05D0", "b", " "},
        {"x", "\u4E00", "\u0532"},
        {"B", "e", "a", "m", " ", "\u05E9", "\u03A9", " ", "\u92FC", "\t"},
    };
    for (const auto& letters : kinds) {
        uint64_t work[3] = {};
        for (size_t size = 0; size < 3; ++size) {
            std::string text;
            for (size_t n = 0; n < (size_t{256} << size); ++n) text += letters[n % letters.size()];
            OnAnImage image;
            ASSERT_GE(image.Measure(text).id, 0);
            work[size] = image.Texts().Work();
            // The font's first use is counted too, and beyond printable
            // ASCII the scripts it shapes, the fonts it falls back to and
            // the search for a letter none has.
            const uint64_t fallbacks = ForeseenFonts().Add(Foresee(text));
            EXPECT_GE(ForeseenLayoutWork(PrintedPart(text)) + FontWork(KALVO_PDF_STANDARD_FONT) + fallbacks, work[size])
                << text.substr(0, 12);
        }
        // Twice the characters, twice the work beyond a layout's own.
        const double first = static_cast<double>(work[1] - work[0]), second = static_cast<double>(work[2] - work[1]);
        EXPECT_NEAR(second / first, 2.0, 0.2) << letters[0] << letters[1 % letters.size()];
    }
}

// What drawing a text in a box `room` points wide and `height` high at
// `points` is charged, on a page as large as it needs, as the renderer draws
// a cell: clipped to the box, the text from its top left corner.
uint64_t DrawingCharge(const std::string& text, double points, double room, double height = 3000) {
    std::string file;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&AppendToCairo, &file, room + 100, 3000);
    cairo_t* cr = cairo_create(surface);
    uint64_t charged = 0;
    {
        TextCache texts(cr);
        const int32_t id = texts.Measure(text, {KALVO_PDF_STANDARD_FONT, false, points}).id;
        const uint64_t laidOut = texts.Work();
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, room, height);
        cairo_clip(cr);
        texts.Show(cr, id, 0, 0, 0, room);
        cairo_restore(cr);
        charged = texts.Work() - laidOut;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return charged;
}

std::string Repeat(const std::vector<std::string>& letters, size_t characters) {
    std::string text;
    for (size_t n = 0; n < characters; ++n) text += letters[n % letters.size()];
    return text;
}

// Each drawing is charged what it becomes: a glyph run a call of the
// surface's, a glyph a place in it, a character no font has a box of its
// code's digits (the benchmark draws one at 1 point some 60 times as slowly
// as a letter), a glyph of a cluster written apart with its text.
TEST(PdfTexts, EachDrawingIsChargedWhatItBecomes) {
    const std::string letters = Repeat({"x"}, 100);
    EXPECT_EQ(DrawingCharge(letters, 11, 5000), TextWork::kPerRunDrawn + 100 * TextWork::kPerGlyphDrawn);
    struct Case {
        const char* name;
        std::string text;
        uint64_t least;  // what it becomes, at least
    };
    const Case cases[] = {
        {"no font has them", Repeat({"\u4E00", "\u4E01"}, 100), 100 * TextWork::kPerMissingDrawn},
        {"a run a glyph", Repeat({"a", "\u05D0"}, 100), 100 * TextWork::kPerRunDrawn},
        {"letters and marks", Repeat({"a", "\u0301", "\u0323"}, 99), 66 * TextWork::kPerClusteredDrawn},
    };
    for (const Case& c : cases) {
        const uint64_t charged = DrawingCharge(c.text, 11, 5000);
        EXPECT_GE(charged, c.least) << c.name;
        EXPECT_GE(charged, DrawingCharge(letters, 11, 5000)) << c.name;
    }
    EXPECT_GE(DrawingCharge(cases[0].text, 1, 5000), 60 * DrawingCharge(letters, 1, 5000));
}

// Each size a text is printed at is a font of its own: the standard font,
// the font its letters fall back to, each script a font shapes, and the
// search through every font for a letter none has are each charged at
// every size.
TEST(PdfTexts, EveryFontSizeChargesItsFallbacks) {
    const struct {
        std::string text;
        uint64_t perSize;
    } cases[] = {
        {"Base plate", TextWork::kPerFont},
        // Armenian: another font has it, and shapes it.
        {"x \u0532", TextWork::kPerFont + 2 * TextWork::kPerFallbackFont},
        // No font here has it: sought, and shaped in the standard font.
        {"x \u4E2D", TextWork::kPerFont + TextWork::kPerFontSearch + TextWork::kPerFallbackFont},
    };
    for (const auto& c : cases) {
        OnAnImage image;
        for (int size = 0; size < 10; ++size)
            ASSERT_GE(image.Texts().Measure(c.text, {KALVO_PDF_STANDARD_FONT, false, 5.0 + size}).id, 0);
        EXPECT_GE(image.Texts().Work(), 10 * c.perSize) << c.text;
        EXPECT_LT(image.Texts().Work(), 10 * (c.perSize + TextWork::kPerFont)) << c.text;
    }
}

// Past the budget, characters no font has fail where letters as many
// print: drawn again and again, each box is charged.
TEST(PdfTexts, CharactersNoFontHasSpendTheBudgetAsTheirBoxesCost) {
    for (const auto& [text, fails] :
         {std::pair{Repeat({"x"}, 100), false}, std::pair{Repeat({"\u4E00", "\u4E01"}, 100), true}}) {
        TextLimits limits;
        limits.work = 200000;
        OnAnImage image(limits);
        const int32_t id = image.Measure(text).id;
        for (int i = 0; i < 20; ++i) {
            cairo_t* cr = image.Context();
            image.Texts().Show(cr, id, 0, 10);
        }
        EXPECT_EQ(image.Texts().Failure() != nullptr, fails) << text.substr(0, 3);
        if (fails) EXPECT_THAT(std::string(image.Texts().Failure()), ::testing::HasSubstr("more work"));
    }
}

// What a page draws counts against the page's memory beside its layouts,
// as the PDF surface keeps it until the page ends: one text drawn again and
// again fails on one page, and prints when its drawings are spread over pages.
TEST(PdfTexts, OnePagesDrawingIsBounded) {
    for (const int perPage : {3000, 1000}) {
        TextLimits limits;
        limits.pageBytes = 2 << 20;
        OnAnImage image(limits);
        const int32_t id = image.Measure("Base plate").id;
        for (int i = 1; i <= 3000 && image.Texts().Failure() == nullptr; ++i) {
            image.Texts().Show(image.Context(), id, 0, 10);
            if (i % perPage == 0) image.Texts().EndPage();
        }
        if (perPage == 3000) {
            ASSERT_NE(image.Texts().Failure(), nullptr);
            EXPECT_THAT(std::string(image.Texts().Failure()), ::testing::HasSubstr("memory"));
        } else {
            EXPECT_EQ(image.Texts().Failure(), nullptr);
        }
    }
}

// The reader foresees at least what drawing a cell's text is charged, at
// its size across the room it may show in and down its height (which
// characters no font has, the backend alone knows: not here); a long line
// of letters in a narrow room, or many lines in a low one, foresees only
// what the box shows.
TEST(PdfTexts, TheReaderForeseesACellsDrawing) {
    const std::vector<std::vector<std::string>> kinds = {
        {"x"},
        {"i", "l", " "},
        {"x", "\t"},
        {"row", "\n"},
        {"a", "\u2028"},
        {"a", "\t", "\u2028", "\u0301"},
        {"\u05D0", "\n", "\u0301", "\u0301"},
        {"\u0639", "\u0644", "\u0627", "\u0640"},  // Arabic, joined
        {"\u05D0", "\u05B0", "\u05BC"},            // Hebrew with its points
        {"\u03B1", "\u0301", "\u0342"},            // Greek with its accents
        {"\u05D0", "b", " "},
        {"a", "\u0301", "\u0323"},
        {"B", "e", "\u05E9", "\u03A9", "\u0532", " "},
        {"a", "\u202E", "b", "\u202C", "\t"},
    };
    for (const auto& letters : kinds) {
        const std::string text = Repeat(letters, 1024);
        for (const double points : {1.0, 11.0, 100.0}) {
            for (const auto& [room, height] :
                 {std::pair{20.0, 15.0}, std::pair{300.0, 15.0}, std::pair{300.0, 3000.0}, std::pair{6000.0, 400.0}}) {
                EXPECT_GE(Foresee(text).DrawWork(room, height, points, 1), DrawingCharge(text, points, room, height))
                    << letters[0] << letters[1 % letters.size()] << " at " << points << " pt in " << room << " by "
                    << height;
            }
        }
    }
    const std::string line = Repeat({"x"}, 1024);
    EXPECT_LT(Foresee(line).DrawWork(50, 15, 11), Foresee(line).DrawWork(6000, 15, 11) / 5);
    const std::string lines = Repeat({"x", "\u2028"}, 1024);
    EXPECT_LT(Foresee(lines).DrawWork(50, 15, 11), Foresee(lines).DrawWork(50, 6000, 11) / 5);
}

}  // namespace
}  // namespace kalvo::embedded::pdf

#endif
