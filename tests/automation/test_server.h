// A test automation server: IDispatch objects over the embedded host's
// objects, answering by member name with real VARIANTs, as the spreadsheet
// application's objects answer the library. Each object reports its type
// name through a type information of its own; member names are matched
// without regard to letter case, and so are named arguments.
//
// The server keeps every object it hands out (one per embedded object) and
// counts references, so a test can see that the library gave back every one
// it took. A Range is a value: a new object each time, gone at its last
// release. A form's Terminate runs as the platform runs it: once the form is
// unloaded and its last reference has gone (EndAtLastRelease). References
// taken and given back while it runs change nothing; then the form is freed:
// any later call on it (AddRef, Release and QueryInterface included) fails
// the test, naming the form. Under FormEnd::KeptWhileHeld a form whose
// Terminate returns with a reference still held stays alive instead, and its
// Terminate runs again at the next last release, which fails the test too.
#pragma once

#include <oaidl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "automation/values.h"
#include "runtime/variant.h"

namespace kalvo::testing {

// A member call as a handler sees it.
struct ServerCall {
    std::vector<rt::Variant> args;             // positional, in order
    std::map<std::string, rt::Variant> named;  // by name, lower case
    const rt::Variant* value = nullptr;        // the value of a property put

    // Positional argument i, else the named one, else Empty.
    const rt::Variant& Arg(size_t i, std::string_view name = {}) const;
    bool Has(size_t i, std::string_view name = {}) const;
};

// A failure the handler wants the caller to see as this HRESULT (not as a
// raised error with a description).
struct ServerFailure {
    HRESULT hr;
};

class TestServer;

// What the platform does with a form whose Terminate has returned.
enum class FormEnd {
    Freed,          // frees it at once
    KeptWhileHeld,  // keeps it while a reference is held, and runs Terminate again at its next last release
};
inline std::string_view NameOf(FormEnd end) { return end == FormEnd::Freed ? "Freed" : "KeptWhileHeld"; }
inline void PrintTo(FormEnd end, std::ostream* out) { *out << NameOf(end); }

// Also an rt::Object, so a Variant can carry a value object (a Range) that
// stands for no embedded object.
class ServerObject final : public IDispatch, public rt::Object {
public:
    using Getter = std::function<rt::Variant(ServerCall&)>;
    using Putter = std::function<void(ServerCall&)>;

    ServerObject(TestServer& server, std::string typeName, rt::Object* embedded, bool transient);

    // A member: a getter (property or method) and, for a property that can
    // be written, a putter. The first name given is the default member
    // when named "".
    ServerObject& Member(std::string name, Getter get, Putter put = {});
    const std::string& TypeName() const { return typeName_; }
    void SetTypeName(std::string name) { typeName_ = std::move(name); }
    // The workbook the object belongs to (an embedded workbook), if any.
    void SetWorkbook(const rt::Object* workbook) { workbook_ = workbook; }
    rt::Object* Embedded() const { return embedded_; }
    ULONG References() const { return references_; }
    bool TerminatePending() const { return terminate_ && terminates_ == 0; }
    // Runs the form's Terminate now when nothing references the object,
    // else at its last release; then the form ends as the server's FormEnd
    // says.
    void EndAtLastRelease(std::function<void()> terminate);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** out) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argError) override;

private:
    struct Entry {
        std::string name;
        Getter get;
        Putter put;
    };
    HRESULT Run(const Entry& entry, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception);
    void Terminate();
    // False, and the test failed, when the object has been freed.
    bool Usable(std::string_view call) const;
    // Its workbook has been closed.
    bool Closed() const;
    // A change to a guarded workbook's object fails the test.
    void CheckChange(std::string_view member, bool isPut) const;

    TestServer& server_;
    std::string typeName_;
    rt::Object* embedded_;
    const rt::Object* workbook_ = nullptr;
    bool transient_;
    ULONG references_ = 0;
    std::vector<Entry> members_;
    std::function<void()> terminate_;
    bool terminating_ = false;
    bool freed_ = false;
    int terminates_ = 0;
};

class TestServer final : public automation::ObjectMapper {
public:
    TestServer();
    ~TestServer();

    // The server object of an embedded object (made on first use), null for
    // Nothing. Not referenced: AddRef what you hand out.
    IDispatch* Of(rt::Object* embedded);
    // A server object made by a test (its members its own), kept by the server.
    ServerObject& Make(std::string typeName, rt::Object* embedded = nullptr);
    // A value object: deleted at its last release.
    ServerObject& MakeTransient(std::string typeName);

    // ObjectMapper: a server object to its embedded object (a value object
    // to itself), and back.
    rt::Object* FromDispatch(IDispatch* object) override;
    IDispatch* ToDispatch(rt::Object* object) override;

    // References held on the server's kept objects, in all.
    int64_t HeldReferences() const;
    // The kept objects referenced now.
    std::vector<const ServerObject*> Referenced() const;
    // Forms unloaded whose Terminate waits for their last reference to go.
    int PendingTerminates() const;
    // The forms' Terminates run so far: the entry each ran and its status.
    struct Terminated {
        std::string entry;
        int32_t status;
    };
    std::vector<Terminated> terminated;
    // How a form ends after its Terminate; set before the first unload.
    FormEnd formEnd = FormEnd::Freed;
    // Member look-ups (GetIDsOfNames) answered, by type name.
    std::map<std::string, int> lookUps;
    // Member calls (Invoke) that reached an object, in all.
    int64_t invokes = 0;
    // Another program workbook's: a change to it, its sheets or their
    // ranges fails the test, and is counted.
    std::set<const rt::Object*> guarded;
    int foreignChanges = 0;
    // Ranges alive (made and not yet released).
    int liveTransients = 0;
    // Named arguments' names by type, in DISPID order: one numbering per
    // type, as a type library has it.
    std::map<std::string, std::vector<std::string>> argumentNames;

    // What an object of this embedded kind answers: filled in by
    // server_objects.cpp.
    void Describe(ServerObject& object, rt::Object& embedded);

private:
    std::map<rt::Object*, std::unique_ptr<ServerObject>> objects_;
    std::vector<std::unique_ptr<ServerObject>> made_;
};

}  // namespace kalvo::testing
