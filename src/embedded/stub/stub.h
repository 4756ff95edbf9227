// The workbook's stub: the few lines of code that live in the workbook and
// connect its events to the library. It reaches the library only through the
// exported functions (a KalvoApi table: linked in, or looked up in the loaded
// shared library).
//
// Events are invoked by the names of contract/entry_names.h; <form> is the
// form's Name. The event's arguments go by reference, so what
// a handler writes into Cancel reaches the host.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "contract/api.h"
#include "contract/entry_names.h"
#include "host/events.h"
#include "runtime/variant.h"

namespace kalvo::embedded {

class EmbeddedHost;
class EmbeddedWorkbook;
class FormsRuntime;

class WorkbookStub final : public host::EventSink {
public:
    // Becomes the host's event sink at once (forms, timers and workbook
    // events); until it carries a workbook it forwards no workbook event.
    WorkbookStub(EmbeddedHost& host, KalvoApi api);
    // The code of a second program workbook's macro project, with its own
    // collection of loaded forms (`forms`) and its own form services. It
    // goes in front of the host's sink: what is not its own (another
    // workbook's events, other forms' events, a macro while its workbook is
    // not the active one) goes on to the sink that was there before.
    WorkbookStub(EmbeddedHost& host, KalvoApi api, FormsRuntime& forms);
    // Tears the library down when it bound it (a stub that goes away leaves
    // nothing bound), and stops being the host's sink.
    ~WorkbookStub() override;
    WorkbookStub(const WorkbookStub&) = delete;
    WorkbookStub& operator=(const WorkbookStub&) = delete;

    // The stub is the code module of one workbook, the program's own: only
    // that workbook's events (Open, Activate, Deactivate, BeforeClose,
    // SheetActivate ...) reach the library; a backup or any other workbook
    // runs none of its handlers.
    //
    // Carry: this workbook carries the stub. When its Open event comes, the
    // stub binds first (Attach), then forwards Workbook_Open, as the real
    // workbook's code does. A BeforeClose that its Cancel does not stop
    // tears the library down after it ran (Detach); should the close still
    // be cancelled (at the platform's save prompt), the workbook's next
    // event but Deactivate, a form's event and a macro bind again before
    // they are forwarded. While the library is not this workbook's (another
    // open workbook keeps it), the stub forwards nothing and tears nothing
    // down; refused so, it does not ask again. Raise Open with EmbeddedWorkbooks::RaiseOpen for
    // a workbook built in memory (the default workbook):
    //     stub.Carry(workbook);
    //     host.Workbooks().RaiseOpen(workbook);
    void Carry(EmbeddedWorkbook& workbook);
    // CarryFile: the workbook that Workbooks.Open creates from this file
    // (its full name as given to Open) carries the stub, and binds in its
    // Open event the same way; so does the file opened again after the
    // workbook it carried has closed:
    //     stub.CarryFile("/work/Kalvo.xlsm");
    //     host.Application().Workbooks().Open("/work/Kalvo.xlsm", false);
    void CarryFile(std::string fullName);
    EmbeddedWorkbook* Carried() const { return carried_; }

    // Carries the workbook and binds now: registers the workbook (kind 3)
    // and the form services (types 1, 2, 4), then SetThisWorkbook; returns
    // its result. Carry + RaiseOpen does this inside the Open event.
    [[nodiscard]] int32_t Attach(EmbeddedWorkbook& workbook);
    // The last call: TearDown. Events still reach the library, which ignores them.
    void Detach();
    // True from a successful Attach until Detach.
    bool Attached() const { return attached_; }
    // The collection of loaded forms of the workbook's macro project.
    FormsRuntime& Forms() const { return *forms_; }

    // Runs a procedure by name; a status of contract/contract.h.
    int32_t Invoke(std::string_view name, host::Form* form, std::vector<rt::Variant>& args,
                   rt::Variant* result = nullptr);
    // A Function's value (the error value 2015 when it failed).
    rt::Variant Call(std::string_view name, std::vector<rt::Variant> args = {});

    const KalvoApi& Api() const { return api_; }
    // Told of every invoke the stub makes, with its status.
    std::function<void(std::string_view name, int32_t status)> onInvoke;

    // host::EventSink
    void FormEvent(host::Form& form, std::string_view control, std::string_view event,
                   std::vector<rt::Variant>& args) override;
    void WorkbookEvent(host::Workbook& workbook, std::string_view event, std::vector<rt::Variant>& args) override;
    void RunMacro(std::string_view name) override;

private:
    // The host ended before the stub: tear down, forget the host.
    void HostEnded();
    // Whether the library is this workbook's; after a cancelled close it is
    // bound again first, when `rebind`.
    bool Ready(bool rebind);

    EmbeddedHost* host_;
    KalvoApi api_;
    FormsRuntime* forms_;
    host::EventSink* next_ = nullptr;  // a second project's: the sink it stands in front of
    int slot_ = 0;                     // which set of form services is this project's
    EmbeddedWorkbook* carried_ = nullptr;
    std::string carriedFile_;
    bool attached_ = false;
    bool closedDown_ = false;  // torn down by a BeforeClose; the workbook may stay open
    int endListener_ = 0;
    int depth_ = 0;  // calls into the library under way (events nest)
};

// A shared library of the boundary loaded with dlopen (the path given as
// UTF-8); its table filled by looking up the exported names. Unloading it
// runs its TearDown. Not on Windows: the DLLs there export the automation
// contract, which the embedded host does not speak.
#ifndef _WIN32
class SharedKalvoLibrary {
public:
    // Throws std::runtime_error when the file cannot be loaded or lacks an export.
    explicit SharedKalvoLibrary(const std::string& path);
    ~SharedKalvoLibrary();
    SharedKalvoLibrary(const SharedKalvoLibrary&) = delete;
    SharedKalvoLibrary& operator=(const SharedKalvoLibrary&) = delete;

    const KalvoApi& Api() const { return api_; }

private:
    void* handle_ = nullptr;
    KalvoApi api_;
};
#endif

}  // namespace kalvo::embedded
