#include "automation/automation_host.h"

#include <array>
#include <utility>

#include "automation/wrappers.h"
#include "contract/kalvocore.h"
#include "host/form_classes.h"
#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo::automation {

namespace {

// An object of no kind known here: it crosses as itself (a Collection the
// host created, say) and back.
class OtherObject final : public rt::Object, public Dispatched {
public:
    using Dispatched::Dispatched;
};

// The type name the platform gives an object of the kind; "" for the kinds
// that have none of their own (a control's is its control kind's, a form's
// its class).
constexpr std::string_view PlatformTypeName(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Application: return "Application";
    case ObjectKind::Workbooks: return "Workbooks";
    case ObjectKind::Workbook: return "Workbook";
    case ObjectKind::Sheets: return "Sheets";
    case ObjectKind::Worksheet: return "Worksheet";
    case ObjectKind::PageSetup: return "PageSetup";
    case ObjectKind::Shape: return "Shape";
    case ObjectKind::FillFormat: return "FillFormat";
    case ObjectKind::OleObject: return "OLEObject";
    case ObjectKind::Window: return "Window";
    case ObjectKind::CommandBars: return "CommandBars";
    case ObjectKind::CommandBar: return "CommandBar";
    case ObjectKind::FileDialog: return "FileDialog";
    case ObjectKind::FileDialogFilters: return "FileDialogFilters";
    case ObjectKind::Form: return "UserForm";
    case ObjectKind::UserForms:
    case ObjectKind::Control:
    case ObjectKind::Other: return {};
    }
    return {};
}

constexpr std::array<std::string_view, kObjectKindCount> kTypeNames = [] {
    std::array<std::string_view, kObjectKindCount> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = PlatformTypeName(static_cast<ObjectKind>(i));
    return names;
}();

constexpr std::array kControlKinds{
    host::ControlKind::TextBox,      host::ControlKind::ComboBox,  host::ControlKind::CheckBox,
    host::ControlKind::OptionButton, host::ControlKind::Label,     host::ControlKind::CommandButton,
    host::ControlKind::Frame,        host::ControlKind::MultiPage, host::ControlKind::Page,
};

// The form services of the automation contract (contract/kalvocore.h):
// objects as IDispatch*, handed back through the result as new references.

// Calls a service that hands back an object: owned from the start, so a
// failing service's object is released too.
template <class Call>
DispatchPtr Given(Call call) {
    IDispatch* result = nullptr;
    const int32_t error = call(&result);
    DispatchPtr given = DispatchPtr::Adopted(result);
    RaiseServiceError(error);
    return given;
}

class AutomationServiceCalls final : public HostServiceCalls {
public:
    explicit AutomationServiceCalls(AutomationHost& host) : host_(host) {}
    rt::Object* LoadedForms(void* function) const override {
        DispatchPtr forms = Given(reinterpret_cast<KalvoLoadedFormsFn>(function));
        if (!forms) return nullptr;
        return &host_.As<host::UserForms>(ObjectKind::UserForms, std::move(forms));
    }
    int32_t UnloadForm(void* function, host::Form& form) const override {
        return reinterpret_cast<KalvoUnloadFormFn>(function)(host_.ToDispatch(&form));
    }
    rt::Object* CreateObject(void* function, int32_t classNumber) const override {
        DispatchPtr created = Given(
            [&](IDispatch** result) { return reinterpret_cast<KalvoCreateObjectFn>(function)(classNumber, result); });
        if (!created) return nullptr;
        return host_.FromDispatch(created.Get());
    }

private:
    AutomationHost& host_;
};

}  // namespace

ObjectKind KindOfTypeName(std::string_view typeName) {
    if (typeName.empty()) return ObjectKind::Other;
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (kTypeNames[i] == typeName) return static_cast<ObjectKind>(i);
    if (ControlKindOfTypeName(typeName)) return ObjectKind::Control;
    if (host::FormIndex(typeName) >= 0) return ObjectKind::Form;
    return ObjectKind::Other;
}

std::optional<host::ControlKind> ControlKindOfTypeName(std::string_view typeName) {
    for (host::ControlKind kind : kControlKinds)
        if (host::TypeName(kind) == typeName) return kind;
    return std::nullopt;
}

IDispatch* Dispatched::Dispatch() const {
    if (host_.Lost()) throw rt::Error(rt::errObjectNotSet);
    return object_.Get();
}

rt::Variant Dispatched::Get(std::string_view member, Args args) const {
    return host_.Late().Get(Dispatch(), type_, member, std::span(args.begin(), args.size()));
}
DispatchPtr Dispatched::Fetch(std::string_view member, Args args) const {
    return host_.Late().GetDispatch(Dispatch(), type_, member, std::span(args.begin(), args.size()));
}
void Dispatched::Put(std::string_view member, const rt::Variant& value) const {
    host_.Late().Put(Dispatch(), type_, member, value);
}
rt::Variant Dispatched::Call(std::string_view member, Args args, std::span<const NamedArgument> named) const {
    return host_.Late().Call(Dispatch(), type_, member, std::span(args.begin(), args.size()), named);
}
std::string Dispatched::String(std::string_view member) const { return rt::CStr(Get(member)); }
bool Dispatched::Bool(std::string_view member) const { return rt::CBool(Get(member)); }
int32_t Dispatched::Long(std::string_view member) const { return rt::CLng(Get(member)); }
double Dispatched::Double(std::string_view member) const { return rt::CDbl(Get(member)); }

