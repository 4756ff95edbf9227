// The embedded host's Application: switches, command bars, window, dialogs,
// with a record of what the library did to them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/workbooks.h"
#include "host/application.h"

namespace kalvo::embedded {

class EmbeddedHost;

// Holds only the headings switch, which is on until turned off.
class EmbeddedWindow : public host::Window {
public:
    bool DisplayHeadings() const override { return displayHeadings_; }
    void SetDisplayHeadings(bool value) override { displayHeadings_ = value; }

private:
    bool displayHeadings_ = true;
};

// The name is fixed at construction, and the bar starts enabled.
class EmbeddedCommandBar : public host::CommandBar {
public:
    explicit EmbeddedCommandBar(std::string name) : name_(std::move(name)) {}
    std::string Name() const override { return name_; }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool value) override { enabled_ = value; }

private:
    std::string name_;
    bool enabled_ = true;
};

class EmbeddedCommandBars : public host::CommandBars {
public:
    EmbeddedCommandBars();
    host::CommandBar& Item(std::string_view name) override;

private:
    // Held by pointer so each bar keeps its address and the references Item returns stay usable.
    std::vector<std::unique_ptr<EmbeddedCommandBar>> bars_;
};

class EmbeddedFileDialogFilters : public host::FileDialogFilters {
public:
    void Clear() override { filters_.clear(); }
    // Appends without checking, so the same filter may appear twice; Count grows by one with each
    // call.
    void Add(std::string_view description, std::string_view extensions) override {
        filters_.push_back({std::string(description), std::string(extensions)});
    }
    int32_t Count() const override { return static_cast<int32_t>(filters_.size()); }
    // Read by Show, which copies the list into the request.
    const std::vector<host::FileFilter>& List() const { return filters_; }

private:
    std::vector<host::FileFilter> filters_;
};

// The file picker; Show asks the user-interface service.
class EmbeddedFileDialog : public host::FileDialog {
public:
    // Only the pointer is kept, so the user-interface service must outlive the dialog.
    explicit EmbeddedFileDialog(host::UserInterface& ui) : ui_(&ui) {}
    // The setters write straight into request_, so Show sends whatever was set last, including
    // settings from earlier shows.
    std::string Title() const override { return request_.title; }
    void SetTitle(std::string_view title) override { request_.title = title; }
    bool AllowMultiSelect() const override { return request_.allowMultiSelect; }
    void SetAllowMultiSelect(bool value) override { request_.allowMultiSelect = value; }
    std::string InitialFileName() const override { return request_.initialFileName; }
    void SetInitialFileName(std::string_view value) override { request_.initialFileName = value; }
    int32_t InitialView() const override { return request_.initialView; }
    void SetInitialView(int32_t view) override { request_.initialView = view; }
    host::FileDialogFilters& Filters() override { return filters_; }
    int32_t Show() override;
    // Zero before any show and after a cancelled one.
    int32_t SelectedCount() const override { return static_cast<int32_t>(selected_.size()); }
    std::string SelectedItem(int32_t index) const override;

private:
    host::UserInterface* ui_;
    host::FileRequest request_;
    EmbeddedFileDialogFilters filters_;
    std::vector<std::string> selected_;
};

// Implements host::Application over an EmbeddedHost, and adds set-up calls and records for the
// host's own code.
class EmbeddedApplication : public host::Application {
public:
    explicit EmbeddedApplication(EmbeddedHost& host);

    bool ScreenUpdating() const override { return screenUpdating_; }
    void SetScreenUpdating(bool value) override;
    bool DisplayAlerts() const override { return displayAlerts_; }
    void SetDisplayAlerts(bool value) override { displayAlerts_ = value; }
    bool EnableEvents() const override { return enableEvents_; }
    void SetEnableEvents(bool value) override { enableEvents_ = value; }
    bool Interactive() const override { return interactive_; }
    void SetInteractive(bool value) override { interactive_ = value; }
    bool DisplayFullScreen() const override { return displayFullScreen_; }
    void SetDisplayFullScreen(bool value) override { displayFullScreen_ = value; }
    int32_t WindowState() const override { return windowState_; }
    void SetWindowState(int32_t value) override;
    // Reads false when nothing is marked, otherwise the mode number that MarkCutCopy gave.
    rt::Variant CutCopyMode() const override { return cutCopyMode_; }
    void SetCutCopyMode(const rt::Variant& value) override;
    bool PrintCommunication() const override;
    void SetPrintCommunication(bool value) override;

