#include "automation/values.h"

#include <array>
#include <cstring>
#include <memory>

#include <windows.h>

#include <oleauto.h>

#include "automation/owners.h"
#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo::automation {

namespace {

void Check(HRESULT hr) {
    if (hr == E_OUTOFMEMORY) throw rt::Error(rt::errOutOfMemory);
    if (FAILED(hr)) throw rt::Error(rt::errTypeMismatch);
}

// Dimension d (1 = the leftmost, rows) of a safe array.
std::pair<int32_t, int32_t> Bounds(SAFEARRAY* array, UINT d) {
    LONG lower = 0;
    LONG upper = -1;
    Check(SafeArrayGetLBound(array, d, &lower));
    Check(SafeArrayGetUBound(array, d, &upper));
    return {lower, upper};
}

// One element as a VARIANT, whatever the array's element type. Indices go
// in the language's order, (row, column); the first varies fastest in
// memory.
rt::Variant Element(SAFEARRAY* array, VARTYPE type, LONG* indices, ObjectMapper& objects) {
    ScopedVariant element;
    if (type == VT_VARIANT) {
        Check(SafeArrayGetElement(array, indices, &element.Get()));
    } else {
        // Every other element type is stored as the VARIANT member of that
        // type; SafeArrayGetElement copies (strings and objects included).
        Check(SafeArrayGetElement(array, indices, &element.Get().lVal));
        element.Get().vt = type;
    }
    return FromVariant(element.Get(), objects);
}

rt::Variant FromArray(SAFEARRAY* array, ObjectMapper& objects) {
    if (array == nullptr) return rt::Array();
    VARTYPE type = VT_EMPTY;
    Check(SafeArrayGetVartype(array, &type));
    // Elements stored wider than a VARIANT's value member are not read.
    if (type == VT_DECIMAL || type == VT_RECORD) throw rt::Error(rt::errTypeMismatch);
    const UINT dims = SafeArrayGetDim(array);
    if (dims == 1) {
        const auto [lower, upper] = Bounds(array, 1);
        rt::Array out(lower, upper);
        for (LONG i = lower; i <= upper; ++i) out.At(i) = Element(array, type, &i, objects);
        return out;
    }
    if (dims != 2) throw rt::Error(rt::errTypeMismatch);
    const auto [rowLower, rowUpper] = Bounds(array, 1);
    const auto [colLower, colUpper] = Bounds(array, 2);
    rt::Array out(rowLower, rowUpper, colLower, colUpper);
    for (LONG r = rowLower; r <= rowUpper; ++r) {
        for (LONG c = colLower; c <= colUpper; ++c) {
            std::array<LONG, 2> indices{r, c};
            out.At(r, c) = Element(array, type, indices.data(), objects);
        }
    }
    return out;
}

// How a value goes into a VARIANT of a given kind; false when it cannot.
using Conversion = bool (*)(const rt::Variant& value, VARTYPE kind, VARIANT& out, ObjectMapper& objects);

// An array of elements of the kind given (VARIANT: each in its own kind).
SAFEARRAY* ToArray(const rt::Array& array, VARTYPE kind, Conversion convert, ObjectMapper& objects) {
    const int dims = array.Dimensions();
    if (dims < 1 || dims > 2) throw rt::Error(rt::errTypeMismatch);
    std::array<SAFEARRAYBOUND, 2> bounds{};
    for (int d = 0; d < dims; ++d) {
        bounds[static_cast<size_t>(d)].lLbound = array.LBound(d + 1);
        bounds[static_cast<size_t>(d)].cElements =
            static_cast<ULONG>(int64_t{array.UBound(d + 1)} - array.LBound(d + 1) + 1);
    }
    std::unique_ptr<SAFEARRAY, decltype(&SafeArrayDestroy)> out(
        SafeArrayCreate(kind, static_cast<UINT>(dims), bounds.data()), &SafeArrayDestroy);
    if (!out) throw rt::Error(rt::errOutOfMemory);
    auto put = [&](const rt::Variant& value, LONG* indices) {
        ScopedVariant element;
        if (!convert(value, kind, element.Get(), objects)) throw rt::Error(rt::errTypeMismatch);
        // A VARIANT goes in whole; strings and objects as their pointer;
        // every other kind as its value member (SafeArrayPutElement copies).
        VARIANT& v = element.Get();
        void* data = &v.lVal;
        if (kind == VT_VARIANT || kind == VT_DECIMAL) data = &v;
        if (kind == VT_BSTR) data = v.bstrVal;
        if (kind == VT_DISPATCH || kind == VT_UNKNOWN) data = v.punkVal;
        Check(SafeArrayPutElement(out.get(), indices, data));
    };
    if (dims == 1) {
        for (LONG i = array.LBound(); i <= array.UBound(); ++i) put(array.At(i), &i);
    } else {
        for (LONG r = array.LBound(1); r <= array.UBound(1); ++r) {
            for (LONG c = array.LBound(2); c <= array.UBound(2); ++c) {
                std::array<LONG, 2> indices{r, c};
                put(array.At(r, c), indices.data());
            }
        }
    }
    return out.release();
}

bool AsVariant(const rt::Variant& value, VARTYPE, VARIANT& out, ObjectMapper& objects) {
    ToVariant(value, out, objects);
    return true;
}

// Numbers the runtime has no kind for become Double.
rt::Variant AsDouble(const VARIANT& value) {
    ScopedVariant number;
    Check(VariantChangeType(&number.Get(), const_cast<VARIANT*>(&value), 0, VT_R8));
    return number.Get().dblVal;
}

}  // namespace

