#include "embedded/io/pdf_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_set>

namespace kalvo::embedded::pdf {

namespace {

// Glyphs whose ink comes this near the clip (points of the page) are
// drawn: rasterized, a pixel the clip's edge crosses takes ink from both
// sides of it.
constexpr double kShownPad = 4;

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

namespace {

// A text's characters at most: so many lines of so many characters each
// keep every glyph's place (a run's advances summed in an int of pango
// units) within the int, even at four ems a character or a line. Past that
// no page shows anything of a text that starts on it.
size_t MostCharacters(double points) {
    constexpr double kMostPoints = 2147483647.0 / PANGO_SCALE;
    return static_cast<size_t>(kMostPoints / (4 * std::max(points, 1.0)));
}

// The length of the line break at `at`, or 0: the breaks pango's layout
// ends a line at.
size_t BreakAt(std::string_view text, size_t at) {
    // Only these bytes begin a break: most bytes are told at once.
    const char first = text[at];
    if (first != '\n' && first != '\r' && first != '\xC2' && first != '\xE2') return 0;
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("\r\n")) return 2;
    if (rest[0] == '\n' || rest[0] == '\r') return 1;
    for (std::string_view separator : {"\u2028", "\u2029", "\u0085"})
        if (rest.starts_with(separator)) return separator.size();
    return 0;
}

// The text cut to its first `lines` lines (without the last one's break),
// each to its first `characters` characters; which lines lost characters.
std::string FirstOfEachLine(std::string_view text, size_t lines, size_t characters, std::vector<bool>& cut) {
    std::string kept;
    cut.assign(1, false);
    size_t taken = 0;
    for (size_t at = 0; at < text.size();) {
        if (const size_t length = BreakAt(text, at)) {
            if (cut.size() == lines) break;
            kept.append(text.substr(at, length));
            at += length;
            cut.push_back(false);
            taken = 0;
            continue;
        }
        size_t length = 1;
        while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) ++length;
        if (taken++ < characters) {
            kept.append(text.substr(at, length));
        } else {
            cut.back() = true;
        }
        at += length;
    }
    return kept;
}

// How a text may be cut to a box without moving a glyph that shows:
// - kStarts: every character takes the left-to-right level: its lines keep
//   their starts;
// - kEnd: a single right-to-left paragraph without tabs or left-to-right
//   letters keeps its end, which shows at its left, cut before a letter so
//   that no number is cut (its digits run left to right within it);
// - kStartsMixed: every paragraph runs left to right, but right-to-left runs
//   or other fonts' letters are in it: each line is cut just after a
//   left-to-right letter (FirstOfEachLineLeft);
// - kEndMixed: a single right-to-left paragraph with tabs, left-to-right runs
//   or other fonts' letters keeps its end (LastCharactersLeft).
enum class Cut { kNone, kStarts, kEnd, kStartsMixed, kEndMixed };

// The bidi type of a character, those of the ASCII ones looked up once.
PangoBidiType BidiType(gunichar c) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    static const auto ascii = [] {
        std::array<PangoBidiType, 0x80> types{};
        for (gunichar a = 0; a < 0x80; ++a) types[a] = pango_bidi_type_for_unichar(a);
        return types;
    }();
    return c < 0x80 ? ascii[c] : pango_bidi_type_for_unichar(c);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

bool RightToLeftLetter(gunichar c) {
    const PangoBidiType type = BidiType(c);
    return type == PANGO_BIDI_TYPE_R || type == PANGO_BIDI_TYPE_AL;
}

bool LeftToRightLetter(gunichar c) { return BidiType(c) == PANGO_BIDI_TYPE_L; }

bool StrongLetter(gunichar c) { return LeftToRightLetter(c) || RightToLeftLetter(c); }

bool CombiningMark(gunichar c) {
    const PangoBidiType type = BidiType(c);
    return type == PANGO_BIDI_TYPE_NSM || type == PANGO_BIDI_TYPE_BN;
}

Cut CutOf(std::string_view text) {
    bool left = false, right = false, arabicNumber = false, tabOrBreak = false, breaks = false, other = false;
    // Whether every paragraph's first strong letter runs left to right, and
    // whether this paragraph's has been seen.
    bool paragraphsLeft = true, strongSeen = false;
    for (const char* at = text.data(); at < text.data() + text.size(); at = g_utf8_next_char(at)) {
        switch (BidiType(g_utf8_get_char(at))) {
        case PANGO_BIDI_TYPE_L:
            left = true;
            strongSeen = true;
            break;
        case PANGO_BIDI_TYPE_R:
        case PANGO_BIDI_TYPE_AL:
            right = true;
            paragraphsLeft = paragraphsLeft && strongSeen;
            strongSeen = true;
            break;
        case PANGO_BIDI_TYPE_AN: arabicNumber = true; break;
        case PANGO_BIDI_TYPE_B:
            tabOrBreak = breaks = true;
            strongSeen = false;
            break;
        case PANGO_BIDI_TYPE_S: tabOrBreak = true; break;
        case PANGO_BIDI_TYPE_EN:
        case PANGO_BIDI_TYPE_ES:
        case PANGO_BIDI_TYPE_ET:
        case PANGO_BIDI_TYPE_CS:
        case PANGO_BIDI_TYPE_NSM:
        case PANGO_BIDI_TYPE_BN:
        case PANGO_BIDI_TYPE_WS:
        case PANGO_BIDI_TYPE_ON: break;
        default: other = true; break;  // embeddings, overrides, isolates
        }
    }
    if (other) return Cut::kNone;
    if (!right && !arabicNumber) return Cut::kStarts;
    if (right && !breaks && !paragraphsLeft) return left || tabOrBreak ? Cut::kEndMixed : Cut::kEnd;
    return left && paragraphsLeft ? Cut::kStartsMixed : Cut::kNone;
}

// Whether a font has a character, each ASCII one looked up once.
class FontHas {
public:
    explicit FontHas(PangoCoverage* coverage) : coverage_(coverage) { ascii_.fill(-1); }
    bool operator()(gunichar c) {
        if (c >= 0x80) return pango_coverage_get(coverage_, static_cast<int>(c)) != PANGO_COVERAGE_NONE;
        int8_t& known = ascii_[c];
        if (known < 0) known = pango_coverage_get(coverage_, static_cast<int>(c)) != PANGO_COVERAGE_NONE ? 1 : 0;
        return known == 1;
    }

private:
    PangoCoverage* coverage_;
    std::array<int8_t, 0x80> ascii_;
};

// Whether the font itself has every printing character of the text: its
// lines then keep their height and baseline whatever is cut from them
// (another font's run could be higher).
bool AllCovered(std::string_view text, PangoCoverage* coverage) {
    FontHas has(coverage);
    for (const char* at = text.data(); at < text.data() + text.size(); at = g_utf8_next_char(at)) {
        const gunichar c = g_utf8_get_char(at);
        if (c >= 0x20 && !has(c)) return false;
    }
    return true;
}

// What keeps the fonts of `part` in a line that loses it: each character
// that the font lacks, once, and the first it has. nullopt when the part
// holds a character the font lacks of no script of its own, whose font
// follows its neighbours'.
std::optional<std::string> FontsOf(std::string_view part, PangoCoverage* coverage) {
    std::string fonts;
    std::unordered_set<gunichar> lacked;
    FontHas has(coverage);
    bool hadOne = false;
    for (const char* at = part.data(); at < part.data() + part.size(); at = g_utf8_next_char(at)) {
        const gunichar c = g_utf8_get_char(at);
        const size_t length = static_cast<size_t>(g_utf8_next_char(at) - at);
        if (c < 0x20) continue;
        if (has(c)) {
            if (!hadOne) fonts.append(at, length);
            hadOne = true;
            continue;
        }
        const GUnicodeScript script = g_unichar_get_script(c);
        if (script == G_UNICODE_SCRIPT_COMMON || script == G_UNICODE_SCRIPT_INHERITED ||
            script == G_UNICODE_SCRIPT_UNKNOWN)
            return std::nullopt;
        if (lacked.insert(c).second) fonts.append(at, length);
    }
    return fonts;
}

// Where the end of the text that keeps at least `characters` characters
// begins: at the last character so far back that `startsHere` takes, or at
// the text's start.
template <class StartsHere>
size_t EndStart(std::string_view text, size_t characters, StartsHere startsHere) {
    const char* const begin = text.data();
    const char* start = begin + text.size();
    for (size_t taken = 0; start > begin && taken < characters; ++taken) start = g_utf8_prev_char(start);
    while (start > begin && !startsHere(start)) start = g_utf8_prev_char(start);
    return static_cast<size_t>(start - begin);
}

// A single right-to-left paragraph's end, at least `characters` characters
// of it: the part the line shows at its left. It starts at a right-to-left
// letter, or, where a tab follows, just after a tab and at a letter: its
// levels are then those of the whole line (the letter closes every run
// before it), and so are its tabs' stops (it starts at a stop, as after the
// tab set before it). Before it, a right-to-left letter of it, so that the
// paragraph still runs right to left, and what keeps the fonts of the part
// left out (FontsOf), so that its height and baseline stay the whole
// line's. nullopt when the part left out holds what FontsOf refuses.
std::optional<std::string> LastCharactersLeft(std::string_view text, size_t characters, PangoCoverage* coverage,
                                              std::vector<bool>& cut, std::vector<size_t>& added) {
    const char* const begin = text.data();
    const bool tabs =
        text.substr(EndStart(text, characters, [](const char*) { return true; })).find('\t') != std::string_view::npos;
    const size_t at = EndStart(text, characters, [&](const char* here) {
        if (!tabs) return RightToLeftLetter(g_utf8_get_char(here));
        return here > begin && here[-1] == '\t' && StrongLetter(g_utf8_get_char(here));
    });
    cut.assign(1, at > 0);
    added.assign(1, 0);
    if (at == 0) return std::string(text);
    const std::optional<std::string> fonts = FontsOf(text.substr(0, at), coverage);
    if (!fonts) return std::nullopt;
    const char* letter = begin;
    while (!RightToLeftLetter(g_utf8_get_char(letter))) letter = g_utf8_next_char(letter);
    std::string kept(letter, static_cast<size_t>(g_utf8_next_char(letter) - letter));
    kept += *fonts;
    if (tabs) kept += '\t';
    added[0] = static_cast<size_t>(g_utf8_strlen(kept.data(), static_cast<gssize>(kept.size())));
    return kept + std::string(text.substr(at));
}

// A line cut for FirstOfEachLineLeft: where its kept part ends, and the
// characters set past it to keep its fonts.
struct LeftCut {
    size_t end;
    std::string fonts;
};

// Where the line [start, end) keeps at least `characters` characters and
// ends just after a left-to-right letter and its marks, and what follows it
// to keep the line's fonts: each character of the rest that the font lacks,
// once, and the first it has. Its levels are then those of the whole line
// (the letter closes every run before it), and so are its height and
// baseline. nullopt when the line is not cut; `refused` when the rest holds
// a character the font lacks of no script of its own, whose font follows
// its neighbours'.
std::optional<LeftCut> CutLineLeft(std::string_view text, size_t start, size_t end, size_t characters,
                                   PangoCoverage* coverage, bool& refused) {
    const char* at = text.data() + start;
    const char* const stop = text.data() + end;
    for (size_t taken = 0; at < stop && taken < characters; ++taken) at = g_utf8_next_char(at);
    while (at < stop && !LeftToRightLetter(g_utf8_get_char(at))) at = g_utf8_next_char(at);
    if (at == stop) return std::nullopt;
    at = g_utf8_next_char(at);
    while (at < stop && CombiningMark(g_utf8_get_char(at))) at = g_utf8_next_char(at);
    if (at == stop) return std::nullopt;
    LeftCut cut{static_cast<size_t>(at - text.data()), {}};
    const std::optional<std::string> fonts = FontsOf(std::string_view(at, static_cast<size_t>(stop - at)), coverage);
    if (!fonts) {
        refused = true;
        return std::nullopt;
    }
    cut.fonts = *fonts;
    return cut;
}

// The text cut to its first `lines` lines, each cut as CutLineLeft cuts it;
// which lines were cut and how many characters follow each cut. nullopt
// when a line cannot be cut so.
std::optional<std::string> FirstOfEachLineLeft(std::string_view text, size_t lines, size_t characters,
                                               PangoCoverage* coverage, std::vector<bool>& cut,
                                               std::vector<size_t>& added) {
    std::string kept;
    cut.clear();
    added.clear();
    for (size_t at = 0; at <= text.size();) {
        size_t end = at;
        size_t breakLength = 0;
        while (end < text.size() && (breakLength = BreakAt(text, end)) == 0) ++end;
        bool refused = false;
        const std::optional<LeftCut> line = CutLineLeft(text, at, end, characters, coverage, refused);
        if (refused) return std::nullopt;
        kept.append(text.substr(at, (line ? line->end : end) - at));
        if (line) kept += line->fonts;
        cut.push_back(line.has_value());
        added.push_back(line ? static_cast<size_t>(g_utf8_strlen(line->fonts.data(), line->fonts.size())) : 0);
        if (end == text.size() || cut.size() == lines) break;
        kept.append(text.substr(end, breakLength));
        at = end + breakLength;
    }
    return kept;
}

// The text from a right-to-left letter at least `characters` characters
// before its end; whether any were left out.
std::string LastCharacters(std::string_view text, size_t characters, std::vector<bool>& cut) {
    const size_t start =
        EndStart(text, characters, [](const char* at) { return RightToLeftLetter(g_utf8_get_char(at)); });
    cut.assign(1, start > 0);
    return std::string(text.substr(start));
}

// A text long enough that pango's layout may cost far more than shaping
// it, without the breaks inside a paragraph that only that layout makes.
bool LaidOutByLines(std::string_view text) {
    constexpr size_t kLong = 1024;
    return text.size() > kLong && text.find("\u2028") == std::string_view::npos &&
           text.find("\u0085") == std::string_view::npos;
}

}  // namespace

