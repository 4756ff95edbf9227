/*
 * Implements the text rules shared by the writer and the reader. A UTF-8 decoder that refuses
 * malformed, overlong, surrogate and out-of-range sequences underlies the validity checks,
 * escaping, attribute names and header trimming. One "_xHHHH_" recogniser serves both escaping
 * literal escapes on writing and undoing escapes on reading. Error values map through one table to
 * the formula a file saves, and back from a formula or a cached text. The rest reads number format
 * codes for dates, and handles cell references, header codes and column widths.
 */
#include "embedded/io/xlsx_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "embedded/cell_address.h"
#include "host/worksheet.h"
#include "runtime/strings.h"
#include "runtime/worksheet.h"

namespace kalvo::embedded::xlsx {

namespace {

// Decodes one UTF-8 sequence at `at`; 0 bytes when it is not well formed
// (overlong forms, surrogates and values past U+10FFFF are refused).
size_t DecodeUtf8(std::string_view text, size_t at, char32_t& out) {
    // Read as unsigned so that the comparisons against 0x80 and the masks work when char is
    // signed.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // C0 80 decodes to 0, below its minimum 0x80, so it is refused as overlong. ED A0 80 decodes
    // to 0xD800, a surrogate, and is refused too.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    out = value;
    return length;
}


int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of an "_xHHHH_" escape starting at `at`, if there is one.
std::optional<char16_t> EscapeAt(std::string_view text, size_t at) {
    // Seven characters are needed: "_", a lowercase "x", four hex digits in either case, and "_".
    if (at + 7 > text.size() || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_') return std::nullopt;
    unsigned value = 0;
    for (size_t i = at + 2; i < at + 6; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<char16_t>(value);
}

// Every control character below 0x20 except tab and line feed is included, so a carriage return is
// written as _x000D_.
bool XmlCannotCarry(char32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n') || c == 0xFFFE || c == 0xFFFF;
}

std::string Hex4(unsigned value) {
    std::array<char, 8> buffer{};
    // Masked to 16 bits and printed as four uppercase digits, for example 0x0D as "000D".
    std::snprintf(buffer.data(), buffer.size(), "%04X", value & 0xFFFF);
    return buffer.data();
}

struct ErrorForm {
    int32_t code;
    std::string_view formula;
};

// Division by zero and #N/A are saved as formulas that produce them; the other five are saved as
// their own text.
constexpr std::array<ErrorForm, 7> kErrorForms{{
    {rt::xlErrNull, "#NULL!"},
    {rt::xlErrDiv0, "1/0"},
    {rt::xlErrValue, "#VALUE!"},
    {rt::xlErrRef, "#REF!"},
    {rt::xlErrName, "#NAME?"},
    {rt::xlErrNum, "#NUM!"},
    {rt::xlErrNA, "NA()"},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters are folded.
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const size_t length = DecodeUtf8(text, at, c);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, so "é" (C3 A9) counts 1. It relies on valid
// UTF-8, since a stray continuation byte counts nothing.
size_t CodePointCount(std::string_view utf8) {
    size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

namespace {

// The most characters a stored header holds, codes included.
constexpr size_t kMaxHeaderCodes = 255;

// Appends `code` and the part, code by code ("&" and the character after
// it count as one), while the whole stays within `room` characters; a lone
// "&" at the end is doubled, as the printed header shows it, and a picture's
// place (&G) is left out.
void AppendHeaderPart(std::string& out, std::string_view code, std::string_view part, size_t room) {
    // An empty part adds nothing, not even its code, and neither does a room too small to hold the
    // code.
    if (part.empty() || room <= code.size()) return;
    std::string text;
    size_t used = code.size();
    for (size_t at = 0; at < part.size();) {
        const bool ampersand = part[at] == '&';
        // For "&P", start points at "P", so the ampersand and its character are kept or dropped
        // together and count two characters toward room.
        const size_t start = ampersand && at + 1 < part.size() ? at + 1 : at;
        char32_t c = 0;
        // Taking at least 1 means a byte that is not UTF-8 still moves the walk forward.
        const size_t end = start + std::max<size_t>(DecodeUtf8(part, start, c), 1);
        const size_t characters = ampersand ? 2 : 1;
        // "&G" is skipped without counting toward room.
        if (ampersand && part.substr(start, end - start) == "G") {
            at = end;  // a picture's place: the file carries no header pictures
            continue;
        }
        // Stops at the first unit that would pass room, so the part is cut between units and never
        // inside one.
        if (used + characters > room) break;
        text.append(part.substr(at, end - at));
        // A lone "&" at the end has start == at and end == at + 1, so it is written as "&&".
        if (ampersand && end == at + 1) text += '&';
        used += characters;
        at = end;
    }
    // The code is written only when some text survives the trimming.
    if (!text.empty()) out.append(code).append(text);
}

}  // namespace

// The right part is fitted first within 255 characters, and the left part gets whatever is left.
// For example, if the stored right part, including "&R", takes 100 characters, the left part,
// including "&L", gets 155.
std::string HeaderCodes(std::string_view left, std::string_view right) {
    const std::string shownLeft = XmlName(left);
    const std::string shownRight = XmlName(right);
    std::string rightCodes;
    AppendHeaderPart(rightCodes, "&R", shownRight, kMaxHeaderCodes);
    std::string out;
    AppendHeaderPart(out, "&L", shownLeft, kMaxHeaderCodes - CodePointCount(rightCodes));
    return out + rightCodes;
}

// Section codes &L, &C and &R switch where the following text goes. Centre text, including
// anything before the first code, is collected into a local string and dropped. Other codes are
// copied as their two characters, so "&&" stays "&&".
HeaderParts SplitHeaderCodes(std::string_view stored) {
    HeaderParts parts;
    std::string centre;
    std::string* into = &centre;
    for (size_t at = 0; at < stored.size(); ++at) {
        // A trailing lone "&" gets code '\0' and is copied as plain text.
        const char code = stored[at] == '&' && at + 1 < stored.size() ? stored[at + 1] : '\0';
        if (code == 'L' || code == 'C' || code == 'R') {
            into = code == 'L' ? &parts.left : code == 'R' ? &parts.right : &centre;
            ++at;
            continue;
        }
        *into += stored[at];
        if (code != '\0') *into += stored[++at];  // the code's character, "&" included
    }
    return parts;
}

// Tests byte by byte the same cases EscapeText changes, so a false result lets callers skip the
// copy.
bool NeedsEscape(std::string_view utf8) {
    for (size_t at = 0; at < utf8.size(); ++at) {
        const auto c = static_cast<unsigned char>(utf8[at]);
        if ((c < 0x20 && c != '\t' && c != '\n') || (c == '_' && EscapeAt(utf8, at))) return true;
        // U+FFFE and U+FFFF: EF BF BE, EF BF BF
        if (c == 0xEF && at + 2 < utf8.size() && static_cast<unsigned char>(utf8[at + 1]) == 0xBF &&
            static_cast<unsigned char>(utf8[at + 2]) >= 0xBE)
            return true;
    }
    return false;
}

std::string EscapeText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        // Writes "_x005F" and the "_", then copies the rest as ordinary text, so "_x0041_" becomes
        // "_x005F_x0041_".
        if (EscapeAt(utf8, at)) {
            out += "_x005F";  // the "_" of a literal escape is itself escaped
            out += utf8[at++];
            continue;
        }
        char32_t c = 0;
        size_t length = DecodeUtf8(utf8, at, c);
        if (length == 0) length = 1, c = 0xFFFD;  // callers check UTF-8 first
        if (XmlCannotCarry(c)) {
            out += "_x" + Hex4(static_cast<unsigned>(c)) + "_";
        } else {
            out.append(utf8.substr(at, length));
        }
        at += length;
    }
    return out;
}

// Unlike EscapeText, tab and line feed are dropped here as well, along with bytes that are not
// UTF-8.
std::string XmlName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const size_t length = DecodeUtf8(utf8, at, c);
        if (length == 0) {
            ++at;
            continue;
        }
        if (!XmlCannotCarry(c) && c != '\t' && c != '\n') out.append(utf8.substr(at, length));
        at += length;
    }
    return out;
}

std::string UnescapeText(std::string_view stored) {
    // A text with no "_x" cannot hold an escape and is copied as it is.
    if (stored.find("_x") == std::string_view::npos) return std::string(stored);
    std::string out;
    out.reserve(stored.size());
    for (size_t at = 0; at < stored.size();) {
        const auto unit = EscapeAt(stored, at);
        if (!unit) {
            out += stored[at++];
            continue;
        }
        at += 7;
        char32_t c = *unit;
        // "_xD83D__xDE00_" combines to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Reading
        // "_x005F_x0041_" gives "_" and then the plain "x0041_", which restores "_x0041_".
        if (c >= 0xD800 && c <= 0xDBFF) {  // a surrogate pair spans two escapes
            const auto low = EscapeAt(stored, at);
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (*low - 0xDC00);
                at += 7;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        rt::AppendUtf8(out, c);
    }
    return out;
}

std::optional<std::string_view> ErrorFormula(int32_t code) {
    for (const auto& form : kErrorForms)
        if (form.code == code) return form.formula;
    return std::nullopt;
}

// Only codes in the table have a text here.
std::optional<std::string_view> ErrorText(int32_t code) {
    if (!ErrorFormula(code)) return std::nullopt;
    return rt::ErrorValueText(code);
}

// Leading and trailing spaces, one "=", and case are ignored. Both the saved formula and the
// error's text match, so " = na() " gives xlErrNA.
std::optional<int32_t> ErrorFromFormula(std::string_view formula) {
    formula = TrimSpaces(formula);
    if (!formula.empty() && formula.front() == '=') formula = TrimSpaces(formula.substr(1));
    for (const auto& form : kErrorForms)
        if (EqualsIgnoringCase(formula, form.formula) || EqualsIgnoringCase(formula, *rt::ErrorValueText(form.code))) return form.code;
    return std::nullopt;
}

// Only the error texts match here, not the formulas.
std::optional<int32_t> ErrorFromText(std::string_view text) {
    text = TrimSpaces(text);
    for (const auto& form : kErrorForms)
        if (EqualsIgnoringCase(text, *rt::ErrorValueText(form.code))) return form.code;
    return std::nullopt;
}

std::string_view BuiltinNumberFormat(int32_t id) {
    switch (id) {
        case 0: return "General";
        case 1: return "0";
        case 2: return "0.00";
        case 3: return "#,##0";
        case 4: return "#,##0.00";
        case 9: return "0%";
        case 10: return "0.00%";
        case 11: return "0.00E+00";
        case 12: return "# ?/?";
        case 13: return "# ?" "?/?" "?";
        case 14: return "m/d/yyyy";
        case 15: return "d-mmm-yy";
        case 16: return "d-mmm";
        case 17: return "mmm-yy";
        case 18: return "h:mm AM/PM";
        case 19: return "h:mm:ss AM/PM";
        case 20: return "h:mm";
        case 21: return "h:mm:ss";
        case 22: return "m/d/yyyy h:mm";
        case 37: return "#,##0 ;(#,##0)";
        case 38: return "#,##0 ;[Red](#,##0)";
        case 39: return "#,##0.00;(#,##0.00)";
        case 40: return "#,##0.00;[Red](#,##0.00)";
        case 45: return "mm:ss";
        case 46: return "[h]:mm:ss";
        case 47: return "mmss.0";
        case 48: return "##0.0E+0";
        case 49: return "@";
        default: return "";
    }
}

// The first date or time letter found outside quotes, escaped characters and brackets decides.
// "General", "#,##0" and "0.00;[Red]d" are false, while "[h]:mm" and "m/d/yyyy" are true.
bool IsDateFormat(std::string_view format) {
    bool quoted = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quoted) {
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character is literal
        } else if (c == '[') {
            const size_t close = format.find(']', i);
            // An unclosed "[" means the code is not a date.
            if (close == std::string_view::npos) return false;
            const std::string_view inside = format.substr(i + 1, close - i - 1);
            // [h], [mm], [ss] are elapsed times; colours and conditions are not.
            if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'H' || inside[0] == 'm' || inside[0] == 'M' ||
                                    inside[0] == 's' || inside[0] == 'S'))
                return true;
            i = close;
        } else if (c == 'd' || c == 'D' || c == 'm' || c == 'M' || c == 'y' || c == 'Y' || c == 'h' || c == 'H' ||
                   c == 's' || c == 'S') {
            return true;
        } else if (c == ';') {
            return false;  // the first section decides
        }
    }
    return false;
}

