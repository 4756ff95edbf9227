#include "embedded/io/pdf_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace kalvo::embedded::pdf {

namespace {

// Glyphs this far outside the span a clip lets show (points, beyond the
// span's own width) are still drawn: a glyph's ink may reach past its box.
constexpr double kShownPad = 72;

// The font description's size: points in pango units, cut to an integer.
gint PangoSize(double points) { return static_cast<gint>(points * PANGO_SCALE); }

// What tells two fonts apart: family, weight and size as the font
// description holds them.
std::string FontKey(const FontSpec& font) {
    std::string key(font.family);
    key += font.bold ? "\nb" : "\nr";
    key += std::to_string(PangoSize(font.points));
    key += '\n';
    return key;
}

// One font map for the process rather than pango's default one per thread,
// so that fonts warmed on one thread serve the documents of another.
PangoFontMap* FontMap() {
    static PangoFontMap* const map = pango_cairo_font_map_new();
    return map;
}

PangoContext* NewContext(cairo_t* cr) {
    PangoContext* context = pango_font_map_create_context(FontMap());
    pango_cairo_update_context(cr, context);
    return context;
}

}  // namespace

TextCache::TextCache(cairo_t* cr) : context_(NewContext(cr)) {
    pango_cairo_context_set_resolution(context_.get(), 72.0);
}

TextCache::~TextCache() = default;

PangoFontDescription* TextCache::Font(const std::string& key, const FontSpec& font) {
    FontPtr& description = fonts_[key];
    if (!description) {
        description.reset(pango_font_description_new());
        pango_font_description_set_family(description.get(), std::string(font.family).c_str());
        pango_font_description_set_weight(description.get(), font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_size(description.get(), PangoSize(font.points));
    }
    return description.get();
}

namespace {

// Characters that end a line or need a layout's tab stops.
bool NeedsLayout(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    for (std::string_view separator : {"\u2028", "\u2029", "\u0085"})
        if (text.find(separator) != std::string_view::npos) return true;
    return false;
}

struct FreeItems {
    void operator()(GList* items) const { g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free)); }
};

}  // namespace

bool TextCache::ShapeAlone(LaidOut& laidOut, PangoFontDescription* font, PangoRectangle& logical) {
    const std::string& text = laidOut.text;
    if (text.empty() || NeedsLayout(text)) return false;
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_desc_new(font));
    std::unique_ptr<GList, FreeItems> items(
        pango_itemize(context_.get(), text.data(), 0, static_cast<int>(text.size()), attributes, nullptr));
    pango_attr_list_unref(attributes);
    // One item, left to right, over the whole text: the layout's only run.
    if (items == nullptr || items->next != nullptr) return false;
    auto* item = static_cast<PangoItem*>(items->data);
    if (item->analysis.level % 2 != 0 || item->offset != 0 || item->length != static_cast<int>(text.size()))
        return false;
    PangoGlyphString* glyphs = pango_glyph_string_new();
    const PangoShapeFlags flags = pango_context_get_round_glyph_positions(context_.get())
                                      ? PANGO_SHAPE_ROUND_POSITIONS
                                      : PANGO_SHAPE_NONE;
    pango_shape_item(item, text.data(), static_cast<int>(text.size()), nullptr, glyphs, flags);
    pango_glyph_string_extents(glyphs, item->analysis.font, &laidOut.ink, &logical);
    // The layout puts the baseline below the top by the run's ascent; the
    // run is drawn from the top left corner, so its glyphs move down by that.
    const int baseline = -logical.y;
    laidOut.ink.y += baseline;
    logical.y = 0;
    for (int i = 0; i < glyphs->num_glyphs; ++i) glyphs->glyphs[i].geometry.y_offset += baseline;
    items->data = nullptr;  // now the run's
    laidOut.run.reset(g_slice_new0(PangoGlyphItem));  // pango_glyph_item_free's own allocator
    laidOut.run->item = item;
    laidOut.run->glyphs = glyphs;
    return true;
}

void TextCache::LayOut(LaidOut& laidOut, PangoFontDescription* font, PangoRectangle& logical) {
    laidOut.layout.reset(pango_layout_new(context_.get()));
    pango_layout_set_font_description(laidOut.layout.get(), font);
    pango_layout_set_text(laidOut.layout.get(), laidOut.text.data(), static_cast<int>(laidOut.text.size()));
    pango_layout_get_extents(laidOut.layout.get(), &laidOut.ink, &logical);
}

