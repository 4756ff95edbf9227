#include "runtime/strings.h"

#include <cstdint>
#include <vector>

#include "runtime/error.h"

namespace kalvo::rt {

size_t Utf8SequenceLength(std::string_view s, size_t i) {
    auto lead = static_cast<unsigned char>(s[i]);
    size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
    for (size_t k = 1; k < n; ++k)
        if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

namespace {

size_t SequenceLength(std::string_view s, size_t i) { return Utf8SequenceLength(s, i); }

// Byte offset of the character with 0-based index `index`, or s.size().
size_t ByteOffset(std::string_view s, int64_t index) {
    size_t i = 0;
    for (int64_t k = 0; k < index && i < s.size(); ++k) i += SequenceLength(s, i);
    return i;
}

std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = SequenceLength(s, i);
        auto lead = static_cast<unsigned char>(s[i]);
        char32_t c = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += c;
        i += n;
    }
    return out;
}


// ASCII and Latin-1 letters; other characters stay as they are.
char32_t ToUpper(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    return c;
}

char32_t ToLower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c == 0x178) return 0xFF;
    return c;
}

std::string MapCase(std::string_view s, char32_t (*map)(char32_t)) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = SequenceLength(s, i);
        if (n == 1 && static_cast<unsigned char>(s[i]) >= 0x80) {
            out += s[i];  // a stray byte passes through untouched
        } else {
            AppendUtf8(out, map(Decode(s.substr(i, n))[0]));
        }
        i += n;
    }
    return out;
}

void CheckNotNegative(int64_t n) {
    if (n < 0) throw Error(errInvalidCall);
}

// One element of a Like pattern; each but Star matches exactly one character.
struct LikeItem {
    enum Kind { Literal, Any, Digit, Set, Star } kind = Literal;
    char32_t ch = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool Matches(char32_t c) const {
        switch (kind) {
        case Literal: return c == ch;
        case Any: return true;
        case Digit: return c >= U'0' && c <= U'9';
        case Set: {
            bool in = false;
            for (auto [lo, hi] : ranges) in = in || (c >= lo && c <= hi);
            return in != negate;
        }
        case Star: return false;
        }
        return false;
    }
};

// [list] from just after '[' up to the closing ']'; error 93 when unclosed or
// when a range runs backwards.
LikeItem ParseSet(const std::u32string& p, size_t& i) {
    LikeItem item;
    item.kind = LikeItem::Set;
    size_t close = p.find(U']', i);
    if (close == std::u32string::npos) throw Error(errInvalidPattern);
    if (i < close && p[i] == U'!') {
        item.negate = true;
        ++i;
    }
    while (i < close) {
        char32_t lo = p[i];
        if (i + 2 < close && p[i + 1] == U'-') {
            if (p[i + 2] < lo) throw Error(errInvalidPattern);
            item.ranges.emplace_back(lo, p[i + 2]);
            i += 3;
        } else {
            item.ranges.emplace_back(lo, lo);
            ++i;
        }
    }
    i = close + 1;
    return item;
}

std::vector<LikeItem> ParseLike(const std::u32string& p) {
    std::vector<LikeItem> items;
    for (size_t i = 0; i < p.size();) {
        LikeItem item;
        switch (p[i]) {
        case U'?': item.kind = LikeItem::Any; ++i; break;
        case U'*': item.kind = LikeItem::Star; ++i; break;
        case U'#': item.kind = LikeItem::Digit; ++i; break;
        case U'[':
            ++i;
            item = ParseSet(p, i);
            if (item.ranges.empty() && !item.negate) continue;  // "[]" stands for the empty string
            break;
        default: item.ch = p[i++]; break;
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string LTrim(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
    size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string Left(std::string_view s, int64_t length) {
    CheckNotNegative(length);
    return std::string(s.substr(0, ByteOffset(s, length)));
}

std::string Right(std::string_view s, int64_t length) {
    CheckNotNegative(length);
    int64_t total = Len(s);
    if (length >= total) return std::string(s);
    return std::string(s.substr(ByteOffset(s, total - length)));
}

std::string Mid(std::string_view s, int64_t start) {
    if (start < 1) throw Error(errInvalidCall);
    return std::string(s.substr(ByteOffset(s, start - 1)));
}

std::string Mid(std::string_view s, int64_t start, int64_t length) {
    if (start < 1) throw Error(errInvalidCall);
    CheckNotNegative(length);
    std::string_view rest = s.substr(ByteOffset(s, start - 1));
    return std::string(rest.substr(0, ByteOffset(rest, length)));
}

int64_t Len(std::string_view s) {
    int64_t n = 0;
    for (size_t i = 0; i < s.size(); i += SequenceLength(s, i)) ++n;
    return n;
}

int64_t InStr(std::string_view s, std::string_view what) { return InStr(1, s, what); }

int64_t InStr(int64_t start, std::string_view s, std::string_view what) {
    if (start < 1) throw Error(errInvalidCall);
    if (s.empty()) return 0;
    // An empty search text is found at start, up to one past the end.
    int64_t length = Len(s);
    if (what.empty()) return start <= length + 1 ? start : 0;
    if (start > length) return 0;
    size_t from = ByteOffset(s, start - 1);
    size_t at = s.find(what, from);
    if (at == std::string_view::npos) return 0;
    return Len(s.substr(0, at)) + 1;
}

std::string UCase(std::string_view s) { return MapCase(s, &ToUpper); }
std::string LCase(std::string_view s) { return MapCase(s, &ToLower); }

std::string Space(int64_t count) {
    CheckNotNegative(count);
    // The count is a Long in the language; beyond it the call overflows
    // instead of failing on memory.
    if (count > INT32_MAX) throw Error(errOverflow);
    return std::string(static_cast<size_t>(count), ' ');
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
    if (find.empty()) return std::string(s);
    std::string out;
    size_t from = 0;
    for (size_t at = s.find(find); at != std::string_view::npos; at = s.find(find, from)) {
        out.append(s.substr(from, at - from));
        out.append(with);
        from = at + find.size();
    }
    out.append(s.substr(from));
    return out;
}

bool Like(std::string_view s, std::string_view pattern) {
    const std::vector<LikeItem> items = ParseLike(Decode(pattern));
    const std::u32string text = Decode(s);
    // Greedy match with backtracking to the last star: linear per star.
    size_t p = 0, t = 0, starP = std::string::npos, starT = 0;
    while (t < text.size()) {
        if (p < items.size() && items[p].kind == LikeItem::Star) {
            starP = p++;
            starT = t;
        } else if (p < items.size() && items[p].Matches(text[t])) {
            ++p;
            ++t;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < items.size() && items[p].kind == LikeItem::Star) ++p;
    return p == items.size();
}

}  // namespace kalvo::rt
