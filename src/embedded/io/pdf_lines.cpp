// A text laid out line by line as pango's own layout lays it out (no
// wrapping, each paragraph's direction from its text, a line separator
// ending a line within its paragraph, the default tab stops), in time
// linear in its length: pango's layout goes over a line's runs again for
// each run it adds, which a line of hundreds of tabs or changes of script
// makes cost milliseconds a text.
#include <hb-ot.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "embedded/io/pdf_text.h"

namespace kalvo::embedded::pdf {

namespace {

struct FreeLineItems {
    void operator()(GList* items) const { g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free)); }
};

// The direction of the first letter that has one, as pango's layout finds a
// paragraph's (the call is deprecated for other uses, not for this one).
PangoDirection BaseDirection(const char* text, int length) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    return pango_find_base_dir(text, length);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

// The runs of a line in the order they show, left to right: each stretch of
// runs at a level or above reversed, from the highest level down to the
// lowest odd one, as the bidirectional algorithm reorders a line.
void ShowOrder(std::vector<PangoGlyphItem*>& runs) {
    const auto level = [](const PangoGlyphItem* run) { return static_cast<int>(run->item->analysis.level); };
    int highest = 0, lowestOdd = 255;
    for (const PangoGlyphItem* run : runs) {
        highest = std::max(highest, level(run));
        if (level(run) % 2 != 0) lowestOdd = std::min(lowestOdd, level(run));
    }
    for (int at = highest; at >= lowestOdd; --at) {
        for (size_t i = 0; i < runs.size();) {
            if (level(runs[i]) < at) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < runs.size() && level(runs[end]) >= at) ++end;
            std::reverse(runs.begin() + static_cast<ptrdiff_t>(i), runs.begin() + static_cast<ptrdiff_t>(end));
            i = end;
        }
    }
}

// The runs of a line, in the text's order, moved up or down so that each
// sits on the baseline the line's first run sets, as pango's layout aligns
// them: a line that begins in a script of another baseline (Chinese or
// Japanese on the ideographic one, an Indic script on the hanging one)
// moves the runs of other fonts by the difference between their fonts'
// baselines. A run's shift is kept in its y_offset, as the layout keeps it.
void AlignBaselines(const std::vector<PangoGlyphItem*>& runs) {
    hb_ot_layout_baseline_tag_t tag{};
    bool first = true;
    hb_position_t baseline = 0;
    for (PangoGlyphItem* run : runs) {
        const PangoAnalysis& analysis = run->item->analysis;
        if (analysis.font == nullptr) continue;
        hb_font_t* font = pango_font_get_hb_font(analysis.font);
        const auto script =
            static_cast<hb_script_t>(g_unicode_script_to_iso15924(static_cast<GUnicodeScript>(analysis.script)));
        const hb_language_t language = hb_language_from_string(pango_language_to_string(analysis.language), -1);
        hb_tag_t scriptTags[HB_OT_MAX_TAGS_PER_SCRIPT], languageTags[HB_OT_MAX_TAGS_PER_LANGUAGE];
        unsigned scriptCount = HB_OT_MAX_TAGS_PER_SCRIPT, languageCount = HB_OT_MAX_TAGS_PER_LANGUAGE;
        hb_ot_tags_from_script_and_language(script, language, &scriptCount, scriptTags, &languageCount, languageTags);
        if (first) tag = hb_ot_layout_get_horizontal_baseline_tag_for_script(script);
        hb_position_t own = 0;
        hb_ot_layout_get_baseline_with_fallback(font, tag, HB_DIRECTION_LTR, scriptTags[scriptCount - 1],
                                                languageCount ? languageTags[languageCount - 1] : HB_TAG_NONE, &own);
        if (first) baseline = own;
        first = false;
        run->y_offset = baseline - own;
    }
}

