// The embedded host: the in-memory platform the library runs on in tests and
// in the kalvo command. It owns the application and its workbooks, the
// scripted user interface, the clock and timers, the display and the forms
// side, and delivers events to one EventSink.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/application.h"
#include "embedded/clock.h"
#include "embedded/persistence.h"
#include "embedded/picture_loader.h"
#include "embedded/scripted_display.h"
#include "embedded/scripted_ui.h"
#include "host/events.h"
#include "host/worksheet.h"

namespace kalvo::embedded {

class FormsRuntime;  // the forms side: embedded/forms_runtime.h

// One ExportAsFixedFormat call: the sheets exported (a selected group or one
// sheet) and the arguments.
struct ExportRecord {
    std::string workbookName;
    std::vector<std::string> sheetNames;
    host::FixedFormatExport options;
    std::optional<rt::Date> at;  // the host clock's time: the document's creation date
};

class EmbeddedHost {
public:
    EmbeddedHost();
    ~EmbeddedHost();
    EmbeddedHost(const EmbeddedHost&) = delete;
    EmbeddedHost& operator=(const EmbeddedHost&) = delete;

    EmbeddedApplication& Application() { return *application_; }
    EmbeddedWorkbooks& Workbooks() { return application_->Books(); }
    ScriptedUi& Ui() { return ui_; }
    EmbeddedDisplay& Display() { return display_; }
    const EmbeddedDisplay& Display() const { return display_; }
    // The scripted clock: Application.Now reads it. The runtime's own clock
    // (rt::Now) is not touched: another host may be alive.
    ScriptedClock& Clock() { return clock_; }
    TimerQueue& Timers() { return timers_; }

    // Where Save, SaveAs and Open go; an InMemoryPersistence by default.
    WorkbookPersistence& Persistence() { return *persistence_; }
    void SetPersistence(std::unique_ptr<WorkbookPersistence> persistence);

    // The program's own workbook (the one the library is bound to).
    EmbeddedWorkbook* ThisWorkbook() { return thisWorkbook_; }
    void SetThisWorkbook(EmbeddedWorkbook* workbook) { thisWorkbook_ = workbook; }

    host::EventSink* EventSink() const { return sink_; }
    // The one sink for workbook, form and timer events (the forms side too).
    void SetEventSink(host::EventSink* sink);
    // Delivers a workbook event to the sink while events are enabled.
    void RaiseWorkbookEvent(host::Workbook& workbook, std::string_view event, std::vector<rt::Variant>& args);

    // Runs the timers due at the clock's time through EventSink::RunMacro.
    int RunDueTimers();
    // Called by the scripted user after each action; by default runs the due timers.
    void AfterUserAction();
    void SetAfterUserAction(std::function<void()> hook) { afterUserAction_ = std::move(hook); }

    // ExportAsFixedFormat calls, in order; the renderer (when set) is called
    // for each and may raise rt::Error 1004 when the file cannot be written.
    const std::vector<ExportRecord>& Exports() const { return exports_; }
    using ExportRenderer = std::function<void(const ExportRecord&, EmbeddedWorkbook&)>;
    void SetExportRenderer(ExportRenderer renderer) { renderer_ = std::move(renderer); }
    void RecordExport(ExportRecord record, EmbeddedWorkbook& workbook);

    // The picture loader behind Fill.UserPicture and the renderer: the
    // sniffing one until another is installed (it must outlive the host's sheets).
    const PictureLoader& Pictures() const { return pictures_ != nullptr ? *pictures_ : SniffingPictureLoader(); }
    void SetPictureLoader(std::shared_ptr<const PictureLoader> loader) { pictures_ = std::move(loader); }

    // The forms side: the loaded forms and their designs. Its scripted user's
    // actions end in AfterUserAction.
    FormsRuntime& Forms() { return *forms_; }

    // Called when the host ends, while its objects are still alive, in the
    // order added: whoever handed its objects to a library takes them back.
    int AddEndListener(std::function<void()> listener);
    void RemoveEndListener(int id);

private:
    ScriptedUi ui_;
    EmbeddedDisplay display_;
    ScriptedClock clock_;
    TimerQueue timers_;
    std::unique_ptr<WorkbookPersistence> persistence_;
    host::EventSink* sink_ = nullptr;
    std::unique_ptr<EmbeddedApplication> application_;
    EmbeddedWorkbook* thisWorkbook_ = nullptr;
    std::function<void()> afterUserAction_;
    std::vector<ExportRecord> exports_;
    ExportRenderer renderer_;
    std::shared_ptr<const PictureLoader> pictures_;
    std::vector<std::pair<int, std::function<void()>>> endListeners_;
    int nextEndListener_ = 1;
    // Declared last: forms go before the workbooks they may refer to.
    std::unique_ptr<FormsRuntime> forms_;
};

}  // namespace kalvo::embedded
