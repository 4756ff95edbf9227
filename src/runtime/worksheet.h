// The spreadsheet's worksheet functions that the program calls.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/variant.h"

namespace kalvo::rt {

// An error value as a sheet shows it ("#N/A"); nullopt for a code no sheet
// shows.
std::optional<std::string_view> ErrorValueText(int32_t code);

}  // namespace kalvo::rt

namespace kalvo::rt::wsf {

// Rounds x up to a multiple of s as the spreadsheet does: the quotient is
// cleaned to 15 significant digits before the ceiling, the result likewise;
// negatives round toward +infinity; s = 0 gives 0. A non-finite argument
// raises 1004.
double Ceiling(double x, double significance);
double Pi();
// Largest number among the arguments; texts and Empty are ignored, an error
// value raises 1004 like the host's call.
double Max(std::initializer_list<Variant> values);
// Text with thousands separators and the given decimals, half away from zero
// on the 15-digit decimal form. Decimals above 127 or a non-finite x raise 1004.
std::string Fixed(double x, int decimals = 2, bool noCommas = false);
// Decimals as a Double, as callers hold them: truncated toward zero first.
std::string Fixed(double x, double decimals, bool noCommas = false);
// Exact match of value's text form in a 1-D array or a 1-column/1-row block,
// case-insensitive, no wildcards; 1-based position, or the error value #N/A.
// Blanks (Empty or "") never match, so a blank value gives #N/A.
Variant Match(const Variant& value, const Variant& lookupArray);

}  // namespace kalvo::rt::wsf
