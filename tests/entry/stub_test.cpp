// The library bound through the workbook's stub, as the host loads it: the
// stub calls the exported functions (linked in here) on the process's library.
#include "embedded/stub/stub.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/entry_args.h"
#include "base/library.h"
#include "embedded/forms_runtime.h"
#include "embedded/host.h"
#include "embedded/scripted_user.h"
#include "embedded/workbook.h"
#include "entry/exports.h"
#include "host/form_classes.h"
#include "runtime/datetime.h"
#include "support/error_number.h"
#include "support/forms_test_design.h"

namespace kalvo {
namespace {

// Test procedures reached through the stub.
void SheetEvent(Library& lib, rt::Variant& sheet) {
    lib.state.strLastForm = sheet.IsNothing() ? "Nothing" : "sheet";
    lib.state.intCheckFailed += 1;
}
void CancelClose(Library&, bool& cancel) { cancel = true; }
void NameChanged(Library& lib, host::Form& form) {
    lib.state.strLogoPath = form.Name() + ":" + form.Controls("txtName").Text();
}
void TimerMacro(Library& lib) { lib.state.lngMsgAnswer = 1; }
// Schedules the timer macro for one second from the host's Now.
void ScheduleTimer(Library& lib) {
    host::Application& app = lib.App();
    app.OnTime(app.Now() + rt::TimeValue("00:00:01"), "KalvoTestTimer");
}

constexpr EntryDecl kStubTestEntries[] = {
    WorkbookHandler<&SheetEvent>("Workbook_KalvoTestSheet"),
    WorkbookHandler<&CancelClose>("Workbook_KalvoTestClose"),
    FormHandler<&NameChanged>("fmTest.txtName_Change"),
    StandardProcedure<&TimerMacro>("KalvoTestTimer"),
    StandardProcedure<&ScheduleTimer>("KalvoTestScheduleTimer"),
};

class StubTest : public ::testing::Test {
protected:
    StubTest() {
        TheLibrary().registry.Add(kStubTestEntries);
        testing::RegisterFormsTestDesigns(host.Forms());
        host.Application().SetScreenUpdating(true);
    }
    ~StubTest() override { stub.Detach(); }

    embedded::EmbeddedWorkbook& NewWorkbook() {
        return dynamic_cast<embedded::EmbeddedWorkbook&>(host.Workbooks().Add(std::nullopt));
    }
    int32_t RaiseSheetEvent() {
        std::vector<rt::Variant> args{rt::Variant(static_cast<rt::Object*>(nullptr))};
        int32_t status = 0;
        stub.onInvoke = [&](std::string_view, int32_t s) { status = s; };
        host.RaiseWorkbookEvent(workbook, "KalvoTestSheet", args);
        stub.onInvoke = nullptr;  // status ends with this call; later events report nowhere
        return status;
    }
    ProgramState& State() { return TheLibrary().state; }

