#include "embedded/stub/stub.h"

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

void* KALVO_CALL LoadedFormsService() {
    if (servedHost == nullptr) return nullptr;
    return static_cast<rt::Object*>(&servedHost->Forms());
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

void* KALVO_CALL CreateObjectService(int32_t classNumber) {
    // The forms' class numbers; a Collection (kClassCollection) this host does not provide.
    const std::string_view className = host::FormClassName(classNumber);
    if (servedHost == nullptr || className.empty()) return nullptr;
    try {
        return static_cast<rt::Object*>(&servedHost->Forms().Add(className));
    } catch (const rt::Error&) {
        return nullptr;
    }
}

void* AsArgument(rt::Object* object) { return object; }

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
    Invoke(WorkbookEventName(event), nullptr, args);
}

void WorkbookStub::RunMacro(std::string_view name) {
    std::vector<rt::Variant> none;
    Invoke(name, nullptr, none);
}

}  // namespace kalvo::embedded