    host::CommandBars& CommandBars() override { return commandBars_; }
    rt::Variant ExecuteExcel4Macro(std::string_view macroText) override;
    void OnTime(rt::Date earliest, std::string_view procedure) override;
    rt::Date Now() const override;
    rt::Variant GetSaveAsFilename(std::string_view initialFileName, std::string_view fileFilter,
                                  std::string_view title) override;
    host::FileDialog& FileDialog(int32_t kind) override;
    // Through the host's picture loader, the one the shapes' fills use.
    void LoadPicture(std::string_view pictureFile) override;

    // 72 points to the inch: 0.5 inches gives 36 points.
    double InchesToPoints(double inches) const override { return inches * 72.0; }
    double UsableWidth() const override { return usableWidth_; }
    double UsableHeight() const override { return usableHeight_; }
    // Always "/", whatever system the host runs on.
    std::string PathSeparator() const override { return "/"; }

    host::Workbook* ActiveWorkbook() override { return workbooks_.Active(); }
    host::Worksheet* ActiveSheet() override;
    host::Window* ActiveWindow() override;
    host::Workbooks& Workbooks() override { return workbooks_; }
    host::Sheets& Sheets() override;
    // The same collection as Sheets, so it is refused in the same way when no workbook is active.
    host::Sheets& Worksheets() override { return Sheets(); }
    host::UserInterface& UserInterface() override;
    const host::Display& Display() const override;

    // The embedded host's own access: set-up and records.
    EmbeddedWorkbooks& Books() { return workbooks_; }
    // Returned even when SetHasWindow(false) makes ActiveWindow report none.
    EmbeddedWindow& Window() { return window_; }
    // Simulates cells marked for a copy (xlCopy) or a cut (xlCut).
    void MarkCutCopy(int32_t mode) { cutCopyMode_ = mode; }
    // Simulates a host with no window (ActiveWindow is Nothing).
    void SetHasWindow(bool value) { hasWindow_ = value; }
    // UsableWidth and UsableHeight return these values until they are set again.
    void SetUsableSize(double width, double height) {
        usableWidth_ = width;
        usableHeight_ = height;
    }
    // Simulates a host that cannot report PrintCommunication (438).
    void SetPrintCommunicationSupported(bool value) { printCommunicationSupported_ = value; }
    // Throws as Item does for a name that matches no bar.
    bool CommandBarEnabled(std::string_view name) { return commandBars_.Item(name).Enabled(); }
    // Every value ScreenUpdating was set to, in order.
    const std::vector<bool>& ScreenUpdatingLog() const { return screenUpdatingLog_; }
    // The macro texts in the order ExecuteExcel4Macro received them.
    const std::vector<std::string>& Excel4Macros() const { return excel4Macros_; }
    void ClearRecords();

private:
    // Not owned: the host must outlive the application.
    EmbeddedHost* host_;
    // Built from the host in the constructor; it is declared after host_ and before filePicker_,
    // which matches the constructor's initialisation order.
    EmbeddedWorkbooks workbooks_;
    EmbeddedCommandBars commandBars_;
    EmbeddedWindow window_;
    // Built on the host's user-interface service.
    EmbeddedFileDialog filePicker_;
    bool screenUpdating_ = true;
    bool displayAlerts_ = true;
    bool enableEvents_ = true;
    bool interactive_ = true;
    bool displayFullScreen_ = false;
    int32_t windowState_ = host::xlNormal;
    // A Variant because it reads either false or a mode number.
    rt::Variant cutCopyMode_ = false;
    bool printCommunication_ = true;
    // While false, reading or setting PrintCommunication throws.
    bool printCommunicationSupported_ = true;
    // While false, ActiveWindow returns nullptr.
    bool hasWindow_ = true;
    // Defaults returned until SetUsableSize changes them.
    double usableWidth_ = 1440.0;
    double usableHeight_ = 720.0;
    // Appended to by SetScreenUpdating and emptied by ClearRecords.
    std::vector<bool> screenUpdatingLog_;
    std::vector<std::string> excel4Macros_;
};

}  // namespace kalvo::embedded
