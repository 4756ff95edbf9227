// What printing a cell's text costs, shared by the PDF's backend, which
// meters it, and the reader, which counts it before any of it is done.
//
// A cell prints its first 1,024 characters, as the platform prints a cell:
// the rest stays in the cell (saved, read, weighed, shown in the forms) but
// never appears on paper, so no layout is handed more than that.
//
// The work is counted in units, not time, so that a test can rely on it:
// about 20 ns each on the machines we measure on (bench/text_work.cpp).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kalvo::embedded::pdf {

// UTF-16 units, as the platform counts a cell's characters.
inline constexpr size_t kPrintedUnits = 1024;

// The bytes of the UTF-8 character a byte leads; 1 for a byte that leads
// none.
inline constexpr size_t Utf8Length(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The part of a text a cell prints: its first kPrintedUnits UTF-16 units, a
// character outside the Basic Multilingual Plane counting two and never cut
// in half. Bytes that are no UTF-8 count one unit each.
inline std::string_view PrintedPart(std::string_view text) {
    if (text.size() <= kPrintedUnits) return text;  // a unit takes at least a byte
    size_t units = 0;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = Utf8Length(lead);
        units += length == 4 ? 2 : 1;
        if (units > kPrintedUnits) return text.substr(0, at);
        at += length;
    }
    return text;
}

// Units of the work, one for each byte a layout is handed. What each step
// costs in them is measured by bench/text_work_bench.cpp, whose kinds of
// text, laid out and drawn at 1 point to the largest size, each come out
// at 5 to 30 ns a unit, as do the costliest of its random texts.
struct TextWork {
    static constexpr uint64_t kPerLayout = 400;     // a text's look-up, itemizing and keeping
    static constexpr uint64_t kPerParagraph = 200;  // one itemized on its own
    static constexpr uint64_t kPerRun = 100;        // a glyph run shaped
    static constexpr uint64_t kPerTab = 40;         // a tab's run, placed at its stop
    static constexpr uint64_t kPerByte = 6;         // more for letters of several bytes: other scripts shape slower
    static constexpr uint64_t kPerGlyph = 5;        // shaped and placed
    // Drawing, by what it becomes on the page: each glyph run a call of its
    // own into the PDF surface, each glyph a place in it, and each character
    // no font has a box holding its code in small digits (a frame and four
    // to six glyphs of another font, each a call of its own).
    static constexpr uint64_t kPerRunDrawn = 150;
    static constexpr uint64_t kPerGlyphDrawn = 10;
    static constexpr uint64_t kPerMissingDrawn = 1500;
    // A glyph of a cluster of several glyphs or characters (a letter and
    // its marks, a ligature), which the PDF surface writes apart with the
    // text it stands for.
    static constexpr uint64_t kPerClusteredDrawn = 40;
    // A font asked for the first time: the font configuration matched
    // against its family's name (a millisecond or more, longer for a long
    // name), its fonts opened.
    static constexpr uint64_t kPerFont = 40000;
    // A font a text falls back to for letters its own lacks, first used at
    // its size; and at a size where a letter no font has is first sought,
    // every font searched for it.
    static constexpr uint64_t kPerFallbackFont = 40000;
    static constexpr uint64_t kPerFontSearch = 80000;

    // What a document's texts may cost: at most three quarters of a second
    // on the machines we measure on, whatever kind of text spends it. A real
    // bill, every table full, takes a few per cent of it.
    static constexpr uint64_t kBudget = uint64_t{24} << 20;
    // Of which the reader lets the distinct texts of the cells Finish's PDF
    // prints take this much (ForeseenLayoutWork); the rest is for drawing
    // them and for the program's own texts.
    static constexpr uint64_t kReaderShare = kBudget / 4 * 3;

    // A layout as the backend counts it, from what it made.
    static constexpr uint64_t Layout(uint64_t bytes, uint64_t paragraphs, uint64_t runs, uint64_t tabs,
                                     uint64_t glyphs) {
        return kPerLayout + paragraphs * kPerParagraph + runs * kPerRun + tabs * kPerTab + bytes * kPerByte +
               glyphs * kPerGlyph;
    }
};

