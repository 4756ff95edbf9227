// The library bound through the workbook's stub, as the host loads it: the
// stub calls the exported functions (linked in here) on the process's library.
#include "embedded/stub/stub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embedded/forms_runtime.h"
#include "embedded/host.h"
#include "embedded/workbook.h"
#include "entry/entry_args.h"
#include "entry/library.h"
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
void NameChanged(Library& lib, host::Form& form) { lib.state.strLogoPath = form.Name() + ":" + form.Controls("txtName").Text(); }
void TimerMacro(Library& lib) { lib.state.lngMsgAnswer = 1; }

constexpr EntryDecl kStubTestEntries[] = {
    WorkbookHandler<&SheetEvent>("Workbook_KalvoTestSheet"),
    WorkbookHandler<&CancelClose>("Workbook_KalvoTestClose"),
    FormHandler<&NameChanged>("fmTest.txtName_Change"),
    StandardProcedure<&TimerMacro>("KalvoTestTimer"),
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
}

TEST(StubNamesTest, EventNamesFollowOneScheme) {
    EXPECT_EQ(FormEventName("fmIRol", "txtIRolLen3", "Change"), "fmIRol.txtIRolLen3_Change");
    EXPECT_EQ(FormEventName("fmProInf", "", "QueryClose"), "fmProInf.UserForm_QueryClose");
    EXPECT_EQ(WorkbookEventName("SheetActivate"), "Workbook_SheetActivate");
}

}  // namespace
}  // namespace kalvo
