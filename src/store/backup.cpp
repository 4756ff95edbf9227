/*
 * Copies the store sheet's block to and from a one-sheet .xlsx workbook, and saves the program's
 * own workbook; each is a registered entry point. Saving and retrieving a backup follow the same
 * order. Each asks for a file, then saves and switches off the host's switches through Settings.
 * It refuses a file an open workbook holds, copies the block as values, closes the other workbook
 * unsaved, reports the outcome and restores the switches. On an rt::Error the other workbook is
 * closed, the switches are restored and the failure is shown, not rethrown, unless the host itself
 * could not be reached.
 */
#include "store/backup.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/entry_args.h"
#include "base/form_registry.h"
#include "base/library.h"
#include "base/message_texts.h"
#include "base/screen_updating.h"
#include "host/application.h"
#include "host/workbook.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/msgbox.h"
#include "runtime/strings.h"
#include "store/store_cells.h"

namespace kalvo {

namespace {

// The same address serves both directions, so a backup lines up cell for cell with the store.
constexpr std::string_view kBlock = "A1:AN500";

void Show(host::Application& app, std::string_view prompt, int32_t style) {
    app.UserInterface().MsgBox(prompt, style, texts::kProgramTitle);
}

std::string ErrorText(const rt::Error& e) { return texts::ErrorNumbered(e.Number(), e.Description()); }

// The save-as dialog answers False on cancel; any other answer is taken as a file name.
bool Cancelled(const rt::Variant& answer) { return answer == rt::Variant(false); }

// The switches a procedure saves before it changes them and puts back after.
struct Settings {
    bool screenUpdating;
    bool displayAlerts;
    bool enableEvents;

