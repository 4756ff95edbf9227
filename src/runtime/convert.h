// Conversions with the macro language's rules (fixed locale: point decimal,
// comma thousands). A comma is a thousands separator only between groups of
// exactly three digits of the whole part, after a first group of one to
// three ("1,250", "1,250,000", "12,500.5"); any other comma makes the text no
// number ("2,5", "1,2,3", ",5", "5,", "0,250") in every conversion here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/variant.h"

namespace kalvo::rt {

// Text form: a Double with at most 15 significant digits and no trailing
// zeros ("0.3", "415", "1E+15"); True/False as "True"/"False"; Empty as "".
// Null raises 94, an error value 13, an object or array 13; a Double that is
// infinite or NaN (an overflow in C++ arithmetic) raises 6.
std::string CStr(const Variant& v);
std::string CStr(double d);

// Numeric conversions. Text must be a whole number (leading/trailing spaces,
// sign, thousands commas, decimal point, exponent, &H/&O prefixes) or it
// raises 13; "True"/"False" convert to -1/0; Empty is 0; Null raises 94.
double CDbl(const Variant& v);
int16_t CInt(const Variant& v);   // round half to even; overflow raises 6
int32_t CLng(const Variant& v);   // round half to even; overflow raises 6
bool CBool(const Variant& v);     // numbers: non-zero; text "True"/"False" or numeric text; else 13
Date CDate(const Variant& v);     // numbers as serials, Date as is; text raises 13 unless a date/time we parse

// Leading number of a text, never fails: spaces are skipped anywhere,
// "12abc" is 12, "abc" is 0, " 1 6" is 16, "&H10" is 16, "1,250abc" is 1250.
// A leading number with a comma that is no thousands separator is no number:
// "2,5" is 0 as "abc" is, never 2.
double Val(std::string_view text);
double Val(const Variant& v);  // the text form of v
// Texts pick these, not the Variant overload (both conversions would be equal).
double Val(const std::string& text);
double Val(const char* text);

// True for a text that is no number only because of a comma: the text is no
// number, and the same text with its commas taken out is one ("2,5", "0,250",
// "2,", ",5", "1,2,3", "2.5,3"). "1,250" is a number; "abc", "12abc" and
// "2,5abc" are no number for another reason too.
bool IsNumberButForComma(std::string_view text);

// Floor and truncation keeping the kind (Integer stays Integer ...).
Variant Int(const Variant& v);
Variant Fix(const Variant& v);
double Int(double d);
double Fix(double d);

// True for numbers, Booleans, Empty, Dates, and texts that CDbl accepts.
bool IsNumeric(const Variant& v);
bool IsEmpty(const Variant& v);
bool IsNull(const Variant& v);
bool IsError(const Variant& v);
bool IsObject(const Variant& v);
bool IsArray(const Variant& v);
VarType VarTypeOf(const Variant& v);

// The system's text comparison: both sides in their text form, exact;
// an error value (or Null, object, array) never equals a text.
bool SameText(const Variant& v, std::string_view text);
bool SameText(const Variant& a, const Variant& b);
bool SameText(const Variant& v, const std::string& text);
bool SameText(const Variant& v, const char* text);

}  // namespace kalvo::rt
