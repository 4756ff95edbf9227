// The macro runtime's Variant: the one value type that crosses every layer
// (cells, control values, entry-point arguments).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/shared_text.h"

namespace kalvo::rt {

// Kind codes as the macro language numbers them (VarType); Array is a flag there.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Double = 5,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Array = 8192,
};

// Base of every host object that can travel inside a Variant. Host objects
// are owned by the host; a Variant holds a non-owning pointer.
class Object {
public:
    virtual ~Object() = default;
};

// A worksheet error value (CVErr): 2007 #DIV/0!, 2015 #VALUE!, 2042 #N/A ...
struct ErrorValue {
    int32_t code = 0;
    friend bool operator==(ErrorValue, ErrorValue) = default;
};

inline constexpr int32_t xlErrDiv0 = 2007;
inline constexpr int32_t xlErrNA = 2042;
inline constexpr int32_t xlErrName = 2029;
inline constexpr int32_t xlErrNull = 2000;
inline constexpr int32_t xlErrNum = 2036;
inline constexpr int32_t xlErrRef = 2023;
inline constexpr int32_t xlErrValue = 2015;

// A point in time as the platform stores it: days since 1899-12-30, the
// fraction being the time of day.
struct Date {
    double serial = 0.0;
    friend bool operator==(Date, Date) = default;
};

struct NullT {
    friend bool operator==(NullT, NullT) = default;
};
inline constexpr NullT Null{};

class Variant;

// The most elements an array may have; a bigger one raises 7 (out of
// memory). Far above what the program needs (a whole input store is 20,000
// cells), far below what would exhaust the machine.
inline constexpr uint64_t kMaxArrayElements = uint64_t{1} << 26;

// A 1-D or 2-D array with its own bounds per dimension (a block read from a
// range is 1-based rows x columns). Data are stored row-major. Bounds that
// would need more than kMaxArrayElements raise 7.
class Array {
public:
    Array() = default;
    Array(int32_t lower, int32_t upper);                                   // 1-D
    Array(int32_t rowLower, int32_t rowUpper, int32_t colLower, int32_t colUpper);  // 2-D

    int Dimensions() const { return static_cast<int>(bounds_.size()); }
    int32_t LBound(int dimension = 1) const;  // error 9 for a missing dimension
    int32_t UBound(int dimension = 1) const;
    size_t Size() const;

    Variant& At(int32_t index);  // error 9 out of bounds
    const Variant& At(int32_t index) const;
    Variant& At(int32_t row, int32_t column);
    const Variant& At(int32_t row, int32_t column) const;

    friend bool operator==(const Array&, const Array&);

private:
    size_t Offset(int32_t row, int32_t column) const;
    std::vector<std::pair<int32_t, int32_t>> bounds_;
    std::vector<Variant> data_;
};

class Variant {
public:
    // The Object alternative holds Object* (nullptr is Nothing); the array
    // lives behind a pointer so that Variant stays small and arrays copy deep.
    struct ObjectRef {
        Object* ptr = nullptr;
        friend bool operator==(ObjectRef, ObjectRef) = default;
    };
    struct ArrayBox {
        std::unique_ptr<Array> array;
        ArrayBox() = default;
        explicit ArrayBox(Array a) : array(std::make_unique<Array>(std::move(a))) {}
        ArrayBox(const ArrayBox& other)
            : array(other.array ? std::make_unique<Array>(*other.array) : nullptr) {}
        ArrayBox(ArrayBox&&) noexcept = default;
        ArrayBox& operator=(const ArrayBox& other) {
            if (this != &other) array = other.array ? std::make_unique<Array>(*other.array) : nullptr;
            return *this;
        }
        ArrayBox& operator=(ArrayBox&&) noexcept = default;
        friend bool operator==(const ArrayBox& a, const ArrayBox& b);
    };
    using Storage = std::variant<std::monostate, NullT, bool, int16_t, int32_t, double, Date,
                                 std::string, ErrorValue, ObjectRef, ArrayBox, SharedText>;

    Variant() = default;  // Empty
    Variant(NullT) : v_(NullT{}) {}
    Variant(bool b) : v_(b) {}
    Variant(int16_t i) : v_(i) {}
    Variant(int32_t l) : v_(l) {}
    Variant(double d) : v_(d) {}
    Variant(Date d) : v_(d) {}
    Variant(std::string s) : v_(std::move(s)) {}
    Variant(std::string_view s) : v_(std::string(s)) {}
    Variant(const char* s) : v_(std::string(s)) {}
    // A String whose text copies of the value share (a text a file repeats).
    Variant(SharedText s) : v_(std::move(s)) {}
    Variant(ErrorValue e) : v_(e) {}
    Variant(Object* o) : v_(ObjectRef{o}) {}
    Variant(Array a) : v_(ArrayBox(std::move(a))) {}
    // Other integer widths are ambiguous on purpose: say Integer or Long.
    Variant(int64_t) = delete;
    Variant(unsigned) = delete;

    static Variant Nothing() { return Variant(static_cast<Object*>(nullptr)); }

    VarType Type() const;
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsNull() const { return std::holds_alternative<NullT>(v_); }
    bool IsError() const { return std::holds_alternative<ErrorValue>(v_); }
    bool IsObject() const { return std::holds_alternative<ObjectRef>(v_); }
    bool IsArray() const { return std::holds_alternative<ArrayBox>(v_); }
    bool IsString() const { return std::holds_alternative<std::string>(v_) || std::holds_alternative<SharedText>(v_); }
    bool IsNothing() const { return IsObject() && AsObject() == nullptr; }

    // Direct access without conversion; error 13 when the kind differs.
    bool AsBool() const;
    int16_t AsInteger() const;
    int32_t AsLong() const;
    double AsDouble() const;
    Date AsDate() const;
    const std::string& AsString() const;
    ErrorValue AsError() const;
    Object* AsObject() const;
    const Array& AsArray() const;
    Array& AsArray();

    const Storage& Raw() const { return v_; }

    // Identity of kind and value (not the language's = operator; see SameText):
    // a shared text is the same String as its own copy.
    friend bool operator==(const Variant& a, const Variant& b) {
        if (a.IsString() && b.IsString()) return a.AsString() == b.AsString();
        return a.v_ == b.v_;
    }

private:
    Storage v_;
};

// Printable form for test diagnostics.
std::string DebugString(const Variant& v);

}  // namespace kalvo::rt
