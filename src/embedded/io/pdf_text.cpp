#include "embedded/io/pdf_text.h"

#include <utility>

namespace kalvo::embedded::pdf {

namespace {

constexpr const char* kStandardFont = "Liberation Sans";

// What tells two fonts apart: family, weight and size (in pango units, as
// the font description holds it).
std::string FontKey(const CellFormat& format) {
    std::string key = format.fontName.empty() ? kStandardFont : format.fontName;
    key += format.bold ? "\nb" : "\nr";
    key += std::to_string(static_cast<gint>(format.fontSize * PANGO_SCALE));
    key += '\n';
    return key;
}

}  // namespace

TextCache::TextCache(cairo_t* cr) : context_(pango_cairo_create_context(cr)) {
    pango_cairo_context_set_resolution(context_.get(), 72.0);
}

TextCache::~TextCache() = default;

PangoFontDescription* TextCache::Font(const CellFormat& format) {
    FontPtr& font = fonts_[FontKey(format)];
    if (!font) {
        font.reset(pango_font_description_new());
        pango_font_description_set_family(font.get(),
                                          format.fontName.empty() ? kStandardFont : format.fontName.c_str());
        pango_font_description_set_weight(font.get(), format.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_size(font.get(), static_cast<gint>(format.fontSize * PANGO_SCALE));
    }
    return font.get();
}

const LaidOutText& TextCache::Get(const std::string& text, const CellFormat& format) {
    auto [it, added] = texts_.try_emplace(FontKey(format) + text);
    Entry& entry = it->second;
    if (added) {
        entry.owner.reset(pango_layout_new(context_.get()));
        PangoLayout* layout = entry.owner.get();
        pango_layout_set_font_description(layout, Font(format));
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
        int w = 0, h = 0;
        pango_layout_get_size(layout, &w, &h);
        entry.text = {layout, static_cast<double>(w) / PANGO_SCALE, static_cast<double>(h) / PANGO_SCALE};
    }
    return entry.text;
}

void TextCache::Show(cairo_t* cr, const LaidOutText& text, double x, double y) {
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, text.layout);
}

}  // namespace kalvo::embedded::pdf
