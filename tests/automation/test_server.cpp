/*
 * Implements the test automation server. ServerObject answers IDispatch by looking up members that
 * were registered with Member under lower-cased names, numbered by position. Invoke unpacks
 * DISPPARAMS into a ServerCall and passes it to the member's getter or putter. TestServer makes
 * one ServerObject per embedded object on first use, keeps those and the test-made ones for its
 * whole life, and lets transient ones delete themselves. Tests read the reference counts, invokes,
 * lookUps and liveTransients afterwards. A form's end goes EndAtLastRelease, then the last
 * Release, then Terminate; once it is freed, each IUnknown or IDispatch call on it fails the test.
 */
#include "test_server.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <oleauto.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "embedded/workbook.h"
#include "runtime/error.h"

namespace kalvo::testing {

namespace {

// Casting through unsigned char keeps bytes above 127 from reaching tolower as negative values.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Keeps the low byte of each UTF-16 unit, so L"Value" becomes "Value", ready for Lower and
// comparison with stored member names.
std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text != 0; ++text) out += static_cast<char>(*text);
    return out;
}

// A type information that knows its name and nothing else: what the
// language's TypeName reads.
class NameOnlyTypeInfo final : public ITypeInfo {
public:
    // The count starts at 1 so the object handed out by new already carries the caller's
    // reference; GetTypeInfo returns it without an AddRef.
    explicit NameOnlyTypeInfo(std::string name) : name_(std::move(name)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_ITypeInfo) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* context,
                                               BSTR* helpFile) override {
        // Only MEMBERID_NIL, the type itself, is documented; the name BSTR goes to the caller to
        // free.
        if (id != MEMBERID_NIL) return TYPE_E_ELEMENTNOTFOUND;
        if (name != nullptr) *name = automation::BstrFromUtf8(name_);
        if (doc != nullptr) *doc = nullptr;
        if (context != nullptr) *context = 0;
        if (helpFile != nullptr) *helpFile = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT, FUNCDESC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVarDesc(UINT, VARDESC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetNames(MEMBERID, BSTR*, UINT, UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT, HREFTYPE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT, INT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR*, UINT, MEMBERID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID, INVOKEKIND, PVOID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, PVOID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMops(MEMBERID, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib**, UINT*) override { return E_NOTIMPL; }
    void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR*) override {}
    void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC*) override {}
    void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC*) override {}

private:
    std::string name_;
    ULONG references_ = 1;
};

// What the platform's objects answer once their workbook has closed.
constexpr HRESULT kDisconnected = RPC_E_DISCONNECTED;

// The members that change a workbook besides a property's put.
constexpr std::string_view kChangingMembers[] = {"activate", "select", "delete", "copy",
                                                 "save",     "saveas", "close",  "exportasfixedformat"};

// DISPIDs of named arguments start here, clear of the members'.
constexpr DISPID kFirstArgumentId = 1000;

// A form whose Terminate keeps coming back is freed after this many, so a
// test that finds the fault still ends.
constexpr int kMostTerminates = 3;

}  // namespace

// Position wins over name. With args empty and named {"value": 5}, Arg(0, "Value") returns 5. The
// function-static Empty keeps the returned reference valid when neither is there.
const rt::Variant& ServerCall::Arg(size_t i, std::string_view name) const {
    static const rt::Variant kEmpty;
    if (i < args.size()) return args[i];
    if (!name.empty()) {
        auto it = named.find(Lower(name));
        if (it != named.end()) return it->second;
    }
    return kEmpty;
}

bool ServerCall::Has(size_t i, std::string_view name) const {
    return i < args.size() || (!name.empty() && named.count(Lower(name)) > 0);
}

ServerObject::ServerObject(TestServer& server, std::string typeName, rt::Object* embedded, bool transient)
    : server_(server), typeName_(std::move(typeName)), embedded_(embedded), transient_(transient) {
    // Counted until Release deletes it at zero; the teardown test expects liveTransients back at
    // 0.
    if (transient_) ++server_.liveTransients;
}

