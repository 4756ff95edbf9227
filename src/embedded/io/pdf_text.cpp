#include "embedded/io/pdf_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kalvo::embedded::pdf {

namespace {

// Glyphs whose ink comes this near the clip (points of the page) are
// drawn: rasterized, a pixel the clip's edge crosses takes ink from both
// sides of it.
constexpr double kShownPad = 4;

// What keeping a laid-out text costs beside its glyphs: a run's item and
// glyph string, and a glyph's info, cluster and left edge.
constexpr uint64_t kBytesPerRun = 256;
constexpr uint64_t kBytesPerGlyph = sizeof(PangoGlyphInfo) + sizeof(int) + sizeof(int64_t);
// What the PDF surface keeps of a drawing until its page ends: a glyph run's
// call with its clip, font and text; a glyph's place and cluster; a missing
// character's box, its frame and the calls of its digits.
constexpr uint64_t kPageBytesPerRun = 600;
constexpr uint64_t kPageBytesPerGlyph = 40;
constexpr uint64_t kPageBytesPerMissing = 3000;
constexpr uint64_t kPageBytesPerClustered = 40;

constexpr const char* kTooMuchWork =
    "its texts take more work to lay out and draw than a PDF export may take (a cell prints its first 1,024 "
    "characters; each distinct text is laid out, each glyph drawn)";
constexpr const char* kTooMuchOnAPage =
    "the texts of one of its pages take more memory to lay out and draw than a page may hold";

// The font description's size: points in pango units, cut to an integer.
gint PangoSize(double points) { return static_cast<gint>(points * PANGO_SCALE); }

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

// Characters that end a line or need a layout's tab stops.
bool NeedsLayout(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    for (std::string_view separator : {"\u2028", "\u2029", "\u0085"})
        if (text.find(separator) != std::string_view::npos) return true;
    return false;
}

// A glyph the text library draws as a box of its character's code (a space
// no font has draws nothing).
bool IsBox(PangoGlyph glyph) {
    return (glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 && glyph != PANGO_GLYPH_EMPTY &&
           glyph != (0x20 | PANGO_GLYPH_UNKNOWN_FLAG);
}

// A glyph of a cluster of several glyphs or characters (a letter with its
// marks, a ligature): the PDF surface writes each such cluster apart, with
// the text it stands for.
bool Clustered(const char* text, const PangoGlyphItem& run, int i) {
    const PangoGlyphString& glyphs = *run.glyphs;
    const int* clusters = glyphs.log_clusters;
    if ((i > 0 && clusters[i - 1] == clusters[i]) || (i + 1 < glyphs.num_glyphs && clusters[i + 1] == clusters[i]))
        return true;
    // The cluster's bytes reach the next cluster's start in the text's order.
    const int next = run.item->analysis.level % 2 != 0 ? i - 1 : i + 1;
    const int end = next >= 0 && next < glyphs.num_glyphs ? clusters[next] : run.item->length;
    const auto lead = static_cast<unsigned char>(text[run.item->offset + clusters[i]]);
    return end - clusters[i] > static_cast<int>(Utf8Length(lead));
}

struct FreeItems {
    void operator()(GList* items) const { g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free)); }
};

}  // namespace

TextCache::TextCache(cairo_t* cr, const TextLimits& limits) : context_(NewContext(cr)), limits_(limits) {
    pango_cairo_context_set_resolution(context_.get(), 72.0);
}

TextCache::~TextCache() = default;

