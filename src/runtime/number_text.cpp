#include "runtime/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "runtime/strings.h"

namespace kalvo::rt::detail {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Digits of a number in text form, ready for from_chars.
struct NumberParts {
    std::string intDigits;
    std::string fracDigits;
    int64_t exponent = 0;
};

// Decimal exponent of the leading significant digit (1 for 1..9.99), used to
// tell overflow from underflow when from_chars reports a range error.
int64_t Magnitude(const NumberParts& p) {
    size_t firstInt = p.intDigits.find_first_not_of('0');
    if (firstInt != std::string::npos) return static_cast<int64_t>(p.intDigits.size() - firstInt) + p.exponent;
    size_t firstFrac = p.fracDigits.find_first_not_of('0');
    if (firstFrac == std::string::npos) return 0;
    return p.exponent - static_cast<int64_t>(firstFrac);
}

ParseResult MakeDouble(const NumberParts& p, bool negative) {
    std::string text = p.intDigits.empty() ? std::string("0") : p.intDigits;
    if (!p.fracDigits.empty()) text += "." + p.fracDigits;
    text += "e" + std::to_string(p.exponent);
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        if (Magnitude(p) > 0) return {ParseStatus::Overflow, 0.0};
        value = 0.0;
    } else if (ec != std::errc()) {
        return {ParseStatus::NotNumber, 0.0};
    }
    return {ParseStatus::Ok, negative ? -value : value};
}

// Exponent digits with saturation: anything beyond this range is overflow or
// zero anyway.
int64_t ReadExponentDigits(std::string_view s, size_t& i) {
    int64_t e = 0;
    while (i < s.size() && IsDigit(s[i])) {
        if (e < 1000000) e = e * 10 + (s[i] - '0');
        ++i;
    }
    return e;
}

// &H / &O literal after the '&' at s[i]; the value takes the narrowest of
// Integer and Long, so &HFFFF is -1 as in the language.
ParseResult ReadRadixLiteral(std::string_view s, size_t& i) {
    ++i;  // '&'
    int radix = 8;
    if (i < s.size() && (s[i] == 'H' || s[i] == 'h')) {
        radix = 16;
        ++i;
    } else if (i < s.size() && (s[i] == 'O' || s[i] == 'o')) {
        ++i;
    }
    uint64_t v = 0;
    bool overflow = false;
    while (i < s.size()) {
        int digit = -1;
        char c = s[i];
        if (IsDigit(c)) digit = c - '0';
        else if (radix == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (radix == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0 || digit >= radix) break;
        v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
        if (v > 0xFFFFFFFFull) overflow = true;
        ++i;
    }
    if (overflow) return {ParseStatus::Overflow, 0.0};
    double value = v <= 0xFFFFu ? static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)))
                                : static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    return {ParseStatus::Ok, value};
}

// A whole part written with commas reads as a number only when they
// separate thousands: a first group of one to three digits, then groups of
// exactly three. A first group of 0 groups nothing ("0,250" is a decimal
// comma, not 250).
bool IsThousandsGrouping(std::string_view whole) {
    const size_t first = whole.find(',');
    if (first == 0 || first > 3 || whole[0] == '0') return false;
    for (size_t at = first; at < whole.size(); at += 4) {
        if (whole[at] != ',' || at + 4 > whole.size()) return false;
        for (size_t k = at + 1; k < at + 4; ++k)
            if (!IsDigit(whole[k])) return false;
    }
    return true;
}

