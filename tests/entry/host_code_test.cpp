// The workbook's side of the boundary as the build writes it, checked
// against the registry both ways: every handler has exactly one stub, and
// every stub runs an entry of the registry with the values of its event.
#include "entry/host_code.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "base/library.h"
#include "base/registry.h"
#include "host/form_classes.h"

namespace kalvo {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A stub: its Sub line's parameter count, the entry it runs and the values
// it passes.
struct Stub {
    std::string sub;
    size_t parameters = 0;
    std::string entry;
    size_t passed = 0;
};

// The stubs of a module: each Sub up to its End Sub.
std::vector<Stub> Stubs(const std::string& text) {
    static const std::regex sub(R"(Sub (\w+)\(([^)]*)\))");
    static const std::regex run(R"re(KalvoRun0? "([^"]+)")re");
    static const std::regex slots(R"(Dim a\(0 To (\d+)\))");
    std::vector<Stub> stubs;
    for (std::sregex_iterator it(text.begin(), text.end(), sub), end; it != end; ++it) {
        Stub stub;
        stub.sub = (*it)[1];
        const std::string list = (*it)[2];
        stub.parameters = list.empty() ? 0 : 1 + static_cast<size_t>(std::count(list.begin(), list.end(), ','));
        const size_t from = static_cast<size_t>(it->position() + it->length());
        const std::string body = text.substr(from, text.find("End Sub", from) - from);
        std::smatch m;
        if (std::regex_search(body, m, run)) stub.entry = m[1];
        if (std::regex_search(body, m, slots)) stub.passed = std::stoul(m[1]) + 1;
        stubs.push_back(stub);
    }
    return stubs;
}

// The macro the main sheet's button runs.
constexpr const char* kButtonMacro = "ShowChequeredPlateForm";

struct HostCodeTest : ::testing::Test {
    Library lib;
    std::map<std::string, std::string> files;
    void SetUp() override {
        for (HostCodeFile& file : HostCode(lib, {kButtonMacro})) files[file.name] = file.text;
    }
};

TEST_F(HostCodeTest, EveryHandlerHasExactlyOneStubWithItsEventsValues) {
    std::multiset<std::string> stubbed;
    for (const host::FormClass& form : host::kFormClasses) {
        const std::string name = "forms/" + std::string(form.name) + ".vba";
        ASSERT_EQ(files.count(name), 1u) << name;
        for (const Stub& stub : Stubs(files[name])) {
            SCOPED_TRACE(stub.sub);
            // The Sub is the event procedure of the entry's control and event.
            EXPECT_EQ(std::string(form.name) + "." + stub.sub, stub.entry);
            const Registry::Entry* entry = lib.registry.Find(stub.entry);
            ASSERT_NE(entry, nullptr) << "a stub of no registry entry";
            EXPECT_EQ(entry->kind, EntryKind::FormEvent);
            EXPECT_EQ(stub.passed, stub.parameters) << "every value of the event is handed on";
            stubbed.insert(stub.entry);
        }
    }
    std::vector<std::string> missing, repeated;
    for (const auto& [name, entry] : lib.registry.Entries()) {
        if (entry.kind != EntryKind::FormEvent) continue;
        if (stubbed.count(name) == 0) missing.push_back(name);
        if (stubbed.count(name) > 1) repeated.push_back(name);
    }
    EXPECT_THAT(missing, IsEmpty());
    EXPECT_THAT(repeated, IsEmpty());
    EXPECT_GT(stubbed.size(), 2000u);
}

TEST_F(HostCodeTest, WorkbookAndSheetModulesRunTheirEntries) {
    std::set<std::string> run;
    for (const char* module : {"ThisWorkbook.cls", "Kalvo.cls"}) {
        for (const Stub& stub : Stubs(files[module])) {
            if (stub.entry.empty()) continue;
            SCOPED_TRACE(stub.sub);
            const Registry::Entry* entry = lib.registry.Find(stub.entry);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->kind, EntryKind::WorkbookEvent);
            EXPECT_EQ(stub.passed, stub.parameters);
            run.insert(stub.entry);
        }
    }
    std::set<std::string> events;
    for (const auto& [name, entry] : lib.registry.Entries())
        if (entry.kind == EntryKind::WorkbookEvent) events.insert(name);
    EXPECT_EQ(run, events);
    EXPECT_THAT(files["Kalvo.cls"], HasSubstr("KalvoInvoke \"IsAnyFormVisible\""));
    // Bound at Open before its event runs; torn down when the close goes ahead.
    const std::string& book = files["ThisWorkbook.cls"];
    EXPECT_LT(book.find("KalvoAttach()"), book.find("\"Workbook_Open\""));
    EXPECT_THAT(book, HasSubstr("If Not Cancel Then KalvoClose"));
}

// A procedure's lines from its first to its End line ("" when absent).
std::string Procedure(const std::string& text, const std::string& header) {
    const size_t from = text.find(header);
    if (from == std::string::npos) return {};
    const size_t end = text.find("\r\nEnd ", from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// A close the user cancels at the save prompt leaves the workbook open after
// the TearDown: each later procedure that reaches the library binds again
// first, but not Deactivate, which a close that goes ahead raises after
// BeforeClose. While another workbook keeps the library, nothing reaches it:
// every such procedure first asks whether the library is this workbook's.
TEST_F(HostCodeTest, EveryProcedureReachingTheLibraryAsksFirstAndBindsAgain) {
    const std::string& stub = files["KalvoStub.bas"];
    // Module variables: declared above the first procedure.
    EXPECT_LT(stub.find("Private closedDown As Boolean"), stub.find("Public Function"));
    EXPECT_LT(stub.find("Private attached As Boolean"), stub.find("Public Function"));
    const std::string attach = Procedure(stub, "Public Function KalvoAttach()");
    EXPECT_LT(attach.find("SetThisWorkbook(ThisWorkbook)"), attach.find("attached = KalvoAttach = 1"));
    // A workbook that never had the library does not tear it down.
    const std::string close = Procedure(stub, "Public Sub KalvoClose()");
    EXPECT_LT(close.find("If Not attached Then Exit Sub"), close.find("TearDown"));
    EXPECT_LT(close.find("TearDown"), close.find("closedDown = True"));
    // Refused for another workbook's sake, it does not ask again.
    const std::string ready = Procedure(stub, "Public Function KalvoReady(");
    EXPECT_THAT(ready, HasSubstr("If closedDown And rebind Then"));
    EXPECT_THAT(ready, HasSubstr("Case 1, " + std::to_string(kBoundToAnotherWorkbook) + ": closedDown = False"));
    EXPECT_THAT(ready, HasSubstr("KalvoReady = attached"));

    struct Case {
        std::string module, header, first;
    };
    const std::string rebinds = "If Not KalvoReady() Then Exit Sub";
    const Case cases[] = {
        {"ThisWorkbook.cls", "Private Sub Workbook_Activate(", rebinds},
        {"ThisWorkbook.cls", "Private Sub Workbook_SheetActivate(", rebinds},
        {"ThisWorkbook.cls", "Private Sub Workbook_BeforeClose(", rebinds},
        {"ThisWorkbook.cls", "Private Sub Workbook_Deactivate(", "If Not KalvoReady(False) Then Exit Sub"},
        {"Kalvo.cls", "Public Sub IgnoreEventWhileClosing(", rebinds},
        {"Kalvo.cls", "Public Function IsAnyFormVisible(", "If Not KalvoReady() Then Exit Function"},
        {"KalvoStub.bas", "Public Sub " + std::string(kButtonMacro) + "()", rebinds},
        {"KalvoStub.bas", "Public Sub RefocusAnyControl()", rebinds},
        {"forms/fmIRol.vba", "Private Sub cmdPrevious_Click(", rebinds},
        {"forms/fmIRol.vba", "Private Sub UserForm_Terminate(", rebinds},
        {"forms/fmProInf.vba", "Private Sub UserForm_QueryClose(", rebinds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const std::string body = Procedure(files[c.module], c.header);
        ASSERT_FALSE(body.empty());
        const size_t ready = body.find("    " + c.first + "\r\n"), run = body.find("Kalvo", body.find("\r\n") + 1);
        EXPECT_NE(ready, std::string::npos);
        EXPECT_EQ(body.find("KalvoReady", ready), run) << "asks before anything else reaches the library";
    }
    // Every form's procedures, all of them.
    for (const auto& [name, text] : files) {
        if (!name.starts_with("forms/")) continue;
        size_t procedures = 0, asks = 0;
        for (size_t at = text.find("Private Sub "); at != std::string::npos; at = text.find("Private Sub ", at + 1))
            ++procedures;
        for (size_t at = text.find(rebinds); at != std::string::npos; at = text.find(rebinds, at + 1)) ++asks;
        EXPECT_EQ(asks, procedures) << name;
    }
}

// The services the library calls through AddressOf hand an object back by
// reference and return 0 or the error's number: each traps its own errors
// before its first statement, so no macro error reaches the library.
TEST_F(HostCodeTest, ServicesTrapTheirErrorsAndHandObjectsBackByReference) {
    const std::string& stub = files["KalvoStub.bas"];
    struct Case {
        std::string header, handsBack;
    };
    const Case cases[] = {
        {"Public Function KalvoLoadedForms(ByRef result As Object) As Long", "Set result = VBA.UserForms"},
        {"Public Function KalvoUnloadForm(ByVal form As Object) As Long", "Unload form"},
        {"Public Function KalvoCreateObject(ByVal classNumber As Long, ByRef result As Object) As Long",
         "Set result = New Collection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const std::string body = Procedure(stub, c.header);
        ASSERT_FALSE(body.empty());
        const size_t firstStatement = body.find("\r\n") + 2;
        EXPECT_EQ(body.find("    On Error Resume Next\r\n"), firstStatement);
        EXPECT_THAT(body, HasSubstr(c.handsBack));
        const std::string name = c.header.substr(16, c.header.find('(') - 16);
        EXPECT_THAT(body, ::testing::EndsWith("    " + name + " = Err.Number"));
    }
}

// The loader names the DLL in the workbook's folder before any call, and the
// services are registered by address.
TEST_F(HostCodeTest, StubModuleLoadsFromTheWorkbooksFolder) {
    const std::string& stub = files["KalvoStub.bas"];
    EXPECT_THAT(stub, HasSubstr("LoadLibraryW(StrPtr(ThisWorkbook.Path & \"\\kalvocore64.dll\"))"));
    EXPECT_THAT(stub, HasSubstr("LoadLibraryW(StrPtr(ThisWorkbook.Path & \"\\kalvocore32.dll\"))"));
    EXPECT_LT(stub.find("If Not KalvoLoad() Then Exit Function"), stub.find("SetThisWorkbook(ThisWorkbook)"));
    for (const char* service : {"KalvoLoadedForms", "KalvoUnloadForm", "KalvoCreateObject"})
        EXPECT_THAT(stub, HasSubstr(std::string("AddressOf ") + service));
    for (const host::FormClass& form : host::kFormClasses)
        EXPECT_THAT(stub, HasSubstr("Case " + std::to_string(form.classNumber) + ": Set result = New " +
                                    std::string(form.name)));
}

// Every form and, for a sample, its controls with kind, container and items.
TEST_F(HostCodeTest, ManifestListsEveryFormsControls) {
    const std::string& manifest = files["FormsManifest.txt"];
    for (const host::FormClass& form : host::kFormClasses)
        EXPECT_THAT(manifest, HasSubstr("form " + std::string(form.name) + "\t"));
    EXPECT_THAT(manifest, HasSubstr("cmbIRolPro1\tComboBox\tin "));
    EXPECT_THAT(manifest, HasSubstr("cmdFinish\tCommandButton\tin "));
}

// A control's macro must be a public procedure of a standard module of the
// library's: not an event, a form's handler or a Function.
TEST(HostCodeMacros, MacrosTheLibraryLacksAreRefused) {
    const Library lib;
    for (const char* macro : {"NoSuchMacro", "Workbook_Open", "fmChePla.cmdFinish_Click", "GetTableRowCount"}) {
        SCOPED_TRACE(macro);
        EXPECT_THROW(HostCode(lib, {macro}), std::invalid_argument);
    }
}

TEST(HostCodeEvents, UnknownEventsAreRefused) {
    EXPECT_THROW(EventParameters("Scroll", false), std::invalid_argument);
    EXPECT_EQ(EventParameters("QueryClose", true).size(), 2u);
    EXPECT_EQ(EventParameters("Exit", false).front().type, "MSForms.ReturnBoolean");
}

}  // namespace
}  // namespace kalvo