// Takes up to four letters in either case, then requires digits only, so "b8" gives row 8, column
// 2, while "$A$1" and "ABCDE1" are refused.
std::optional<CellRef> ParseCellRef(std::string_view ref) {
    size_t at = 0;
    int64_t column = 0;
    while (at < ref.size() && at < 4 && ((ref[at] >= 'A' && ref[at] <= 'Z') || (ref[at] >= 'a' && ref[at] <= 'z'))) {
        column = column * 26 + ((ref[at] | 0x20) - 'a' + 1);
        ++at;
    }
    // There must be at least one letter and between one and seven digits, which keeps row and
    // column small enough for int64_t before the bounds check.
    if (at == 0 || at == ref.size() || ref.size() - at > 7) return std::nullopt;
    int64_t row = 0;
    for (; at < ref.size(); ++at) {
        if (ref[at] < '0' || ref[at] > '9') return std::nullopt;
        row = row * 10 + (ref[at] - '0');
    }
    if (row < 1 || row > host::kSheetRows || column < 1 || column > host::kSheetColumns) return std::nullopt;
    return CellRef{static_cast<int32_t>(row), static_cast<int32_t>(column)};
}

std::string CellName(int32_t row, int32_t column) { return ColumnLetters(column) + std::to_string(row); }

// For example, 8.43 gives floor(59.01 + 0.5) = 59 pixels and (59 - 5) / 7 = 7.71. A stored 1 gives
// 7 pixels, which is under 12, so 7 / 12 = 0.58. Zero, negative or NaN widths give 0.
double StoredWidthToCharacters(double stored) {
    if (!(stored > 0)) return 0;
    const double pixels = std::floor(stored * 7 + 0.5);
    const double characters = pixels < 12 ? pixels / 12 : (pixels - 5) / 7;
    return std::round(characters * 100) / 100;
}

}  // namespace kalvo::embedded::xlsx
