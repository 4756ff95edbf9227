/*
 * Implements the embedded host's Application and the command bars and file picker it hands out.
 * Most switches are plain fields, while dialogs, timers, the clock, pictures and the display are
 * passed on to the EmbeddedHost given at construction. ScreenUpdating settings and Excel 4 macro
 * texts are also recorded, so the host's own code can read them back and clear them with
 * ClearRecords. The file picker keeps one request across calls, filled by its setters and its
 * filter list, and Show sends that request to the user-interface service.
 */
#include "embedded/application.h"

#include "embedded/host.h"
#include "embedded/names.h"
#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo::embedded {

namespace {

// Strips only spaces, not tabs: "  ab " gives "ab", and an empty or all-space text gives "".
std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// "Excel Workbook (*.xlsx), *.xlsx, Text (*.txt), *.txt": description and
// pattern alternate, separated by commas.
std::vector<host::FileFilter> ParseFileFilter(std::string_view text) {
    // The text is split at every comma, so "Text (*.txt), *.txt" gives the parts "Text (*.txt)"
    // and "*.txt", hence one filter.
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= lets an empty text or a trailing comma yield one last empty part.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        parts.push_back(Trimmed(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    std::vector<host::FileFilter> filters;
    // Parts are paired two by two; an odd last part, such as the lone empty part of an empty text,
    // gets no pattern and is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) filters.push_back({parts[i], parts[i + 1]});
    return filters;
}

}  // namespace

// Five bars, each enabled until SetEnabled changes it.
EmbeddedCommandBars::EmbeddedCommandBars() {
    for (const char* name : {"Worksheet Menu Bar", "Ply", "Cell", "Control Toolbox", "Workbook tabs"})
        bars_.push_back(std::make_unique<EmbeddedCommandBar>(name));
}

host::CommandBar& EmbeddedCommandBars::Item(std::string_view name) {
    for (auto& bar : bars_)
        if (SameName(bar->Name(), name)) return *bar;
    // A name matching no bar is refused; no bar is created for it.
    throw rt::Error(rt::errInvalidCall);
}

int32_t EmbeddedFileDialog::Show() {
    // Filters are copied in at each show, so changes made through Filters() between shows take
    // effect.
    request_.filters = filters_.List();
    auto chosen = ui_->PickFiles(request_);
    // Cleared first, so a cancelled show leaves no selection from an earlier one.
    selected_.clear();
    // Returns 0 for a cancel and -1 for a choice.
    if (!chosen) return 0;
    selected_ = std::move(*chosen);
    // Without multiple selection only the first file chosen is kept.
    if (!request_.allowMultiSelect && selected_.size() > 1) selected_.resize(1);
    return -1;
}

std::string EmbeddedFileDialog::SelectedItem(int32_t index) const {
    // Items are numbered from 1: index 1 reads selected_[0], and 0 or anything past SelectedCount
    // is refused.
    if (index < 1 || index > SelectedCount()) throw rt::Error(rt::errInvalidCall);
    return selected_[static_cast<size_t>(index - 1)];
}

EmbeddedApplication::EmbeddedApplication(EmbeddedHost& host)
    : host_(&host), workbooks_(host), filePicker_(host.Ui()) {}

void EmbeddedApplication::SetScreenUpdating(bool value) {
    screenUpdating_ = value;
    // Every call is logged, including one that repeats the current value.
    screenUpdatingLog_.push_back(value);
}

void EmbeddedApplication::SetWindowState(int32_t value) {
    // Any value outside the three states is refused, and the state stays as it was.
    if (value != host::xlMaximized && value != host::xlMinimized && value != host::xlNormal)
        throw rt::Error(rt::errHostRefused);
    windowState_ = value;
}

void EmbeddedApplication::SetCutCopyMode(const rt::Variant& value) {
    // Setting it ends the marking, whatever the value, as on the platform.
    (void)value;
    cutCopyMode_ = false;
}

bool EmbeddedApplication::PrintCommunication() const {
    // Reading and writing are both refused while the host is set to lack this member; a value set
    // earlier is kept.
    if (!printCommunicationSupported_) throw rt::Error(rt::errNoMember);
    return printCommunication_;
}

void EmbeddedApplication::SetPrintCommunication(bool value) {
    if (!printCommunicationSupported_) throw rt::Error(rt::errNoMember);
    printCommunication_ = value;
}

rt::Variant EmbeddedApplication::ExecuteExcel4Macro(std::string_view macroText) {
    // The macro is not run: its text is recorded and true is returned.
    excel4Macros_.emplace_back(macroText);
    return true;
}

void EmbeddedApplication::OnTime(rt::Date earliest, std::string_view procedure) {
    host_->Timers().Schedule(earliest, procedure);
}

rt::Date EmbeddedApplication::Now() const { return host_->Clock().Now(); }

rt::Variant EmbeddedApplication::GetSaveAsFilename(std::string_view initialFileName, std::string_view fileFilter,
                                                   std::string_view title) {
    host::FileRequest request{std::string(title), std::string(initialFileName), ParseFileFilter(fileFilter), false};
    auto chosen = host_->Ui().SaveAsFileName(request);
    // A cancel gives the Boolean false, and a choice gives the chosen name as text.
    if (!chosen) return false;
    return rt::Variant(*chosen);
}

host::FileDialog& EmbeddedApplication::FileDialog(int32_t kind) {
    // Only the file picker kind is offered, and the same dialog is returned every time, so its
    // settings carry over between calls.
    if (kind != host::msoFileDialogFilePicker) throw rt::Error(rt::errInvalidCall);
    return filePicker_;
}

void EmbeddedApplication::LoadPicture(std::string_view pictureFile) {
    try {
        host_->Pictures().Load(std::string(pictureFile));
    } catch (const rt::Error& refused) {
        // A refusal from the loader is reported as an invalid picture, keeping the loader's
        // description; other exceptions pass through unchanged.
        throw rt::Error(rt::errInvalidPicture, refused.Description());
    }
}

host::Worksheet* EmbeddedApplication::ActiveSheet() {
    EmbeddedWorkbook* workbook = workbooks_.Active();
    return workbook ? workbook->ActiveSheet() : nullptr;
}

host::Window* EmbeddedApplication::ActiveWindow() {
    // Nothing is returned when the host is set to have no window or when no workbook is active.
    return hasWindow_ && workbooks_.Active() ? &window_ : nullptr;
}

host::Sheets& EmbeddedApplication::Sheets() {
    EmbeddedWorkbook* workbook = workbooks_.Active();
    // With no active workbook there are no sheets to return, so the call is refused.
    if (!workbook) throw rt::Error(rt::errHostRefused);
    return workbook->Sheets();
}

host::UserInterface& EmbeddedApplication::UserInterface() { return host_->Ui(); }

const host::Display& EmbeddedApplication::Display() const { return host_->Display(); }

void EmbeddedApplication::ClearRecords() {
    // Only the records are cleared; the switches keep their current values.
    screenUpdatingLog_.clear();
    excel4Macros_.clear();
}

}  // namespace kalvo::embedded
