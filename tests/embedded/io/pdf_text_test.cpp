// The backend's texts: a text it shapes as one glyph run measures, inks and
// prints exactly as pango's own layout of it does, and a text that needs a
// layout (lines, tabs, right to left, several fonts) still gets one. A long
// run in a narrow box draws what the box shows of it.
#ifdef KALVO_HAS_PDF

#include <cairo-pdf.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>

#include "embedded/io/pdf_backend.h"
#include "embedded/io/pdf_text.h"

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
    KalvoPdfDocument* document = backend.open(&AppendTo, &printed.file, 595.28, 841.89, kDate);
    const int32_t id = backend.measure(document, text.data(), text.size(), family, bold ? 1 : 0, points, 0, 0,
                                       &printed.width, &printed.height);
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

// The text through the backend and through pango's layout: the same size,
// ink and file.
void ExpectAsPangosLayout(const std::string& text, const char* family, bool bold, double points) {
    const Printed ours = ThroughTheBackend(text, family, bold, points);
    const Printed theirs = ThroughALayout(text, family, bold, points);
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
        {"UB 203 x 133 x 25 m\xC2\xB2 \xC3\x98" "12"},  // non-ASCII Latin
        {"Steel \xCE\xA9\xCE\xBC"},                      // Latin then Greek
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12"},           // right to left
        {"two\nlines"},
        {"a\ttab"},
        {"line\xE2\x80\xA8separator"},
        {"Serif text", "Liberation Serif"},
        {"no such family", "Kalvo Nonexistent Sans"},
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

// Long texts, which the backend lays out line by line itself, print as
// pango's layout of them would: tabs whose text before them ends at, near
// and past a stop, paragraphs of either direction or none (which take the
// direction of the one before, the first the whole text's), empty lines and
// line ends of every kind, mixed scripts and a fallback font.
TEST(PdfTexts, ALongTextPrintsAsPangosLayoutOfItWould) {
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
    };
    for (const std::string& text : cases) {
        ASSERT_GT(text.size(), 1024u);
        ExpectAsPangosLayout(text, KALVO_PDF_STANDARD_FONT, false, 11);
        ExpectAsPangosLayout(text, "Liberation Serif", true, 9.5);
    }
}

constexpr int kImageWidth = 600, kImageHeight = 400;

// A text in a narrow box on an image surface, where glyphs land exactly
// where their positions say: drawn within the box (from < to) or whole
// behind the same clip, as a text was drawn before. The pixels, and how
// many glyphs were drawn.
std::string ClippedOnAnImage(const std::string& text, double points, const double box[4], bool withinTheBox,
                             size_t& glyphs, const Reach& reach = {}) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kImageWidth, kImageHeight);
    cairo_t* cr = cairo_create(surface);
    {
        TextCache texts(cr);
        const MeasuredText measured = texts.Measure(text, {KALVO_PDF_STANDARD_FONT, false, points}, reach);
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
// it, and the same pixels as the whole text behind the clip.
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
            EXPECT_GT(whole, 10000u);
            EXPECT_LT(within, 150u);
            if (box[0] > 5e5) {
                EXPECT_EQ(within, 0u);
            }
        }
    }
    // Shorter texts still go through pango's layout: cut to the box alike.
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

