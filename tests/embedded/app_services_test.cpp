// The embedded Application and its services: message boxes, dialogs, timers,
// records of switches, the display, and workbooks through persistence.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "embedded/host.h"
#include "embedded/scripted_user.h"
#include "runtime/datetime.h"
#include "runtime/error.h"
#include "support/error_number.h"
#include "runtime/msgbox.h"
#include "support/forms_recording_sink.h"
#include "support/forms_test_design.h"
#include "support/workbook_recording_sink.h"

namespace kalvo::embedded {
namespace {

using rt::Variant;

// Shared setup for the Application tests: one embedded host, the application it hands out, and a
// sink that records workbook events and the macros run.
class AppTest : public ::testing::Test {
protected:
    // The initializer can bind app to host.Application() only because host is declared above app
    // and so is built first; moving the app member above host would bind to a host not yet
    // constructed. The sink is built before this body runs, so the host gets a live sink.
    AppTest() : app(host.Application()) { host.SetEventSink(&sink); }

    // dynamic_cast on a reference throws std::bad_cast when the host holds another kind of
    // persistence. Every test that calls Files() therefore relies on the host defaulting to the
    // in-memory store.
    InMemoryPersistence& Files() { return dynamic_cast<InMemoryPersistence&>(host.Persistence()); }