// What a font costs the first time it is asked for, by its family's name.
inline constexpr uint64_t FontWork(std::string_view family) {
    return TextWork::kPerFont + family.size() * TextWork::kPerByte;
}

// A character a font may draw taking no room: a control that neither ends
// a line nor is a tab, a mark of the blocks that hold combining marks (and
// the whole blocks of the scripts whose vowels are marks), a format
// character, a variation selector or a tag.
inline constexpr bool MayTakeNoRoom(uint32_t c) {
    constexpr uint32_t kRanges[][2] = {
        {0x00, 0x08},     {0x0E, 0x1F},     {0x7F, 0x9F},     {0x0300, 0x036F}, {0x0483, 0x0489},   {0x0591, 0x05C7},
        {0x0610, 0x061C}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06ED}, {0x0700, 0x08FF},   {0x0900, 0x0DFF},
        {0x0E00, 0x0FFF}, {0x1000, 0x109F}, {0x1700, 0x18AF}, {0x1A00, 0x1CFF}, {0x1DC0, 0x1DFF},   {0x200B, 0x200F},
        {0x202A, 0x202E}, {0x2060, 0x206F}, {0x20D0, 0x20FF}, {0x302A, 0x302F}, {0x3099, 0x309A},   {0xA800, 0xABFF},
        {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0x10000, 0x1FFFF}, {0xE0000, 0xE0FFF},
    };
    for (const auto& range : kRanges)
        if (c >= range[0] && c <= range[1]) return true;
    return false;
}

// A printed part as the reader foresees its work, before anything is
// shaped: a glyph a character, a paragraph at each paragraph break, a tab's
// run at each tab, and a glyph run wherever one may begin: after a tab, a
// break or a line separator (a run of its own), and at a change between
// ASCII letters and any other block of 128 characters (which may change the
// script, the direction or the font) or a control of direction (which
// changes the level). Spaces and ASCII signs take their neighbours' run,
// but in a text of other characters too they may be one of their own. It
// counts at least what the backend counts for the kinds of text we know.
struct ForeseenText {
    uint64_t bytes = 0, paragraphs = 1, lines = 1, runs = 0, tabs = 0, characters = 0;
    uint64_t other = 0;  // characters that are not printable ASCII
    // The blocks of 128 those characters lie in, each once (controls in
    // the first): each a script a font may first shape, or fall back for.
    std::vector<uint32_t> blocks;
    // Characters that may take no room (MayTakeNoRoom), and the most
    // characters a line holds.
    uint64_t roomless = 0, longestLine = 0;
    bool narrow = false;  // letters beyond ASCII, which may be narrower than ASCII's
    bool joins = false;   // letters of a script whose letters join (Arabic, Syriac, N'Ko...)

    uint64_t LayoutWork() const { return TextWork::Layout(bytes, paragraphs, runs, tabs, characters); }

    // Its drawing in a cell whose text may show across `room` points and
    // down `height` at `points`, on a page printed at `scale`: every glyph
    // and glyph run of the lines the height shows (each line at least four
    // fifths of an em high), of each no more characters than the room shows
    // (each at least a fifth of an em wide, a tenth for letters beyond
    // ASCII, less the half point its place is rounded by), with the clip's
    // slack (ink within four points of the page, and an em, of the box is
    // drawn), and every character that may take no room; in a text of marks
    // or joining letters each glyph as one of a cluster. A character no font
    // has is charged by the backend, which alone knows the fonts.
    uint64_t DrawWork(double room, double height, double points, double scale = 0.1) const {
        const double em = std::max(points, 0.0);
        const double slack = 2 * (4 / std::max(scale, 0.1) + em) + 1;
        uint64_t linesShown = lines;
        if (em > 0) {
            const double fit = (std::max(height, 0.0) + slack) / (0.8 * em) + 2;
            if (fit < static_cast<double>(lines)) linesShown = static_cast<uint64_t>(fit);
        }
        uint64_t perLine = longestLine;
        if (const double advance = (narrow ? 0.1 : 0.2) * em - 0.5; advance > 0) {
            const double fit = (std::max(room, 0.0) + slack) / advance + 2 + static_cast<double>(roomless);
            if (fit < static_cast<double>(perLine)) perLine = static_cast<uint64_t>(fit);
        }
        const uint64_t glyphs = std::min(characters, linesShown * perLine);
        const uint64_t runsShown = std::min(runs + tabs, glyphs + linesShown);
        // A letter may join its marks, or a joining script's letters their
        // neighbours, in a cluster the PDF writes apart.
        const uint64_t clustered = joins || roomless > 0 ? glyphs : 0;
        return runsShown * TextWork::kPerRunDrawn + glyphs * TextWork::kPerGlyphDrawn +
               clustered * TextWork::kPerClusteredDrawn;
    }
};

