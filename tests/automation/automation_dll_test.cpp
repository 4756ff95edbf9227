// kalvocore64.dll as the spreadsheet process calls it: loaded by path, its
// objects the test server's IDispatch objects over the embedded host, its
// values VARIANTs of the system's oleaut32.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <oleauto.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "automated_program.h"
#include "automation_bridge.h"
#include "base/library.h"
#include "embedded/host.h"
#include "embedded/scripted_user.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "runtime/convert.h"
#include "runtime/msgbox.h"
#include "support/bound_handlers.h"
#include "template/default_workbook.h"
#include "test_server.h"

namespace kalvo {
namespace {

namespace fs = std::filesystem;

TEST(AutomationDll, TypedRowAndMessageThroughIDispatchAndVariants) {
    AutomatedProgram program;
    ASSERT_TRUE(program.stub.Attached());
    EXPECT_EQ(program.TypeIRolRow(), "282.24");

    // A message through the DLL's message box; OK answers it.
    host::Form& form = *program.host.Forms().FindLoaded("fmIRol");
    const size_t before = program.host.Ui().Messages().size();
    program.host.Ui().QueueAnswer(1);
    std::vector<rt::Variant> args{"Enter the length", int32_t{48},
                                  rt::Variant(static_cast<rt::Object*>(&form.Controls("txtIRolLen1")))};
    EXPECT_EQ(program.stub.Invoke("ShowMessageAndRefocus", nullptr, args), kEntryCompleted);
    ASSERT_EQ(program.host.Ui().Messages().size(), before + 1);
    EXPECT_EQ(program.host.Ui().Messages().back().prompt, "Enter the length");
}

// A by-reference argument of an event comes back through its VARIANT: the
// project form refuses its close box by setting Cancel.
TEST(AutomationDll, CloseBoxRefusedThroughTheCancelArgument) {
    AutomatedProgram program;
    host::Form& form = program.Show("fmProInf");
    program.host.Ui().QueueAnswer(1);
    EXPECT_FALSE(program.user.Close(form));
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(program.host.Ui().Messages().back().prompt, "Use the workbook close button to exit, not this control.");
}

// Every reference the DLL took on the server's objects is given back at
// TearDown; each member name was looked up once per type.
TEST(AutomationDll, TearDownReleasesEveryReference) {
    AutomatedProgram program;
    ASSERT_TRUE(program.stub.Attached());
    EXPECT_EQ(program.TypeIRolRow(), "282.24");
    EXPECT_GT(program.server.HeldReferences(), 0);
    program.stub.Detach();
    EXPECT_EQ(program.server.HeldReferences(), 0);
    EXPECT_EQ(program.server.liveTransients, 0);
}

}  // namespace
}  // namespace kalvo