    // All three switches are read before any is changed, so Restore puts back what the user had;
    // events are touched only when events is true, and Restore must be given the same flag.
    static Settings SaveAndSwitchOff(host::Application& app, bool events) {
        Settings saved{app.ScreenUpdating(), app.DisplayAlerts(), app.EnableEvents()};
        LeaveScreenUpdatingOff(app);
        app.SetDisplayAlerts(false);
        if (events) app.SetEnableEvents(false);
        return saved;
    }
    // Puts the switches back in the reverse of the order SaveAndSwitchOff changed them.
    void Restore(host::Application& app, bool events) const {
        if (events) rt::Step([&] { app.SetEnableEvents(enableEvents); });
        rt::Step([&] { app.SetDisplayAlerts(displayAlerts); });
        rt::Step([&] { app.SetScreenUpdating(screenUpdating); });
    }
};

// A never-saved workbook has an empty path and yields an empty string, which equals no non-empty
// file name.
std::string FullName(host::Application& app, host::Workbook& workbook) {
    const std::string path = workbook.Path();
    return path.empty() ? std::string() : path + app.PathSeparator() + workbook.Name();
}

// A file that an open workbook holds is never written over or opened again:
// that workbook (above all the program's own) keeps its unsaved work.
void RefuseOpenFile(host::Application& app, const std::string& file, const host::Workbook* except) {
    host::Workbooks& books = app.Workbooks();
    for (int32_t i = 1; i <= books.Count(); ++i) {
        host::Workbook& book = books.Item(i);
        // except is compared by address; nullptr excludes no workbook.
        if (&book != except && FullName(app, book) == file)
            throw rt::Error(rt::errHostRefused, file + " is already open.");
    }
}

// The caller's pointer is cleared before Close, so a handler that calls this again after a failed
// Close does not close the same workbook twice.
void CloseUnsaved(host::Workbook*& workbook) {
    host::Workbook* closing = workbook;
    workbook = nullptr;
    if (closing != nullptr) closing->Close(false);
}

}  // namespace

// "data" gives "data.xlsx", "Data.XLSX" stays as it is, and "data.xls" gives "data.xls.xlsx".
std::string WithXlsxExtension(std::string_view name) {
    std::string file(name);
    if (rt::LCase(rt::Right(file, 5)) != ".xlsx") file += ".xlsx";
    return file;
}

void SaveDataBackup(Library& lib) {
    // app and created start null so the handler can tell how far the work got.
    host::Application* app = nullptr;
    host::Workbook* created = nullptr;
    std::optional<Settings> saved;
    try {
        app = &lib.App();
        host::Worksheet& store = lib.ThisWorkbook().Worksheets().Item(kStoreSheet);
        const rt::Variant answer =
            app->GetSaveAsFilename("Kalvo_Backup.xlsx", texts::kXlsxFilter, texts::kSaveBackupTitle);
        // A cancel returns before any switch changes, so there is nothing to restore.
        if (Cancelled(answer)) return;
        const std::string file = WithXlsxExtension(rt::CStr(answer));
        saved = Settings::SaveAndSwitchOff(*app, false);
        created = &app->Workbooks().Add(host::xlWBATWorksheet);
        host::Worksheet& target = created->Worksheets().Item(1);
        target.SetName(kStoreSheet);
        target.Range(kBlock).SetValue(store.Range(kBlock).Value());
        // Checked after the copy, so a refusal lands in the handler, which closes the new workbook
        // unsaved.
        RefuseOpenFile(*app, file, created);
        created->SaveAs(file, host::xlOpenXMLWorkbook);
        CloseUnsaved(created);
        Show(*app, texts::kBackupSaved, rt::vbInformation);
        saved->Restore(*app, false);
    } catch (const rt::Error& e) {
        // The text is built first so the message reports the original error, not one raised during
        // cleanup.
        const std::string text = ErrorText(e);
        rt::Step([&] { CloseUnsaved(created); });
        // With no host application there is nothing to restore or to show a message with.
        if (app == nullptr) throw;
        // saved is empty when the failure came before the switches changed, so they are left
        // alone.
        if (saved) saved->Restore(*app, false);
        rt::Step([&] { Show(*app, texts::TwoParagraphs(texts::kBackupSaveFailed, text), rt::vbExclamation); });
    }
}

namespace {

// The picker, set up as the backup retrieval asks; the chosen file or nullopt.
std::optional<std::string> PickBackupFile(Library& lib, host::Application& app) {
    host::FileDialog& picker = app.FileDialog(host::msoFileDialogFilePicker);
    picker.SetTitle(texts::kPickBackupTitle);
    picker.SetAllowMultiSelect(false);
    picker.Filters().Clear();
    picker.Filters().Add("Excel Backup Files", "*.xlsx");
    const std::string path = lib.ThisWorkbook().Path();
    // The trailing separator opens the picker in the program's folder with no file name filled in.
    if (!path.empty()) picker.SetInitialFileName(path + app.PathSeparator());
    // -1 is the picker's confirmation; any other result counts as cancel.
    if (picker.Show() != -1) return std::nullopt;
    return picker.SelectedItem(1);
}

std::vector<host::Workbook*> OpenWorkbooks(host::Application& app) {
    std::vector<host::Workbook*> books;
    for (int32_t i = 1; i <= app.Workbooks().Count(); ++i) books.push_back(&app.Workbooks().Item(i));
    return books;
}

}  // namespace

// The entry point has no result: the user has already been told how it went.
// Its caller is not known, so every loaded form goes: none of them stores its
// older inputs over the backup, and each shows the backup when next shown.
void RetrieveDataBackup(Library& lib) {
    // Forms are unloaded only when the store was actually replaced.
    if (RetrieveBackupIntoStore(lib)) UnloadFormsExcept(lib, nullptr);
}

bool RetrieveBackupIntoStore(Library& lib) {
    // Set only after the copy, and not reset by a later failure, so the result says whether the
    // store holds the backup.
    bool replaced = false;
    host::Application* app = nullptr;
    host::Workbook* opened = nullptr;
    std::optional<Settings> saved;
    try {
        app = &lib.App();
        host::Worksheet& store = lib.ThisWorkbook().Worksheets().Item(kStoreSheet);
        const std::optional<std::string> file = PickBackupFile(lib, *app);
        if (!file) return false;
        saved = Settings::SaveAndSwitchOff(*app, true);
        RefuseOpenFile(*app, *file, nullptr);
        // Open on a file that is already open hands back that workbook; without this snapshot it
        // would be treated as newly opened and closed unsaved, losing the user's work.
        const std::vector<host::Workbook*> before = OpenWorkbooks(*app);
        host::Workbook& book = app->Workbooks().Open(*file, true);
        if (std::find(before.begin(), before.end(), &book) != before.end())
            throw rt::Error(rt::errHostRefused, *file + " is already open.");
        opened = &book;
        host::Worksheet* backup = nullptr;
        // backup stays null unless the lookup completes, which the next test takes as a file
        // without the store sheet.
        rt::Step([&] { backup = &book.Worksheets().Item(kStoreSheet); });
        if (backup == nullptr) {
            Show(*app, texts::TwoParagraphs(texts::kNoStoreSheet, texts::kPickValidBackup), rt::vbExclamation);
            CloseUnsaved(opened);
        } else {
            store.Range(kBlock).SetValue(backup->Range(kBlock).Value());
            replaced = true;
            CloseUnsaved(opened);
            Show(*app, texts::kBackupRetrieved, rt::vbInformation);
        }
        // true matches the SaveAndSwitchOff call, so events come back too.
        saved->Restore(*app, true);
    } catch (const rt::Error& e) {
        const std::string text = ErrorText(e);
        rt::Step([&] { CloseUnsaved(opened); });
        if (app == nullptr) throw;
        if (saved) saved->Restore(*app, true);
        rt::Step([&] { Show(*app, texts::TwoParagraphs(texts::kBackupRetrieveFailed, text), rt::vbExclamation); });
    }
    return replaced;
}

void SaveActiveWorkbook(Library& lib) {
    host::Application& app = lib.App();
    // Only the alerts switch is saved; the failure is held so the switch is restored before any
    // message.
    const bool alerts = app.DisplayAlerts();
    std::optional<rt::Error> failure;
    try {
        app.SetDisplayAlerts(false);
        host::Workbook& own = lib.ThisWorkbook();
        // An empty path means the workbook was never saved; a cancelled name leaves it unsaved
        // with no message.
        if (own.Path().empty()) {
            const rt::Variant answer =
                app.GetSaveAsFilename("Kalvo.xlsx", texts::kXlsxFilter, texts::kSaveWorkbookTitle);
            if (!Cancelled(answer)) own.SaveAs(WithXlsxExtension(rt::CStr(answer)), host::xlOpenXMLWorkbook);
        } else {
            own.Save();
        }
    } catch (const rt::Error& e) {
        failure = e;
    }
    rt::Step([&] { app.SetDisplayAlerts(alerts); });
    // Only the numbered error is shown, with no leading paragraph.
    if (failure) rt::Step([&] { Show(app, ErrorText(*failure), rt::vbExclamation); });
}

void RegisterBackupEntries(Registry& registry) {
    // The names the registry exposes; each wraps a procedure that takes only the Library.
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&SaveDataBackup>("SaveDataBackup"),
        StandardProcedure<&RetrieveDataBackup>("RetrieveDataBackup"),
        StandardProcedure<&SaveActiveWorkbook>("SaveActiveWorkbook"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