// Sign, digits, point, digits, exponent from s[i]. Returns false when there
// is no digit, and when a comma is anything but a thousands separator of the
// whole part: a decimal comma ("2,5"), a stray one ("1,2,3", ",5", "5,") or
// one after the number ("2.5,3") makes the text no number, never a
// different one.
bool ReadDecimal(std::string_view s, size_t& i, bool strictExponent, NumberParts& parts) {
    const size_t wholeStart = i;
    bool commas = false;
    while (i < s.size() && (IsDigit(s[i]) || s[i] == ',')) {
        if (s[i] == ',') {
            commas = true;
        } else {
            parts.intDigits += s[i];
        }
        ++i;
    }
    if (commas && !IsThousandsGrouping(s.substr(wholeStart, i - wholeStart))) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) parts.fracDigits += s[i++];
    }
    if (parts.intDigits.empty() && parts.fracDigits.empty()) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        if (j < s.size() && IsDigit(s[j])) {
            int64_t e = ReadExponentDigits(s, j);
            parts.exponent = expNegative ? -e : e;
            i = j;
        } else if (strictExponent) {
            return false;
        }
    }
    return i == s.size() || s[i] != ',';
}

}  // namespace

namespace {

// x in the form "d.dddddddddddddde[+-]x..." (15 significant digits), written
// without the C library: printf follows the process locale's decimal point.
// Returns the length.
size_t Scientific15(double x, char (&buf)[40]) {
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    (void)ec;  // 40 characters always suffice for 15 digits and the exponent
    return static_cast<size_t>(end - buf);
}

}  // namespace

Decimal15 ToDecimal15(double x) {
    Decimal15 d;
    if (x == 0.0 || !std::isfinite(x)) {
        d.digits = std::string(15, '0');
        return d;
    }
    d.negative = x < 0;
    char buf[40];
    const std::string_view s(buf, Scientific15(std::fabs(x), buf));
    d.digits.reserve(15);
    d.digits += s[0];
    d.digits += s.substr(2, 14);
    // The exponent follows the 'e' at 16: a sign, then digits.
    int exponent = 0;
    std::from_chars(s.data() + 18, s.data() + s.size(), exponent);
    d.pointPos = (s[17] == '-' ? -exponent : exponent) + 1;
    return d;
}

double Round15(double x) {
    if (x == 0.0 || !std::isfinite(x)) return x;
    char buf[40];
    const size_t n = Scientific15(x, buf);
    double value = x;
    std::from_chars(buf, buf + n, value);
    return value;
}

std::string FormatDouble(double x) {
    if (x == 0.0) return "0";  // also -0
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-1.#INF" : "1.#INF";
    Decimal15 d = ToDecimal15(x);
    std::string digits = d.digits.substr(0, d.digits.find_last_not_of('0') + 1);
    int len = static_cast<int>(digits.size());
    int exponent = d.pointPos - 1;
    std::string out = d.negative ? "-" : "";
    if (exponent < -4 || exponent >= 15) {
        out += digits[0];
        if (len > 1) out += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) out += '0';
        return out + std::to_string(magnitude);
    }
    if (d.pointPos <= 0) return out + "0." + std::string(static_cast<size_t>(-d.pointPos), '0') + digits;
    if (d.pointPos >= len) return out + digits + std::string(static_cast<size_t>(d.pointPos - len), '0');
    return out + digits.substr(0, static_cast<size_t>(d.pointPos)) + "." +
           digits.substr(static_cast<size_t>(d.pointPos));
}

ParseResult ParseNumber(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    ParseResult result;
    if (i < s.size() && s[i] == '&') {
        result = ReadRadixLiteral(s, i);
    } else {
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negative = s[i++] == '-';
            while (i < s.size() && IsBlank(s[i])) ++i;
        }
        NumberParts parts;
        if (!ReadDecimal(s, i, true, parts)) return {};
        result = MakeDouble(parts, negative);
    }
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i != s.size()) return {};
    return result;
}

ParseResult ParseLeadingNumber(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    size_t i = 0;
    if (i < s.size() && s[i] == '&') return ReadRadixLiteral(s, i);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    NumberParts parts;
    if (!ReadDecimal(s, i, false, parts)) return {ParseStatus::Ok, 0.0};
    return MakeDouble(parts, negative);
}

std::optional<bool> ParseBoolWord(std::string_view text) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return std::nullopt;
    size_t e = text.find_last_not_of(' ');
    std::string word(text.substr(b, e - b + 1));
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (word == "true") return true;
    if (word == "false") return false;
    return std::nullopt;
}

}  // namespace kalvo::rt::detail