std::string Utf8FromBstr(const BSTR text) {
    if (text == nullptr) return {};
    const int length = static_cast<int>(SysStringLen(text));
    if (length == 0) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

BSTR BstrFromUtf8(std::string_view text) {
    const int length = static_cast<int>(text.size());
    const int size = length == 0 ? 0 : MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    BSTR out = SysAllocStringLen(nullptr, static_cast<UINT>(size));
    if (out == nullptr) throw rt::Error(rt::errOutOfMemory);
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out, size);
    return out;
}

rt::Variant FromVariant(const VARIANT& value, ObjectMapper& objects) {
    const VARTYPE type = value.vt;
    if ((type & VT_ARRAY) != 0) {
        SAFEARRAY* array = (type & VT_BYREF) != 0 ? (value.pparray ? *value.pparray : nullptr) : value.parray;
        return FromArray(array, objects);
    }
    if (type == (VT_BYREF | VT_VARIANT)) {
        if (value.pvarVal == nullptr) throw rt::Error(rt::errTypeMismatch);
        return FromVariant(*value.pvarVal, objects);
    }
    if ((type & VT_BYREF) != 0) {
        // The referred value, read as a value of its own kind.
        ScopedVariant copy;
        Check(VariantCopyInd(&copy.Get(), const_cast<VARIANT*>(&value)));
        return FromVariant(copy.Get(), objects);
    }
    switch (type) {
    case VT_EMPTY: return {};
    case VT_NULL: return rt::Null;
    case VT_BOOL: return value.boolVal != VARIANT_FALSE;
    case VT_I2: return int16_t{value.iVal};
    case VT_UI1: return int16_t{value.bVal};
    case VT_I4: return int32_t{value.lVal};
    case VT_R8: return value.dblVal;
    case VT_DATE: return rt::Date{value.date};
    case VT_BSTR: return Utf8FromBstr(value.bstrVal);
    case VT_ERROR: return rt::ErrorValue{NumberOfCode(value.scode)};
    case VT_DISPATCH: return objects.FromDispatch(value.pdispVal);
    case VT_UNKNOWN: {
        if (value.punkVal == nullptr) return rt::Variant::Nothing();
        const DispatchPtr object = DispatchPtr::Queried(value.punkVal, IID_IDispatch);
        if (!object) throw rt::Error(rt::errTypeMismatch);
        return objects.FromDispatch(object.Get());
    }
    case VT_R4:
    case VT_CY:
    case VT_DECIMAL:
    case VT_I1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT: return AsDouble(value);
    default: throw rt::Error(rt::errTypeMismatch);
    }
}

