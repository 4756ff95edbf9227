/*
 * Turns member names into DISPIDs, caches them by type name and member, and makes
 * IDispatch::Invoke calls from the runtime's Variants. Get, GetDispatch, Put and Call each pick
 * the dispatch flags and go through Invoke. Invoke asks Ids for the member's and named arguments'
 * DISPIDs, builds the DISPPARAMS, calls the object and hands any failure to RaiseFailure. The
 * cache is keyed by the caller's type string, not by the object, so every object passed under the
 * same type name shares its entries until Forget empties it.
 */
#include "automation/late_binding.h"

#include <vector>

#include <oleauto.h>

#include "runtime/error.h"

namespace kalvo::automation {

namespace {

// Maps the common dispatch failures to the language's numbers. Any other HRESULT goes to
// NumberOfCode, which unpacks numbers carrying the numbered-code base and otherwise keeps the code
// itself.
int32_t NumberOf(HRESULT hr) {
    switch (hr) {
    case DISP_E_BADINDEX: return rt::errSubscript;
    case DISP_E_MEMBERNOTFOUND:
    case DISP_E_UNKNOWNNAME: return rt::errNoMember;
    case DISP_E_TYPEMISMATCH: return rt::errTypeMismatch;
    case DISP_E_OVERFLOW: return rt::errOverflow;
    case DISP_E_PARAMNOTOPTIONAL: return 449;
    case DISP_E_BADPARAMCOUNT: return 450;
    case E_OUTOFMEMORY: return rt::errOutOfMemory;
    case E_INVALIDARG: return rt::errInvalidCall;
    default: break;
    }
    return NumberOfCode(hr);
}

// The newline keeps keys apart that plain joining would merge: type "Sheet" with member "sRange"
// and type "Sheets" with member "Range" give different keys.
std::string Key(std::string_view type, std::string_view member) {
    std::string key(type);
    key += '\n';
    key += member;
    return key;
}

// The key of a named argument's DISPID: member and argument.
std::string ArgumentKey(std::string_view type, std::string_view member, std::string_view argument) {
    std::string key = Key(type, member);
    key += '(';
    key += argument;
    key += ')';
    return key;
}

}  // namespace

// Only DISP_E_EXCEPTION with an EXCEPINFO carries the object's own error. The deferred fill-in
// runs first because until then the fields may be empty.
void RaiseFailure(HRESULT hr, EXCEPINFO* exception) {
    if (hr != DISP_E_EXCEPTION || exception == nullptr) throw rt::Error(NumberOf(hr));
    if (exception->pfnDeferredFillIn != nullptr) exception->pfnDeferredFillIn(exception);
    // A nonzero wCode is taken as the number as it is; otherwise scode goes through the same
    // mapping as a plain HRESULT.
    const int32_t number = exception->wCode != 0 ? int32_t{exception->wCode} : NumberOf(exception->scode);
    // All three strings are owned here, so each is freed as the throw leaves, though only the
    // description is used.
    const ScopedBstr description(exception->bstrDescription), source(exception->bstrSource),
        helpFile(exception->bstrHelpFile);
    std::string text = Utf8FromBstr(description.Get());
    if (text.empty()) throw rt::Error(number);
    throw rt::Error(number, std::move(text));
}

std::string TypeNameOf(IDispatch* object) {
    UINT count = 0;
    if (object == nullptr || FAILED(object->GetTypeInfoCount(&count)) || count == 0) return {};
    ComPtr<ITypeInfo> info;
    if (FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.Out())) || !info) return {};
    ScopedBstr name;
    // MEMBERID_NIL asks for the type's own name rather than a member's.
    if (FAILED(info->GetDocumentation(MEMBERID_NIL, name.Out(), nullptr, nullptr, nullptr))) return {};
    return Utf8FromBstr(name.Get());
}

std::vector<DISPID> LateBinding::Ids(IDispatch* object, std::string_view type, std::string_view member,
                                     std::span<const NamedArgument> named) {
    std::vector<DISPID> ids;
    ids.reserve(1 + named.size());
    if (member.empty()) {
        ids.push_back(DISPID_VALUE);
    } else if (auto it = ids_.find(Key(type, member)); it != ids_.end()) {
        ids.push_back(it->second);
    }
    // The cache is used only when the member and every named argument are found. After the first
    // miss, cached stays false and pushes stop, and the whole list goes to GetIDsOfNames, which
    // takes the member and its arguments in one call.
    bool cached = !ids.empty();
    for (const NamedArgument& argument : named) {
        auto it = ids_.find(ArgumentKey(type, member, argument.name));
        cached = cached && it != ids_.end();
        if (cached) ids.push_back(it->second);
    }
    if (cached) return ids;

    // One look-up of the member with all its named arguments.
    std::vector<std::wstring> names{WideFromUtf8(member)};
    for (const NamedArgument& argument : named) names.push_back(WideFromUtf8(argument.name));
    std::vector<LPOLESTR> pointers;
    for (std::wstring& name : names) pointers.push_back(name.data());
    ids.assign(names.size(), DISPID_UNKNOWN);
    const HRESULT hr = object->GetIDsOfNames(IID_NULL, pointers.data(), static_cast<UINT>(pointers.size()),
                                             LOCALE_USER_DEFAULT, ids.data());
    if (FAILED(hr)) throw rt::Error(rt::errNoMember);
    // For the default member, the object's answer for the empty name is replaced, so only the
    // named arguments' ids come from the lookup.
    if (member.empty()) ids[0] = DISPID_VALUE;
    // emplace leaves an entry that is already cached as it is.
    ids_.emplace(Key(type, member), ids[0]);
    for (size_t i = 0; i < named.size(); ++i) ids_.emplace(ArgumentKey(type, member, named[i].name), ids[i + 1]);
    return ids;
}

