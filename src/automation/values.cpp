#include "automation/values.h"

#include <array>
#include <memory>

#include <windows.h>

#include <oleauto.h>

#include "runtime/error.h"

namespace kalvo::automation {

namespace {

// The platform's error values are the control facility's codes: CVErr(2042)
// is 0x800A07FA.
constexpr uint32_t kErrorValueBase = 0x800A0000u;

struct VariantGuard {
    VARIANT v;
    VariantGuard() { VariantInit(&v); }
    ~VariantGuard() { VariantClear(&v); }
    VariantGuard(const VariantGuard&) = delete;
    VariantGuard& operator=(const VariantGuard&) = delete;
};

rt::ErrorValue ErrorFromScode(SCODE code) {
    const auto bits = static_cast<uint32_t>(code);
    if ((bits & 0xFFFF0000u) == kErrorValueBase) return {static_cast<int32_t>(bits & 0xFFFFu)};
    return {static_cast<int32_t>(code)};
}

SCODE ScodeFromError(rt::ErrorValue e) {
    if (e.code >= 0 && e.code <= 0xFFFF) return static_cast<SCODE>(kErrorValueBase | static_cast<uint32_t>(e.code));
    return static_cast<SCODE>(e.code);
}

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
    VariantGuard element;
    if (type == VT_VARIANT) {
        Check(SafeArrayGetElement(array, indices, &element.v));
    } else {
        // Every other element type is stored as the VARIANT member of that
        // type; SafeArrayGetElement copies (strings and objects included).
        Check(SafeArrayGetElement(array, indices, &element.v.lVal));
        element.v.vt = type;
    }
    return FromVariant(element.v, objects);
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

SAFEARRAY* ToArray(const rt::Array& array, ObjectMapper& objects) {
    const int dims = array.Dimensions();
    if (dims < 1 || dims > 2) throw rt::Error(rt::errTypeMismatch);
    std::array<SAFEARRAYBOUND, 2> bounds{};
    for (int d = 0; d < dims; ++d) {
        bounds[static_cast<size_t>(d)].lLbound = array.LBound(d + 1);
        bounds[static_cast<size_t>(d)].cElements =
            static_cast<ULONG>(int64_t{array.UBound(d + 1)} - array.LBound(d + 1) + 1);
    }
    std::unique_ptr<SAFEARRAY, decltype(&SafeArrayDestroy)> out(
        SafeArrayCreate(VT_VARIANT, static_cast<UINT>(dims), bounds.data()), &SafeArrayDestroy);
    if (!out) throw rt::Error(rt::errOutOfMemory);
    auto put = [&](const rt::Variant& value, LONG* indices) {
        VariantGuard element;
        ToVariant(value, element.v, objects);
        Check(SafeArrayPutElement(out.get(), indices, &element.v));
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

// Numbers the runtime has no kind for become Double.
rt::Variant AsDouble(const VARIANT& value) {
    VariantGuard number;
    Check(VariantChangeType(&number.v, const_cast<VARIANT*>(&value), 0, VT_R8));
    return number.v.dblVal;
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
        VariantGuard copy;
        Check(VariantCopyInd(&copy.v, const_cast<VARIANT*>(&value)));
        return FromVariant(copy.v, objects);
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
    case VT_ERROR: return ErrorFromScode(value.scode);
    case VT_DISPATCH: return objects.FromDispatch(value.pdispVal);
    case VT_UNKNOWN: {
        if (value.punkVal == nullptr) return rt::Variant::Nothing();
        IDispatch* object = nullptr;
        if (FAILED(value.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&object))))
            throw rt::Error(rt::errTypeMismatch);
        rt::Object* mapped = objects.FromDispatch(object);
        object->Release();
        return mapped;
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
                out.scode = ScodeFromError(x);
            } else if constexpr (std::is_same_v<T, rt::Variant::ObjectRef>) {
                IDispatch* object = objects.ToDispatch(x.ptr);
                if (object != nullptr) object->AddRef();
                out.pdispVal = object;
                out.vt = VT_DISPATCH;
            } else {
                out.parray = ToArray(*x.array, objects);
                out.vt = VT_ARRAY | VT_VARIANT;
            }
        },
        value.Raw());
}

void WriteBack(const rt::Variant& value, VARIANT& argument, ObjectMapper& objects) {
    VariantGuard converted;
    ToVariant(value, converted.v, objects);
    if (argument.vt == (VT_BYREF | VT_VARIANT)) {
        if (argument.pvarVal == nullptr) throw rt::Error(rt::errTypeMismatch);
        Check(VariantCopy(argument.pvarVal, &converted.v));
        return;
    }
    if ((argument.vt & VT_BYREF) == 0) {
        Check(VariantClear(&argument));
        argument = converted.v;
        converted.v.vt = VT_EMPTY;  // moved
        return;
    }
    // A typed reference: the value converted to the referred kind, then
    // stored over the old one, which is released.
    const VARTYPE referred = static_cast<VARTYPE>(argument.vt & ~VT_BYREF);
    VariantGuard typed;
    Check(VariantChangeType(&typed.v, &converted.v, 0, referred));
    switch (referred) {
    case VT_BOOL: *argument.pboolVal = typed.v.boolVal; break;
    case VT_I2: *argument.piVal = typed.v.iVal; break;
    case VT_I4: *argument.plVal = typed.v.lVal; break;
    case VT_R4: *argument.pfltVal = typed.v.fltVal; break;
    case VT_R8: *argument.pdblVal = typed.v.dblVal; break;
    case VT_DATE: *argument.pdate = typed.v.date; break;
    case VT_CY: *argument.pcyVal = typed.v.cyVal; break;
    case VT_BSTR:
        SysFreeString(*argument.pbstrVal);
        *argument.pbstrVal = typed.v.bstrVal;
        typed.v.vt = VT_EMPTY;
        break;
    default: throw rt::Error(rt::errTypeMismatch);
    }
}

}  // namespace kalvo::automation