void ToVariant(const rt::Variant& value, VARIANT& out, ObjectMapper& objects) {
    VariantInit(&out);
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                out.vt = VT_EMPTY;
            } else if constexpr (std::is_same_v<T, rt::NullT>) {
                out.vt = VT_NULL;
            } else if constexpr (std::is_same_v<T, bool>) {
                out.vt = VT_BOOL;
                out.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE;
            } else if constexpr (std::is_same_v<T, int16_t>) {
                out.vt = VT_I2;
                out.iVal = x;
            } else if constexpr (std::is_same_v<T, int32_t>) {
                out.vt = VT_I4;
                out.lVal = x;
            } else if constexpr (std::is_same_v<T, double>) {
                out.vt = VT_R8;
                out.dblVal = x;
            } else if constexpr (std::is_same_v<T, rt::Date>) {
                out.vt = VT_DATE;
                out.date = x.serial;
            } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, rt::SharedText>) {
                out.bstrVal = BstrFromUtf8(static_cast<const std::string&>(x));
                out.vt = VT_BSTR;
            } else if constexpr (std::is_same_v<T, rt::ErrorValue>) {
                out.vt = VT_ERROR;
                out.scode = CodeOfNumber(x.code);
            } else if constexpr (std::is_same_v<T, rt::Variant::ObjectRef>) {
                IDispatch* object = objects.ToDispatch(x.ptr);
                if (object != nullptr) object->AddRef();
                out.pdispVal = object;
                out.vt = VT_DISPATCH;
            } else {
                out.parray = ToArray(*x.array, VT_VARIANT, &AsVariant, objects);
                out.vt = VT_ARRAY | VT_VARIANT;
            }
        },
        value.Raw());
}

