/*
 * Builds the embedded host with its clock at a fixed start and in-memory persistence. It wires the
 * forms runtime's after-action hook back to the host's own hook, whose default runs the due
 * timers. When the host ends, its end listeners run before the forms go.
 */
#include "embedded/host.h"

#include "embedded/forms_runtime.h"

namespace kalvo::embedded {

namespace {
// 1 January 2025, 09:00: a fixed start so that tests see the same times.
constexpr rt::Date kClockStart{45658.375};
}  // namespace

EmbeddedHost::EmbeddedHost()
    : clock_(kClockStart),
      persistence_(std::make_unique<InMemoryPersistence>()),
      application_(std::make_unique<EmbeddedApplication>(*this)),
      afterUserAction_([this] { RunDueTimers(); }),
      forms_(std::make_unique<FormsRuntime>()) {
    // Routing through AfterUserAction means a hook set later with SetAfterUserAction also serves
    // the forms.
    forms_->afterUserAction = [this] { AfterUserAction(); };
}

EmbeddedHost::~EmbeddedHost() {
    // A listener may remove others (or itself) while the host ends.
    while (!endListeners_.empty()) {
        // The listener is taken out of the list before it runs, so the loop stays sound when it
        // removes others or itself; a listener it adds runs too.
        auto listener = std::move(endListeners_.front().second);
        endListeners_.erase(endListeners_.begin());
        listener();
    }
    forms_.reset();
}

int EmbeddedHost::AddEndListener(std::function<void()> listener) {
    endListeners_.emplace_back(nextEndListener_, std::move(listener));
    return nextEndListener_++;
}

void EmbeddedHost::RemoveEndListener(int id) {
    std::erase_if(endListeners_, [id](const auto& entry) { return entry.first == id; });
}

void EmbeddedHost::SetEventSink(host::EventSink* sink) {
    sink_ = sink;
    forms_->SetEventSink(sink);
}

void EmbeddedHost::SetPersistence(std::unique_ptr<WorkbookPersistence> persistence) {
    persistence_ = std::move(persistence);
}

void EmbeddedHost::RaiseWorkbookEvent(host::Workbook& workbook, std::string_view event,
                                      std::vector<rt::Variant>& args) {
    if (sink_ && application_->EnableEvents()) sink_->WorkbookEvent(workbook, event, args);
}

int EmbeddedHost::RunDueTimers() {
    return timers_.RunDue(clock_.Now(), [this](std::string_view macro) {
        if (sink_) sink_->RunMacro(macro);
    });
}

void EmbeddedHost::AfterUserAction() {
    if (afterUserAction_) afterUserAction_();
}

void EmbeddedHost::RecordExport(ExportRecord record, EmbeddedWorkbook& workbook) {
    // A renderer that throws leaves no record, because the record is kept only after the renderer
    // returns.
    if (renderer_) renderer_(record, workbook);
    exports_.push_back(std::move(record));
}

}  // namespace kalvo::embedded
