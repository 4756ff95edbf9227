#include "runtime/variant.h"

#include <charconv>
#include <cstdio>
#include <iterator>
#include <new>

#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo::rt {
namespace {

std::pair<int32_t, int32_t> CheckedBounds(int32_t lower, int32_t upper) {
    // upper = lower - 1 is an empty dimension; anything below is an error.
    if (static_cast<int64_t>(upper) < static_cast<int64_t>(lower) - 1) throw Error(errSubscript);
    return {lower, upper};
}

uint64_t Extent(const std::pair<int32_t, int32_t>& b) {
    return static_cast<uint64_t>(static_cast<int64_t>(b.second) - b.first + 1);
}

// Storage for an array of that many elements; error 7 (out of memory) when
// it is more than the runtime holds, instead of a size that wrapped around.
std::vector<Variant> Storage(uint64_t elements) {
    if (elements > kMaxArrayElements) throw Error(errOutOfMemory);
    try {
        return std::vector<Variant>(static_cast<size_t>(elements));
    } catch (const std::bad_alloc&) {
        throw Error(errOutOfMemory);
    }
}

size_t IndexIn(const std::pair<int32_t, int32_t>& b, int32_t i) {
    if (i < b.first || i > b.second) throw Error(errSubscript);
    return static_cast<size_t>(static_cast<int64_t>(i) - b.first);
}

template <class T>
const T& Get(const Variant::Storage& v) {
    const T* p = std::get_if<T>(&v);
    if (!p) throw Error(errTypeMismatch);
    return *p;
}

// All 17 digits, whatever the process locale: diagnostics must show what
// CStr would hide.
std::string Digits17(double x) {
    char buf[40];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 17);
    (void)ec;
    return std::string(buf, end);
}

std::string QuoteText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += "\"\"";
        else out += c;
    }
    return out + "\"";
}

std::string DebugArray(const Array& a) {
    std::string out = "Array(";
    for (int d = 1; d <= a.Dimensions(); ++d) {
        if (d > 1) out += ", ";
        out += std::to_string(a.LBound(d)) + " To " + std::to_string(a.UBound(d));
    }
    out += "){";
    bool first = true;
    auto add = [&](const Variant& v) {
        if (!first) out += ", ";
        first = false;
        out += DebugString(v);
    };
    if (a.Dimensions() == 1) {
        for (int32_t i = a.LBound(1); i <= a.UBound(1); ++i) add(a.At(i));
    } else if (a.Dimensions() == 2) {
        for (int32_t r = a.LBound(1); r <= a.UBound(1); ++r)
            for (int32_t c = a.LBound(2); c <= a.UBound(2); ++c) add(a.At(r, c));
    }
    return out + "}";
}

}  // namespace

Array::Array(int32_t lower, int32_t upper) {
    bounds_.push_back(CheckedBounds(lower, upper));
    data_ = Storage(Extent(bounds_[0]));
}

Array::Array(int32_t rowLower, int32_t rowUpper, int32_t colLower, int32_t colUpper) {
    bounds_.push_back(CheckedBounds(rowLower, rowUpper));
    bounds_.push_back(CheckedBounds(colLower, colUpper));
    const uint64_t rows = Extent(bounds_[0]);
    const uint64_t columns = Extent(bounds_[1]);
    // Each extent is below 2^33, so a product that fits is checked by division.
    if (columns != 0 && rows > kMaxArrayElements / columns) throw Error(errOutOfMemory);
    data_ = Storage(rows * columns);
}

int32_t Array::LBound(int dimension) const {
    if (dimension < 1 || dimension > Dimensions()) throw Error(errSubscript);
    return bounds_[static_cast<size_t>(dimension - 1)].first;
}

int32_t Array::UBound(int dimension) const {
    if (dimension < 1 || dimension > Dimensions()) throw Error(errSubscript);
    return bounds_[static_cast<size_t>(dimension - 1)].second;
}