bool TextCache::Entry::Covers(const Reach& reach) const {
    const bool all = reach.width <= 0 || reach.height <= 0;
    return all ? whole : reach.width <= coveredWidth && reach.height <= coveredHeight;
}

MeasuredText TextCache::Measure(std::string_view text, const FontSpec& font, const Reach& reach) {
    const std::string fontKey = FontKey(font);
    // Cells in a row or a column often print one text: comparing it with
    // the last costs less than hashing a long text again.
    if (last_ != nullptr && last_->Covers(reach) && lastKey_.size() == fontKey.size() + text.size() &&
        lastKey_.starts_with(fontKey) && std::string_view(lastKey_).substr(fontKey.size()) == text)
        return last_->measured;
    std::string key = fontKey;
    key += text;
    auto [it, added] = texts_.try_emplace(key);
    Entry& entry = it->second;
    if (added || !entry.Covers(reach)) {
        if (added) {
            entry.measured.id = static_cast<int32_t>(laidOut_.size());
            laidOut_.emplace_back();
        }
        LayOutWithin(text, font, fontKey, reach, entry);
    }
    lastKey_ = std::move(key);
    last_ = &entry;
    return entry.measured;
}

namespace {

// Lines of a text cut to a box are laid out with this much to spare (ems):
// the glyphs at a cut may shape otherwise than with the text after them.
constexpr double kCutSpareEms = 4;

}  // namespace