// A tab's one empty glyph, as wide as it takes to reach the next stop at
// least an eighth of a stop (a space) past `width`.
PangoGlyphString* TabGlyph(int64_t width, int64_t stop) {
    PangoGlyphString* glyphs = pango_glyph_string_new();
    pango_glyph_string_set_size(glyphs, 1);
    std::memset(&glyphs->glyphs[0], 0, sizeof glyphs->glyphs[0]);
    glyphs->glyphs[0].glyph = PANGO_GLYPH_EMPTY;
    glyphs->glyphs[0].attr.is_cluster_start = 1;
    glyphs->log_clusters[0] = 0;
    const int64_t reach = width + stop / 8;
    glyphs->glyphs[0].geometry.width = static_cast<int>((reach + stop - 1) / stop * stop - width);
    return glyphs;
}

// Rectangles put together: the first as it is, then the box of them all.
struct Extent {
    bool empty = true;
    int64_t left = 0, top = 0, right = 0, bottom = 0;

    void Add(int64_t x, int64_t y, int64_t width, int64_t height) {
        left = empty ? x : std::min(left, x);
        top = empty ? y : std::min(top, y);
        right = empty ? x + width : std::max(right, x + width);
        bottom = empty ? y + height : std::max(bottom, y + height);
        empty = false;
    }
};

}  // namespace

// One paragraph's line: its runs in the text's order, then as shown.
struct TextCache::LineOfRuns {
    std::vector<PangoGlyphItem*> runs;
    PangoDirection direction;
    int64_t width = 0;
    int top = 0, bottom = 0;  // logical, from the baseline
};

namespace {

// The logical box of the first line of a text in the font, from its baseline.
PangoRectangle FirstLineSize(PangoContext* context, PangoFontDescription* font, const char* text) {
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text, -1);
    PangoRectangle logical;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &logical);
    g_object_unref(layout);
    return logical;
}

bool StartsWith(const std::string& text, int at, std::string_view what) {
    return std::string_view(text).substr(static_cast<size_t>(at)).starts_with(what);
}

}  // namespace

void TextCache::MeasureFont(Font& font) {
    if (font.measured) return;
    font.stop = std::max(1, FirstLineSize(context_.get(), font.description.get(), "\t").width);
    font.empty = FirstLineSize(context_.get(), font.description.get(), "");
    font.measured = true;
}

void TextCache::LayOutLines(LaidOut& text, const Font& font, PangoRectangle& logical) {
    const std::string& all = text.text;
    const int64_t stop = font.stop;
    const PangoRectangle& empty = font.empty;
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_desc_new(font.description.get()));
    const PangoShapeFlags flags =
        pango_context_get_round_glyph_positions(context_.get()) ? PANGO_SHAPE_ROUND_POSITIONS : PANGO_SHAPE_NONE;
    // A paragraph without a direction of its own takes the last one's, the
    // first the whole text's.
    PangoDirection previous = BaseDirection(all.data(), static_cast<int>(all.size()));
    if (previous == PANGO_DIRECTION_NEUTRAL) previous = pango_context_get_base_dir(context_.get());
    std::vector<LineOfRuns> lines;
    const auto endLine = [&](LineOfRuns& line) {
        AlignBaselines(line.runs);
        if (line.runs.empty()) std::tie(line.top, line.bottom) = std::pair{empty.y, empty.y + empty.height};
        for (size_t i = 0; i < line.runs.size(); ++i) {
            // The line's logical rows: those of its runs, each where its shift puts it.
            const PangoGlyphItem* run = line.runs[i];
            PangoRectangle logical;
            pango_glyph_string_extents(run->glyphs, run->item->analysis.font, nullptr, &logical);
            const int top = logical.y - run->y_offset;
            line.top = i == 0 ? top : std::min(line.top, top);
            line.bottom = i == 0 ? top + logical.height : std::max(line.bottom, top + logical.height);
        }
        ShowOrder(line.runs);
    };
    for (int start = 0;;) {
        int end = 0, next = 0;
        pango_find_paragraph_boundary(all.data() + start, static_cast<int>(all.size()) - start, &end, &next);
        PangoDirection direction = BaseDirection(all.data() + start, end);
        if (direction == PANGO_DIRECTION_NEUTRAL) direction = previous;
        previous = direction;
        lines.push_back({{}, direction});
        std::unique_ptr<GList, FreeLineItems> items(
            pango_itemize_with_base_dir(context_.get(), direction, all.data(), start, end, attributes, nullptr));
        for (GList* it = items.get(); it != nullptr; it = it->next) {
            auto* item = static_cast<PangoItem*>(it->data);
            LineOfRuns& line = lines.back();
            PangoGlyphString* glyphs = nullptr;
            // A tab and a line separator are items of their own.
            if (all[static_cast<size_t>(item->offset)] == '\t') {
                glyphs = TabGlyph(line.width, stop);
                ++text.tabs;
            } else {
                glyphs = pango_glyph_string_new();
                pango_shape_item(item, all.data(), static_cast<int>(all.size()), nullptr, glyphs, flags);
            }
            const bool separator = StartsWith(all, item->offset, "\u2028");
            if (separator && glyphs->num_glyphs > 0) {
                // The separator ends its line, which pango's layout then
                // treats as broken there: its glyph, at the line's logical
                // end, is drawn as nothing and takes no room.
                PangoGlyphInfo& last = glyphs->glyphs[item->analysis.level % 2 ? 0 : glyphs->num_glyphs - 1];
                last.glyph = PANGO_GLYPH_EMPTY;
                last.geometry.width = 0;
            }
            it->data = nullptr;  // now the run's
            RunPtr& run = text.runs.emplace_back(g_slice_new0(PangoGlyphItem));
            run->item = item;
            run->glyphs = glyphs;
            line.width += pango_glyph_string_get_width(glyphs);
            line.runs.push_back(run.get());
            // A line separator ends its line within the paragraph, which
            // goes on in the same direction (one that ends the paragraph
            // begins no line).
            if (separator && it->next != nullptr) {
                endLine(line);
                lines.push_back({{}, direction});
            }
        }
        endLine(lines.back());
        if (next >= static_cast<int>(all.size()) - start) {
            // A text that ends with a line break ends with an empty line.
            if (next > end) {
                lines.push_back({{}, previous, 0, empty.y, empty.y + empty.height});
            }
            break;
        }
        start += next;
        ++text.paragraphs;
    }
    pango_attr_list_unref(attributes);
    Stack(text, lines, logical);
}

