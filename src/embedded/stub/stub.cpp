#include "embedded/stub/stub.h"

#include <algorithm>
#include <exception>

#include "embedded/forms_runtime.h"
#include "embedded/host.h"
#include "embedded/workbook.h"
#include "host/form_classes.h"
#include "host/forms.h"
#include "runtime/error.h"

namespace kalvo::embedded {

namespace {

// The services are plain C functions; they reach the host of the attached stub.
EmbeddedHost* servedHost = nullptr;

int32_t KALVO_CALL LoadedFormsService(void** result) {
    if (servedHost != nullptr) *result = static_cast<rt::Object*>(&servedHost->Forms());
    return 0;
}

int32_t KALVO_CALL UnloadFormService(void* form) {
    auto* typed = dynamic_cast<host::Form*>(static_cast<rt::Object*>(form));
    if (servedHost == nullptr || typed == nullptr) return rt::errObjectRequired;
    try {
        servedHost->Forms().Unload(*typed);
        return 0;
    } catch (const rt::Error& e) {
        return e.Number();
    }
}

int32_t KALVO_CALL CreateObjectService(int32_t classNumber, void** result) {
    // The forms' class numbers; a Collection (kClassCollection) this host does not provide.
    const std::string_view className = host::FormClassName(classNumber);
    if (servedHost == nullptr || className.empty()) return 0;
    try {
        *result = static_cast<rt::Object*>(&servedHost->Forms().Add(className));
        return 0;
    } catch (const rt::Error& e) {
        return e.Number();
    }
}

void* AsArgument(rt::Object* object) { return object; }

// The BeforeClose's Cancel, as the host reads it back.
bool Cancelled(const std::vector<rt::Variant>& args) {
    return !args.empty() && args[0].Type() == rt::VarType::Boolean && args[0].AsBool();
}

}  // namespace

WorkbookStub::WorkbookStub(EmbeddedHost& host, KalvoApi api) : host_(&host), api_(api) {
    host_->SetEventSink(this);
    endListener_ = host_->AddEndListener([this] { HostEnded(); });
}

WorkbookStub::~WorkbookStub() {
    if (attached_) Detach();
    if (host_ == nullptr) return;
    host_->RemoveEndListener(endListener_);
    if (host_->EventSink() == this) host_->SetEventSink(nullptr);
    if (servedHost == host_) servedHost = nullptr;
}

void WorkbookStub::HostEnded() {
    // The library must not keep the host's objects past its end.
    if (attached_) Detach();
    if (servedHost == host_) servedHost = nullptr;
    host_ = nullptr;
    carried_ = nullptr;
}

void WorkbookStub::Carry(EmbeddedWorkbook& workbook) { carried_ = &workbook; }

void WorkbookStub::CarryFile(std::string fullName) { carriedFile_ = std::move(fullName); }

int32_t WorkbookStub::Attach(EmbeddedWorkbook& workbook) {
    if (host_ == nullptr) return 0;
    carried_ = &workbook;
    closedDown_ = false;
    servedHost = host_;
    host_->SetThisWorkbook(&workbook);
    api_.RegisterHostObject(kHostObjectWorkbook, AsArgument(&workbook));
    api_.RegisterHostCallback(kServiceLoadedForms, reinterpret_cast<void*>(&LoadedFormsService));
    api_.RegisterHostCallback(kServiceUnloadForm, reinterpret_cast<void*>(&UnloadFormService));
    api_.RegisterHostCallback(kServiceCreateObject, reinterpret_cast<void*>(&CreateObjectService));
    const int32_t status = api_.SetThisWorkbook(AsArgument(&workbook));
    attached_ = status == 1;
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
    if (--depth_ == 0 && host_ != nullptr) host_->Forms().ReleaseUnloadedControls();
    if (onInvoke) onInvoke(name, status);
    return status;
}

rt::Variant WorkbookStub::Call(std::string_view name, std::vector<rt::Variant> args) {
    rt::Variant result;
    Invoke(name, nullptr, args, &result);
    return result;
}

void WorkbookStub::FormEvent(host::Form& form, std::string_view control, std::string_view event,
                             std::vector<rt::Variant>& args) {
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
    if (embedded != carried_) return;
    // The workbook's own code binds the library as its Open begins.
    // A failed bind leaves attached_ false; the library then refuses the event.
    if (event == "Open" && !attached_) (void)Attach(*embedded);
    // After a close the user cancelled at the save prompt, the next event
    // binds again first; not Deactivate, which a close that goes ahead
    // raises after BeforeClose.
    else if (closedDown_ && event != "Deactivate") closedDown_ = Attach(*embedded) != 1;
    Invoke(WorkbookEventName(event), nullptr, args);
    // The close goes ahead as far as the workbook's code can tell.
    if (event == "BeforeClose" && attached_ && !Cancelled(args)) {
        Detach();
        closedDown_ = true;
    }
}

void WorkbookStub::RunMacro(std::string_view name) {
    // A macro a control of the workbook names binds again first after a
    // cancelled close, as the workbook's events do; the timer's does not.
    if (closedDown_ && carried_ != nullptr && carried_->IsOpen()) {
        const std::vector<std::string> macros = carried_->ControlMacros();
        if (std::find(macros.begin(), macros.end(), name) != macros.end()) closedDown_ = Attach(*carried_) != 1;
    }
    std::vector<rt::Variant> none;
    Invoke(name, nullptr, none);
}

}  // namespace kalvo::embedded