MeasuredText TextCache::Measure(std::string_view text, const FontSpec& font) {
    const std::string fontKey = FontKey(font);
    auto [it, added] = texts_.try_emplace(fontKey + std::string(text));
    if (added) {
        LaidOut laidOut{std::string(text), nullptr, nullptr, {}};
        PangoFontDescription* description = Font(fontKey, font);
        PangoRectangle logical{};
        if (!ShapeAlone(laidOut, description, logical)) LayOut(laidOut, description, logical);
        it->second = {static_cast<int32_t>(laidOut_.size()), static_cast<double>(logical.width) / PANGO_SCALE,
                      static_cast<double>(logical.height) / PANGO_SCALE};
        laidOut_.push_back(std::move(laidOut));
    }
    return it->second;
}

namespace {

// The bytes [start, end) of a glyph run, which runs left to right: the run
// cut at those cluster boundaries, and how far right of the run's left edge
// its first glyph lies (pango units).
struct GlyphSpan {
    int start, end;
    int64_t left;
};

// The clusters of the run with a glyph within [from, to] (pango units from
// the run's left edge), widened by `pad` on either side; nullopt when that
// is the whole run. In int64_t: a long run of large glyphs is wider than an
// int holds.
std::optional<GlyphSpan> SpanWithin(const PangoGlyphItem& run, int64_t from, int64_t to, int64_t pad) {
    const PangoGlyphString& glyphs = *run.glyphs;
    const int count = glyphs.num_glyphs;
    int first = -1, last = -1;
    int64_t firstLeft = 0;
    int64_t left = 0;
    for (int i = 0; i < count; ++i) {
        const int64_t right = left + glyphs.glyphs[i].geometry.width;
        if (right >= from - pad && left <= to + pad) {
            if (first < 0) {
                first = i;
                firstLeft = left;
            }
            last = i;
        }
        left = right;
    }
    if (first < 0) return GlyphSpan{0, 0, 0};
    // Back to the first glyph of the first cluster, on to the next cluster.
    while (first > 0 && glyphs.log_clusters[first - 1] == glyphs.log_clusters[first]) {
        --first;
        firstLeft -= glyphs.glyphs[first].geometry.width;
    }
    while (last + 1 < count && glyphs.log_clusters[last + 1] == glyphs.log_clusters[last]) ++last;
    const int start = glyphs.log_clusters[first];
    const int end = last + 1 < count ? glyphs.log_clusters[last + 1] : run.item->length;
    if (start == 0 && end == run.item->length) return std::nullopt;
    return GlyphSpan{start, end, firstLeft};
}

}  // namespace

size_t TextCache::Show(cairo_t* cr, int32_t id, double x, double y, double from, double to) const {
    if (id < 0 || static_cast<size_t>(id) >= laidOut_.size()) return 0;
    const LaidOut& text = laidOut_[static_cast<size_t>(id)];
    // Points far past any page are as good as infinite.
    const auto units = [](double points) {
        return static_cast<int64_t>(std::clamp(points, -1e12, 1e12) * PANGO_SCALE);
    };
    const auto span = text.run && from < to
                          ? SpanWithin(*text.run, units(from), units(to), units(to - from + kShownPad))
                          : std::nullopt;
    if (!span) {
        cairo_move_to(cr, x, y);
        if (!text.run) {
            pango_cairo_show_layout(cr, text.layout.get());
            return 0;
        }
        pango_cairo_show_glyph_item(cr, text.text.c_str(), text.run.get());
        return static_cast<size_t>(text.run->glyphs->num_glyphs);
    }
    if (span->start == span->end) return 0;  // nothing near the span
    // The run cut at the span's clusters, as pango cuts a line's runs.
    RunPtr shown(pango_glyph_item_copy(text.run.get()));
    if (span->end < shown->item->length)
        RunPtr(pango_glyph_item_split(shown.get(), text.text.c_str(), span->end)).swap(shown);
    if (span->start > 0) RunPtr(pango_glyph_item_split(shown.get(), text.text.c_str(), span->start));
    cairo_move_to(cr, x + static_cast<double>(span->left) / PANGO_SCALE, y);
    pango_cairo_show_glyph_item(cr, text.text.c_str(), shown.get());
    return static_cast<size_t>(shown->glyphs->num_glyphs);
}

void TextCache::Ink(int32_t id, double box[4]) const {
    box[0] = box[1] = box[2] = box[3] = 0;
    if (id < 0 || static_cast<size_t>(id) >= laidOut_.size()) return;
    const PangoRectangle& ink = laidOut_[static_cast<size_t>(id)].ink;
    box[0] = static_cast<double>(ink.x) / PANGO_SCALE;
    box[1] = static_cast<double>(ink.y) / PANGO_SCALE;
    box[2] = static_cast<double>(ink.width) / PANGO_SCALE;
    box[3] = static_cast<double>(ink.height) / PANGO_SCALE;
}

}  // namespace kalvo::embedded::pdf