AutomationHost::AutomationHost() : late_(*this), services_(std::make_unique<AutomationServiceCalls>(*this)) {}

AutomationHost::~AutomationHost() {
    for (auto& [identity, held] : wrappers_) dynamic_cast<Dispatched&>(*held.wrapper).Abandon();
}

rt::Object* AutomationHost::FromDispatch(IDispatch* object) {
    if (object == nullptr) return nullptr;
    return Wrap(ObjectKind::Other, DispatchPtr::Borrowed(object));
}

IDispatch* AutomationHost::ToDispatch(rt::Object* object) {
    if (object == nullptr) return nullptr;
    auto* dispatched = dynamic_cast<Dispatched*>(object);
    if (dispatched == nullptr) throw rt::Error(rt::errTypeMismatch);
    return dispatched->Dispatch();
}

rt::Object* AutomationHost::Wrap(ObjectKind kind, DispatchPtr object) {
    if (!object) throw rt::Error(rt::errObjectNotSet);
    // COM identity: the IUnknown every interface of the object answers with
    // (the wrapper's reference keeps it alive while it is a key).
    const ComPtr<IUnknown> identity = ComPtr<IUnknown>::Queried(object.Get(), IID_IUnknown);
    if (!identity) throw rt::Error(rt::errTypeMismatch);
    if (auto it = wrappers_.find(identity.Get()); it != wrappers_.end()) return it->second.wrapper.get();

    std::string type = TypeNameOf(object.Get());
    // The type name says what the object is; the caller's expectation
    // stands in for objects that do not tell.
    const ObjectKind named = KindOfTypeName(type);
    if (named != ObjectKind::Other) kind = named;
    if (type.empty()) type = "?" + std::to_string(static_cast<int>(kind));
    std::unique_ptr<rt::Object> wrapper = Make(kind, std::move(object), std::move(type));
    rt::Object* out = wrapper.get();
    wrappers_.emplace(identity.Get(), Held{std::move(wrapper), nextWrapper_++});
    return out;
}

std::unique_ptr<rt::Object> AutomationHost::Make(ObjectKind kind, DispatchPtr object, std::string type) {
    if (kind == ObjectKind::Other) return MakeWrapper<OtherObject>(*this, std::move(object), std::move(type));
    if (auto made = MakeWorkbookObject(*this, kind, object, type)) return made;
    if (auto made = MakeFormObject(*this, kind, object, type)) return made;
    return MakeWrapper<OtherObject>(*this, std::move(object), std::move(type));
}

void AutomationHost::Unloading(const rt::Object& form) {
    for (auto& [identity, held] : wrappers_)
        if (held.wrapper.get() == &form) held.unloading = true;
}

void AutomationHost::LetGo(ObjectKeeper* keeper, const std::function<bool(const Held&)>& drop) {
    ++lettingGo_;
    struct Done {
        int& lettingGo;
        ~Done() { --lettingGo; }
    } done{lettingGo_};
    for (;;) {
        // Taken out of the map before they are released: a release may run
        // a form's Terminate, which calls in again and may wrap the form
        // anew; that call lets go of its own wrappers itself.
        std::vector<std::unique_ptr<rt::Object>> dropped;
        for (auto it = wrappers_.begin(); it != wrappers_.end();) {
            if (drop(it->second)) {
                dropped.push_back(std::move(it->second.wrapper));
                it = wrappers_.erase(it);
            } else {
                ++it;
            }
        }
        if (dropped.empty()) return;
        if (keeper != nullptr)
            for (const auto& wrapper : dropped) keeper->Forget(*wrapper);
    }
}

void AutomationHost::Leave(ObjectKeeper& keeper, const Call& call) {
    --depth_;
    if (call.borrowing) LetGo(&keeper, [&](const Held& held) { return held.serial >= call.firstWrapper; });
    if (depth_ > 0 || lettingGo_ > 0) return;
    if (!lost_) LetGo(&keeper, [&](const Held& held) { return held.unloading || !keeper.Holds(*held.wrapper); });
    // Lost during the call, or in a Terminate that letting go just ran.
    if (!lost_) return;
    LetGo(&keeper, [](const Held&) { return true; });
    late_.Forget();
    unloadService_ = nullptr;
    lost_ = false;
}

void AutomationHost::Release() {
    LetGo(nullptr, [](const Held&) { return true; });
    late_.Forget();
    unloadService_ = nullptr;
}

}  // namespace kalvo::automation