ServerObject& ServerObject::Member(std::string name, Getter get, Putter put) {
    // The index in members_ becomes the DISPID minus one; returning *this lets a describer chain
    // calls.
    members_.push_back({Lower(name), std::move(get), std::move(put)});
    return *this;
}

bool ServerObject::Usable(std::string_view call) const {
    if (!freed_) return true;
    ADD_FAILURE() << call << " on the form " << typeName_ << " after its Terminate had returned and freed it";
    return false;
}

bool ServerObject::Closed() const {
    // Only an EmbeddedWorkbook that is not open counts as closed; no workbook, or another kind,
    // reads as open.
    auto* book = dynamic_cast<const embedded::EmbeddedWorkbook*>(workbook_);
    return book != nullptr && !book->IsOpen();
}

void ServerObject::CheckChange(std::string_view member, bool isPut) const {
    // Only objects of guarded workbooks are checked. A put or a listed member counts as a change,
    // so "select" counts while a get of "value" does not.
    if (workbook_ == nullptr || server_.guarded.count(workbook_) == 0) return;
    const bool changes = isPut || std::find(std::begin(kChangingMembers), std::end(kChangingMembers), member) !=
                                      std::end(kChangingMembers);
    if (!changes) return;
    ++server_.foreignChanges;
    ADD_FAILURE() << "the library changed " << typeName_ << "." << member << " of another program workbook";
}