inline ForeseenText Foresee(std::string_view printed) {
    ForeseenText text;
    text.bytes = printed.size();
    uint32_t block = UINT32_MAX;  // of the last letter (0 for ASCII), none at a run's start
    uint64_t signs = 0;           // spaces and signs after a letter
    uint64_t line = 0;            // characters of the line so far
    for (size_t at = 0; at < printed.size();) {
        const auto lead = static_cast<unsigned char>(printed[at]);
        const size_t length = Utf8Length(lead);
        uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = 1; i < length && at + i < printed.size(); ++i)
            c = (c << 6) | (static_cast<unsigned char>(printed[at + i]) & 0x3F);
        at += length;
        ++text.characters;
        const bool endsLine =
            c == '\n' || c == '\r' || c == 0x2029 || c == 0x2028 || c == 0x85 || c == 0x0B || c == 0x0C;
        if (c < 0x20 || c >= 0x7F) {
            ++text.other;
            text.blocks.push_back(c >> 7);
            if (!endsLine && MayTakeNoRoom(c)) ++text.roomless;
            else if (c >= 0x80 && !endsLine) text.narrow = true;
            if ((c >= 0x0600 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFEFF)) text.joins = true;
        }
        // A character that ends a line is its line's last glyph.
        text.longestLine = std::max(text.longestLine, ++line);
        if (endsLine) line = 0;
        if (c == '\t') {
            ++text.tabs;
            block = UINT32_MAX;
            continue;
        }
        if (c == '\n' || c == '\r' || c == 0x2029) {
            ++text.paragraphs;
            ++text.lines;
            block = UINT32_MAX;
            continue;
        }
        if (c == 0x2028 || c == 0x85 || c == 0x0B || c == 0x0C) ++text.lines;
        const bool control = c < 0x20 || c == 0x2028 || (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
                             (c >= 0x2066 && c <= 0x2069);
        const bool asciiSign = c < 0x80 && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && !(c >= '0' && c <= '9');
        if (asciiSign && block != UINT32_MAX) ++signs;
        if (control) {
            ++text.runs;
            block = UINT32_MAX;
        } else if (!asciiSign || block == UINT32_MAX) {
            const uint32_t here = c < 0x80 ? 0 : c >> 7;
            if (here != block) ++text.runs;
            block = here;
        }
    }
    // Beside letters of another direction a space or sign may take a level
    // of its own: a run, and the letters after it another.
    if (text.other > 0) text.runs += 2 * signs;
    std::sort(text.blocks.begin(), text.blocks.end());
    text.blocks.erase(std::unique(text.blocks.begin(), text.blocks.end()), text.blocks.end());
    return text;
}

// What the fonts of a font at its size may cost beyond its first use for a
// text beyond printable ASCII: the search for a letter no font has, once,
// and for each block of its characters a script first shaped and a font
// fallen back to, once each.
struct ForeseenFonts {
    bool searched = false;
    std::vector<bool> blocks = std::vector<bool>(0x110000 >> 7);

    uint64_t Add(const ForeseenText& text) {
        if (text.other == 0) return 0;
        uint64_t work = 0;
        if (!searched) {
            searched = true;
            work += TextWork::kPerFontSearch;
        }
        for (uint32_t block : text.blocks) {
            if (block >= blocks.size() || blocks[block]) continue;
            blocks[block] = true;
            work += 2 * TextWork::kPerFallbackFont;
        }
        return work;
    }
};

// A printed part's layout work as the reader foresees it.
inline uint64_t ForeseenLayoutWork(std::string_view printed) { return Foresee(printed).LayoutWork(); }

}  // namespace kalvo::embedded::pdf