// The font, made on first use; `key` gets what tells it from others:
// family, weight and size as the font description holds them.
TextCache::Font& TextCache::FontFor(const FontSpec& wanted, std::string& key) {
    key.assign(wanted.family);
    key += wanted.bold ? "\nb" : "\nr";
    key += std::to_string(PangoSize(wanted.points));
    key += '\n';
    Font& font = fonts_[key];
    if (!font.description) {
        Charge(FontWork(wanted.family));
        font.description.reset(pango_font_description_new());
        pango_font_description_set_family(font.description.get(), std::string(wanted.family).c_str());
        pango_font_description_set_weight(font.description.get(),
                                          wanted.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_size(font.description.get(), PangoSize(wanted.points));
    }
    return font;
}

// A font a text's letters fell back to, first used at its size: fontconfig
// searched, its face opened and sized; and each script a font shapes at its
// size for the first time (its shaping set up): each as dear as a font
// asked for, which pays for the first font and script its texts use. A
// letter no font has is first sought through every font at the size.
void TextCache::ChargeFallbacks(const LaidOut& text, Font& font) {
    if (text.missing > 0 && !font.searched) {
        font.searched = true;
        Charge(TextWork::kPerFontSearch);
    }
    for (const RunPtr& run : text.runs) {
        PangoFont* used = run->item->analysis.font;
        const int script = run->item->analysis.script;
        if (used == nullptr || (used == font.first.get() && script == font.firstScript)) continue;
        if (!font.first) {
            font.first.reset(static_cast<PangoFont*>(g_object_ref(used)));
            font.firstScript = script;
            scripts_.emplace(used, script);
            continue;
        }
        if (used != font.first.get() && !fallbacks_.contains(used)) {
            fallbacks_.emplace(used, static_cast<PangoFont*>(g_object_ref(used)));
            Charge(TextWork::kPerFallbackFont);
        }
        if (scripts_.emplace(used, script).second) Charge(TextWork::kPerFallbackFont);
    }
}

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
    RunPtr& run = laidOut.runs.emplace_back(g_slice_new0(PangoGlyphItem));  // pango_glyph_item_free's own allocator
    run->item = item;
    run->glyphs = glyphs;
    laidOut.alone = true;
    laidOut.lines.push_back({0, logical.height, 0, 1});
    AddPiece(laidOut, run.get(), 0, 0, laidOut.lines.back());
    return true;
}

int32_t TextCache::NewSlot() {
    if (!free_.empty()) {
        const int32_t id = free_.back();
        free_.pop_back();
        return id;
    }
    slots_.emplace_back();
    return static_cast<int32_t>(slots_.size() - 1);
}

void TextCache::Forget(int32_t id) {
    LaidOut& slot = slots_[static_cast<size_t>(id)];
    keptBytes_ -= slot.bytes;
    texts_.erase(slot.key);
    uses_.erase(slot.use);
    slot = LaidOut{};
    free_.push_back(id);
}

void TextCache::Fail(const char* why) {
    if (failure_ == nullptr) failure_ = why;
}

void TextCache::Charge(uint64_t units) {
    work_ += units;
    if (work_ > limits_.work) Fail(kTooMuchWork);
}

MeasuredText TextCache::Measure(std::string_view whole, const FontSpec& wanted) {
    if (failure_ != nullptr) return {};
    const std::string_view text = PrintedPart(whole);
    Font& font = FontFor(wanted, key_);
    key_ += text;
    if (const auto found = texts_.find(key_); found != texts_.end()) {
        LaidOut& kept = slots_[static_cast<size_t>(found->second)];
        uses_.splice(uses_.begin(), uses_, kept.use);
        return kept.measured;
    }
    const int32_t id = NewSlot();
    LaidOut& laidOut = slots_[static_cast<size_t>(id)];
    laidOut.text = text;
    PangoRectangle logical{};
    // ShapeAlone leaves the text as it was when it is no single run.
    if (!ShapeAlone(laidOut, font.description.get(), logical)) {
        MeasureFont(font);
        LayOutLines(laidOut, font, logical);
    }
    laidOut.measured = {id, static_cast<double>(logical.width) / PANGO_SCALE,
                        static_cast<double>(logical.height) / PANGO_SCALE};
    laidOut.bytes = sizeof(LaidOut) + 2 * key_.size() + laidOut.runs.size() * kBytesPerRun +
                    (laidOut.glyphs + laidOut.pieces.size()) * kBytesPerGlyph;
    laidOut.key = key_;
    laidOut.use = uses_.insert(uses_.begin(), id);
    texts_.emplace(key_, id);
    keptBytes_ += laidOut.bytes;
    ++layouts_;
    Charge(TextWork::Layout(text.size(), laidOut.paragraphs, laidOut.runs.size() - laidOut.tabs, laidOut.tabs,
                            laidOut.glyphs));
    ChargeFallbacks(laidOut, font);
    if (keptBytes_ + pageDrawnBytes_ > limits_.pageBytes) Fail(kTooMuchOnAPage);
    return laidOut.measured;
}

void TextCache::EndPage() {
    pageDrawnBytes_ = 0;
    while (keptBytes_ > limits_.keptBytes && !uses_.empty()) Forget(uses_.back());
}

