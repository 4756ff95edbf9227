// The host object model over OLE Automation: each object of the spreadsheet
// process (an IDispatch) is seen by the library through a wrapper that
// implements its interface of src/host with late-bound calls.
//
// One wrapper per object (by COM identity), so the library's comparisons of
// objects hold; each wrapper holds one reference to its object. An object
// passed into a call is borrowed for that call, as a COM in-parameter is:
// once the outermost call into the library has returned, the host lets go
// of every wrapper the library does not keep (ObjectKeeper: the registered
// objects, the form slots and form states, the refocus target) and of every
// form that is being unloaded, so the platform's Terminate of that form
// follows as it would without the library. Release (the boundary's
// TearDown) lets go of everything.
//
// Letting go can run a form's Terminate, whose code calls in again with the
// dying form. A call that arrives while the host is letting go, and a
// form's Terminate whatever its depth, keeps nothing past its own return:
// it lets go of every wrapper it made before it returns, so no reference to
// the form outlives its Terminate, and nothing is called on the form after
// it (the platform may free the form at once, or run its Terminate again at
// its next last release). Values such as a Range are not kept: they are
// looked up for each use and let go at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/late_binding.h"
#include "automation/owners.h"
#include "automation/values.h"
#include "base/host_services.h"
#include "host/forms.h"
#include "runtime/error.h"
#include "runtime/variant.h"

namespace kalvo::automation {

class AutomationHost;

// What a wrapper stands for. A new type of host object needs: its kind
// here; its platform type name in PlatformTypeName (automation_host.cpp)
// when it has one; a wrapper implementing its interface of src/host in
// workbook_objects.cpp or form_objects.cpp, made by that file's factory
// switch (the other file's switch lists it among the kinds it does not
// make); and its members in the test automation server.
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
inline constexpr size_t kObjectKindCount = static_cast<size_t>(ObjectKind::Other) + 1;

// The kind an object's type name says ("Worksheet", "TextBox", "fmIRol" ...).
ObjectKind KindOfTypeName(std::string_view typeName);
// The control kind of a control's type name ("TextBox" ...), if it is one.
std::optional<host::ControlKind> ControlKindOfTypeName(std::string_view typeName);

using Args = std::initializer_list<rt::Variant>;

// The part every wrapper shares: its object and the late-bound calls on it.
class Dispatched {
public:
    Dispatched(AutomationHost& host, DispatchPtr object, std::string type)
        : host_(host), object_(std::move(object)), type_(std::move(type)) {}
    virtual ~Dispatched() = default;
    Dispatched(const Dispatched&) = delete;
    Dispatched& operator=(const Dispatched&) = delete;

    // The object, or error 91 once the host is lost (LoseHostAfterCalls).
    IDispatch* Dispatch() const;
    // Gives up the reference without a call to the object (it may be gone).
    void Abandon() { object_.Abandon(); }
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

// What the library keeps of the host's objects between calls.
class ObjectKeeper {
public:
    virtual bool Holds(const rt::Object& object) const = 0;
    // The host lets go of the object: the library forgets every mention of it.
    virtual void Forget(const rt::Object& object) = 0;

protected:
    ~ObjectKeeper() = default;
};

class AutomationHost final : public ObjectMapper {
public:
    AutomationHost();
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

    // A call into the library begins. It keeps nothing of its own past its
    // return when it ends a form (its Terminate) or arrives while the host
    // lets go of objects; otherwise, when the outermost call has returned,
    // the host lets go of what the keeper does not hold and of the forms
    // being unloaded.
    struct Call {
        uint64_t firstWrapper = 0;  // the first wrapper the call may make
        bool borrowing = false;     // lets go of every wrapper it made
    };
    Call Enter(bool endsForm) {
        ++depth_;
        return Call{nextWrapper_, endsForm || lettingGo_ > 0};
    }
    void Leave(ObjectKeeper& keeper, const Call& call);
    // The form is being unloaded, or is ending: let go of it once the
    // outermost call has returned.
    void Unloading(const rt::Object& form);

    // Drops every wrapper, and with them every reference held; a call made
    // meanwhile (a form's Terminate) lets go of what it took as it returns.
    void Release();
    // True while a call into the library is under way or the host lets go.
    bool InCall() const { return depth_ > 0 || lettingGo_ > 0; }
    // The library let go of the host while a call was under way (TearDown
    // from inside it): from now on no wrapper reaches its object, so the
    // calls still running end without touching a form that may have ended
    // or a workbook that may have closed; the wrappers stay, for those calls
    // hold them, until the outermost call has returned and everything is
    // let go as Release does.
    void LoseHostAfterCalls() { lost_ = true; }
    bool Lost() const { return lost_; }
    // At the end of the process: the host's objects may be gone, so none is
    // called, not even to be released.
    ~AutomationHost();

private:
    struct Held {
        std::unique_ptr<rt::Object> wrapper;
        uint64_t serial = 0;  // in the order made
        bool unloading = false;
    };
    rt::Object* Wrap(ObjectKind kind, DispatchPtr object);
    std::unique_ptr<rt::Object> Make(ObjectKind kind, DispatchPtr object, std::string type);
    // Lets go of the wrappers `drop` picks, round after round (a form's
    // going may let go of what the library kept for it, a control to
    // refocus), telling the keeper of each when there is one.
    void LetGo(ObjectKeeper* keeper, const std::function<bool(const Held&)>& drop);

    LateBinding late_;
    std::map<IUnknown*, Held> wrappers_;
    int depth_ = 0;
    int lettingGo_ = 0;
    bool lost_ = false;
    uint64_t nextWrapper_ = 0;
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