namespace {

// The kinds a number can be held in, and whether they hold whole numbers only.
bool IsNumberKind(VARTYPE kind) {
    switch (kind) {
    case VT_UI1:
    case VT_I1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DECIMAL:
    case VT_BOOL: return true;
    default: return false;
    }
}
bool HoldsWholeNumbers(VARTYPE kind) {
    return IsNumberKind(kind) && kind != VT_R4 && kind != VT_R8 && kind != VT_CY && kind != VT_DECIMAL;
}

// The value in a VARIANT of the kind given. Strict (a VARIANT keeps its
// kind): a number only into a number kind, exactly where that kind holds
// whole numbers (True for -1), any other value only into its own kind.
// Otherwise as the language assigns to a typed variable: a text read as a
// number or a date, a number rounded, anything but an object or an array as
// text.
template <bool Strict>
bool Convert(const rt::Variant& value, VARTYPE kind, VARIANT& out, ObjectMapper& objects) {
    ScopedVariant natural;
    ToVariant(value, natural.Get(), objects);
    VARIANT& v = natural.Get();
    if (v.vt == kind || kind == VT_VARIANT) {
        out = natural.Release();
        return true;
    }
    if ((kind & VT_ARRAY) != 0) {
        if (!value.IsArray()) return false;
        out.parray = ToArray(value.AsArray(), static_cast<VARTYPE>(kind & ~VT_ARRAY), &Convert<Strict>, objects);
        out.vt = kind;
        return true;
    }
    if (kind == VT_UNKNOWN && v.vt == VT_DISPATCH) {
        out = natural.Release();  // an IDispatch is an IUnknown
        out.vt = VT_UNKNOWN;
        return true;
    }
    if (value.IsObject() || value.IsArray() || value.IsNull() || v.vt == VT_ERROR) return false;
    if (kind == VT_BSTR || kind == VT_DATE) {
        if (Strict) return false;
        if (kind == VT_BSTR) return AsVariant(rt::CStr(value), kind, out, objects);
        return AsVariant(rt::CDate(value), kind, out, objects);
    }
    if (!IsNumberKind(kind)) return false;
    const bool number = v.vt == VT_I2 || v.vt == VT_I4 || v.vt == VT_R8 || v.vt == VT_BOOL;
    if (Strict && !number) return false;
    ScopedVariant amount;
    amount.Get().vt = VT_R8;
    amount.Get().dblVal = rt::CDbl(value);
    if (FAILED(VariantChangeType(&out, &amount.Get(), 0, kind))) return false;
    if (!Strict || !HoldsWholeNumbers(kind)) return true;
    ScopedVariant back;
    if (SUCCEEDED(VariantChangeType(&back.Get(), &out, 0, VT_R8)) && back.Get().dblVal == amount.Get().dblVal)
        return true;
    VariantClear(&out);
    return false;
}

// Bytes of the value a typed reference points at, for the kinds stored in
// place (0: not one of them).
size_t StoredSize(VARTYPE kind) {
    switch (kind) {
    case VT_UI1:
    case VT_I1: return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR: return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE: return 8;
    default: return 0;
    }
}

// Stores a converted value through a typed reference, releasing what it
// replaces; false when the caller's storage cannot take a new value (an
// array of fixed size).
bool StoreThrough(VARIANT& argument, ScopedVariant& typed) {
    const auto kind = static_cast<VARTYPE>(argument.vt & ~VT_BYREF);
    VARIANT& v = typed.Get();
    if (const size_t size = StoredSize(kind); size != 0) {
        std::memcpy(argument.byref, &v.lVal, size);
    } else if (kind == VT_DECIMAL) {
        DECIMAL value = v.decVal;
        value.wReserved = 0;
        *argument.pdecVal = value;
    } else if (kind == VT_BSTR) {
        SysFreeString(*argument.pbstrVal);
        *argument.pbstrVal = typed.Release().bstrVal;
    } else if (kind == VT_DISPATCH || kind == VT_UNKNOWN) {
        if (*argument.ppunkVal != nullptr) (*argument.ppunkVal)->Release();
        *argument.ppunkVal = typed.Release().punkVal;
    } else if ((kind & VT_ARRAY) != 0) {
        SAFEARRAY* old = *argument.pparray;
        constexpr USHORT kFixed = FADF_FIXEDSIZE | FADF_STATIC | FADF_EMBEDDED | FADF_AUTO;
        if (old != nullptr && ((old->fFeatures & kFixed) != 0 || old->cLocks != 0)) return false;
        *argument.pparray = typed.Release().parray;
        if (old != nullptr) SafeArrayDestroy(old);
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool WriteBack(const rt::Variant& value, VARIANT& argument, ObjectMapper& objects) {
    try {
        if (argument.vt == (VT_BYREF | VT_VARIANT))
            return argument.pvarVal != nullptr && WriteBack(value, *argument.pvarVal, objects);
        ScopedVariant typed;
        if ((argument.vt & VT_BYREF) != 0) {
            if (argument.byref == nullptr) return false;
            const auto kind = static_cast<VARTYPE>(argument.vt & ~VT_BYREF);
            return Convert<false>(value, kind, typed.Get(), objects) && StoreThrough(argument, typed);
        }
        // A VARIANT of the caller's: its own kind where the value fits, else the value's.
        if (!Convert<true>(value, argument.vt, typed.Get(), objects)) ToVariant(value, typed.Get(), objects);
        VariantClear(&argument);
        argument = typed.Release();
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

int32_t NumberOfCode(SCODE code) {
    const auto bits = static_cast<uint32_t>(code);
    if ((bits & 0xFFFF0000u) == kNumberedCodeBase) return static_cast<int32_t>(bits & 0xFFFFu);
    return static_cast<int32_t>(code);
}

SCODE CodeOfNumber(int32_t number) {
    if (number >= 0 && number <= 0xFFFF) return static_cast<SCODE>(kNumberedCodeBase | static_cast<uint32_t>(number));
    return static_cast<SCODE>(number);
}

std::wstring WideFromUtf8(std::string_view text) {
    const ScopedBstr wide(BstrFromUtf8(text));
    return std::wstring(wide.Get(), SysStringLen(wide.Get()));
}

}  // namespace kalvo::automation