// The lines one below the other, those of a right-to-left paragraph at the
// right of the widest; their pieces, and the text's size and ink. The ink
// is pango's: each line's inked runs together, at least a point on its
// baseline, and all the lines' together.
void TextCache::Stack(LaidOut& text, const std::vector<LineOfRuns>& lines, PangoRectangle& logical) {
    int64_t widest = 0;
    for (const LineOfRuns& line : lines) widest = std::max(widest, line.width);
    int64_t top = 0;
    Extent ink;
    for (const LineOfRuns& line : lines) {
        text.lines.push_back({top, top + line.bottom - line.top, text.pieces.size(), 0});
        const int64_t baseline = top - line.top;
        const int64_t left = line.direction == PANGO_DIRECTION_RTL ? widest - line.width : 0;
        Extent lineInk;
        int64_t x = left;
        for (PangoGlyphItem* run : line.runs) {
            const int64_t runBaseline = baseline - run->y_offset;
            AddPiece(text, run, x, runBaseline, text.lines.back());
            PangoRectangle runInk;
            pango_glyph_string_extents(run->glyphs, run->item->analysis.font, &runInk, nullptr);
            if (runInk.width != 0 && runInk.height != 0)
                lineInk.Add(x + runInk.x, runBaseline + runInk.y, runInk.width, runInk.height);
            x += pango_glyph_string_get_width(run->glyphs);
        }
        if (lineInk.empty) lineInk.Add(left, baseline, 0, 0);
        ink.Add(lineInk.left, lineInk.top, lineInk.right - lineInk.left, lineInk.bottom - lineInk.top);
        text.lines.back().endPiece = text.pieces.size();
        top += line.bottom - line.top;
    }
    logical = {0, 0, static_cast<int>(widest), static_cast<int>(top)};
    text.ink = {static_cast<int>(ink.left), static_cast<int>(ink.top), static_cast<int>(ink.right - ink.left),
                static_cast<int>(ink.bottom - ink.top)};
}

}  // namespace kalvo::embedded::pdf
