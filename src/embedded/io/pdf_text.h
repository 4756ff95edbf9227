// The texts of one PDF document laid out with pango: each distinct text in
// each font is shaped once, however many cells and pages print it. A text
// of one line in one font and direction (nearly every cell's) is itemized
// and shaped alone and drawn as that one glyph run; any other goes through
// a whole PangoLayout. Both place every glyph where the layout would.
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

    // The text in that font, laid out on first use.
    MeasuredText Measure(std::string_view text, const FontSpec& font);

    // Draws a measured text with its top left corner at (x, y); an unknown
    // id draws nothing. When from < to, only that span of x from the text's
    // left edge can show (a clip is set): a text of one glyph run draws only
    // its glyphs near the span, so a long text costs what shows of it.
    // The glyphs drawn, for a glyph run (a layout's count as 0).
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

    // One laid-out text: a glyph run or, failing that, a layout.
    struct LaidOut {
        std::string text;  // the run's item indexes into it
        RunPtr run;        // glyph offsets already moved down to the baseline
        LayoutPtr layout;
        PangoRectangle ink{};  // pango units, from the top left corner
    };

    PangoFontDescription* Font(const std::string& key, const FontSpec& font);
    // The text as one glyph run, with its logical box; false when it is not
    // a run of its own (several lines, fonts or directions; a tab).
    bool ShapeAlone(LaidOut& text, PangoFontDescription* font, PangoRectangle& logical);
    void LayOut(LaidOut& text, PangoFontDescription* font, PangoRectangle& logical);

    std::unique_ptr<PangoContext, Unref> context_;
    std::unordered_map<std::string, FontPtr> fonts_;       // by font key
    std::unordered_map<std::string, MeasuredText> texts_;  // by font key, then the text
    std::vector<LaidOut> laidOut_;                         // by id
};

}  // namespace kalvo::embedded::pdf
