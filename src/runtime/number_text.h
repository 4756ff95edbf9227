// Number <-> text primitives shared by the conversions and the worksheet
// functions. Internal to the runtime; everything is locale-independent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalvo::rt::detail {

// A finite double as its decimal form rounded to 15 significant digits:
// value = 0.d1d2...d15 x 10^pointPos, negated when negative. Zero has
// digits "000000000000000" and pointPos 1.
struct Decimal15 {
    bool negative = false;
    std::string digits;  // exactly 15 digits, d1 != '0' unless the value is 0
    int pointPos = 1;
};

Decimal15 ToDecimal15(double x);
// x rounded to 15 significant digits (the nearest double to that decimal).
double Round15(double x);
// The language's text form of a Double: 15 significant digits, no trailing
// zeros, E notation below 1E-4 and from 1E+15 ("1E+15", "1.5E-07").
std::string FormatDouble(double x);

enum class ParseStatus { Ok, NotNumber, Overflow };
struct ParseResult {
    ParseStatus status = ParseStatus::NotNumber;
    double value = 0.0;
};

// Both readers take one rule for a comma: it separates thousands in the
// whole part ("1,250", "12,500.5") or the text is no number ("2,5", "5,").

// Strict numeric text: the whole text must be a number (spaces around,
// sign, thousands commas, point, exponent E or D, &H/&O prefixes).
ParseResult ParseNumber(std::string_view text);
// The leading number of a text, skipping spaces anywhere (the language's
// Val); a text that does not begin with a number reads as 0.
ParseResult ParseLeadingNumber(std::string_view text);

// Case-insensitive "True"/"False" after trimming spaces.
std::optional<bool> ParseBoolWord(std::string_view text);

}  // namespace kalvo::rt::detail