HRESULT ServerObject::QueryInterface(REFIID riid, void** out) {
    if (!Usable("QueryInterface")) {
        *out = nullptr;
        return E_UNEXPECTED;
    }
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG ServerObject::AddRef() {
    // A freed object returns 0 without counting, after Usable has failed the test.
    if (!Usable("AddRef")) return 0;
    return ++references_;
}

void ServerObject::EndAtLastRelease(std::function<void()> terminate) {
    terminate_ = std::move(terminate);
    // With no reference left the Terminate runs now; otherwise Release runs it when the count
    // reaches zero.
    if (references_ == 0) Terminate();
}

// References taken and given back while the Terminate runs change nothing;
// what is still held when it returns decides the form's end.
void ServerObject::Terminate() {
    if (++terminates_ > 1)
        ADD_FAILURE() << "the Terminate of " << typeName_ << " ran again (" << terminates_
                      << " times): a reference taken while it ran was still held after it";
    // Stops a Release inside the callback that drops the count to zero from starting a nested
    // Terminate.
    terminating_ = true;
    // The copy keeps the callable alive if the callback reassigns terminate_ through
    // EndAtLastRelease while it runs.
    const std::function<void()> terminate = terminate_;
    terminate();
    terminating_ = false;
    // Under KeptWhileHeld, a form still referenced after its first or second run stays alive with
    // terminate_ set, so its next last release runs the Terminate again. The third run frees it
    // regardless.
    if (references_ > 0 && server_.formEnd == FormEnd::KeptWhileHeld && terminates_ < kMostTerminates) return;
    // Clearing terminate_ makes TerminatePending false and stops further runs; freed_ makes Usable
    // fail every later call.
    terminate_ = {};
    freed_ = true;
}

ULONG ServerObject::Release() {
    if (!Usable("Release")) return 0;
    const ULONG left = --references_;
    // The Terminate runs before a transient is deleted, so the callback still sees a live object.
    if (left == 0 && terminate_ && !terminating_) Terminate();
    // Kept objects are owned by objects_ or made_ and are never deleted here.
    if (left == 0 && transient_) {
        --server_.liveTransients;
        delete this;
    }
    return left;
}

HRESULT ServerObject::GetTypeInfoCount(UINT* count) {
    if (!Usable("GetTypeInfoCount")) return E_UNEXPECTED;
    *count = 1;
    return S_OK;
}

HRESULT ServerObject::GetTypeInfo(UINT index, LCID, ITypeInfo** out) {
    if (!Usable("GetTypeInfo")) return E_UNEXPECTED;
    if (index != 0) return DISP_E_BADINDEX;
    *out = new NameOnlyTypeInfo(typeName_);
    return S_OK;
}

HRESULT ServerObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!Usable("GetIDsOfNames")) return E_UNEXPECTED;
    if (Closed()) return kDisconnected;
    // Counted only after the closed check, so look-ups on a closed workbook's objects are not
    // counted.
    ++server_.lookUps[typeName_];
    const std::string member = Lower(Narrow(names[0]));
    HRESULT hr = S_OK;
    ids[0] = DISPID_UNKNOWN;
    for (size_t i = 0; i < members_.size(); ++i)
        if (members_[i].name == member) ids[0] = static_cast<DISPID>(i + 1);
    if (ids[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    std::vector<std::string>& arguments = server_.argumentNames[typeName_];
    for (UINT n = 1; n < count; ++n) {
        const std::string argument = Lower(Narrow(names[n]));
        auto it = std::find(arguments.begin(), arguments.end(), argument);
        // Named arguments get per-type ids in first-seen order. "After" seen first is 1000 and
        // "Before" later is 1001, across members of that type. They are numbered even when the
        // member is unknown.
        if (it == arguments.end()) it = arguments.insert(arguments.end(), argument);
        ids[n] = kFirstArgumentId + static_cast<DISPID>(it - arguments.begin());
    }
    return hr;
}

HRESULT ServerObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* exception, UINT*) {
    if (!Usable("Invoke")) return E_UNEXPECTED;
    if (Closed()) return kDisconnected;
    // Counted after both the freed and closed checks; the teardown test compares this total before
    // and after its TearDown.
    ++server_.invokes;
    // The default member: the one named "".
    if (id == DISPID_VALUE) {
        for (size_t i = 0; i < members_.size(); ++i)
            if (members_[i].name.empty()) id = static_cast<DISPID>(i + 1);
    }
    // A member is found by DISPID, or through the default member (the last entry named ""); any
    // other DISPID misses.
    if (id < 1 || static_cast<size_t>(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
    AddRef();  // the object stays while its member runs
    const HRESULT hr = Run(members_[static_cast<size_t>(id - 1)], flags, params, result, exception);
    // If the caller's reference went during the handler, this Release is the one that runs a
    // Terminate or deletes a transient.
    Release();
    return hr;
}

// rgvarg holds arguments in reverse order, with named ones first. With cArgs 3 and cNamedArgs 1,
// rgvarg[0] is the named one, and positional i = 2 then 1 gives args = {rgvarg[2], rgvarg[1]}.
HRESULT ServerObject::Run(const Entry& entry, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception) {
    ServerCall call;
    rt::Variant put;
    try {
        for (UINT i = 0; i < params->cNamedArgs; ++i) {
            const VARIANT& arg = params->rgvarg[i];
            const DISPID named = params->rgdispidNamedArgs[i];
            rt::Variant value = automation::FromVariant(arg, server_);
            if (named == DISPID_PROPERTYPUT) {
                put = std::move(value);
                call.value = &put;
            } else {
                const std::vector<std::string>& arguments = server_.argumentNames[typeName_];
                const auto index = static_cast<size_t>(named - kFirstArgumentId);
                // An id below 1000 or beyond this type's list is not one GetIDsOfNames gave out.
                if (named < kFirstArgumentId || index >= arguments.size()) return DISP_E_PARAMNOTFOUND;
                call.named[arguments[index]] = std::move(value);
            }
        }
        for (UINT i = params->cArgs; i-- > params->cNamedArgs;)
            call.args.push_back(automation::FromVariant(params->rgvarg[i], server_));
        const bool isPut = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        // Checked before the handler runs, so a change to a guarded workbook is recorded even if
        // the handler then throws.
        CheckChange(entry.name, isPut);
        if (isPut) {
            // A put needs both a putter and the DISPID_PROPERTYPUT value.
            if (!entry.put || call.value == nullptr) return DISP_E_MEMBERNOTFOUND;
            entry.put(call);
            return S_OK;
        }
        rt::Variant value = entry.get(call);
        // A caller that discards the result passes null, and only the getter's side effects count.
        if (result != nullptr) automation::ToVariant(value, *result, server_);
        return S_OK;
    } catch (const ServerFailure& failure) {
        // ServerFailure returns its bare HRESULT. An rt::Error becomes DISP_E_EXCEPTION with its
        // number, description and the type name as source.
        return failure.hr;
    } catch (const rt::Error& e) {
        if (exception != nullptr) {
            *exception = EXCEPINFO{};
            exception->scode = automation::CodeOfNumber(e.Number());
            exception->bstrSource = automation::BstrFromUtf8(typeName_);
            exception->bstrDescription = automation::BstrFromUtf8(e.Description());
        }
        return DISP_E_EXCEPTION;
    } catch (const std::exception&) {
        // Nothing but an HRESULT leaves an automation object.
        return E_UNEXPECTED;
    }
}

TestServer::TestServer() = default;
TestServer::~TestServer() = default;

IDispatch* TestServer::Of(rt::Object* embedded) {
    // Nothing maps to null; otherwise the cached object comes back, made on first use.
    if (embedded == nullptr) return nullptr;
    auto it = objects_.find(embedded);
    if (it != objects_.end()) return it->second.get();
    // Starts untyped and memberless; Describe gives it what its embedded kind answers. Handed out
    // without AddRef.
    auto object = std::make_unique<ServerObject>(*this, std::string(), embedded, false);
    ServerObject* out = object.get();
    objects_.emplace(embedded, std::move(object));
    Describe(*out, *embedded);
    return out;
}

ServerObject& TestServer::Make(std::string typeName, rt::Object* embedded) {
    // Kept in made_ and counted in HeldReferences and Referenced.
    made_.push_back(std::make_unique<ServerObject>(*this, std::move(typeName), embedded, false));
    return *made_.back();
}

ServerObject& TestServer::MakeTransient(std::string typeName) {
    // Not kept by the server and starting at zero references; it is deleted only when Release
    // brings the count to zero, so it must be AddRef'd when handed out.
    return *new ServerObject(*this, std::move(typeName), nullptr, true);
}

rt::Object* TestServer::FromDispatch(IDispatch* object) {
    if (object == nullptr) return nullptr;
    auto* served = dynamic_cast<ServerObject*>(object);
    // Any IDispatch the server did not make cannot be mapped back and raises a type mismatch.
    if (served == nullptr) throw rt::Error(rt::errTypeMismatch);
    // A value object maps to itself, so the Variant carries the ServerObject as its rt::Object.
    if (served->Embedded() == nullptr) return served;
    return served->Embedded();
}

IDispatch* TestServer::ToDispatch(rt::Object* object) {
    // A ServerObject passes through unchanged; any other object goes to its cached server object.
    if (auto* served = dynamic_cast<ServerObject*>(object)) return served;
    return Of(object);
}

// Transients are not listed; liveTransients tracks them instead.
std::vector<const ServerObject*> TestServer::Referenced() const {
    std::vector<const ServerObject*> out;
    for (const auto& [embedded, object] : objects_)
        if (object->References() > 0) out.push_back(object.get());
    for (const auto& object : made_)
        if (object->References() > 0) out.push_back(object.get());
    return out;
}

// Only objects_ entries are counted; test-made objects are left out.
int TestServer::PendingTerminates() const {
    int pending = 0;
    for (const auto& [embedded, object] : objects_) pending += object->TerminatePending() ? 1 : 0;
    return pending;
}

// Adds up counts on kept objects only; the teardown test also checks liveTransients for the
// transients.
int64_t TestServer::HeldReferences() const {
    int64_t held = 0;
    for (const auto& [embedded, object] : objects_) held += object->References();
    for (const auto& object : made_) held += object->References();
    return held;
}

}  // namespace kalvo::testing
