#include "embedded/io/pdf_text.h"

namespace kalvo::embedded::pdf {

namespace {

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

MeasuredText TextCache::Measure(std::string_view text, const FontSpec& font) {
    const std::string fontKey = FontKey(font);
    auto [it, added] = texts_.try_emplace(fontKey + std::string(text));
    if (added) {
        LayoutPtr layout(pango_layout_new(context_.get()));
        pango_layout_set_font_description(layout.get(), Font(fontKey, font));
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
        int w = 0, h = 0;
        pango_layout_get_size(layout.get(), &w, &h);
        it->second = {static_cast<int32_t>(layouts_.size()), static_cast<double>(w) / PANGO_SCALE,
                      static_cast<double>(h) / PANGO_SCALE};
        layouts_.push_back(std::move(layout));
    }
    return it->second;
}

void TextCache::Show(cairo_t* cr, int32_t id, double x, double y) const {
    if (id < 0 || static_cast<size_t>(id) >= layouts_.size()) return;
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layouts_[static_cast<size_t>(id)].get());
}

void TextCache::Ink(int32_t id, double box[4]) const {
    box[0] = box[1] = box[2] = box[3] = 0;
    if (id < 0 || static_cast<size_t>(id) >= layouts_.size()) return;
    PangoRectangle ink{};
    pango_layout_get_extents(layouts_[static_cast<size_t>(id)].get(), &ink, nullptr);
    box[0] = static_cast<double>(ink.x) / PANGO_SCALE;
    box[1] = static_cast<double>(ink.y) / PANGO_SCALE;
    box[2] = static_cast<double>(ink.width) / PANGO_SCALE;
    box[3] = static_cast<double>(ink.height) / PANGO_SCALE;
}

}  // namespace kalvo::embedded::pdf