void TextCache::ChargeDrawing(const Drawn& drawn) {
    Charge(drawn.runs * TextWork::kPerRunDrawn + drawn.glyphs * TextWork::kPerGlyphDrawn +
           drawn.missing * TextWork::kPerMissingDrawn + drawn.clustered * TextWork::kPerClusteredDrawn);
    pageDrawnBytes_ += drawn.runs * kPageBytesPerRun + drawn.glyphs * kPageBytesPerGlyph +
                       drawn.missing * kPageBytesPerMissing + drawn.clustered * kPageBytesPerClustered;
    if (keptBytes_ + pageDrawnBytes_ > limits_.pageBytes) Fail(kTooMuchOnAPage);
}

void TextCache::AddPiece(LaidOut& text, const PangoGlyphItem* run, int64_t x, int64_t baseline, const Line& line) {
    text.pieces.push_back({run, x, baseline, text.lefts.size()});
    const PangoGlyphString& glyphs = *run->glyphs;
    int64_t left = 0;
    for (int i = 0; i < glyphs.num_glyphs; ++i) {
        const PangoGlyphInfo& glyph = glyphs.glyphs[i];
        if (IsBox(glyph.glyph)) ++text.missing;
        if (Clustered(text.text.c_str(), *run, i)) ++text.clustered;
        text.lefts.push_back(left);
        // How far the glyph's ink reaches past its advance and its line.
        PangoRectangle ink;
        pango_font_get_glyph_extents(run->item->analysis.font, glyph.glyph, &ink, nullptr);
        const int64_t inkLeft = int64_t{glyph.geometry.x_offset} + ink.x;
        const int64_t inkTop = baseline + glyph.geometry.y_offset + ink.y;
        text.reach = std::max({text.reach, -inkLeft, inkLeft + ink.width - glyph.geometry.width, line.top - inkTop,
                               inkTop + ink.height - line.bottom});
        left += glyph.geometry.width;
    }
    text.lefts.push_back(left);
    text.glyphs += static_cast<size_t>(glyphs.num_glyphs);
}

namespace {

// The glyphs [first, end) of a run, whole clusters, as a run of their own:
// their item cut to their bytes of the text, their places moved by `dx`
// and `dy` (pango units), as pango cuts a line's runs.
struct CutRun {
    CutRun(const char* text, const PangoGlyphItem& run, int first, int end, int dx, int dy) {
        const PangoGlyphString& glyphs = *run.glyphs;
        const int* clusters = glyphs.log_clusters;
        const bool backward = run.item->analysis.level % 2 != 0;
        // The bytes of the clusters: glyphs run left to right, the text
        // right to left in a backward run.
        const int lastGlyph = end - 1;
        const int start = backward ? clusters[lastGlyph] : clusters[first];
        const int after = backward ? (first > 0 ? clusters[first - 1] : run.item->length)
                                   : (end < glyphs.num_glyphs ? clusters[end] : run.item->length);
        item = pango_item_copy(run.item);
        item->offset += start;
        item->length = after - start;
        item->num_chars = static_cast<int>(g_utf8_strlen(text + item->offset, item->length));
        string = pango_glyph_string_new();
        pango_glyph_string_set_size(string, end - first);
        for (int i = first; i < end; ++i) {
            PangoGlyphInfo& glyph = string->glyphs[i - first] = glyphs.glyphs[i];
            if (IsBox(glyph.glyph)) ++missing;
            if (Clustered(text, run, i)) ++clustered;
            glyph.geometry.x_offset += dx;
            glyph.geometry.y_offset += dy;
            string->log_clusters[i - first] = clusters[i] - start;
        }
        cut = {item, string, 0, 0, 0};
    }
    ~CutRun() {
        pango_glyph_string_free(string);
        pango_item_free(item);
    }
    CutRun(const CutRun&) = delete;
    CutRun& operator=(const CutRun&) = delete;

    PangoItem* item;
    PangoGlyphString* string;
    PangoGlyphItem cut;
    uint64_t missing = 0, clustered = 0;
};

}  // namespace

