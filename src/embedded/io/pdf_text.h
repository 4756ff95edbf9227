// The texts of one PDF export laid out with pango: each distinct text in
// each font is shaped once, however many cells and pages print it.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "embedded/sheet_data.h"

namespace kalvo::embedded::pdf {

// A text laid out in one font; its size in points.
struct LaidOutText {
    PangoLayout* layout = nullptr;
    double width = 0;
    double height = 0;
};

class TextCache {
public:
    // One pango context for the whole export, at 72 dpi so that font
    // points are user units. cr must still have its identity matrix: the
    // layouts are made for it, whatever scale a page later draws them at.
    explicit TextCache(cairo_t* cr);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text in the format's font, laid out on first use.
    const LaidOutText& Get(const std::string& text, const CellFormat& format);

    // Draws a laid-out text with its top left corner at (x, y).
    static void Show(cairo_t* cr, const LaidOutText& text, double x, double y);

    // Layouts made so far (distinct texts in distinct fonts).
    size_t Size() const { return texts_.size(); }

private:
    struct Unref {
        void operator()(gpointer object) const { g_object_unref(object); }
    };
    struct FreeFont {
        void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
    };
    using LayoutPtr = std::unique_ptr<PangoLayout, Unref>;
    using FontPtr = std::unique_ptr<PangoFontDescription, FreeFont>;
    struct Entry {
        LayoutPtr owner;
        LaidOutText text;
    };

    PangoFontDescription* Font(const CellFormat& format);

    std::unique_ptr<PangoContext, Unref> context_;
    std::unordered_map<std::string, FontPtr> fonts_;  // by FontKey
    std::unordered_map<std::string, Entry> texts_;    // by FontKey, then the text
};

}  // namespace kalvo::embedded::pdf
