#include "embedded/stub/stub.h"

#include <algorithm>
#include <array>
#include <exception>

#include "embedded/form.h"
#include "embedded/forms_runtime.h"
#include "embedded/host.h"
#include "embedded/workbook.h"
#include "host/form_classes.h"
#include "host/forms.h"
#include "runtime/error.h"

namespace kalvo::embedded {

namespace {

// The services are plain C functions; each macro project's set (Slot)
// reaches that project's collection of loaded forms, while its stub has
// bound the library.
std::array<FormsRuntime*, 2> servedForms{};

template <int Slot>
int32_t KALVO_CALL LoadedFormsService(void** result) {
    if (servedForms[Slot] != nullptr) *result = static_cast<rt::Object*>(servedForms[Slot]);
    return 0;
}

template <int Slot>
int32_t KALVO_CALL UnloadFormService(void* form) {
    auto* typed = dynamic_cast<host::Form*>(static_cast<rt::Object*>(form));
    if (servedForms[Slot] == nullptr || typed == nullptr) return rt::errObjectRequired;
    try {
        servedForms[Slot]->Unload(*typed);
        return 0;
    } catch (const rt::Error& e) {
        return e.Number();
    }
}

template <int Slot>
int32_t KALVO_CALL CreateObjectService(int32_t classNumber, void** result) {
    // The forms' class numbers; a Collection (kClassCollection) this host does not provide.
    const std::string_view className = host::FormClassName(classNumber);
    if (servedForms[Slot] == nullptr || className.empty()) return 0;
    try {
        *result = static_cast<rt::Object*>(&servedForms[Slot]->Add(className));
        return 0;
    } catch (const rt::Error& e) {
        return e.Number();
    }
}

struct Services {
    void* loadedForms;
    void* unloadForm;
    void* createObject;
};

template <int Slot>
Services ServicesOf() {
    return {reinterpret_cast<void*>(&LoadedFormsService<Slot>), reinterpret_cast<void*>(&UnloadFormService<Slot>),
            reinterpret_cast<void*>(&CreateObjectService<Slot>)};
}

const std::array<Services, 2> kServices{ServicesOf<0>(), ServicesOf<1>()};

void* AsArgument(rt::Object* object) { return object; }

// The BeforeClose's Cancel, as the host reads it back.
bool Cancelled(const std::vector<rt::Variant>& args) {
    return !args.empty() && args[0].Type() == rt::VarType::Boolean && args[0].AsBool();
}

}  // namespace

WorkbookStub::WorkbookStub(EmbeddedHost& host, KalvoApi api) : host_(&host), api_(api), forms_(&host.Forms()) {
    host_->SetEventSink(this);
    endListener_ = host_->AddEndListener([this] { HostEnded(); });
}

WorkbookStub::WorkbookStub(EmbeddedHost& host, KalvoApi api, FormsRuntime& forms)
    : host_(&host), api_(api), forms_(&forms), next_(host.EventSink()), slot_(1) {
    host_->SetEventSink(this);
    forms_->SetEventSink(this);
    endListener_ = host_->AddEndListener([this] { HostEnded(); });
}

WorkbookStub::~WorkbookStub() {
    if (attached_) Detach();
    if (servedForms[slot_] == forms_) servedForms[slot_] = nullptr;
    if (host_ == nullptr) return;
    host_->RemoveEndListener(endListener_);
    if (host_->EventSink() == this) host_->SetEventSink(next_);
    if (forms_->EventSink() == this) forms_->SetEventSink(nullptr);
}

void WorkbookStub::HostEnded() {
    // The library must not keep the host's objects past its end.
    if (attached_) Detach();
    if (servedForms[slot_] == forms_) servedForms[slot_] = nullptr;
    host_ = nullptr;
    carried_ = nullptr;
}

void WorkbookStub::Carry(EmbeddedWorkbook& workbook) { carried_ = &workbook; }

void WorkbookStub::CarryFile(std::string fullName) { carriedFile_ = std::move(fullName); }

int32_t WorkbookStub::Attach(EmbeddedWorkbook& workbook) {
    if (host_ == nullptr) return 0;
    carried_ = &workbook;
    closedDown_ = false;
    servedForms[slot_] = forms_;
    EmbeddedWorkbook* const before = host_->ThisWorkbook();
    host_->SetThisWorkbook(&workbook);
    const Services& services = kServices[static_cast<size_t>(slot_)];
    api_.RegisterHostObject(kHostObjectWorkbook, AsArgument(&workbook));
    api_.RegisterHostCallback(kServiceLoadedForms, services.loadedForms);
    api_.RegisterHostCallback(kServiceUnloadForm, services.unloadForm);
    api_.RegisterHostCallback(kServiceCreateObject, services.createObject);
    const int32_t status = api_.SetThisWorkbook(AsArgument(&workbook));
    attached_ = status == 1;
    // Another workbook keeps the library: it stays the program's.
    if (status == kBoundToAnotherWorkbook) host_->SetThisWorkbook(before);
    return status;
}

void WorkbookStub::Detach() {
    api_.TearDown();
    attached_ = false;
}

int32_t WorkbookStub::Invoke(std::string_view name, host::Form* form, std::vector<rt::Variant>& args,
                             rt::Variant* result) {
    const std::string cname(name);
    ++depth_;
    const int32_t status =
        api_.KalvoInvoke(cname.c_str(), form == nullptr ? nullptr : AsArgument(form), AsKalvoVariant(args.data()),
                         static_cast<int32_t>(args.size()), AsKalvoVariant(result));
    // Once the outermost call has returned, nothing in the library can still
    // be working with the controls of a form it unloaded.
    if (--depth_ == 0 && host_ != nullptr) forms_->ReleaseUnloadedControls();
    if (onInvoke) onInvoke(name, status);
    return status;
}

rt::Variant WorkbookStub::Call(std::string_view name, std::vector<rt::Variant> args) {
    rt::Variant result;
    Invoke(name, nullptr, args, &result);
    return result;
}

bool WorkbookStub::Ready(bool rebind) {
    if (closedDown_ && rebind && carried_ != nullptr && carried_->IsOpen()) {
        const int32_t status = Attach(*carried_);
        // Refused because another workbook keeps the library: told once.
        closedDown_ = status != 1 && status != kBoundToAnotherWorkbook;
    }
    return attached_;
}

void WorkbookStub::FormEvent(host::Form& form, std::string_view control, std::string_view event,
                             std::vector<rt::Variant>& args) {
    auto* embedded = dynamic_cast<EmbeddedForm*>(&form);
    if (next_ != nullptr && (embedded == nullptr || &embedded->Runtime() != forms_)) {
        next_->FormEvent(form, control, event, args);
        return;
    }
    if (!Ready(true)) return;
    Invoke(FormEventName(form.Name(), control, event), &form, args);
}

void WorkbookStub::WorkbookEvent(host::Workbook& workbook, std::string_view event, std::vector<rt::Variant>& args) {
    auto* embedded = dynamic_cast<EmbeddedWorkbook*>(&workbook);
    if (embedded == nullptr) return;
    // The file's workbook, opened while the stub carries no open workbook
    // (none yet, or the one it carried has closed and the file is opened
    // again: the closed one's binding has ended with it).
    if (event == "Open" && (carried_ == nullptr || !carried_->IsOpen()) && !carriedFile_.empty() &&
        embedded->FullName() == carriedFile_) {
        if (attached_) Detach();
        carried_ = embedded;
    }
    if (embedded != carried_) {
        if (next_ != nullptr) next_->WorkbookEvent(workbook, event, args);
        return;
    }
    // The workbook's own code binds the library as its Open begins, and
    // goes no further when it could not.
    if (event == "Open") {
        if (!attached_ && Attach(*embedded) != 1) return;
    } else if (!Ready(event != "Deactivate")) {
        // Not Deactivate: a close that goes ahead raises it after BeforeClose.
        return;
    }
    Invoke(WorkbookEventName(event), nullptr, args);
    // The close goes ahead as far as the workbook's code can tell.
    if (event == "BeforeClose" && attached_ && !Cancelled(args)) {
        Detach();
        closedDown_ = true;
    }
}

void WorkbookStub::RunMacro(std::string_view name) {
    // A second project runs the macros of its own workbook while it is the
    // active one; the rest are the project's before it.
    if (next_ != nullptr && (host_ == nullptr || carried_ == nullptr || host_->Workbooks().Active() != carried_)) {
        next_->RunMacro(name);
        return;
    }
    if (!Ready(true)) return;
    std::vector<rt::Variant> none;
    Invoke(name, nullptr, none);
}

}  // namespace kalvo::embedded
