// The texts of one PDF document laid out with pango: each distinct text in
// each font is shaped once, however many cells and pages print it. A text
// of one line in one font and direction (nearly every cell's) is itemized
// and shaped alone as that one glyph run; any other goes through a
// PangoLayout. Both place every glyph where the layout would, and a text
// cut to a box draws only the glyphs near the box, on either path.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kalvo::embedded::pdf {

// A font as cells ask for it.
struct FontSpec {
    std::string_view family;
    bool bold = false;
    double points = 11.0;
};

// How much of a text can show, in points from its top left corner; 0 for
// all of it.
struct Reach {
    double width = 0;
    double height = 0;
};

// A laid-out text: its id and its size in points.
struct MeasuredText {
    int32_t id = -1;
    double width = 0;
    double height = 0;
};

class TextCache {
public:
    // One pango context for the whole document, at 72 dpi so that font
    // points are user units. cr must still have its identity matrix: the
    // layouts are made for it, whatever scale a page later draws them at.
    explicit TextCache(cairo_t* cr);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text in that font, laid out on first use. Where a reach is given
    // and a long text runs one way (left to right, or a line of right to
    // left), only what can show within it may be laid out: its size is then
    // at least the reach, not the whole text's, and its ink reaches
    // everywhere.
    MeasuredText Measure(std::string_view text, const FontSpec& font, const Reach& reach = {});

    // Draws a measured text with its top left corner at (x, y); an unknown
    // id draws nothing. When from < to, only that span of x from the text's
    // left edge can show, and only the rows within cr's clip: the text
    // draws only its glyphs near them, so a long text costs what shows of
    // it. The glyphs drawn.
    size_t Show(cairo_t* cr, int32_t id, double x, double y, double from = 0, double to = 0) const;

    // The inked part of a measured text from its top left corner, in
    // points: x, y, width, height; all 0 for an unknown id.
    void Ink(int32_t id, double box[4]) const;

    // Texts laid out so far (distinct texts in distinct fonts).
    size_t Size() const { return laidOut_.size(); }

private:
    struct Unref {
        void operator()(gpointer object) const { g_object_unref(object); }
    };
    struct FreeFont {
        void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
    };
    struct FreeRun {
        void operator()(PangoGlyphItem* run) const { pango_glyph_item_free(run); }
    };
    using LayoutPtr = std::unique_ptr<PangoLayout, Unref>;
    using FontPtr = std::unique_ptr<PangoFontDescription, FreeFont>;
    using RunPtr = std::unique_ptr<PangoGlyphItem, FreeRun>;

    // A glyph run where the text puts it (pango units from the text's top
    // left corner) and where its glyphs' left edges lie in `lefts`.
    struct Piece {
        const PangoGlyphItem* run;
        int64_t x;
        int64_t baseline;  // 0 for a run whose glyphs hold it already
        size_t firstLeft;  // then one past its last glyph: its right edge
    };
    // A line of the text: its logical rows and its pieces, left to right.
    struct Line {
        int64_t top, bottom;
        size_t firstPiece, endPiece;
    };

    // One laid-out text: a glyph run or, failing that, a layout.
    struct LaidOut {
        std::string text;  // what the runs' items index into
        RunPtr run;        // glyph offsets already moved down to the baseline
        LayoutPtr layout;
        PangoRectangle ink{};  // pango units, from the top left corner
        std::vector<Line> lines;
        std::vector<Piece> pieces;
        std::vector<RunPtr> owned;   // the runs of a text laid out line by line
        std::vector<int64_t> lefts;  // pango units from each piece's x
        size_t glyphs = 0;
        int64_t reach = 0;  // how far any glyph's ink lies outside its advance and line
        bool cut = false;   // only the part that can show is laid out
    };

    // A text as measured: how much of it is laid out (points), whole or not.
    struct Entry {
        MeasuredText measured;
        bool whole = true;
        double coveredWidth = 0, coveredHeight = 0;
        bool Covers(const Reach& reach) const;
    };

    PangoFontDescription* Font(const std::string& key, const FontSpec& font);
    void LayOutWithin(std::string_view text, const FontSpec& font, const std::string& fontKey, const Reach& reach,
                      Entry& entry);
    static double LineWidth(const LaidOut& text, const Line& line);
    // The font's coverage of characters; null when it cannot be had.
    struct UnrefCoverage {
        void operator()(PangoCoverage* coverage) const { pango_coverage_unref(coverage); }
    };
    using CoveragePtr = std::unique_ptr<PangoCoverage, UnrefCoverage>;
    CoveragePtr FontCoverage(PangoFontDescription* description);
    // The text as one glyph run, with its logical box; false when it is not
    // a run of its own (several lines, fonts or directions; a tab).
    bool ShapeAlone(LaidOut& text, PangoFontDescription* font, PangoRectangle& logical);
    void LayOut(LaidOut& text, PangoFontDescription* font, PangoRectangle& logical);
    // The same, for a long text, line by line without a PangoLayout: its
    // lines and pieces too.
    void LayOutLines(LaidOut& text, PangoFontDescription* font, PangoRectangle& logical);
    // The logical box of the first line of the text, from its baseline.
    PangoRectangle FirstLineSize(PangoFontDescription* font, std::string_view text);
    struct LineOfRuns;
    static void Stack(LaidOut& text, const std::vector<LineOfRuns>& lines, PangoRectangle& logical);
    // The lines and pieces of a laid-out text, for drawing part of it.
    static void Place(LaidOut& text, int64_t height);
    static void AddPiece(LaidOut& text, const PangoGlyphItem* run, int64_t x, int64_t baseline, const Line& line);
    // Draws the glyphs of the pieces of `line` near [from, to] (pango units
    // from the text's left edge), the text's top left corner at (x, y).
    static size_t ShowLine(cairo_t* cr, const LaidOut& text, const Line& line, double x, double y, int64_t from,
                           int64_t to);

    std::unique_ptr<PangoContext, Unref> context_;
    std::unordered_map<std::string, FontPtr> fonts_;       // by font key
    std::unordered_map<std::string, Entry> texts_;         // by font key, then the text
    std::vector<LaidOut> laidOut_;                         // by id
    std::string lastKey_;                                  // of the text measured last
    const Entry* last_ = nullptr;
};

}  // namespace kalvo::embedded::pdf