namespace kalvo {
namespace {

// Member names are looked up once per object type: a second row typed on
// the same form asks the server for no name again.
TEST(AutomationDll, MemberNamesLookedUpOncePerType) {
    AutomatedProgram program;
    EXPECT_EQ(program.TypeIRolRow(), "282.24");
    const std::map<std::string, int> after = program.server.lookUps;
    host::Form& form = *program.host.Forms().FindLoaded("fmIRol");
    program.user.Select(form, "cmbIRolPro2", "IPE");
    program.user.Select(form, "cmbIRolSec2", "IPE-200");
    program.user.Type(form, "txtIRolLen2", "6");
    program.user.Type(form, "txtIRolNum2", "2");
    program.user.Type(form, "txtIRolExt2", "5");
    EXPECT_EQ(form.Controls("txtIRolWei2").Text(), "282.24");
    EXPECT_EQ(program.server.lookUps, after);
}

// An error an object raises reaches the library's own error handler with the
// object's number and text, and the standard ones with the platform's:
// saving the workbook shows "Error <number>: <text>".
TEST(AutomationDll, ObjectErrorsReachTheLibrarysHandler) {
    AutomatedProgram program;
    struct Case {
        std::function<rt::Variant(testing::ServerCall&)> save;  // empty: no Save member
        std::string message;
    };
    const Case cases[] = {
        {[](testing::ServerCall&) -> rt::Variant { throw rt::Error(1004, "The disk is full"); },
         "Error 1004: The disk is full"},
        {[](testing::ServerCall&) -> rt::Variant { throw testing::ServerFailure{DISP_E_BADINDEX}; },
         "Error 9: " + rt::DefaultDescription(9)},
        {{}, "Error 438: " + rt::DefaultDescription(438)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        testing::ServerObject& book = program.server.Make("Workbook");
        book.Member("Path", [](testing::ServerCall&) { return rt::Variant("C:\\data"); });
        book.Member("Name", [](testing::ServerCall&) { return rt::Variant("Kalvo.xlsx"); });
        if (c.save) book.Member("Save", c.save);
        program.bridge.Exports().RegisterHostObject(3, &book);
        program.host.Ui().QueueAnswer(1);
        std::vector<rt::Variant> none;
        EXPECT_EQ(program.stub.Invoke("SaveActiveWorkbook", nullptr, none), kEntryCompleted);
        ASSERT_FALSE(program.host.Ui().Messages().empty());
        EXPECT_EQ(program.host.Ui().Messages().back().prompt, c.message);
    }
    // Without a handler of its own the procedure ends, and its entry point
    // returns failed.
    testing::ServerObject& broken = program.server.Make("Workbook");
    program.bridge.Exports().RegisterHostObject(3, &broken);
    std::vector<rt::Variant> none;
    EXPECT_EQ(program.bridge.Api().KalvoInvoke("SaveFormData", nullptr, nullptr, 0, nullptr), kEntryFailed);
    program.bridge.Exports().RegisterHostObject(3, program.server.Of(program.book));
}

// The one box an error shows, as the platform shows an unhandled macro
// error: the critical icon, the number, the procedure and the text.
void ExpectErrorBox(embedded::EmbeddedHost& host, size_t before, int32_t number, std::string_view procedure) {
    const std::vector<embedded::MessageRecord>& shown = host.Ui().Messages();
    ASSERT_EQ(shown.size(), before + 1) << "one box";
    EXPECT_EQ(shown.back().prompt, "Run-time error '" + std::to_string(number) + "' in " + std::string(procedure) +
                                       ":\n\n" + rt::DefaultDescription(number));
    EXPECT_EQ(shown.back().style, rt::vbCritical);
    EXPECT_EQ(shown.back().title, std::optional<std::string>("Wendlor Technologies"));
}

// A workbook refused says why, once: an object that is no workbook (the
// runtime's status 13), and a workbook that knows no member (initialisation
// fails: 0). Nothing stays held.
TEST(AutomationDll, SetThisWorkbookRefusedSaysWhy) {
    embedded::EmbeddedHost host;
    testing::TestServer server;
    testing::AutomationBridge bridge{kBuiltDll, server, &host};
    struct Case {
        std::string type;
        int32_t status, number;
    };
    const Case cases[] = {{"Worksheet", 13, 13}, {"Gadget", 13, 13}, {"Workbook", 0, rt::errNoMember}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const size_t before = host.Ui().Messages().size();
        EXPECT_EQ(bridge.Exports().SetThisWorkbook(&server.Make(c.type)), c.status);
        ExpectErrorBox(host, before, c.number, "SetThisWorkbook");
    }
    // Nothing is no failure: no box.
    const size_t before = host.Ui().Messages().size();
    EXPECT_EQ(bridge.Exports().SetThisWorkbook(nullptr), 0);
    EXPECT_EQ(host.Ui().Messages().size(), before);
    bridge.Exports().TearDown();
    EXPECT_EQ(server.HeldReferences(), 0);
}

// The loaded-forms service as a test scripts it: what it hands back (a new
// reference) and the status it returns.
struct ServiceAnswer {
    IDispatch* object = nullptr;
    int32_t status = 0;
};
ServiceAnswer loadedFormsAnswer;
int32_t KALVO_CALL ScriptedLoadedForms(IDispatch** result) {
    *result = loadedFormsAnswer.object;
    if (*result != nullptr) (*result)->AddRef();
    return loadedFormsAnswer.status;
}

// An error that escapes an entry point is shown once and the call returns
// failed: IsAnyFormVisible with a loaded-forms service that gives Nothing,
// that fails, or that fails after handing an object back (released all the
// same).
TEST(AutomationDll, EscapedErrorShownOnceWithNumberTextAndProcedure) {
    AutomatedProgram program;
    testing::ServerObject& stray = program.server.Make("Collection");
    const KalvoLoadedFormsFn scripted = &ScriptedLoadedForms;
    program.bridge.Exports().RegisterHostCallback(kServiceLoadedForms, reinterpret_cast<void*>(scripted));
    struct Case {
        ServiceAnswer answer;
        int32_t number;
    };
    const Case cases[] = {{{nullptr, 0}, rt::errObjectNotSet}, {{nullptr, 5}, 5}, {{&stray, 1004}, 1004}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        loadedFormsAnswer = c.answer;
        const size_t before = program.host.Ui().Messages().size();
        rt::Variant visible = int32_t{7};
        EXPECT_EQ(program.bridge.Api().KalvoInvoke("IsAnyFormVisible", nullptr, nullptr, 0, AsKalvoVariant(&visible)),
                  kEntryFailed);
        EXPECT_EQ(visible, rt::Variant(false));
        ExpectErrorBox(program.host, before, c.number, "IsAnyFormVisible");
    }
    EXPECT_EQ(stray.References(), 0u);
    // The stub's own services back.
    ASSERT_EQ(program.stub.Attach(*program.book), 1);
}

// A close the user cancels at the save prompt, after the workbook's code tore
// the library down in BeforeClose: the workbook's next event binds it again
// before it runs, and the library serves the forms as before.
TEST(AutomationDll, CancelledCloseBindsAgainAtTheNextEvent) {
    AutomatedProgram program;
    program.Show("fmIRol");
    std::vector<std::pair<std::string, int32_t>> seen;
    program.stub.onInvoke = [&](std::string_view name, int32_t status) {
        if (name.starts_with("Workbook_")) seen.emplace_back(name, status);
    };
    std::vector<rt::Variant> cancel{false};
    program.host.RaiseWorkbookEvent(*program.book, "BeforeClose", cancel);
    EXPECT_FALSE(program.stub.Attached());
    EXPECT_EQ(program.host.Forms().Count(), 0);
    EXPECT_EQ(program.server.HeldReferences(), 0);

    // The user cancels: the workbook stays open. Another workbook comes to
    // the front (this one's Deactivate binds nothing and, the library not
    // being this workbook's, goes nowhere) and the user goes back.
    program.host.Workbooks().Add(std::nullopt);
    EXPECT_FALSE(program.stub.Attached());
    program.book->Activate();
    EXPECT_TRUE(program.stub.Attached());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int32_t>>{{"Workbook_BeforeClose", kEntryCompleted},
                                                                  {"Workbook_Activate", kEntryCompleted}}));
    EXPECT_EQ(program.TypeIRolRow(), "282.24");
}

// A host that registers nothing: the entry points answer as the contract
// says; a missing argument at the end is no argument.
TEST(AutomationDll, HostThatRegistersNothing) {
    embedded::EmbeddedHost host;
    testing::TestServer server;
    testing::AutomationBridge bridge{kBuiltDll, server, &host};
    const testing::AutomationExports& dll = bridge.Exports();
    EXPECT_EQ(dll.KalvoInvoke("Workbook_Open", nullptr, nullptr, 0, nullptr), kEntryNotRun);
    VARIANT folder;
    VariantInit(&folder);
    dll.GetRuntimeFolder(&folder);
    EXPECT_EQ(folder.vt, VT_EMPTY);
    EXPECT_EQ(dll.SetThisWorkbook(nullptr), 0);
    dll.GetRuntimeFolder(&folder);
    ASSERT_EQ(folder.vt, VT_BSTR);
    EXPECT_EQ(folder.bstrVal[SysStringLen(folder.bstrVal) - 1], L'\\');
    VariantClear(&folder);

    // A Function with its argument missing: the value #VALUE! as the
    // platform codes it, in the caller's VARIANT.
    VARIANT args[1];
    args[0].vt = VT_ERROR;
    args[0].scode = DISP_E_PARAMNOTFOUND;
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(dll.KalvoInvoke("GetTableRowCount", nullptr, args, 1, &result), kEntryFailed);
    EXPECT_EQ(result.vt, VT_ERROR);
    EXPECT_EQ(static_cast<uint32_t>(result.scode), 0x800A07DFu);  // CVErr(2015)
    dll.TearDown();
}

// A folder with blanks and characters outside any ANSI code page reaches the
// loader, and comes back from GetRuntimeFolder as the BSTR of its name.
TEST(AutomationDll, FolderWithBlanksAndNonAsciiCharacters) {
    const fs::path folder = fs::temp_directory_path() / fs::path(L"Kalvo Stahl \u00FC \u92FC\u6750");
    // The copy stays mapped, pinned, until this process ends: the folder goes
    // at the next run's start instead.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    const fs::path dll = folder / kBuiltDll.filename();
    fs::copy_file(kBuiltDll, dll, fs::copy_options::overwrite_existing);
    {
        embedded::EmbeddedHost host;
        testing::TestServer server;
        testing::AutomationBridge bridge{dll, server, &host};
        EXPECT_EQ(bridge.Exports().SetThisWorkbook(nullptr), 0);
        VARIANT shown;
        VariantInit(&shown);
        bridge.Exports().GetRuntimeFolder(&shown);
        ASSERT_EQ(shown.vt, VT_BSTR);
        const std::wstring text(shown.bstrVal, SysStringLen(shown.bstrVal));
        VariantClear(&shown);
        ASSERT_EQ(text.back(), L'\\');
        EXPECT_TRUE(fs::equivalent(fs::path(text.substr(0, text.size() - 1)), folder));
        bridge.Exports().TearDown();
    }
}

// The second load starts from nothing the first left: the first host's
// TearDown released it all, so the second binds afresh and its forms are the
// second host's. The DLL itself stays in the process once loaded.
TEST(AutomationDll, LoadedBoundAndUnloadedTwice) {
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        AutomatedProgram program;
        EXPECT_TRUE(program.stub.Attached());
        EXPECT_EQ(program.TypeIRolRow(), "282.24");
    }
    EXPECT_NE(GetModuleHandleW(kBuiltDll.filename().c_str()), nullptr);
}

}  // namespace
}  // namespace kalvo
