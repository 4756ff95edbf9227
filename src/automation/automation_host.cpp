#include "automation/automation_host.h"

#include <array>
#include <utility>

#include "automation/wrappers.h"
#include "contract/kalvocore.h"
#include "host/form_classes.h"
#include "host/forms.h"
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

constexpr std::array<std::pair<std::string_view, ObjectKind>, 15> kTypeNames{{
    {"Application", ObjectKind::Application},
    {"Workbooks", ObjectKind::Workbooks},
    {"Workbook", ObjectKind::Workbook},
    {"Sheets", ObjectKind::Sheets},
    {"Worksheet", ObjectKind::Worksheet},
    {"PageSetup", ObjectKind::PageSetup},
    {"Shape", ObjectKind::Shape},
    {"FillFormat", ObjectKind::FillFormat},
    {"OLEObject", ObjectKind::OleObject},
    {"Window", ObjectKind::Window},
    {"CommandBars", ObjectKind::CommandBars},
    {"CommandBar", ObjectKind::CommandBar},
    {"FileDialog", ObjectKind::FileDialog},
    {"FileDialogFilters", ObjectKind::FileDialogFilters},
    {"UserForm", ObjectKind::Form},
}};

// The form services of the automation contract (contract/kalvocore.h): objects
// as IDispatch*, returned ones as new references.

class AutomationServiceCalls final : public HostServiceCalls {
public:
    explicit AutomationServiceCalls(AutomationHost& host) : host_(host) {}
    rt::Object* LoadedForms(void* function) const override {
        DispatchPtr forms = DispatchPtr::Adopted(reinterpret_cast<KalvoLoadedFormsFn>(function)());
        if (!forms) return nullptr;
        return &host_.As<host::UserForms>(ObjectKind::UserForms, std::move(forms));
    }
    int32_t UnloadForm(void* function, host::Form& form) const override {
        return reinterpret_cast<KalvoUnloadFormFn>(function)(host_.ToDispatch(&form));
    }
    rt::Object* CreateObject(void* function, int32_t classNumber) const override {
        DispatchPtr created = DispatchPtr::Adopted(reinterpret_cast<KalvoCreateObjectFn>(function)(classNumber));
        if (!created) return nullptr;
        return host_.FromDispatch(created.Get());
    }

private:
    AutomationHost& host_;
};

}  // namespace

ObjectKind KindOfTypeName(std::string_view typeName) {
    for (const auto& [name, kind] : kTypeNames)
        if (name == typeName) return kind;
    for (host::ControlKind kind :
         {host::ControlKind::TextBox, host::ControlKind::ComboBox, host::ControlKind::CheckBox,
          host::ControlKind::OptionButton, host::ControlKind::Label, host::ControlKind::CommandButton,
          host::ControlKind::Frame, host::ControlKind::MultiPage, host::ControlKind::Page})
        if (host::TypeName(kind) == typeName) return ObjectKind::Control;
    if (host::FormIndex(typeName) >= 0) return ObjectKind::Form;
    return ObjectKind::Other;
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

AutomationHost::~AutomationHost() { Release(); }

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
    // COM identity: the IUnknown every interface of the object answers with.
    IUnknown* identity = nullptr;
    if (FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))))
        throw rt::Error(rt::errTypeMismatch);
    identity->Release();  // the wrapper's reference keeps it alive
    if (auto it = wrappers_.find(identity); it != wrappers_.end()) return it->second.get();

    std::string type = TypeNameOf(object.Get());
    // The type name says what the object is; the caller's expectation
    // stands in for objects that do not tell.
    const ObjectKind named = KindOfTypeName(type);
    if (named != ObjectKind::Other) kind = named;
    if (type.empty()) type = "?" + std::to_string(static_cast<int>(kind));
    std::unique_ptr<rt::Object> wrapper = Make(kind, std::move(object), std::move(type));
    rt::Object* out = wrapper.get();
    wrappers_.emplace(identity, std::move(wrapper));
    return out;
}

std::unique_ptr<rt::Object> AutomationHost::Make(ObjectKind kind, DispatchPtr object, std::string type) {
    if (kind == ObjectKind::Other) return MakeWrapper<OtherObject>(*this, std::move(object), std::move(type));
    if (auto made = MakeWorkbookObject(*this, kind, object, type)) return made;
    if (auto made = MakeFormObject(*this, kind, object, type)) return made;
    return MakeWrapper<OtherObject>(*this, std::move(object), std::move(type));
}

void AutomationHost::Release() {
    // Moved out first: a wrapper's release may call back into the host.
    auto wrappers = std::move(wrappers_);
    wrappers_.clear();
    wrappers.clear();
    late_.Forget();
    unloadService_ = nullptr;
}

}  // namespace kalvo::automation