// A long text that runs one way (its lines left to right, or one line right
// to left), measured for a box it starts
// in, is laid out only as far as the box reaches, with the same pixels in
// the box and a size at least the box's; measured for all of it, it is
// laid out whole again. A right-to-left text is laid out whole.
TEST(PdfTexts, ATextRunningOneWayIsLaidOutOnlyAsFarAsItsBoxReaches) {
    std::string tabs, words;
    while (tabs.size() < 32767) tabs += tabs.size() % 2 ? "\t" : "x";
    for (int i = 0; words.size() < 32767; ++i) words += i % 5 ? "\u05E9\u05DC\u05D5\u05DD " : std::to_string(i) + " - ";
    const std::string hebrew = "\u05E9\u05DC\u05D5\u05DD";
    std::string mixed;  // left to right, right to left and another font at every letter, and tabs
    for (int i = 0; mixed.size() < 32767; ++i)
        mixed += i % 4 == 0 ? "x" : i % 4 == 1 ? "\u05D0" : i % 4 == 2 ? "\u4E00" : "\t";
    const std::string cases[] = {
        tabs,
        Words("row ", 2000, [](int i) { return "\tcol\t" + std::to_string(i * 7) + "\n"; }),
        Words("Beam \u03A9\u03BC \u00D8\u00B2 ", 1500, [](int i) { return i % 4 ? " " : "\t"; }),
        words,  // right to left, with numbers
        // Left to right with right-to-left runs; a letter of another font far
        // along (its run may be higher than the font's own); both at once.
        Words("Beam " + hebrew, 3000, [](int) { return " "; }),
        tabs + "\u0532\u0561\u0580",
        mixed,
        Words("Plate " + hebrew + " \u4E2D\u6587 12", 1000, [](int i) { return i % 3 ? "\n" : "\t"; }),
        // Right to left with left-to-right runs, numbers and other fonts;
        // Arabic, whose letters join their neighbours.
        Words(hebrew + " Beam 12 \u4E2D\u6587", 2000, [](int i) { return i % 7 ? " " : " - "; }),
        Words("\u0645\u0631\u062D\u0628\u0627 IPE 200 ", 2000, [](int) { return " "; }),
        // Right to left with tabs: cut where a tab's stop lies.
        Words(hebrew, 3000, [](int) { return "\t"; }),
        Words(hebrew, 3000, [&](int i) { return i % 3 ? " \u05D0\u05D1\t" : "\t"; }),
        Words(hebrew + " 12\tBeam\t\u4E2D", 2000, [](int i) { return i % 3 ? " " : "\t- "; }),
    };
    const double box[4] = {kX, kY, 200, 60};
    const Reach reach{box[2], box[3]};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        size_t cut = 0, whole = 0, within = 0;
        const std::string pixels = ClippedOnAnImage(text, 11, box, false, cut, reach);
        EXPECT_TRUE(Inked(pixels));
        EXPECT_EQ(pixels, ClippedOnAnImage(text, 11, box, false, whole));
        EXPECT_EQ(pixels, ClippedOnAnImage(text, 11, box, true, within, reach));
        EXPECT_LT(cut, 3000u) << "all the glyphs laid out, drawn";
        EXPECT_GT(whole, 10000u);

        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 10, 10);
        cairo_t* cr = cairo_create(surface);
        {
            TextCache texts(cr);
            const MeasuredText part = texts.Measure(text, {KALVO_PDF_STANDARD_FONT, false, 11}, reach);
            double ink[4];
            texts.Ink(part.id, ink);
            EXPECT_LT(ink[0], -1e6) << "a text laid out in part is always cut to its box";
            const MeasuredText all = texts.Measure(text, {KALVO_PDF_STANDARD_FONT, false, 11});
            EXPECT_EQ(all.id, part.id);
            // Its lines as wide as the box, or whole; as many as fill the box.
            if (text.find('\n') == std::string::npos) {
                EXPECT_GE(part.width, std::min(reach.width, all.width));
            }
            EXPECT_GE(part.height, std::min(reach.height, all.height));
            EXPECT_LE(part.height, all.height);
            EXPECT_LE(part.width, all.width);
            const MeasuredText again = texts.Measure(text, {KALVO_PDF_STANDARD_FONT, false, 11}, reach);
            EXPECT_EQ(again.width, all.width) << "laid out whole, it stays so";
        }
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // A sign of no script of its own that the font lacks where the cut
    // leaves it out (its font follows its neighbours'), either way: laid
    // out whole.
    for (const std::string& text : {tabs + "\u2605", "\u2605" + Words(hebrew, 3000, [](int) { return "\t"; })}) {
        size_t cut = 0;
        ClippedOnAnImage(text, 11, box, false, cut, reach);
        EXPECT_GT(cut, 10000u) << text.substr(0, 20);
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

}  // namespace
}  // namespace kalvo::embedded::pdf

#endif
