/*
 * Converts Variants and texts by the macro language's rules, raising rt::Error with the language's
 * codes. CDbl is the hub: CInt and CLng round its result, CBool and CDate fall back on it, and its
 * text path accepts numeric text or True/False. CStr gives the text form that Val and SameText
 * work on, and IsNumeric answers by the same parse CDbl applies to text.
 */
#include "runtime/convert.h"

#include <cmath>
#include <limits>
#include <string>

#include "runtime/date_parts.h"
#include "runtime/error.h"
#include "runtime/number_text.h"

namespace kalvo::rt {
namespace {

// The numeric value of a text for the C-conversions: numeric text or
// True/False, anything else is a type mismatch.
double TextToDouble(const std::string& text) {
    detail::ParseResult r = detail::ParseNumber(text);
    if (r.status == detail::ParseStatus::Ok) return r.value;
    // Numeric text too large for a Double is an overflow (6), not a mismatch, and is never tried
    // as True/False.
    if (r.status == detail::ParseStatus::Overflow) throw Error(errOverflow);
    // "True" converts to -1 and "False" to 0, as Booleans do.
    if (auto b = detail::ParseBoolWord(text)) return *b ? -1.0 : 0.0;
    throw Error(errTypeMismatch);
}

// Round half to even and check the range of the target integer type.
template <class Int>
Int RoundToInteger(const Variant& v) {
    double d = CDbl(v);
    double r = std::nearbyint(d);  // the default rounding mode is to nearest, ties to even
    // Written as a negated range test so that NaN, which fails both comparisons, raises overflow
    // too. With ties to even, CInt(32766.5) gives 32766, while CInt(32767.5) rounds to 32768 and
    // overflows.
    if (!(r >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          r <= static_cast<double>(std::numeric_limits<Int>::max())))
        throw Error(errOverflow);
    return static_cast<Int>(r);
}

// Applies a rounding function keeping Integer, Long, Double and Date kinds.
Variant RoundKeepingKind(const Variant& v, double (*round)(double)) {
    // Empty becomes Integer 0 and a Boolean becomes Integer -1 or 0. Integer and Long are already
    // whole, and a Date keeps its kind with its serial rounded. Every other kind goes through CDbl
    // and comes back as a Double, so Int("2.7") is the Double 2.
    switch (v.Type()) {
    case VarType::Empty: return Variant(int16_t{0});
    case VarType::Null: return v;
    case VarType::Boolean: return Variant(static_cast<int16_t>(v.AsBool() ? -1 : 0));
    case VarType::Integer:
    case VarType::Long: return v;
    case VarType::Date: return Variant(Date{round(v.AsDate().serial)});
    default: return Variant(round(CDbl(v)));
    }
}

// The language has no infinities or NaNs: a Double holding one is the trace
// of an overflow in the arithmetic that produced it.
std::string DoubleText(double d) {
    if (!std::isfinite(d)) throw Error(errOverflow);
    return detail::FormatDouble(d);
}

// These are the kinds CStr rejects; SameText tests this first so that they compare unequal instead
// of raising.
bool HasTextForm(const Variant& v) {
    switch (v.Type()) {
    case VarType::Null:
    case VarType::Error:
    case VarType::Object:
    case VarType::Array: return false;
    default: return true;
    }
}

}  // namespace

std::string CStr(double d) { return DoubleText(d); }

std::string CStr(const Variant& v) {
    switch (v.Type()) {
    case VarType::Empty: return "";
    case VarType::Null: throw Error(errInvalidNull);
    case VarType::Boolean: return v.AsBool() ? "True" : "False";
    case VarType::Integer: return std::to_string(v.AsInteger());
    case VarType::Long: return std::to_string(v.AsLong());
    case VarType::Double: return DoubleText(v.AsDouble());
    case VarType::Date: return detail::DateText(v.AsDate());
    case VarType::String: return v.AsString();
    default: throw Error(errTypeMismatch);
    }
}

double CDbl(const Variant& v) {
    switch (v.Type()) {
    case VarType::Empty: return 0.0;
    case VarType::Null: throw Error(errInvalidNull);
    case VarType::Boolean: return v.AsBool() ? -1.0 : 0.0;
    case VarType::Integer: return v.AsInteger();
    case VarType::Long: return v.AsLong();
    case VarType::Double: return v.AsDouble();
    case VarType::Date: return v.AsDate().serial;
    case VarType::String: return TextToDouble(v.AsString());
    default: throw Error(errTypeMismatch);
    }
}

int16_t CInt(const Variant& v) { return RoundToInteger<int16_t>(v); }

int32_t CLng(const Variant& v) { return RoundToInteger<int32_t>(v); }

// Text is tried as True/False first, so "False" is false; other text goes through CDbl, so "0" is
// false and "abc" raises 13.
bool CBool(const Variant& v) {
    if (v.IsString()) {
        if (auto b = detail::ParseBoolWord(v.AsString())) return *b;
    }
    return CDbl(v) != 0.0;
}

Date CDate(const Variant& v) {
    // Text is parsed only as a date or time, never as a number: "45000" raises 13, while the
    // number 45000 is taken as a serial.
    if (v.Type() == VarType::Date) return v.AsDate();
    if (v.IsString()) {
        if (auto d = detail::ParseDateText(v.AsString())) return *d;
        throw Error(errTypeMismatch);
    }
    // A number is accepted as a serial only when SplitSerial finds it in range; the split itself
    // is discarded.
    double serial = CDbl(v);
    detail::SplitSerial(serial);  // raises 6 outside the date range
    return Date{serial};
}

double Val(std::string_view text) {
    detail::ParseResult r = detail::ParseLeadingNumber(text);
    if (r.status == detail::ParseStatus::Overflow) throw Error(errOverflow);
    return r.value;
}

// Goes through CStr, so Null raises 94 before any parsing and a Double is parsed from its
// formatted text.
double Val(const Variant& v) { return Val(std::string_view(CStr(v))); }
double Val(const std::string& text) { return Val(std::string_view(text)); }
double Val(const char* text) { return Val(std::string_view(text)); }

// "2,5" has a comma, does not parse, and "25" does, so it gives true. "1,250" parses and returns
// false at the second test, as does comma text that overflows.
bool IsNumberButForComma(std::string_view text) {
    if (text.find(',') == std::string_view::npos) return false;
    if (detail::ParseNumber(text).status != detail::ParseStatus::NotNumber) return false;
    std::string without(text);
    std::erase(without, ',');
    return detail::ParseNumber(without).status != detail::ParseStatus::NotNumber;
}

double Int(double d) { return std::floor(d); }
double Fix(double d) { return std::trunc(d); }
Variant Int(const Variant& v) { return RoundKeepingKind(v, [](double x) { return std::floor(x); }); }
Variant Fix(const Variant& v) { return RoundKeepingKind(v, [](double x) { return std::trunc(x); }); }

bool IsNumeric(const Variant& v) {
    switch (v.Type()) {
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
    case VarType::Date: return true;
    case VarType::String:
        // Matches CDbl's text test, except that numeric text which overflows counts as not numeric
        // rather than raising.
        return detail::ParseNumber(v.AsString()).status == detail::ParseStatus::Ok ||
               detail::ParseBoolWord(v.AsString()).has_value();
    default: return false;
    }
}

bool IsEmpty(const Variant& v) { return v.IsEmpty(); }
bool IsNull(const Variant& v) { return v.IsNull(); }
bool IsError(const Variant& v) { return v.IsError(); }
bool IsObject(const Variant& v) { return v.IsObject(); }
bool IsArray(const Variant& v) { return v.IsArray(); }
VarType VarTypeOf(const Variant& v) { return v.Type(); }

// An exact comparison of text forms: Integer 5 equals "5", but True does not equal "true", and
// Double 0.3 does not equal "0.30".
bool SameText(const Variant& v, std::string_view text) { return HasTextForm(v) && CStr(v) == text; }

bool SameText(const Variant& v, const std::string& text) { return SameText(v, std::string_view(text)); }
bool SameText(const Variant& v, const char* text) { return SameText(v, std::string_view(text)); }

bool SameText(const Variant& a, const Variant& b) {
    return HasTextForm(a) && HasTextForm(b) && CStr(a) == CStr(b);
}

}  // namespace kalvo::rt