void TextCache::ShowLine(cairo_t* cr, const LaidOut& text, const Line& line, double x, double y, int64_t from,
                         int64_t to, Drawn& drawn) {
    // Pieces run left to right: the first that reaches `from` found by halving.
    const auto right = [&](const Piece& piece) {
        return piece.x + text.lefts[piece.firstLeft + static_cast<size_t>(piece.run->glyphs->num_glyphs)];
    };
    const auto lineStart = text.pieces.begin() + static_cast<ptrdiff_t>(line.firstPiece);
    const auto lineEnd = text.pieces.begin() + static_cast<ptrdiff_t>(line.endPiece);
    for (auto it = std::partition_point(lineStart, lineEnd, [&](const Piece& piece) { return right(piece) < from; });
         it != lineEnd && it->x <= to; ++it) {
        const Piece& piece = *it;
        const int count = piece.run->glyphs->num_glyphs;
        const int64_t* lefts = &text.lefts[piece.firstLeft];
        if (count == 0 || piece.x + lefts[count] < from || piece.x > to) continue;
        // The glyphs whose advance meets [from, to], widened to whole clusters.
        int first = static_cast<int>(std::upper_bound(lefts, lefts + count + 1, from - piece.x) - lefts) - 1;
        int end = static_cast<int>(std::upper_bound(lefts, lefts + count + 1, to - piece.x) - lefts);
        first = std::clamp(first, 0, count - 1);
        end = std::clamp(end, first + 1, count);
        const int* clusters = piece.run->glyphs->log_clusters;
        while (first > 0 && clusters[first - 1] == clusters[first]) --first;
        while (end < count && clusters[end] == clusters[end - 1]) ++end;
        // Places within an int go into the glyphs, as the layout's own
        // arithmetic has them; others move the point.
        const int64_t dx = piece.x + lefts[first];
        const bool near = dx > -(int64_t{1} << 30) && dx < (int64_t{1} << 30);
        cairo_move_to(cr, near ? x : x + static_cast<double>(dx) / PANGO_SCALE, y);
        CutRun cut(text.text.c_str(), *piece.run, first, end, near ? static_cast<int>(dx) : 0,
                   static_cast<int>(piece.baseline));
        pango_cairo_show_glyph_item(cr, text.text.c_str(), &cut.cut);
        ++drawn.runs;
        drawn.glyphs += static_cast<uint64_t>(end - first);
        drawn.missing += cut.missing;
        drawn.clustered += cut.clustered;
    }
}

size_t TextCache::Show(cairo_t* cr, int32_t id, double x, double y, double from, double to) {
    if (failure_ != nullptr || id < 0 || static_cast<size_t>(id) >= slots_.size()) return 0;
    const LaidOut& text = slots_[static_cast<size_t>(id)];
    Drawn drawn;
    if (from >= to) {
        if (text.alone) {
            cairo_move_to(cr, x, y);
            pango_cairo_show_glyph_item(cr, text.text.c_str(), text.runs[0].get());
            drawn = {1, text.glyphs, text.missing, text.clustered};
        } else {
            constexpr int64_t kEverywhere = int64_t{1} << 60;
            for (const Line& line : text.lines) ShowLine(cr, text, line, x, y, -kEverywhere, kEverywhere, drawn);
        }
    } else {
        // Points far past any page are as good as infinite.
        const auto units = [](double points) {
            return static_cast<int64_t>(std::clamp(points, -1e12, 1e12) * PANGO_SCALE);
        };
        double clipLeft, clipTop, clipRight, clipBottom;
        cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
        // Glyphs whose ink may come near the clip are drawn.
        double spareX = kShownPad, spareY = kShownPad;
        cairo_device_to_user_distance(cr, &spareX, &spareY);
        const double pad = static_cast<double>(text.reach) / PANGO_SCALE + std::max(std::abs(spareX), std::abs(spareY));
        const int64_t top = units(clipTop - y - pad), bottom = units(clipBottom - y + pad);
        // The lines that meet the clip's rows, the first found by halving.
        auto line =
            std::partition_point(text.lines.begin(), text.lines.end(), [&](const Line& l) { return l.bottom < top; });
        for (; line != text.lines.end() && line->top <= bottom; ++line)
            ShowLine(cr, text, *line, x, y, units(from - pad), units(to + pad), drawn);
    }
    ChargeDrawing(drawn);
    return drawn.glyphs;
}

void TextCache::Ink(int32_t id, double box[4]) const {
    box[0] = box[1] = box[2] = box[3] = 0;
    if (id < 0 || static_cast<size_t>(id) >= slots_.size()) return;
    const PangoRectangle& ink = slots_[static_cast<size_t>(id)].ink;
    box[0] = static_cast<double>(ink.x) / PANGO_SCALE;
    box[1] = static_cast<double>(ink.y) / PANGO_SCALE;
    box[2] = static_cast<double>(ink.width) / PANGO_SCALE;
    box[3] = static_cast<double>(ink.height) / PANGO_SCALE;
}

}  // namespace kalvo::embedded::pdf
