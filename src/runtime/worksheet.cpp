#include "runtime/worksheet.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/number_text.h"
#include "runtime/strings.h"

namespace kalvo::rt {

std::optional<std::string_view> ErrorValueText(int32_t code) {
    switch (code) {
        case xlErrNull: return "#NULL!";
        case xlErrDiv0: return "#DIV/0!";
        case xlErrValue: return "#VALUE!";
        case xlErrRef: return "#REF!";
        case xlErrName: return "#NAME?";
        case xlErrNum: return "#NUM!";
        case xlErrNA: return "#N/A";
        default: return std::nullopt;
    }
}

}  // namespace kalvo::rt

namespace kalvo::rt::wsf {
namespace {

// Digits of a Decimal15 rounded half away from zero at `decimals` places
// after the point (negative: before it). Updates digits and pointPos.
void RoundDecimal(detail::Decimal15& d, int decimals) {
    int keep = d.pointPos + decimals;  // significant digits that survive
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (!up) return;
    for (size_t i = d.digits.size(); i-- > 0;) {
        if (d.digits[i] != '9') {
            ++d.digits[i];
            return;
        }
        d.digits[i] = '0';
    }
    d.digits.insert(d.digits.begin(), '1');
    ++d.pointPos;
}

std::string GroupThousands(const std::string& whole) {
    std::string out;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

// Calls visit for each value Max looks at: array elements are walked; a
// Boolean counts only as a direct argument, as in the spreadsheet.
void ForEachNumber(const Variant& v, bool direct, const std::function<void(double)>& visit) {
    switch (v.Type()) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
    case VarType::Date: visit(CDbl(v)); break;
    case VarType::Boolean:
        if (direct) visit(v.AsBool() ? 1.0 : 0.0);
        break;
    case VarType::Error:
    case VarType::Object: throw Error(errHostRefused);
    case VarType::Array: {
        const Array& a = v.AsArray();
        if (a.Dimensions() == 1) {
            for (int32_t i = a.LBound(1); i <= a.UBound(1); ++i) ForEachNumber(a.At(i), false, visit);
        } else if (a.Dimensions() == 2) {
            for (int32_t r = a.LBound(1); r <= a.UBound(1); ++r)
                for (int32_t c = a.LBound(2); c <= a.UBound(2); ++c) ForEachNumber(a.At(r, c), false, visit);
        }
        break;
    }
    default: break;  // Empty, Null and text are ignored
    }
}

// The candidates of a Match look-up in order: a 1-D array, a one-row or
// one-column block, or a single value.
std::vector<const Variant*> LookupCells(const Variant& lookup) {
    std::vector<const Variant*> cells;
    if (!lookup.IsArray()) {
        cells.push_back(&lookup);
        return cells;
    }
    const Array& a = lookup.AsArray();
    if (a.Dimensions() == 1) {
        for (int32_t i = a.LBound(1); i <= a.UBound(1); ++i) cells.push_back(&a.At(i));
    } else if (a.Dimensions() == 2 && a.LBound(2) == a.UBound(2)) {
        for (int32_t r = a.LBound(1); r <= a.UBound(1); ++r) cells.push_back(&a.At(r, a.LBound(2)));
    } else if (a.Dimensions() == 2 && a.LBound(1) == a.UBound(1)) {
        for (int32_t c = a.LBound(2); c <= a.UBound(2); ++c) cells.push_back(&a.At(a.LBound(1), c));
    }
    return cells;  // a wider block has no candidates: #N/A as in the spreadsheet
}

// Rounding to more places left of the point than this is rounding to 0.
constexpr int kFewestDecimals = -400;

// The language has no infinities or NaNs; the spreadsheet answers #NUM!,
// which its call raises as 1004.
void CheckFinite(double x) {
    if (!std::isfinite(x)) throw Error(errHostRefused);
}

// A look-up compares text forms; a blank (Empty or empty text) has none and
// never matches, as a blank cell does not match "" in the spreadsheet.
bool HasLookupText(const Variant& v) {
    if (v.IsString()) return !v.AsString().empty();
    return !v.IsEmpty() && !v.IsNull() && !v.IsError() && !v.IsObject() && !v.IsArray();
}

}  // namespace

double Ceiling(double x, double significance) {
    CheckFinite(x);
    CheckFinite(significance);
    if (significance == 0.0) return 0.0;
    // Only the size of the step matters: every result rounds toward +infinity.
    double step = std::fabs(significance);
    double quotient = x / step;
    // A quotient beyond the double range is whole already: x is its own ceiling.
    if (!std::isfinite(quotient)) return detail::Round15(x);
    double result = detail::Round15(std::ceil(detail::Round15(quotient)) * step);
    return result == 0.0 ? 0.0 : result;  // no -0
}

double Pi() { return 3.141592653589793; }

double Max(std::initializer_list<Variant> values) {
    bool any = false;
    double best = 0.0;
    for (const Variant& v : values) {
        ForEachNumber(v, true, [&](double d) {
            if (!any || d > best) best = d;
            any = true;
        });
    }
    return best;
}

std::string Fixed(double x, double decimals, bool noCommas) {
    CheckFinite(decimals);
    // The spreadsheet truncates the count of decimals.
    double whole = std::trunc(decimals);
    if (whole > 127) throw Error(errHostRefused);
    return Fixed(x, whole < kFewestDecimals ? kFewestDecimals : static_cast<int>(whole), noCommas);
}

std::string Fixed(double x, int decimals, bool noCommas) {
    CheckFinite(x);
    if (decimals > 127) throw Error(errHostRefused);
    // Rounding further left than any double has digits gives 0 all the same.
    decimals = std::max(decimals, kFewestDecimals);
    detail::Decimal15 d = detail::ToDecimal15(x);
    RoundDecimal(d, decimals);
    auto digitAt = [&](int k) {
        return k >= 0 && k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(k)] : '0';
    };
    std::string whole;
    for (int k = 0; k < d.pointPos; ++k) whole += digitAt(k);
    size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    std::string fraction;
    for (int f = 0; f < decimals; ++f) fraction += digitAt(d.pointPos + f);
    bool isZero = (whole + fraction).find_first_not_of('0') == std::string::npos;
    std::string out = d.negative && !isZero ? "-" : "";
    out += noCommas ? whole : GroupThousands(whole);
    if (decimals > 0) out += "." + fraction;
    return out;
}

Variant Match(const Variant& value, const Variant& lookupArray) {
    if (value.IsError()) return value;
    if (!HasLookupText(value)) return Variant(ErrorValue{xlErrNA});
    const std::string wanted = LCase(CStr(value));
    int32_t position = 0;
    for (const Variant* cell : LookupCells(lookupArray)) {
        ++position;
        if (HasLookupText(*cell) && LCase(CStr(*cell)) == wanted) return Variant(position);
    }
    return Variant(ErrorValue{xlErrNA});
}

}  // namespace kalvo::rt::wsf