    embedded::EmbeddedHost host;
    embedded::EmbeddedWorkbook& workbook = NewWorkbook();
    embedded::WorkbookStub stub{host, LinkedKalvoApi()};
};

TEST_F(StubTest, BindRaiseAndTearDown) {
    EXPECT_EQ(RaiseSheetEvent(), kEntryNotRun);
    EXPECT_EQ(State().intCheckFailed, 0);

    ASSERT_EQ(stub.Attach(workbook), 1);
    EXPECT_EQ(RaiseSheetEvent(), kEntryCompleted);
    EXPECT_EQ(State().intCheckFailed, 1);
    EXPECT_EQ(State().strLastForm, "Nothing");

    stub.Detach();
    EXPECT_EQ(RaiseSheetEvent(), kEntryNotRun);
    EXPECT_EQ(State().strLastForm, "");  // reset by the teardown, not set again
}

TEST_F(StubTest, ByReferenceEventArgumentsReachTheHost) {
    ASSERT_EQ(stub.Attach(workbook), 1);
    std::vector<rt::Variant> args{false};
    host.RaiseWorkbookEvent(workbook, "KalvoTestClose", args);
    EXPECT_EQ(args[0], rt::Variant(true));
}

TEST_F(StubTest, ControlEventsReachTheirHandlerWithTheForm) {
    ASSERT_EQ(stub.Attach(workbook), 1);
    std::vector<std::string> names;
    stub.onInvoke = [&](std::string_view name, int32_t) { names.emplace_back(name); };
    host::Form& form = host.Forms().Add("fmTest");
    form.Controls("txtName").SetText("abc");
    EXPECT_EQ(State().strLogoPath, "fmTest:abc");
    EXPECT_NE(std::find(names.begin(), names.end(), "fmTest.UserForm_Initialize"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "fmTest.txtName_Change"), names.end());
}

// The stub tears down after a BeforeClose that no Cancel stopped; a close
// cancelled later (at the platform's save prompt) leaves the workbook open,
// and its next event but Deactivate binds again before it runs (Deactivate,
// unbound, goes nowhere). A close that goes ahead leaves nothing bound.
TEST_F(StubTest, ACancelledCloseBindsAgainAtTheNextEvent) {
    stub.Carry(workbook);
    ASSERT_EQ(stub.Attach(workbook), 1);
    std::vector<rt::Variant> cancelled{true};
    host.RaiseWorkbookEvent(workbook, "BeforeClose", cancelled);
    EXPECT_TRUE(stub.Attached()) << "a Cancel already set stops the close";

    std::vector<std::pair<std::string, int32_t>> seen;
    stub.onInvoke = [&](std::string_view name, int32_t status) { seen.emplace_back(name, status); };
    std::vector<rt::Variant> goesAhead{false};
    host.RaiseWorkbookEvent(workbook, "BeforeClose", goesAhead);
    EXPECT_FALSE(stub.Attached());
    EXPECT_FALSE(TheLibrary().runtime.IsBound());
    std::vector<rt::Variant> none;
    host.RaiseWorkbookEvent(workbook, "Deactivate", none);
    EXPECT_FALSE(stub.Attached());
    EXPECT_EQ(RaiseSheetEvent(), kEntryCompleted);
    EXPECT_TRUE(stub.Attached());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int32_t>>{{"Workbook_BeforeClose", kEntryCompleted}}));

    EXPECT_TRUE(workbook.Close(false));
    EXPECT_FALSE(stub.Attached());
    EXPECT_FALSE(TheLibrary().runtime.IsBound());
}

// After a cancelled close, a macro binds again before it runs, as the
// events do: one a button of the workbook runs, and the timer's.
TEST_F(StubTest, AMacroAfterACancelledCloseBindsAgainFirst) {
    stub.Carry(workbook);
    ASSERT_EQ(stub.Attach(workbook), 1);
    std::vector<rt::Variant> goesAhead{false};
    host.RaiseWorkbookEvent(workbook, "BeforeClose", goesAhead);
    ASSERT_FALSE(stub.Attached());
    stub.RunMacro("KalvoTestTimer");
    EXPECT_TRUE(stub.Attached());
    host.RaiseWorkbookEvent(workbook, "BeforeClose", goesAhead);
    ASSERT_FALSE(stub.Attached());

    embedded::EmbeddedWorksheet& sheet = *workbook.ActiveSheet();
    sheet.Data().Buttons().push_back({"btnTimer", "Run", "KalvoTestTimer", {1, 1, 1, 1}});
    std::vector<std::pair<std::string, int32_t>> seen;
    stub.onInvoke = [&](std::string_view name, int32_t status) { seen.emplace_back(name, status); };
    embedded::ScriptedUser(host.Forms()).ClickSheetButton(sheet, "btnTimer");
    EXPECT_TRUE(stub.Attached());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int32_t>>{{"KalvoTestTimer", kEntryCompleted}}));
}

TEST_F(StubTest, TimerMacrosRunByName) {
    ASSERT_EQ(stub.Attach(workbook), 1);
    stub.RunMacro("KalvoTestTimer");
    EXPECT_EQ(State().lngMsgAnswer, 1);
}