// The text laid out whole, or, where a box is given and the text may be
// cut (see CutOf), only its lines and characters that can reach the box:
// first a guess from the box, then four times as many while they fall short.
void TextCache::LayOutWithin(std::string_view text, const FontSpec& font, const std::string& fontKey,
                             const Reach& reach, Entry& entry) {
    const size_t most = MostCharacters(font.points);
    const double em = std::max(font.points, 1.0);
    Cut how = reach.width > 0 && reach.height > 0 && LaidOutByLines(text) ? CutOf(text) : Cut::kNone;
    // The font's coverage tells which characters take another font: a text
    // of other fonts' letters too is cut where its lines keep their fonts.
    const CoveragePtr coverage(how == Cut::kNone ? nullptr : FontCoverage(Font(fontKey, font)));
    if (!coverage) {
        how = Cut::kNone;
    } else if ((how == Cut::kStarts || how == Cut::kEnd) && !AllCovered(text, coverage.get())) {
        how = how == Cut::kStarts ? Cut::kStartsMixed : Cut::kEndMixed;
    }
    const bool cuttable = how != Cut::kNone;
    size_t lines = cuttable ? static_cast<size_t>(2 + reach.height / (0.5 * em)) : most;
    size_t characters = cuttable ? static_cast<size_t>(64 + reach.width / (0.2 * em)) : most;
    for (;; lines *= 4, characters *= 4) {
        LaidOut& laidOut = laidOut_[static_cast<size_t>(entry.measured.id)];
        laidOut = LaidOut{};
        std::vector<bool> cut;
        std::vector<size_t> added;  // characters set past each cut to keep the line's fonts
        std::optional<std::string> left;
        if (how == Cut::kStartsMixed && characters < most)
            left = FirstOfEachLineLeft(text, std::min(lines, most), characters, coverage.get(), cut, added);
        if (how == Cut::kEndMixed && characters < most)
            left = LastCharactersLeft(text, characters, coverage.get(), cut, added);
        if ((how == Cut::kStartsMixed || how == Cut::kEndMixed) && !left) {
            how = Cut::kNone;
            lines = characters = most;
        }
        laidOut.text = left ? std::move(*left)
                       : how == Cut::kEnd
                           ? LastCharacters(text, std::min(characters, most), cut)
                           : FirstOfEachLine(text, std::min(lines, most), std::min(characters, most), cut);
        // Cut to the box, not only to what a page can hold at all.
        const bool linesCut = lines < most && laidOut.text.size() < text.size() && cut.size() == lines;
        const bool charactersCut = characters < most && std::find(cut.begin(), cut.end(), true) != cut.end();
        PangoFontDescription* description = Font(fontKey, font);
        PangoRectangle logical{};
        if (ShapeAlone(laidOut, description, logical)) {
            Place(laidOut, logical.height);
        } else if (LaidOutByLines(laidOut.text)) {
            LayOutLines(laidOut, description, logical);
        } else {
            LayOut(laidOut, description, logical);
            Place(laidOut, logical.height);
        }
        entry.measured.width = static_cast<double>(logical.width) / PANGO_SCALE;
        entry.measured.height = static_cast<double>(logical.height) / PANGO_SCALE;
        // What the cut text shows as the whole would: the shortest cut line
        // and all the lines kept, less what a cut may change.
        const double spare = kCutSpareEms * em;
        entry.whole = how == Cut::kNone || (!linesCut && !charactersCut);
        entry.coveredWidth = entry.coveredHeight = HUGE_VAL;
        // What a cut line sets past its cut is at most a few ems a character.
        constexpr double kAddedEms = 8;
        for (size_t i = 0; charactersCut && i < cut.size() && i < laidOut.lines.size(); ++i)
            if (cut[i])
                entry.coveredWidth =
                    std::min(entry.coveredWidth, LineWidth(laidOut, laidOut.lines[i]) - spare -
                                                     (i < added.size() ? kAddedEms * em * added[i] : 0));
        if (linesCut) entry.coveredHeight = entry.measured.height - spare;
        laidOut.cut = !entry.whole;
        if (entry.Covers(reach) || entry.whole) return;
    }
}

