// The host object model over OLE Automation: each object of the spreadsheet
// process (an IDispatch) is seen by the library through a wrapper that
// implements its interface of src/host with late-bound calls.
//
// One wrapper per object (by COM identity), so the library's comparisons of
// objects hold; each wrapper holds one reference to its object. The host
// keeps them all until Release, which the boundary's TearDown calls: then no
// reference is held. Values such as a Range are not kept: they are looked up
// for each use and let go at once.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "automation/dispatch_ptr.h"
#include "automation/late_binding.h"
#include "automation/values.h"
#include "base/host_services.h"
#include "runtime/error.h"
#include "runtime/variant.h"

namespace kalvo::automation {

class AutomationHost;

// What a wrapper stands for.
enum class ObjectKind {
    Application,
    Workbooks,
    Workbook,
    Sheets,
    Worksheet,
    PageSetup,
    Shape,
    FillFormat,
    OleObject,
    Window,
    CommandBars,
    CommandBar,
    FileDialog,
    FileDialogFilters,
    UserForms,
    Form,
    Control,
    Other,
};

// The kind an object's type name says ("Worksheet", "TextBox", "fmIRol" ...).
ObjectKind KindOfTypeName(std::string_view typeName);

using Args = std::initializer_list<rt::Variant>;

// The part every wrapper shares: its object and the late-bound calls on it.
class Dispatched {
public:
    Dispatched(AutomationHost& host, DispatchPtr object, std::string type)
        : host_(host), object_(std::move(object)), type_(std::move(type)) {}
    virtual ~Dispatched() = default;
    Dispatched(const Dispatched&) = delete;
    Dispatched& operator=(const Dispatched&) = delete;

    IDispatch* Dispatch() const { return object_.Get(); }
    // The type its member names are looked up under.
    const std::string& Type() const { return type_; }

protected:
    rt::Variant Get(std::string_view member, Args args = {}) const;
    DispatchPtr Fetch(std::string_view member, Args args = {}) const;
    void Put(std::string_view member, const rt::Variant& value) const;
    rt::Variant Call(std::string_view member, Args args = {}, std::span<const NamedArgument> named = {}) const;
    std::string String(std::string_view member) const;
    bool Bool(std::string_view member) const;
    int32_t Long(std::string_view member) const;
    double Double(std::string_view member) const;
    // The wrapper of the object a member returns, of the kind given.
    template <class W>
    W& Wrapped(ObjectKind kind, std::string_view member, Args args = {}) const;

    AutomationHost& host_;

private:
    DispatchPtr object_;
    std::string type_;
};

class AutomationHost final : public ObjectMapper {
public:
    AutomationHost();
    ~AutomationHost();
    AutomationHost(const AutomationHost&) = delete;
    AutomationHost& operator=(const AutomationHost&) = delete;

    LateBinding& Late() { return late_; }

    // ObjectMapper: any object, wrapped by the kind its type name says
    // (an object of no kind known here still crosses, as itself).
    rt::Object* FromDispatch(IDispatch* object) override;
    IDispatch* ToDispatch(rt::Object* object) override;

    // The wrapper of an object of a known kind; 13 when the object already
    // has a wrapper of another kind.
    template <class W>
    W& As(ObjectKind kind, DispatchPtr object) {
        auto* typed = dynamic_cast<W*>(Wrap(kind, std::move(object)));
        if (typed == nullptr) throw rt::Error(rt::errTypeMismatch);
        return *typed;
    }

    // The form services of the automation contract.
    const HostServiceCalls& ServiceCalls() const { return *services_; }
    // The unload service, for the loaded-forms collection's Unload.
    void SetUnloadService(void* function) { unloadService_ = function; }
    void* UnloadService() const { return unloadService_; }

    // Drops every wrapper, and with them every reference held.
    void Release();

private:
    rt::Object* Wrap(ObjectKind kind, DispatchPtr object);
    std::unique_ptr<rt::Object> Make(ObjectKind kind, DispatchPtr object, std::string type);

    LateBinding late_;
    std::map<IUnknown*, std::unique_ptr<rt::Object>> wrappers_;
    std::unique_ptr<HostServiceCalls> services_;
    void* unloadService_ = nullptr;
};

// An error that escaped the library's procedure, shown as the platform
// shows an unhandled macro error: a message box with the critical icon
// naming the error's number, its text and the procedure, owned by the
// application's window when the library knows the application.
void ShowEscapedError(AutomationHost& host, rt::Object* application, const rt::Error& error,
                      std::string_view procedure) noexcept;

template <class W>
W& Dispatched::Wrapped(ObjectKind kind, std::string_view member, Args args) const {
    return host_.template As<W>(kind, Fetch(member, args));
}

}  // namespace kalvo::automation