void LateBinding::Invoke(IDispatch* object, std::string_view type, std::string_view member, WORD flags,
                         std::span<const rt::Variant> args, std::span<const NamedArgument> named,
                         const rt::Variant* put, VARIANT* result) {
    if (object == nullptr) throw rt::Error(rt::errObjectNotSet);
    std::vector<DISPID> ids = Ids(object, type, member, named);
    const DISPID id = ids[0];
    // rgvarg: named arguments first (as rgdispidNamedArgs lists them), then
    // the positional ones last to first. A property put's value is the one
    // named DISPID_PROPERTYPUT.
    std::vector<DISPID> namedIds(ids.begin() + 1, ids.end());
    // There is one slot per argument plus one for a put value. The slots own the converted
    // VARIANTs and clear them when Invoke returns or throws.
    std::vector<ScopedVariant> slots(named.size() + args.size() + (put != nullptr ? 1 : 0));
    size_t slot = 0;
    // The put value takes slot 0 and DISPID_PROPERTYPUT goes to the front of the named ids, so
    // both lists stay aligned. Put with value v and index {r, c} gives rgvarg [v, c, r] and named
    // ids [DISPID_PROPERTYPUT].
    if (put != nullptr) {
        namedIds.insert(namedIds.begin(), DISPID_PROPERTYPUT);
        ToVariant(*put, slots[slot++].Get(), objects_);
    }
    for (const NamedArgument& argument : named) ToVariant(argument.value, slots[slot++].Get(), objects_);
    // Positional arguments go in reverse: args {a, b} with one named argument n give rgvarg [n, b,
    // a].
    for (size_t i = args.size(); i-- > 0;) ToVariant(args[i], slots[slot++].Get(), objects_);
    std::vector<VARIANT> rgvarg;
    rgvarg.reserve(slots.size());
    for (ScopedVariant& v : slots) rgvarg.push_back(v.Get());  // shallow: the slots still own them

    DISPPARAMS params{rgvarg.data(), namedIds.data(), static_cast<UINT>(rgvarg.size()),
                      static_cast<UINT>(namedIds.size())};
    EXCEPINFO exception{};
    UINT argError = 0;
    // An object value other than Nothing is assigned by reference, as the language's Set does.
    // Nothing and plain values stay a property let.
    if (put != nullptr && put->IsObject() && !put->IsNothing()) flags = DISPATCH_PROPERTYPUTREF;
    const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &exception, &argError);
    if (FAILED(hr)) RaiseFailure(hr, &exception);
}

rt::Variant LateBinding::Get(IDispatch* object, std::string_view type, std::string_view member,
                             std::span<const rt::Variant> args) {
    ScopedVariant result;
    // With both flags, the member can be either a property or a method with a result.
    Invoke(object, type, member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args, {}, nullptr, &result.Get());
    return FromVariant(result.Get(), objects_);
}

DispatchPtr LateBinding::GetDispatch(IDispatch* object, std::string_view type, std::string_view member,
                                     std::span<const rt::Variant> args) {
    ScopedVariant result;
    Invoke(object, type, member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, args, {}, nullptr, &result.Get());
    if (result.Get().vt != VT_DISPATCH || result.Get().pdispVal == nullptr) throw rt::Error(rt::errObjectRequired);
    // The result VARIANT drops its own reference when it clears, so the returned pointer needs a
    // reference of its own.
    return DispatchPtr::Borrowed(result.Get().pdispVal);
}

void LateBinding::Put(IDispatch* object, std::string_view type, std::string_view member, const rt::Variant& value,
                      std::span<const rt::Variant> index) {
    Invoke(object, type, member, DISPATCH_PROPERTYPUT, index, {}, &value, nullptr);
}

rt::Variant LateBinding::Call(IDispatch* object, std::string_view type, std::string_view member,
                              std::span<const rt::Variant> args, std::span<const NamedArgument> named) {
    ScopedVariant result;
    Invoke(object, type, member, DISPATCH_METHOD, args, named, nullptr, &result.Get());
    return FromVariant(result.Get(), objects_);
}

}  // namespace kalvo::automation
