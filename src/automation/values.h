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
//
// Back to the caller (WriteBack), a value goes in the kind the caller's
// VARIANT holds where the value fits there, as the language assigns it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <oaidl.h>
#include <winerror.h>

#include "runtime/variant.h"

namespace kalvo::automation {

// The platform's code of a missing optional argument, kept as an error value.
inline constexpr int32_t kMissingArgument = static_cast<int32_t>(DISP_E_PARAMNOTFOUND);

// The platform's numbered errors and error values share one facility: number
// n (0 to 65535) is coded 0x800A0000 + n, so CVErr(2042) is 0x800A07FA and a
// raised error 1004 is 0x800A03EC.
inline constexpr uint32_t kNumberedCodeBase = 0x800A0000u;
// The number of such a code; any other code is its own number.
int32_t NumberOfCode(SCODE code);
// The code of a number (a number outside 0 to 65535 is its own code).
SCODE CodeOfNumber(int32_t number);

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
// Writes a by-reference argument back: through its reference, else over the
// VARIANT itself. A typed reference takes the value converted to its kind
// as the language assigns one (a String the number's text, an Integer the
// number rounded); a VARIANT keeps the kind it holds where the value fits
// there exactly (a Single, a Byte, a Boolean, a String() array), else takes
// the value's own kind. False, the argument left as it was, when the value
// cannot go into it.
bool WriteBack(const rt::Variant& value, VARIANT& argument, ObjectMapper& objects);

// UTF-8 and BSTR (and the wide text of the system's calls); embedded nulls stay.
std::string Utf8FromBstr(const BSTR text);
BSTR BstrFromUtf8(std::string_view text);  // 7 when it cannot be allocated
std::wstring WideFromUtf8(std::string_view text);

}  // namespace kalvo::automation