size_t Array::Size() const { return data_.size(); }

size_t Array::Offset(int32_t row, int32_t column) const {
    if (Dimensions() != 2) throw Error(errSubscript);
    return IndexIn(bounds_[0], row) * static_cast<size_t>(Extent(bounds_[1])) + IndexIn(bounds_[1], column);
}

Variant& Array::At(int32_t index) {
    return const_cast<Variant&>(static_cast<const Array&>(*this).At(index));
}

const Variant& Array::At(int32_t index) const {
    if (Dimensions() != 1) throw Error(errSubscript);
    return data_[IndexIn(bounds_[0], index)];
}

Variant& Array::At(int32_t row, int32_t column) { return data_[Offset(row, column)]; }

const Variant& Array::At(int32_t row, int32_t column) const { return data_[Offset(row, column)]; }

bool operator==(const Array& a, const Array& b) { return a.bounds_ == b.bounds_ && a.data_ == b.data_; }

bool operator==(const Variant::ArrayBox& a, const Variant::ArrayBox& b) {
    if (!a.array || !b.array) return !a.array && !b.array;
    return *a.array == *b.array;
}

VarType Variant::Type() const {
    static constexpr VarType kByIndex[] = {
        VarType::Empty,  VarType::Null,  VarType::Boolean, VarType::Integer,
        VarType::Long,   VarType::Double, VarType::Date,   VarType::String,
        VarType::Error,  VarType::Object, VarType::Array,  VarType::String,
    };
    static_assert(std::size(kByIndex) == std::variant_size_v<Storage>);
    return kByIndex[v_.index()];
}

bool Variant::AsBool() const { return Get<bool>(v_); }
int16_t Variant::AsInteger() const { return Get<int16_t>(v_); }
int32_t Variant::AsLong() const { return Get<int32_t>(v_); }
double Variant::AsDouble() const { return Get<double>(v_); }
Date Variant::AsDate() const { return Get<Date>(v_); }
const std::string& Variant::AsString() const {
    if (const auto* shared = std::get_if<SharedText>(&v_)) return shared->Str();
    return Get<std::string>(v_);
}
ErrorValue Variant::AsError() const { return Get<ErrorValue>(v_); }
Object* Variant::AsObject() const { return Get<ObjectRef>(v_).ptr; }

const Array& Variant::AsArray() const {
    const ArrayBox& box = Get<ArrayBox>(v_);
    if (!box.array) throw Error(errTypeMismatch);
    return *box.array;
}

Array& Variant::AsArray() { return const_cast<Array&>(static_cast<const Variant&>(*this).AsArray()); }

std::string DebugString(const Variant& v) {
    char buf[40];
    switch (v.Type()) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Boolean: return v.AsBool() ? "Boolean(True)" : "Boolean(False)";
    case VarType::Integer: return "Integer(" + std::to_string(v.AsInteger()) + ")";
    case VarType::Long: return "Long(" + std::to_string(v.AsLong()) + ")";
    case VarType::Double: return "Double(" + Digits17(v.AsDouble()) + ")";
    case VarType::Date: {
        const std::string serial = Digits17(v.AsDate().serial);
        // A diagnostic must not raise: a serial out of the date range shows bare.
        try {
            return "Date(" + CStr(v) + " = " + serial + ")";
        } catch (const Error&) {
            return "Date(" + serial + ")";
        }
    }
    case VarType::String: return "String(" + QuoteText(v.AsString()) + ")";
    case VarType::Error: return "Error(" + std::to_string(v.AsError().code) + ")";
    case VarType::Object:
        if (v.IsNothing()) return "Nothing";
        std::snprintf(buf, sizeof buf, "%p", static_cast<const void*>(v.AsObject()));
        return std::string("Object(") + buf + ")";
    case VarType::Array: return DebugArray(v.AsArray());
    }
    return "?";
}

}  // namespace kalvo::rt