TextCache::CoveragePtr TextCache::FontCoverage(PangoFontDescription* description) {
    std::unique_ptr<PangoFont, Unref> font(pango_context_load_font(context_.get(), description));
    if (!font) return nullptr;
    return CoveragePtr(pango_font_get_coverage(font.get(), pango_context_get_language(context_.get())));
}

double TextCache::LineWidth(const LaidOut& text, const Line& line) {
    int64_t right = 0;
    for (size_t p = line.firstPiece; p < line.endPiece; ++p) {
        const Piece& piece = text.pieces[p];
        right =
            std::max(right, piece.x + text.lefts[piece.firstLeft + static_cast<size_t>(piece.run->glyphs->num_glyphs)]);
    }
    return static_cast<double>(right) / PANGO_SCALE;
}

void TextCache::AddPiece(LaidOut& text, const PangoGlyphItem* run, int64_t x, int64_t baseline, const Line& line) {
    text.pieces.push_back({run, x, baseline, text.lefts.size()});
    const PangoGlyphString& glyphs = *run->glyphs;
    int64_t left = 0;
    for (int i = 0; i < glyphs.num_glyphs; ++i) {
        const PangoGlyphInfo& glyph = glyphs.glyphs[i];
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

void TextCache::Place(LaidOut& text, int64_t height) {
    if (text.run) {
        text.lines.push_back({0, height, 0, 1});
        AddPiece(text, text.run.get(), 0, 0, text.lines.back());
        return;
    }
    std::unique_ptr<PangoLayoutIter, decltype(&pango_layout_iter_free)> iter(pango_layout_get_iter(text.layout.get()),
                                                                             pango_layout_iter_free);
    do {
        PangoRectangle line;
        pango_layout_iter_get_line_extents(iter.get(), nullptr, &line);
        text.lines.push_back({line.y, static_cast<int64_t>(line.y) + line.height, text.pieces.size(), 0});
        const int baseline = pango_layout_iter_get_baseline(iter.get());
        // The line's runs, left to right; the line ends with a null run.
        while (PangoGlyphItem* run = pango_layout_iter_get_run_readonly(iter.get())) {
            PangoRectangle logical;
            pango_layout_iter_get_run_extents(iter.get(), nullptr, &logical);
            AddPiece(text, run, logical.x, baseline, text.lines.back());
            if (!pango_layout_iter_next_run(iter.get())) break;
        }
        text.lines.back().endPiece = text.pieces.size();
    } while (pango_layout_iter_next_line(iter.get()));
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
};

}  // namespace

size_t TextCache::ShowLine(cairo_t* cr, const LaidOut& text, const Line& line, double x, double y, int64_t from,
                           int64_t to) {
    size_t drawn = 0;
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
        drawn += static_cast<size_t>(end - first);
    }
    return drawn;
}