TEST_F(StubTest, FunctionsAndTheHostThroughTheStub) {
    ASSERT_EQ(stub.Attach(workbook), 1);
    std::vector<rt::Variant> none;
    EXPECT_EQ(stub.Invoke("InitGlobals", nullptr, none), kEntryCompleted);
    EXPECT_FALSE(host.Application().ScreenUpdating());
    EXPECT_EQ(stub.Call("GetTableRowCount", {int32_t{18}}), rt::Variant(int32_t{20}));
    EXPECT_EQ(stub.Call("GetTableWeightPrefix", {int32_t{20}}), rt::Variant("txtConBolWei"));
    EXPECT_EQ(stub.Call("GetTableWeightPrefix", {int32_t{38}}), rt::Variant(rt::ErrorValue{2015}));
}

TEST_F(StubTest, FormServicesReachTheHost) {
    ASSERT_EQ(stub.Attach(workbook), 1);
    Library& lib = TheLibrary();
    EXPECT_EQ(&lib.ThisWorkbook(), &workbook);
    host::Form& form = host.Forms().Add("fmTest");
    EXPECT_EQ(lib.LoadedForms().Count(), 1);
    lib.UnloadForm(form);
    EXPECT_EQ(lib.LoadedForms().Count(), 0);
    EXPECT_EQ(testing::ErrorNumberOf([&] { lib.CreateObject(kClassCollection); }), 429);  // no Collection here
    // A form this host has no design for: the host's own error comes through.
    EXPECT_EQ(testing::ErrorNumberOf([&] { lib.CreateObject(host::FormIndex("fmIRol")); }), rt::errSubscript);
}

TEST_F(StubTest, OnTimeComparesWithTheHostsClock) {
    ASSERT_EQ(stub.Attach(workbook), 1);
    std::vector<rt::Variant> none;
    ASSERT_EQ(stub.Invoke("KalvoTestScheduleTimer", nullptr, none), kEntryCompleted);
    host.AfterUserAction();
    EXPECT_EQ(State().lngMsgAnswer, 0);  // not yet due
    host.Clock().AdvanceSeconds(1);
    host.AfterUserAction();
    EXPECT_EQ(State().lngMsgAnswer, 1);
}

// The stub forwards only its own workbook's events: a backup added, saved,
// closed and reopened runs no workbook handler of the library, while the
// program's workbook still hears that it lost and regained the focus.
TEST_F(StubTest, OnlyTheOwnWorkbooksEventsReachTheLibrary) {
    ASSERT_EQ(stub.Attach(workbook), 1);
    std::vector<std::string> names;
    stub.onInvoke = [&](std::string_view name, int32_t) { names.emplace_back(name); };
    host::Application& app = host.Application();

    host::Workbook& backup = app.Workbooks().Add(std::nullopt);
    backup.Worksheets().Item(1).Activate();
    backup.SaveAs("/work/Kalvo_Backup.xlsx", 51);
    backup.Close(false);
    host::Workbook& reopened = app.Workbooks().Open("/work/Kalvo_Backup.xlsx", true);
    reopened.Close(false);

    EXPECT_EQ(names, (std::vector<std::string>{"Workbook_Deactivate", "Workbook_Activate", "Workbook_Deactivate",
                                               "Workbook_Activate"}));
    EXPECT_EQ(app.ActiveWorkbook(), &workbook);
}

