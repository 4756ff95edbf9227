// Late-bound calls on automation objects: member names to DISPIDs (looked
// up once per object type and name), arguments and results as the runtime's
// Variants, and the object's failures as the runtime's errors.
//
// Errors: an exception the object raised keeps its number and text
// (EXCEPINFO; a number of the control facility, 0x800A03EC, is its low word,
// 1004); DISP_E_BADINDEX is 9, DISP_E_MEMBERNOTFOUND and DISP_E_UNKNOWNNAME
// 438, DISP_E_TYPEMISMATCH 13, DISP_E_OVERFLOW 6, DISP_E_PARAMNOTOPTIONAL
// 449, DISP_E_BADPARAMCOUNT 450, E_OUTOFMEMORY 7, E_INVALIDARG 5; any other
// failure is its own HRESULT.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <oaidl.h>

#include "automation/owners.h"
#include "automation/values.h"
#include "runtime/variant.h"

namespace kalvo::automation {

// A named argument (Copy After:=sheet).
struct NamedArgument {
    std::string_view name;
    rt::Variant value;
};

// The runtime's error for a failed call (see above).
[[noreturn]] void RaiseFailure(HRESULT hr, EXCEPINFO* exception);

// The type name the object reports through its type information (what the
// language's TypeName shows: "Worksheet", "TextBox", "fmIRol"), "" when it
// has none.
std::string TypeNameOf(IDispatch* object);

class LateBinding {
public:
    explicit LateBinding(ObjectMapper& objects) : objects_(objects) {}

    // The member's value: property get or method call with a result. An
    // empty member name is the default member.
    rt::Variant Get(IDispatch* object, std::string_view type, std::string_view member,
                    std::span<const rt::Variant> args = {});
    // The same, kept as the object returned (no wrapper); 424 when the
    // result is no object.
    DispatchPtr GetDispatch(IDispatch* object, std::string_view type, std::string_view member,
                            std::span<const rt::Variant> args = {});
    // Property let (or set, for an object value), with index arguments.
    void Put(IDispatch* object, std::string_view type, std::string_view member, const rt::Variant& value,
             std::span<const rt::Variant> index = {});
    // A method, positional then named arguments; its result.
    rt::Variant Call(IDispatch* object, std::string_view type, std::string_view member,
                     std::span<const rt::Variant> args = {}, std::span<const NamedArgument> named = {});

    void Forget() { ids_.clear(); }

private:
    // DISPIDs of the member and then of each named argument.
    std::vector<DISPID> Ids(IDispatch* object, std::string_view type, std::string_view member,
                            std::span<const NamedArgument> named);
    void Invoke(IDispatch* object, std::string_view type, std::string_view member, WORD flags,
                std::span<const rt::Variant> args, std::span<const NamedArgument> named, const rt::Variant* put,
                VARIANT* result);

    ObjectMapper& objects_;
    // By type and member ("Worksheet\nRange"; a named argument "Worksheet\nCopy(After)").
    std::map<std::string, DISPID, std::less<>> ids_;
};

}  // namespace kalvo::automation