size_t TextCache::Show(cairo_t* cr, int32_t id, double x, double y, double from, double to) const {
    if (id < 0 || static_cast<size_t>(id) >= laidOut_.size()) return 0;
    const LaidOut& text = laidOut_[static_cast<size_t>(id)];
    if (from >= to) {
        cairo_move_to(cr, x, y);
        if (text.layout) {
            pango_cairo_show_layout(cr, text.layout.get());
        } else if (text.run) {
            pango_cairo_show_glyph_item(cr, text.text.c_str(), text.run.get());
        } else {
            constexpr int64_t kEverywhere = int64_t{1} << 60;
            for (const Line& line : text.lines) ShowLine(cr, text, line, x, y, -kEverywhere, kEverywhere);
        }
        return text.glyphs;
    }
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
    size_t drawn = 0;
    for (; line != text.lines.end() && line->top <= bottom; ++line)
        drawn += ShowLine(cr, text, *line, x, y, units(from - pad), units(to + pad));
    return drawn;
}

void TextCache::Ink(int32_t id, double box[4]) const {
    box[0] = box[1] = box[2] = box[3] = 0;
    if (id < 0 || static_cast<size_t>(id) >= laidOut_.size()) return;
    const LaidOut& text = laidOut_[static_cast<size_t>(id)];
    if (text.cut) {
        // Part of the text is not laid out: its ink is taken to reach
        // everywhere, so that the text is drawn within its box.
        box[0] = box[1] = -HUGE_VAL;
        box[2] = box[3] = HUGE_VAL;
        return;
    }
    const PangoRectangle& ink = text.ink;
    box[0] = static_cast<double>(ink.x) / PANGO_SCALE;
    box[1] = static_cast<double>(ink.y) / PANGO_SCALE;
    box[2] = static_cast<double>(ink.width) / PANGO_SCALE;
    box[3] = static_cast<double>(ink.height) / PANGO_SCALE;
}

}  // namespace kalvo::embedded::pdf
