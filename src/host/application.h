// The host application: its switches, the active workbook, sheet and window,
// the timer, the file dialogs, and the services that stand in for the
// language's MsgBox and the windowing system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/display.h"
#include "host/ui.h"
#include "host/window.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "runtime/variant.h"

namespace kalvo::host {

// WindowState values.
inline constexpr int32_t xlMaximized = -4137;
inline constexpr int32_t xlMinimized = -4140;
inline constexpr int32_t xlNormal = -4143;
// FileDialog kinds.
inline constexpr int32_t msoFileDialogFilePicker = 3;
// CutCopyMode values (besides False).
inline constexpr int32_t xlCopy = 1;
inline constexpr int32_t xlCut = 2;

class FileDialogFilters : public rt::Object {
public:
    virtual void Clear() = 0;
    virtual void Add(std::string_view description, std::string_view extensions) = 0;
    virtual int32_t Count() const = 0;
};

// Application.FileDialog(kind): the host keeps one dialog per kind, so its
// settings stay until changed.
class FileDialog : public rt::Object {
public:
    virtual std::string Title() const = 0;
    virtual void SetTitle(std::string_view title) = 0;
    virtual bool AllowMultiSelect() const = 0;
    virtual void SetAllowMultiSelect(bool value) = 0;
    virtual std::string InitialFileName() const = 0;
    virtual void SetInitialFileName(std::string_view value) = 0;
    // msoFileDialogView...: 6 shows large icons.
    virtual int32_t InitialView() const = 0;
    virtual void SetInitialView(int32_t view) = 0;
    virtual FileDialogFilters& Filters() = 0;
    // -1 when the user chose, 0 when cancelled.
    virtual int32_t Show() = 0;
    // SelectedItems.Count and SelectedItems(index), 1-based; 5 out of range.
    virtual int32_t SelectedCount() const = 0;
    virtual std::string SelectedItem(int32_t index) const = 0;
};

class Application : public rt::Object {
public:
    virtual bool ScreenUpdating() const = 0;
    virtual void SetScreenUpdating(bool value) = 0;
    virtual bool DisplayAlerts() const = 0;
    virtual void SetDisplayAlerts(bool value) = 0;
    virtual bool EnableEvents() const = 0;
    virtual void SetEnableEvents(bool value) = 0;
    virtual bool Interactive() const = 0;
    virtual void SetInteractive(bool value) = 0;
    virtual bool DisplayFullScreen() const = 0;
    virtual void SetDisplayFullScreen(bool value) = 0;
    virtual int32_t WindowState() const = 0;
    virtual void SetWindowState(int32_t value) = 0;
    // False, or xlCopy / xlCut while cells are marked for a copy or cut.
    virtual rt::Variant CutCopyMode() const = 0;
    virtual void SetCutCopyMode(const rt::Variant& value) = 0;
    // Printer communication; 438 on a host that cannot report it.
    virtual bool PrintCommunication() const = 0;
    virtual void SetPrintCommunication(bool value) = 0;

    virtual host::CommandBars& CommandBars() = 0;
    // Passes the text to the host's Excel 4 macro interpreter.
    virtual rt::Variant ExecuteExcel4Macro(std::string_view macroText) = 0;
    // Runs the macro at or after `earliest`, once the current call into the
    // library has returned.
    virtual void OnTime(rt::Date earliest, std::string_view procedure) = 0;
    // The host's clock, which OnTime compares with: the library reads Now
    // here, never from the runtime's own clock (a library loaded as a
    // shared library has its own copy of that one).
    virtual rt::Date Now() const = 0;

    // The save-as dialog: the chosen name as a String, or False on Cancel.
    virtual rt::Variant GetSaveAsFilename(std::string_view initialFileName, std::string_view fileFilter,
                                          std::string_view title) = 0;
    // FileDialog(kind); 5 for a kind the host does not offer.
    virtual host::FileDialog& FileDialog(int32_t kind) = 0;
    // The language's LoadPicture, used to try a file before it is kept: the
    // host reads it as a shape's fill would and lets it go. 481 when the
    // file is missing or is no picture the host takes (over its size limits
    // included).
    virtual void LoadPicture(std::string_view pictureFile) = 0;

    virtual double InchesToPoints(double inches) const = 0;
    // The usable size of the application window, in points.
    virtual double UsableWidth() const = 0;
    virtual double UsableHeight() const = 0;
    virtual std::string PathSeparator() const = 0;

    // nullptr when there is none.
    virtual Workbook* ActiveWorkbook() = 0;
    virtual Worksheet* ActiveSheet() = 0;
    virtual Window* ActiveWindow() = 0;
    virtual host::Workbooks& Workbooks() = 0;
    // The active workbook's Sheets / Worksheets; 1004 with no active workbook.
    virtual host::Sheets& Sheets() = 0;
    virtual host::Sheets& Worksheets() = 0;

    // The language's MsgBox and the file dialogs go through this service.
    virtual host::UserInterface& UserInterface() = 0;
    // The windowing system's monitor and screen queries.
    virtual const host::Display& Display() const = 0;
};

}  // namespace kalvo::host