    EmbeddedHost host;
    EmbeddedApplication& app;
    testing::WorkbookRecordingSink sink;
};

// A queued answer is taken by the next box. When none is queued the box returns its default
// button, and the record's defaulted flag says which of the two happened.
TEST_F(AppTest, MessageBoxesTakeQueuedAnswersElseTheDefaultButton) {
    // An empty queued means nothing is queued for that box, so the expected answer is the default
    // button and defaulted is true.
    struct Case {
        int32_t style;
        std::optional<int32_t> queued;
        int32_t answer;
        bool defaulted;
    };
    // For example, the Yes/No style whose default is No, with nothing queued, must answer vbNo
    // with defaulted true. The same style without that default answers vbYes.
    const Case cases[] = {
        {rt::kStyleInfo, std::nullopt, rt::vbOK, true},
        {rt::kStyleOkCancelInfo, rt::vbCancel, rt::vbCancel, false},
        {rt::kStyleYesNoQuest, std::nullopt, rt::vbYes, true},
        {rt::kStyleYesNoQuest, rt::vbNo, rt::vbNo, false},
        {rt::kStyleYesNoExclDefaultNo, std::nullopt, rt::vbNo, true},
    };
    host::UserInterface& ui = app.UserInterface();
    for (const Case& c : cases) {
        // The answer is queued only for cases that want it. The next case with nothing queued then
        // gets its default, which shows that an answer is used by one box only.
        if (c.queued) host.Ui().QueueAnswer(*c.queued);
        EXPECT_EQ(ui.MsgBox("prompt", c.style, "Wendlor Technologies"), c.answer) << c.style;
        // Each box that completes appends one record, so back() is the record of the box just
        // shown.
        const MessageRecord& record = host.Ui().Messages().back();
        EXPECT_EQ(record.style, c.style);
        EXPECT_EQ(record.answer, c.answer);
        EXPECT_EQ(record.defaulted, c.defaulted);
        EXPECT_EQ(record.title, "Wendlor Technologies");
    }
    // A title given as nullopt must stay absent in the record, not turn into an empty string.
    ui.MsgBox("untitled", rt::kStyleExcl, std::nullopt);
    EXPECT_FALSE(host.Ui().Messages().back().title.has_value());
}

// vbYes is not a button of an OK/Cancel box. This raises std::logic_error, a fault in the test's
// script, rather than an rt::Error that script code could trap.
TEST_F(AppTest, AnAnswerThatIsNotAButtonIsAScriptFault) {
    host.Ui().QueueAnswer(rt::vbYes);
    EXPECT_THROW(app.UserInterface().MsgBox("p", rt::kStyleOkCancelInfo, "t"), std::logic_error);
}

// FailNextMessageBoxes(1) makes exactly one box fail. The answer queued before it is not consumed,
// so the second box below still returns vbCancel.
TEST_F(AppTest, AFailedBoxRaisesTakesNoAnswerAndIsNotLogged) {
    host.Ui().QueueAnswer(rt::vbCancel);
    host.Ui().FailNextMessageBoxes(1);
    EXPECT_THROW(app.UserInterface().MsgBox("p", rt::kStyleOkCancelInfo, "t"), rt::Error);
    // A box that failed leaves no record.
    EXPECT_TRUE(host.Ui().Messages().empty());
    EXPECT_EQ(app.UserInterface().MsgBox("p", rt::kStyleOkCancelInfo, "t"), rt::vbCancel);
}

// The timer is set one second ahead. RunDueTimers returns how many macros it ran.
TEST_F(AppTest, TimerRunsOnlyWhenDue) {
    app.OnTime(rt::Date{app.Now().serial + rt::TimeValue("00:00:01").serial}, "RefocusAnyControl");
    // The clock has not moved, so nothing is due yet.
    EXPECT_EQ(host.RunDueTimers(), 0);
    // AfterUserAction also runs the timers that are due, which the sink's macro list shows.
    host.AfterUserAction();
    EXPECT_TRUE(sink.macros.empty());
    // After exactly one second the timer is due, so a timer whose time equals now counts as due.
    host.Clock().AdvanceSeconds(1);
    host.AfterUserAction();
    EXPECT_EQ(sink.macros, (std::vector<std::string>{"RefocusAnyControl"}));
    // A timer that ran is removed from the pending list, so the next pass below finds nothing to
    // run.
    EXPECT_TRUE(host.Timers().Pending().empty());
    host.AfterUserAction();
    EXPECT_EQ(sink.macros.size(), 1u);  // once only
}

// A macro that schedules itself again for now runs once per pass: a pass
// runs only the timers due when it began.
TEST_F(AppTest, ASelfReschedulingTimerRunsOncePerPass) {
    int runs = 0;
    host.SetEventSink(nullptr);
    // This sink records the macro name as its base does, then calls again, which schedules the
    // same macro once more.
    struct Rescheduler : testing::WorkbookRecordingSink {
        std::function<void()> again;
        void RunMacro(std::string_view name) override {
            macros.emplace_back(name);
            again();
        }
    } rescheduler;
    // The macro reschedules itself for Now, so the new timer is due at once.
    rescheduler.again = [&] {
        ++runs;
        app.OnTime(app.Now(), "Again");
    };
    host.SetEventSink(&rescheduler);
    app.OnTime(app.Now(), "Again");
    // The timer added while this pass runs waits for the next pass, so each pass runs it once and
    // leaves one pending.
    EXPECT_EQ(host.RunDueTimers(), 1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(host.RunDueTimers(), 1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(host.Timers().Pending().size(), 1u);
    // The rescheduler is a local object destroyed when the test ends, so the host must be pointed
    // back at the fixture's sink before then.
    host.SetEventSink(&sink);
}

// Timers are queued latest first. 1.0/86400 is one second as a fraction of a day, since Date
// serials count days.
TEST_F(AppTest, DueTimersRunEarliestFirst) {
    const rt::Date now = host.Clock().Now();
    app.OnTime(rt::Date{now.serial + 2.0 / 86400}, "Second");
    app.OnTime(rt::Date{now.serial + 1.0 / 86400}, "First");
    // Five seconds makes both due. They must run by their times, First then Second, not in the
    // order they were queued.
    host.Clock().AdvanceSeconds(5);
    EXPECT_EQ(host.RunDueTimers(), 2);
    EXPECT_EQ(sink.macros, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(AppTest, RecordsSwitchesCommandBarsAndMacroTexts) {
    app.SetScreenUpdating(false);
    app.SetScreenUpdating(false);
    app.SetScreenUpdating(true);
    // The log keeps every call, including the repeated false, not only the changes.
    EXPECT_EQ(app.ScreenUpdatingLog(), (std::vector<bool>{false, false, true}));
    app.CommandBars().Item("Ply").SetEnabled(false);
    // The command bar was disabled as "Ply" and is read as "ply", so bar lookup ignores case.
    EXPECT_FALSE(app.CommandBarEnabled("ply"));
    EXPECT_TRUE(app.CommandBarEnabled("Workbook tabs"));
    // Asking for an unknown bar raises.
    EXPECT_THROW(app.CommandBars().Item("No such bar"), rt::Error);
    // The macro text is recorded exactly as written.
    app.ExecuteExcel4Macro("SHOW.TOOLBAR(\"Ribbon\", blnCompile)");
    EXPECT_EQ(app.Excel4Macros(), (std::vector<std::string>{"SHOW.TOOLBAR(\"Ribbon\", blnCompile)"}));
    app.SetWindowState(host::xlMaximized);
    EXPECT_EQ(app.WindowState(), host::xlMaximized);
    // MarkCutCopy sets the mode the application reports, and SetCutCopyMode(false) replaces it
    // with False.
    app.MarkCutCopy(host::xlCopy);
    EXPECT_EQ(app.CutCopyMode(), Variant(host::xlCopy));
    app.SetCutCopyMode(Variant(false));
    EXPECT_EQ(app.CutCopyMode(), Variant(false));
    // Points are 72 to the inch: 0.75 × 72 = 54.
    EXPECT_DOUBLE_EQ(app.InchesToPoints(0.75), 54.0);
}

// The application has no active window until a workbook exists.
TEST_F(AppTest, ActiveWindowMayBeAbsent) {
    EXPECT_EQ(app.ActiveWindow(), nullptr);  // no workbook yet
    // Creating a workbook and adding a sheet gives the application a window.
    host.Workbooks().Create("Kalvo.xlsm").AddSheet("Kalvo");
    ASSERT_NE(app.ActiveWindow(), nullptr);
    // ActiveWindow() and Window() reach the same window, so a change made through one is read back
    // through the other.
    app.ActiveWindow()->SetDisplayHeadings(false);
    EXPECT_FALSE(app.Window().DisplayHeadings());
    // With SetHasWindow(false), ActiveWindow is null even though a workbook is open.
    app.SetHasWindow(false);
    EXPECT_EQ(app.ActiveWindow(), nullptr);
}

// When print communication is marked unsupported, reading it raises.
TEST_F(AppTest, PrintCommunicationCanBeMissing) {
    app.SetPrintCommunicationSupported(false);
    EXPECT_THROW(app.PrintCommunication(), rt::Error);
}

TEST_F(AppTest, DisplayIsConfigurable) {
    // display is a reference to the live object, so changes made through host.Display() below are
    // read through it.
    const host::Display& display = app.Display();
    EXPECT_EQ(display.PixelsPerInchX(), 96);
    EXPECT_EQ(display.MonitorWorkArea(), (host::PixelRect{0, 0, 1920, 1040}));
    host.Display().SetPixelsPerInch(120, 120);
    // A work area may lie at negative coordinates.
    host.Display().SetWorkArea({-1920, 0, 0, 1040});
    EXPECT_EQ(display.PixelsPerInchY(), 120);
    EXPECT_EQ(display.MonitorWorkArea()->left, -1920);
    // With no monitor, the work area is absent rather than empty.
    host.Display().SetNoMonitor();
    EXPECT_FALSE(display.MonitorWorkArea().has_value());
}

// The first call takes the queued name. The second call finds nothing queued and returns False, as
// a cancelled dialog would.
TEST_F(AppTest, SaveAsDialogGivesANameOrFalse) {
    host.Ui().QueueSaveAsName("/backups/Kalvo_Backup.xlsx");
    const char* filter = "Excel Workbook (*.xlsx), *.xlsx";
    EXPECT_EQ(app.GetSaveAsFilename("Kalvo_Backup.xlsx", filter, "Save Kalvo Data Backup"),
              Variant("/backups/Kalvo_Backup.xlsx"));
    EXPECT_EQ(app.GetSaveAsFilename("Kalvo_Backup.xlsx", filter, "Save Kalvo Data Backup"), Variant(false));
    // The filter string is split at ", " into a description, "Excel Workbook (*.xlsx)", and
    // extensions, "*.xlsx".
    const host::FileRequest& request = host.Ui().SaveAsRequests().front();
    EXPECT_EQ(request.title, "Save Kalvo Data Backup");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].description, "Excel Workbook (*.xlsx)");
    EXPECT_EQ(request.filters[0].extensions, "*.xlsx");
}

// Show returns -1 when a file is picked and 0 when cancelled. SelectedItem counts from 1.
TEST_F(AppTest, FilePickerShowsAndReturnsTheChoice) {
    host::FileDialog& picker = app.FileDialog(host::msoFileDialogFilePicker);
    picker.SetTitle("Select Kalvo Backup File");
    picker.Filters().Clear();
    picker.Filters().Add("Excel Backup Files", "*.xlsx");
    host.Ui().QueuePick(std::vector<std::string>{"/b/one.xlsx"});
    // A nullopt pick stands for the user cancelling the dialog.
    host.Ui().QueuePick(std::nullopt);
    EXPECT_EQ(picker.Show(), -1);
    EXPECT_EQ(picker.SelectedItem(1), "/b/one.xlsx");
    EXPECT_EQ(picker.Show(), 0);
    // A cancelled Show leaves no selected items.
    EXPECT_EQ(picker.SelectedCount(), 0);
    EXPECT_EQ(host.Ui().PickRequests().front().filters[0].extensions, "*.xlsx");
    // Asking FileDialog for this kind raises.
    EXPECT_THROW(app.FileDialog(1), rt::Error);
}

TEST_F(AppTest, BackupRoundTripThroughWorkbooks) {
    EmbeddedWorkbook& own = host.Workbooks().Create("Kalvo.xlsm", "/work");
    own.AddSheet("Kalvo");
    own.AddSheet("FormData").Cells(8, 2).SetValue(Variant(true));
    // With alerts off, a SaveAs over an existing file would need no queued answer.
    app.SetDisplayAlerts(false);

    // Adding a workbook with a single-sheet template gives it exactly one sheet, and the new
    // workbook becomes the active one.
    host::Workbook& backup = app.Workbooks().Add(host::xlWBATWorksheet);
    EXPECT_EQ(backup.Worksheets().Count(), 1);
    EXPECT_EQ(app.ActiveWorkbook(), &backup);
    host::Worksheet& sheet = backup.Worksheets().Item(1);
    sheet.SetName("FormData");
    // The whole block from A1 to AN500 is copied as one value, so cell (8, 2) travels into the
    // backup.
    sheet.Range("A1:AN500").SetValue(own.Sheet("FormData").Range("A1:AN500").Value());
    backup.SaveAs("/backups/Kalvo_Backup.xlsx", host::xlOpenXMLWorkbook);
    // Close returns true when nothing cancelled it, and the workbook active before the backup
    // becomes active again.
    EXPECT_TRUE(backup.Close(false));
    EXPECT_EQ(app.ActiveWorkbook(), &own);

    // Find returns the image stored at that path, or null when there is none.
    const WorkbookImage* file = Files().Find("/backups/Kalvo_Backup.xlsx");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->sheets.size(), 1u);
    EXPECT_EQ(file->sheets[0].name, "FormData");

    // The workbook is opened read-only. Name and Path come from the full path, split at its last
    // separator.
    host::Workbook& opened = app.Workbooks().Open("/backups/Kalvo_Backup.xlsx", true);
    EXPECT_EQ(opened.Name(), "Kalvo_Backup.xlsx");
    EXPECT_EQ(opened.Path(), "/backups");
    EXPECT_EQ(opened.Worksheets().Item("FormData").Cells(8, 2).Value(), Variant(true));
    // Saving a workbook opened read-only raises.
    EXPECT_THROW(opened.Save(), rt::Error);  // read-only
    opened.Close(false);
    EXPECT_THROW(app.Workbooks().Open("/backups/missing.xlsx", true), rt::Error);
}

// Saving under a .xlsm name in the plain workbook format raises, because the extension and the
// format disagree.
TEST_F(AppTest, SaveAsChecksFormatAndAsksBeforeReplacing) {
    host::Workbook& book = app.Workbooks().Add(std::nullopt);
    EXPECT_THROW(book.SaveAs("/b/x.xlsm", host::xlOpenXMLWorkbook), rt::Error);
    // A workbook never saved has no path, so Save has nowhere to write.
    EXPECT_THROW(book.Save(), rt::Error);  // never saved: no path
    // With the format left as nullopt, SaveAs accepts the name.
    book.SaveAs("/b/x.xlsx", std::nullopt);
    // Alerts are on by default, so replacing the file asks first. The queued vbNo declines, and
    // the SaveAs raises.
    host.Ui().QueueAnswer(rt::vbNo);
    EXPECT_THROW(book.SaveAs("/b/x.xlsx", std::nullopt), rt::Error);  // alerts on: asked, declined
    // Every write under this prefix fails, so the SaveAs raises.
    Files().FailWritesUnder("C:\\YourPath");
    EXPECT_THROW(book.SaveAs("C:\\YourPath\\YourFile.xlsm", std::nullopt), rt::Error);
    // A failed SaveAs leaves the workbook's name unchanged.
    EXPECT_EQ(book.Name(), "x.xlsx");
}

TEST_F(AppTest, WorkbookEventsOnAddAndClose) {
    EmbeddedWorkbook& own = host.Workbooks().Create("Kalvo.xlsm", "/work");
    own.AddSheet("Kalvo");
    host::Workbook& added = app.Workbooks().Add(std::nullopt);
    // Adding a workbook deactivates the active one first, then activates the new one. The first
    // event therefore belongs to Kalvo.xlsm.
    EXPECT_EQ(sink.Names(), (std::vector<std::string>{"Deactivate", "Activate"}));
    EXPECT_EQ(sink.events[0].workbook, "Kalvo.xlsm");

    sink.events.clear();
    // Setting the BeforeClose handler's first argument to true cancels the close.
    sink.onWorkbookEvent = [](std::string_view event, std::vector<Variant>& args) {
        if (event == "BeforeClose") args[0] = Variant(true);  // Cancel
    };
    // A cancelled close returns false, and the workbook stays open.
    EXPECT_FALSE(added.Close(false));
    EXPECT_EQ(app.Workbooks().Count(), 2);
    sink.onWorkbookEvent = nullptr;
    EXPECT_TRUE(added.Close(false));
    EXPECT_EQ(app.Workbooks().Count(), 1);
    // BeforeClose fires once for each attempt. Only the close that goes through deactivates the
    // closed workbook and activates the remaining one.
    EXPECT_EQ(sink.Names(), (std::vector<std::string>{"BeforeClose", "BeforeClose", "Deactivate", "Activate"}));
    // A closed workbook raises when it is activated.
    EXPECT_THROW(added.Activate(), rt::Error);  // closed
}

TEST_F(AppTest, ClosingTheActiveWorkbookReturnsToTheOneActiveBeforeIt) {
    EmbeddedWorkbook& own = host.Workbooks().Create("Kalvo.xlsm", "/work");
    own.AddSheet("Kalvo");
    // A workbook created later does not become active. ActiveWorkbook stays on own.
    host.Workbooks().Create("Other.xlsx", "/work").AddSheet("Sheet1");  // opened later, never active
    ASSERT_EQ(app.ActiveWorkbook(), &own);
    host::Workbook& backup = app.Workbooks().Add(host::xlWBATWorksheet);
    sink.events.clear();
    ASSERT_TRUE(backup.Close(false));
    // Closing goes back to the workbook active before the backup, not to the one opened most
    // recently.
    EXPECT_EQ(app.ActiveWorkbook(), &own);
    EXPECT_EQ(sink.Names(), (std::vector<std::string>{"BeforeClose", "Deactivate", "Activate"}));
    EXPECT_EQ(sink.events.back().workbook, "Kalvo.xlsm");
    ASSERT_TRUE(own.Close(false));
    // With no earlier active workbook left, the remaining open one becomes active.
    EXPECT_EQ(app.ActiveWorkbook()->Name(), "Other.xlsx");
}

TEST_F(AppTest, AWorkbookKeepsItsPathAsWrittenAndOneWorkbookPerFileName) {
    app.SetDisplayAlerts(false);
    host::Workbook& book = app.Workbooks().Add(std::nullopt);
    book.SaveAs("C:\\Kalvo\\Backup.xlsx", host::xlOpenXMLWorkbook);
    // The path keeps its backslashes exactly as written.
    EXPECT_EQ(book.Path(), "C:\\Kalvo");
    book.Save();
    // Save overwrote the file at the path SaveAs set, so the store still holds only one file.
    EXPECT_EQ(Files().FileCount(), 1u);  // Save wrote the file SaveAs made
    ASSERT_NE(Files().Find("C:\\Kalvo\\Backup.xlsx"), nullptr);
    // Opening the path of a workbook that is already open returns that same workbook, not a second
    // one.
    EXPECT_EQ(&app.Workbooks().Open("C:\\Kalvo\\Backup.xlsx", true), &book);  // already open
    // This stores a copy under another folder with the same file name.
    Files().Put("D:\\Old\\Backup.xlsx", *Files().Find("C:\\Kalvo\\Backup.xlsx"));
    // The platform holds one workbook of a file name at a time.
    EXPECT_EQ(testing::ErrorNumberOf([&] { app.Workbooks().Open("D:\\Old\\Backup.xlsx", true); }),
              rt::errHostRefused);
    // The refused open adds no workbook.
    EXPECT_EQ(app.Workbooks().Count(), 1);
}

TEST_F(AppTest, AWorkbookItsOpenEventClosesIsNotActivated) {
    EmbeddedWorkbook& own = host.Workbooks().Create("Kalvo.xlsm", "/work");
    own.AddSheet("Kalvo");
    // The image holds one visible sheet with no cells.
    WorkbookImage image;
    image.sheets.push_back({"Kalvo", host::xlSheetVisible, {}});
    Files().Put("/work/Copy.xlsm", image);
    sink.onWorkbookEvent = [&](std::string_view event, std::vector<Variant>&) {
        // The Open handler closes the workbook being opened, as a Cancel button on its page would.
        if (event == "Open") app.Workbooks().Item("Copy.xlsm").Close(std::nullopt);  // Cancel on a page
    };
    // Open still returns a reference, but the closed workbook is never activated, and own becomes
    // active again.
    host::Workbook& opened = app.Workbooks().Open("/work/Copy.xlsm", false);
    EXPECT_EQ(app.ActiveWorkbook(), &own);
    EXPECT_EQ(app.Workbooks().Count(), 1);
    std::vector<std::string> trace;
    for (const auto& e : sink.events) trace.push_back(e.workbook + " " + e.name);
    EXPECT_EQ(trace, (std::vector<std::string>{"Kalvo.xlsm Deactivate", "Copy.xlsm Open", "Copy.xlsm BeforeClose",
                                               "Copy.xlsm Deactivate", "Kalvo.xlsm Activate"}));
    // The returned reference names a closed workbook, so Activate raises.
    EXPECT_THROW(opened.Activate(), rt::Error);
}

// Open runs in the opened workbook's context: it is active (with its sheet
// and the window) while its Open handler runs, and its Activate follows.
TEST_F(AppTest, AnOpenedWorkbookIsActiveInsideItsOpenEvent) {
    EmbeddedWorkbook& own = host.Workbooks().Create("Kalvo.xlsm", "/work");
    own.AddSheet("Kalvo");
    WorkbookImage image;
    image.sheets.push_back({"FormData", host::xlSheetVisible, {}});
    Files().Put("/work/Backup.xlsx", image);
    std::string activeInOpen;
    std::string sheetInOpen;
    bool windowInOpen = false;
    sink.onWorkbookEvent = [&](std::string_view event, std::vector<Variant>&) {
        if (event != "Open") return;
        // The handler records what is active while Open runs, or "Nothing" when the application
        // has none.
        activeInOpen = app.ActiveWorkbook() ? app.ActiveWorkbook()->Name() : "Nothing";
        sheetInOpen = app.ActiveSheet() ? app.ActiveSheet()->Name() : "Nothing";
        windowInOpen = app.ActiveWindow() != nullptr;
    };
    app.Workbooks().Open("/work/Backup.xlsx", true);
    EXPECT_EQ(activeInOpen, "Backup.xlsx");
    EXPECT_EQ(sheetInOpen, "FormData");
    EXPECT_TRUE(windowInOpen);
    EXPECT_EQ(sink.Names(), (std::vector<std::string>{"Deactivate", "Open", "Activate"}));

    // A workbook built in memory opens the same way.
    sink.events.clear();
    EmbeddedWorkbook& built = host.Workbooks().Create("Built.xlsm", "/work");
    built.AddSheet("Main");
    // RaiseOpen gives a workbook built in memory the same Deactivate, Open, Activate order as one
    // opened from a file.
    host.Workbooks().RaiseOpen(built);
    EXPECT_EQ(activeInOpen, "Built.xlsm");
    EXPECT_EQ(sheetInOpen, "Main");
    EXPECT_EQ(sink.Names(), (std::vector<std::string>{"Deactivate", "Open", "Activate"}));
}

TEST_F(AppTest, SheetsOfTheApplicationAreThoseOfTheActiveWorkbook) {
    // With no active workbook, Worksheets raises.
    EXPECT_THROW(app.Worksheets(), rt::Error);
    host.Workbooks().Create("Kalvo.xlsm").AddSheet("Kalvo");
    EXPECT_EQ(app.Worksheets().Item(1).Name(), "Kalvo");
    EXPECT_EQ(app.ActiveSheet()->Name(), "Kalvo");
}

// The timer and the scripted user together: a macro queued with OnTime from
// inside a handler of a user action runs once that action has returned,
// never inside it, and a later one waits for its time.
class HostUserTest : public ::testing::Test {
protected:
    // The test form designs are registered before any test adds a form, and the sink is attached
    // so control events and macros reach it.
    HostUserTest() {
        testing::RegisterFormsTestDesigns(host.Forms());
        host.SetEventSink(&sink);
    }
    EmbeddedHost host;
    testing::FormsRecordingSink sink;
    // user is built from host.Forms(), so it must be declared after host.
    ScriptedUser user{host.Forms()};
    std::vector<std::string> log;
};

TEST_F(HostUserTest, TimerQueuedInsideAUserActionRunsAfterIt) {
    host::Form& form = host.Forms().Add("fmTest");
    form.Show(0);
    host::Application& app = host.Application();
    sink.On("cmdNext", "Click", [&](host::Form&, auto&) {
        log.push_back("click begins");
        // This macro is due at once. Later is due one second from now.
        app.OnTime(app.Now(), "RefocusAnyControl");
        app.OnTime(rt::Date{app.Now().serial + rt::TimeValue("00:00:01").serial}, "Later");
        // Half a second passes, so Later still needs another half second.
        host.Clock().AdvanceSeconds(0.5);  // time passes inside the handler too
        log.push_back("click ends");
    });
    sink.On("txtName", "Enter", [&](host::Form&, auto&) { log.push_back("txtName enters"); });
    sink.On("txtName", "AfterUpdate", [&](host::Form&, auto&) { log.push_back("txtName updated"); });
    sink.onMacro = [&](std::string_view macro) {
        log.push_back(std::string(macro));
        // Setting focus raises txtName's Enter, which is logged after the macro's name.
        if (macro == "RefocusAnyControl") form.Controls("txtName").SetFocus();
    };

    user.Click(form, "cmdNext");
    // The due macro runs only after the click handler returns, and its focus change follows it.
    EXPECT_EQ(log, (std::vector<std::string>{"click begins", "click ends", "RefocusAnyControl", "txtName enters"}));
    EXPECT_EQ(form.ActiveControl(), &form.Controls("txtName"));
    ASSERT_EQ(host.Timers().Pending().size(), 1u);

    log.clear();
    // This half second brings the total to one second, so Later is due at the end of the next user
    // action.
    host.Clock().AdvanceSeconds(0.5);
    // The paste raises AfterUpdate; the timer runs after the paste returns.
    user.Paste(form, "txtName", "x");
    EXPECT_EQ(log, (std::vector<std::string>{"txtName updated", "Later"}));
    EXPECT_TRUE(host.Timers().Pending().empty());
}

}  // namespace
}  // namespace kalvo::embedded
