// The texts of one PDF document laid out with pango. A cell prints its
// first 1,024 characters (printed_text.h), so every layout is small: a text
// of one line in one font and direction (nearly every cell's) is itemized
// and shaped alone as that one glyph run; any other is laid out line by
// line as pango's layout would (pdf_lines.cpp), in time linear in its
// length. Both place every glyph where pango's layout would, and a text
// drawn in a box draws only the glyphs near the box.
//
// All the work is metered at one place: each layout, each run shaped and
// each glyph drawn counts against the document's budget, and the layouts
// kept between pages are bounded, so memory follows the page, not the
// document. Past either limit nothing more is laid out or drawn, and
// Failure() says why.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "embedded/io/printed_text.h"

namespace kalvo::embedded::pdf {

// A font as cells ask for it.
struct FontSpec {
    std::string_view family;
    bool bold = false;
    double points = 11.0;
};

// A laid-out text: its id and its size in points.
struct MeasuredText {
    int32_t id = -1;
    double width = 0;
    double height = 0;
};

// What one document's texts may cost.
struct TextLimits {
    uint64_t work = TextWork::kBudget;  // units (TextWork)
    // The bytes of laid-out texts kept from one page to the next (the least
    // recently printed let go first), and the most one page's texts may take:
    // the layouts it prints and what it draws of them, which the PDF surface
    // keeps until the page ends.
    uint64_t keptBytes = uint64_t{16} << 20;
    uint64_t pageBytes = uint64_t{96} << 20;
};

class TextCache {
public:
    // One pango context for the whole document, at 72 dpi so that font
    // points are user units. cr must still have its identity matrix: the
    // layouts are made for it, whatever scale a page later draws them at.
    explicit TextCache(cairo_t* cr, const TextLimits& limits = {});
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The printed part of the text in that font, laid out on first use and
    // kept while it is printed now and then. Its id holds until the page
    // ends (EndPage); -1 once the limits are passed.
    MeasuredText Measure(std::string_view text, const FontSpec& font);

    // Draws a measured text with its top left corner at (x, y); an unknown
    // id draws nothing. When from < to, only that span of x from the text's
    // left edge can show, and only the rows within cr's clip: the text
    // draws only its glyphs near them. The glyphs drawn.
    size_t Show(cairo_t* cr, int32_t id, double x, double y, double from = 0, double to = 0);

    // The inked part of a measured text from its top left corner, in
    // points: x, y, width, height; all 0 for an unknown id.
    void Ink(int32_t id, double box[4]) const;

    // A page is drawn: the texts kept past keptBytes are let go, the least
    // recently printed first, and their ids may be given to other texts.
    void EndPage();

    // Why the texts went past their limits; null while they have not.
    const char* Failure() const { return failure_; }
    // The work counted so far, in units (TextWork).
    uint64_t Work() const { return work_; }
    // What the page drawn so far holds of the texts, in bytes: the layouts
    // kept and what it drew of them.
    uint64_t PageBytes() const { return keptBytes_ + pageDrawnBytes_; }
    // Layouts made so far, a text laid out again after it was let go
    // counting again.
    uint64_t Layouts() const { return layouts_; }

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
    using FontPtr = std::unique_ptr<PangoFontDescription, FreeFont>;
    using RunPtr = std::unique_ptr<PangoGlyphItem, FreeRun>;

    // A font, and what its lines need: a tab's stops as far apart as a tab
    // alone is wide; an empty line as high as the line of an empty text.
    struct Font {
        FontPtr description;
        // The first font and script its texts' runs were shaped in.
        std::unique_ptr<PangoFont, Unref> first;
        int firstScript = 0;
        bool searched = false;  // for a letter no font has, at this size
        bool measured = false;
        int64_t stop = 1;
        PangoRectangle empty{};  // from the baseline
    };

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

    // One laid-out text.
    struct LaidOut {
        std::string text;  // what the runs' items index into
        std::vector<RunPtr> runs;
        PangoRectangle ink{};  // pango units, from the top left corner
        std::vector<Line> lines;
        std::vector<Piece> pieces;
        std::vector<int64_t> lefts;  // pango units from each piece's x
        size_t glyphs = 0;
        size_t missing = 0;               // glyphs of characters no font has, each drawn as a box of its code
        size_t clustered = 0;             // glyphs of clusters of several glyphs or characters
        size_t paragraphs = 1, tabs = 0;  // the paragraphs itemized, the tabs' runs
        int64_t reach = 0;  // how far any glyph's ink lies outside its advance and line
        uint64_t bytes = 0;  // what keeping it costs, about
        bool alone = false;  // one glyph run, its glyphs moved down to the baseline
        MeasuredText measured;
        std::string key;                   // font key and text, in texts_
        std::list<int32_t>::iterator use;  // its place in uses_
        bool inUse = false;
    };

    Font& FontFor(const FontSpec& wanted, std::string& key);
    void MeasureFont(Font& font);
    // The text as one glyph run, with its logical box; false when it is not
    // a run of its own (several lines, fonts or directions; a tab).
    bool ShapeAlone(LaidOut& text, PangoFontDescription* font, PangoRectangle& logical);
    // Any other text, line by line, as pango's layout lays it out.
    void LayOutLines(LaidOut& text, const Font& font, PangoRectangle& logical);
    struct LineOfRuns;
    static void Stack(LaidOut& text, const std::vector<LineOfRuns>& lines, PangoRectangle& logical);
    static void AddPiece(LaidOut& text, const PangoGlyphItem* run, int64_t x, int64_t baseline, const Line& line);
    // What a text's drawing made: glyph runs, glyphs, boxes of the
    // characters no font has, and glyphs of clusters written apart.
    struct Drawn {
        uint64_t runs = 0, glyphs = 0, missing = 0, clustered = 0;
    };
    // Draws the glyphs of the pieces of `line` near [from, to] (pango units
    // from the text's left edge), the text's top left corner at (x, y).
    static void ShowLine(cairo_t* cr, const LaidOut& text, const Line& line, double x, double y, int64_t from,
                         int64_t to, Drawn& drawn);
    void ChargeDrawing(const Drawn& drawn);
    void ChargeFallbacks(const LaidOut& text, Font& font);

    int32_t NewSlot();
    void Forget(int32_t id);
    void Charge(uint64_t units);
    void Fail(const char* why);

    std::unique_ptr<PangoContext, Unref> context_;
    TextLimits limits_;
    std::unordered_map<std::string, Font> fonts_;     // by font key
    // The fonts texts fell back to for letters their own font lacks, and
    // the scripts each font shaped, each charged once: the fonts held, so
    // that another font is never taken for one of them.
    std::unordered_map<PangoFont*, std::unique_ptr<PangoFont, Unref>> fallbacks_;
    std::set<std::pair<PangoFont*, int>> scripts_;
    std::unordered_map<std::string, int32_t> texts_;  // by font key and text: its slot
    std::vector<LaidOut> slots_;                      // by id
    std::vector<int32_t> free_;                       // slots let go
    std::list<int32_t> uses_;                         // the kept slots, the most recently printed first
    std::string key_;                                 // scratch: the key looked up
    uint64_t keptBytes_ = 0;
    uint64_t pageDrawnBytes_ = 0;  // what the page drawn so far holds of the texts' drawing
    uint64_t work_ = 0;
    uint64_t layouts_ = 0;
    const char* failure_ = nullptr;
};

}  // namespace kalvo::embedded::pdf