// A program workbook opened from a file: its stub binds inside its own Open
// event, so Workbook_Open runs once, bound, with the workbook active.
TEST_F(StubTest, AWorkbookOpenedFromAFileBindsInItsOwnOpen) {
    workbook.SaveAs("/work/Kalvo.xlsm", 52);
    workbook.Close(false);
    ASSERT_FALSE(TheLibrary().runtime.IsBound());

    struct Seen {
        std::string name;
        bool bound;
        host::Workbook* active;
    };
    std::vector<Seen> seen;
    stub.onInvoke = [&](std::string_view name, int32_t) {
        Library& lib = TheLibrary();
        seen.push_back({std::string(name), lib.runtime.IsBound(), host.Application().ActiveWorkbook()});
    };
    stub.CarryFile("/work/Kalvo.xlsm");
    host::Workbook& opened = host.Application().Workbooks().Open("/work/Kalvo.xlsm", false);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "Workbook_Open");
    EXPECT_TRUE(seen[0].bound);
    EXPECT_EQ(seen[0].active, &opened);
    EXPECT_EQ(seen[1].name, "Workbook_Activate");
    EXPECT_TRUE(stub.Attached());
    EXPECT_EQ(stub.Carried(), &opened);
    EXPECT_EQ(&TheLibrary().ThisWorkbook(), &opened);
}

TEST_F(StubTest, AWorkbookBuiltInMemoryBindsInItsOwnOpenToo) {
    stub.Carry(workbook);
    std::vector<std::string> names;
    stub.onInvoke = [&](std::string_view name, int32_t) {
        if (TheLibrary().runtime.IsBound()) names.emplace_back(name);
    };
    host.Workbooks().RaiseOpen(workbook);
    EXPECT_EQ(names, (std::vector<std::string>{"Workbook_Open", "Workbook_Activate"}));
    EXPECT_TRUE(stub.Attached());
}

// Lifetimes: a stub that goes while bound tears the library down; a host that
// ends before its stub takes its registrations (and the form slots) with it.
// The next host and stub bind afresh (the sanitized build checks for use of
// freed memory).
TEST(StubLifetimeTest, NothingOutlivesTheStubOrTheHost) {
    Library& lib = TheLibrary();
    {
        embedded::EmbeddedHost host;
        auto& book = dynamic_cast<embedded::EmbeddedWorkbook&>(host.Workbooks().Add(std::nullopt));
        embedded::WorkbookStub stub(host, LinkedKalvoApi());
        ASSERT_EQ(stub.Attach(book), 1);
    }
    EXPECT_FALSE(lib.runtime.IsBound());
    EXPECT_TRUE(lib.hostObjects.empty());

    auto host = std::make_unique<embedded::EmbeddedHost>();
    testing::RegisterFormsTestDesigns(host->Forms());
    auto& book = dynamic_cast<embedded::EmbeddedWorkbook&>(host->Workbooks().Add(std::nullopt));
    embedded::WorkbookStub stub(*host, LinkedKalvoApi());
    ASSERT_EQ(stub.Attach(book), 1);
    ASSERT_TRUE(lib.state.forms.Set("fmIRol", &host->Forms().Add("fmTest")));
    host.reset();
    EXPECT_FALSE(lib.runtime.IsBound());
    EXPECT_TRUE(lib.hostObjects.empty());
    EXPECT_EQ(lib.state.forms.Held("fmIRol"), nullptr);  // a slot of the ended host reads Nothing

    embedded::EmbeddedHost next;
    auto& nextBook = dynamic_cast<embedded::EmbeddedWorkbook&>(next.Workbooks().Add(std::nullopt));
    embedded::WorkbookStub nextStub(next, LinkedKalvoApi());
    ASSERT_EQ(nextStub.Attach(nextBook), 1);
    std::vector<rt::Variant> none;
    EXPECT_EQ(nextStub.Invoke("InitGlobals", nullptr, none), kEntryCompleted);
    EXPECT_EQ(&lib.ThisWorkbook(), &nextBook);
}

TEST(StubNamesTest, EventNamesFollowOneScheme) {
    EXPECT_EQ(FormEventName("fmIRol", "txtIRolLen3", "Change"), "fmIRol.txtIRolLen3_Change");
    EXPECT_EQ(FormEventName("fmProInf", "", "QueryClose"), "fmProInf.UserForm_QueryClose");
    EXPECT_EQ(WorkbookEventName("SheetActivate"), "Workbook_SheetActivate");
}

}  // namespace
}  // namespace kalvo
