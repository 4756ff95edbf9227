// OLE Automation VARIANTs to the runtime's Variant and back.
//
//   Empty, Null, Boolean, Integer, Long, Double, Date, String   the same kind
//   Single, Currency and the other numbers                      Double (Byte: Integer)
//   Error values (CVErr 2042 ...)                               ErrorValue with the code;
//                                                               other error codes as they are,
//                                                               the missing argument among them
//   objects (Nothing: a null IDispatch)                         the Object the host maps it to
//   arrays of 1 or 2 dimensions, any element type               Array with the same bounds
//   by-reference values                                         the value referred to
//
// An unsupported kind raises 13.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <oaidl.h>

#include "runtime/variant.h"

namespace kalvo::automation {

// The platform's code of a missing optional argument, kept as an error value.
inline constexpr int32_t kMissingArgument = static_cast<int32_t>(0x80020004);  // DISP_E_PARAMNOTFOUND

// How objects cross: the host's wrapper of an automation object and back.
class ObjectMapper {
public:
    // The host object for the automation object (borrowed); Nothing for null.
    virtual rt::Object* FromDispatch(IDispatch* object) = 0;
    // The automation object behind a host object (borrowed), null for
    // Nothing; 13 for an object that has none.
    virtual IDispatch* ToDispatch(rt::Object* object) = 0;

protected:
    ~ObjectMapper() = default;
};

rt::Variant FromVariant(const VARIANT& value, ObjectMapper& objects);
// Writes into an uninitialised (or cleared) VARIANT; the caller clears it.
void ToVariant(const rt::Variant& value, VARIANT& out, ObjectMapper& objects);
// Writes into a by-reference argument: through its reference (converted to
// the referred kind, 13 when it cannot be), else over the value itself
// (cleared first).
void WriteBack(const rt::Variant& value, VARIANT& argument, ObjectMapper& objects);

// UTF-8 and BSTR; embedded nulls stay.
std::string Utf8FromBstr(const BSTR text);
BSTR BstrFromUtf8(std::string_view text);  // 7 when it cannot be allocated

}  // namespace kalvo::automation
