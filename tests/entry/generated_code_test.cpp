// The workbook's code as the build writes it, read back against the platform:
// every event procedure has the signature the platform calls it with and
// writes back what it receives by reference once the library has run, and
// every Declare of the declarations module passes each argument as the
// public C header takes it, on each branch of its conditional compilation;
// every macro the default workbook's controls run is there to be run.
// The tables below are the platform's, written out here, not taken from the
// code that writes the modules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/library.h"
#include "base/registry.h"
#include "embedded/host.h"
#include "embedded/workbook.h"
#include "entry/host_code.h"
#include "host/form_classes.h"
#include "template/default_workbook.h"

namespace kalvo::generated_code_test {
namespace {

using ::testing::IsEmpty;

// The object an event procedure belongs to: ThisWorkbook's Workbook, a form
// itself (UserForm), or one of its controls.
enum class Source { Workbook, UserForm, Control };

struct PlatformEvent {
    Source source;
    std::string_view event;
    std::string_view parameters;  // as the platform declares the procedure
};

// The events the library binds, as the platform raises them. A parameter
// without ByVal is by reference; an MSForms.Return* object carries its
// by-reference value in .Value.
constexpr PlatformEvent kPlatformEvents[] = {
    {Source::Workbook, "Open", ""},
    {Source::Workbook, "Activate", ""},
    {Source::Workbook, "Deactivate", ""},
    {Source::Workbook, "SheetActivate", "ByVal Sh As Object"},
    {Source::Workbook, "BeforeClose", "Cancel As Boolean"},
    {Source::UserForm, "Initialize", ""},
    {Source::UserForm, "Terminate", ""},
    {Source::UserForm, "Activate", ""},
    {Source::UserForm, "Deactivate", ""},
    {Source::UserForm, "Click", ""},
    {Source::UserForm, "Resize", ""},
    {Source::UserForm, "QueryClose", "Cancel As Integer, CloseMode As Integer"},
    {Source::Control, "Change", ""},
    {Source::Control, "Click", ""},
    {Source::Control, "AfterUpdate", ""},
    {Source::Control, "Enter", ""},
    {Source::Control, "DropButtonClick", ""},
    {Source::Control, "Exit", "ByVal Cancel As MSForms.ReturnBoolean"},
    {Source::Control, "BeforeUpdate", "ByVal Cancel As MSForms.ReturnBoolean"},
    {Source::Control, "DblClick", "ByVal Cancel As MSForms.ReturnBoolean"},
    {Source::Control, "KeyPress", "ByVal KeyAscii As MSForms.ReturnInteger"},
    {Source::Control, "KeyDown", "ByVal KeyCode As MSForms.ReturnInteger, ByVal Shift As Integer"},
    {Source::Control, "KeyUp", "ByVal KeyCode As MSForms.ReturnInteger, ByVal Shift As Integer"},
};

const PlatformEvent* FindEvent(Source source, std::string_view event) {
    for (const PlatformEvent& e : kPlatformEvents)
        if (e.source == source && e.event == event) return &e;
    return nullptr;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(' ');
        lines.push_back(first == std::string::npos ? "" : line.substr(first));
    }
    return lines;
}

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        const size_t first = item.find_first_not_of(' ');
        const size_t last = item.find_last_not_of(' ');
        if (first != std::string::npos) items.push_back(item.substr(first, last - first + 1));
    }
    return items;
}

// One parameter of a procedure or a Declare: "[ByVal |ByRef ]name As type".
struct Parameter {
    bool byReference = true;
    std::string name;
    std::string type;
    bool operator==(const Parameter&) const = default;
};

std::vector<Parameter> Parameters(const std::string& list) {
    static const std::regex one(R"(^(ByVal |ByRef )?(\w+) As ([\w.]+)$)");
    std::vector<Parameter> parameters;
    for (const std::string& item : SplitList(list)) {
        std::smatch m;
        if (!std::regex_match(item, m, one)) {
            ADD_FAILURE() << "not a parameter: " << item;
            continue;
        }
        parameters.push_back({m[1] != "ByVal ", m[2], m[3]});
    }
    return parameters;
}

// An event procedure of a generated module: its signature and its body.
struct EventProcedure {
    Source source;
    std::string object;  // "Workbook", "UserForm" or the control's name
    std::string event;
    std::vector<Parameter> parameters;
    std::vector<std::string> body;
};

std::vector<EventProcedure> EventProcedures(const std::string& text, bool workbook) {
    static const std::regex sub(R"(^Private Sub (\w+)_(\w+)\(([^)]*)\)$)");
    std::vector<EventProcedure> procedures;
    const std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(lines[i], m, sub)) continue;
        EventProcedure p;
        p.object = m[1];
        p.event = m[2];
        p.source = workbook ? Source::Workbook : p.object == "UserForm" ? Source::UserForm : Source::Control;
        p.parameters = Parameters(m[3]);
        for (++i; i < lines.size() && lines[i] != "End Sub"; ++i) p.body.push_back(lines[i]);
        procedures.push_back(std::move(p));
    }
    return procedures;
}

// The value of a parameter as the procedure hands it on and takes it back.
std::string ValueOf(const Parameter& p) { return p.type.starts_with("MSForms.Return") ? p.name + ".Value" : p.name; }
bool PassedByReference(const Parameter& p) { return p.byReference || p.type.starts_with("MSForms.Return"); }

size_t Position(const std::vector<std::string>& body, const std::string& line) {
    return static_cast<size_t>(std::find(body.begin(), body.end(), line) - body.begin());
}

std::string Listed(const std::vector<Parameter>& parameters) {
    std::string list;
    for (const Parameter& p : parameters)
        list += (list.empty() ? "" : ", ") + std::string(p.byReference ? "" : "ByVal ") + p.name + " As " + p.type;
    return list;
}

// What is wrong with a procedure, if anything: it must have the platform's
// signature, hand every value on in the array given to the library, and
// after the call write back exactly the values it received by reference.
std::vector<std::string> Faults(const EventProcedure& p) {
    const PlatformEvent* event = FindEvent(p.source, p.event);
    if (event == nullptr) return {"the platform raises no such event"};
    if (p.parameters != Parameters(std::string(event->parameters)))
        return {"declared (" + Listed(p.parameters) + "), raised (" + std::string(event->parameters) + ")"};
    const size_t end = p.body.size();
    size_t run = end;
    for (size_t i = 0; i < end && run == end; ++i)
        if (p.body[i].starts_with("KalvoRun")) run = i;
    if (run == end) return {"the event is not handed to the library"};
    std::vector<std::string> faults;
    if (!p.parameters.empty() &&
        Position(p.body, "Dim a(0 To " + std::to_string(p.parameters.size() - 1) + ") As Variant") != 0)
        faults.push_back("no array of its values");
    for (size_t i = 0; i < p.parameters.size(); ++i) {
        const Parameter& parameter = p.parameters[i];
        const std::string slot = "a(" + std::to_string(i) + ")";
        const std::string in =
            parameter.type == "Object" ? "Set " + slot + " = " + parameter.name : slot + " = " + ValueOf(parameter);
        if (Position(p.body, in) >= run) faults.push_back(parameter.name + " not handed on");
        const size_t back = Position(p.body, ValueOf(parameter) + " = " + slot);
        if (PassedByReference(parameter) && back == end)
            faults.push_back(parameter.name + " not written back after the call");
        else if (PassedByReference(parameter) && back < run)
            faults.push_back(parameter.name + " written back before the call");
        else if (!PassedByReference(parameter) && back != end)
            faults.push_back(parameter.name + ", passed ByVal, written back");
    }
    return faults;
}

// An event as the test counts it: "Workbook_Open", "UserForm_QueryClose",
// "control KeyPress".
std::string EventKey(Source source, std::string_view event) {
    static constexpr std::string_view kPrefix[] = {"Workbook_", "UserForm_", "control "};
    return std::string(kPrefix[static_cast<int>(source)]) + std::string(event);
}

rt::Variant NoHandler(Library&, host::Form*, int32_t, std::span<rt::Variant>) { return {}; }

// The modules written for the library's registry plus, on the first form, a
// handler of every form and control event of the table that the library does
// not bind yet (a control of that form's takes them), so each is read back.
struct GeneratedCodeTest : ::testing::Test {
    Library lib;
    std::map<std::string, std::string> files;
    void SetUp() override {
        const std::string form(host::kFormClasses[0].name);
        for (const PlatformEvent& e : kPlatformEvents) {
            if (e.source == Source::Workbook) continue;
            const std::string object = e.source == Source::UserForm ? "UserForm" : "txtProbe";
            lib.registry.Add(form + "." + object + "_" + std::string(e.event), EntryKind::FormEvent, &NoHandler);
        }
        for (HostCodeFile& file : HostCode(lib, {})) files[file.name] = file.text;
    }
};

TEST_F(GeneratedCodeTest, EventProceduresHaveThePlatformsSignatureAndWriteBackByReferenceValues) {
    std::map<std::string, std::vector<std::string>> faults;  // by procedure
    std::map<std::string, int> seen;                         // by event
    auto check = [&](const std::string& module, bool workbook) {
        for (const EventProcedure& p : EventProcedures(files[module], workbook)) {
            for (const std::string& fault : Faults(p))
                faults[module + ": " + p.object + "_" + p.event].push_back(fault);
            ++seen[EventKey(p.source, p.event)];
        }
    };
    check("ThisWorkbook.cls", true);
    for (const host::FormClass& form : host::kFormClasses) check("forms/" + std::string(form.name) + ".vba", false);
    EXPECT_THAT(faults, IsEmpty());
    // Every event of the table was read; the workbook's once, every form's
    // QueryClose.
    for (const PlatformEvent& e : kPlatformEvents) {
        const std::string key = EventKey(e.source, e.event);
        EXPECT_GT(seen[key], 0) << key;
        if (e.source == Source::Workbook) {
            EXPECT_EQ(seen[key], 1) << key;
        }
    }
    EXPECT_EQ(seen["UserForm_QueryClose"], host::kFormClassCount);
}

// The reading finds the faults it is there for, and no fault in a right
// procedure written in another order.
TEST(GeneratedCodeShape, FindsWhatIsWrongInAProcedure) {
    const std::string right =
        "Private Sub UserForm_QueryClose(Cancel As Integer, CloseMode As Integer)\r\n"
        "    Dim a(0 To 1) As Variant\r\n    a(0) = Cancel\r\n    a(1) = CloseMode\r\n"
        "    KalvoRun \"fmX.UserForm_QueryClose\", Me, a\r\n    Cancel = a(0)\r\n    CloseMode = a(1)\r\nEnd Sub\r\n";
    struct Case {
        std::string from, to, fault;
    };
    const Case cases[] = {
        {"", "", ""},
        {"    Cancel = a(0)\r\n    CloseMode = a(1)", "    CloseMode = a(1)\r\n    Cancel = a(0)", ""},
        {"    Cancel = a(0)\r\n", "", "Cancel not written back after the call"},
        {"    a(0) = Cancel\r\n", "    Cancel = a(0)\r\n", "Cancel not handed on"},
        {"(Cancel As Integer", "(ByVal Cancel As Integer", "declared (ByVal Cancel As Integer, CloseMode"},
        {"UserForm_QueryClose(", "UserForm_Close(", "the platform raises no such event"},
        {"    KalvoRun \"fmX.UserForm_QueryClose\", Me, a\r\n", "", "not handed to the library"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = right;
        text.replace(text.find(c.from), c.from.size(), c.to);
        const std::vector<EventProcedure> read = EventProcedures(text, false);
        ASSERT_EQ(read.size(), 1u);
        const std::vector<std::string> faults = Faults(read.front());
        if (c.fault.empty()) {
            EXPECT_THAT(faults, IsEmpty());
        } else {
            EXPECT_THAT(faults, ::testing::Contains(::testing::HasSubstr(c.fault)));
        }
    }
}

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The public procedures named `name` among the lines of a module: each its
// header line and its body.
std::vector<std::vector<std::string>> PublicProcedures(const std::string& text, const std::string& name) {
    const std::regex header("^Public (Sub|Function|Declare .*(Sub|Function)) " + name + R"(\b.*$)");
    std::vector<std::vector<std::string>> found;
    const std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!std::regex_match(lines[i], header)) continue;
        std::vector<std::string>& procedure = found.emplace_back(1, lines[i]);
        if (lines[i].starts_with("Public Declare ")) continue;
        for (++i; i < lines.size() && !lines[i].starts_with("End "); ++i) procedure.push_back(lines[i]);
    }
    return found;
}

// Every macro a control of the default workbook runs, read from its sheets'
// buttons: the platform looks a bare macro name up in the standard modules
// (the .bas ones, the declarations module among them), where it must be one
// public Sub without parameters, the only procedure of that name, that binds
// again after a cancelled close and then hands the macro to the library, as
// the workbook's events do.
TEST(GeneratedMacros, EveryMacroTheDefaultWorkbooksControlsRunIsAForwardingSub) {
    embedded::EmbeddedHost host;
    embedded::EmbeddedWorkbook& book = tmpl::BuildDefaultWorkbook(host);
    std::set<std::string> named;
    for (int32_t i = 1; i <= book.SheetCount(); ++i)
        for (const embedded::EmbeddedSheetButton& button : book.SheetAt(i).Data().Buttons()) named.insert(button.macro);
    ASSERT_THAT(named, ::testing::Contains("ShowChequeredPlateForm"));

    const Library lib;
    std::map<std::string, std::string> standardModules{{"KalvoCore.bas", ReadFile(KALVO_DECLARATIONS_MODULE)}};
    for (HostCodeFile& file : HostCode(lib, book.ControlMacros()))
        if (file.name.ends_with(".bas")) standardModules[file.name] = file.text;
    ASSERT_EQ(standardModules.size(), 2u);
    for (const std::string& macro : named) {
        SCOPED_TRACE(macro);
        std::vector<std::vector<std::string>> found;
        for (const auto& [module, text] : standardModules)
            for (std::vector<std::string>& procedure : PublicProcedures(text, macro)) found.push_back(procedure);
        ASSERT_EQ(found.size(), 1u) << "one public procedure of that name";
        EXPECT_EQ(found.front(),
                  (std::vector<std::string>{"Public Sub " + macro + "()", "If Not KalvoReady() Then Exit Sub",
                                            "KalvoRun0 \"" + macro + "\", Nothing"}));
        const Registry::Entry* entry = lib.registry.Find(macro);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, EntryKind::StandardProcedure);
    }
}

// The platform's Declare for each C type of the header's exported functions
// (the parameter's name aside): how the argument goes, and its type, an
// address being a LongPtr under VBA7 and a Long before it.
struct DeclaredType {
    std::string_view ctype;  // without const and blanks
    bool byReference;
    std::string_view type;
};
constexpr DeclaredType kDeclaredTypes[] = {
    {"int32_t", false, "Long"},       {"uint32_t", false, "Long"}, {"int16_t*", true, "Integer"},
    {"KalvoValue*", true, "Variant"}, {"char*", false, "String"},  {"KalvoObject", false, "Object"},
    {"void*", false, "<address>"},
};

// A function as the header declares it or a Declare states it: Sub or
// Function (As Long), its parameters' passing and types in order.
struct Signature {
    std::string name;
    std::string result;  // "Sub", "Long"
    std::vector<std::pair<bool, std::string>> parameters;
    bool operator==(const Signature&) const = default;
};

void PrintTo(const Signature& s, std::ostream* os) {
    *os << s.name << "(";
    for (const auto& [byReference, type] : s.parameters) *os << (byReference ? " ByRef " : " ByVal ") << type;
    *os << " ) " << s.result;
}

std::string Blankless(std::string s) {
    std::erase(s, ' ');
    return s;
}

// The header's exported functions, each parameter mapped through the table
// above for a host whose addresses are `address`.
std::vector<Signature> HeaderSignatures(std::string header, std::string_view address) {
    header = std::regex_replace(header, std::regex(R"(/\*[^*]*\*+([^/*][^*]*\*+)*/)"), " ");
    header = std::regex_replace(header, std::regex(R"((^|\n)#[^\n]*)"), "\n");
    header = std::regex_replace(header, std::regex(R"(\s+)"), " ");
    static const std::regex exported(R"(KALVO_EXPORT (\w+) KALVO_CALL (\w+)\(([^)]*)\);)");
    std::vector<Signature> signatures;
    for (std::sregex_iterator it(header.begin(), header.end(), exported), end; it != end; ++it) {
        const std::smatch& m = *it;
        Signature s{m[2],
                    m[1] == "void"                            ? "Sub"
                    : m[1] == "int32_t" || m[1] == "uint32_t" ? "Long"
                                                              : "?" + m[1].str(),
                    {}};
        for (const std::string& parameter : SplitList(m[3])) {
            if (parameter == "void") continue;
            const std::string ctype = Blankless(std::regex_replace(parameter, std::regex(R"(const|\w+$)"), ""));
            const DeclaredType* found = nullptr;
            for (const DeclaredType& d : kDeclaredTypes)
                if (d.ctype == ctype) found = &d;
            if (found == nullptr) {
                s.parameters.emplace_back(false, "? " + ctype);
                continue;
            }
            s.parameters.emplace_back(found->byReference,
                                      found->type == "<address>" ? std::string(address) : std::string(found->type));
        }
        signatures.push_back(std::move(s));
    }
    return signatures;
}

// The Declare statements of the declarations module by branch of its
// conditional compilation ("VBA7 Win64", "VBA7 !Win64", "!VBA7"), with the
// library each names and whether each is PtrSafe.
struct Branch {
    std::vector<Signature> signatures;
    std::set<std::string> libraries;
    std::set<bool> ptrSafe;
};

std::map<std::string, Branch> DeclareBranches(const std::string& module) {
    static const std::regex declare(
        R"re(^Public Declare (PtrSafe )?(Function|Sub) (\w+) Lib "([^"]+)" \(([^)]*)\)( As (\w+))?$)re");
    std::map<std::string, Branch> branches;
    std::vector<std::string> conditions;
    for (const std::string& line : Lines(module)) {
        std::smatch m;
        if (std::regex_match(line, m, std::regex(R"(^#If (\w+) Then$)"))) {
            conditions.push_back(m[1]);
        } else if (line == "#Else" && !conditions.empty()) {
            conditions.back() = "!" + conditions.back();
        } else if (line == "#End If" && !conditions.empty()) {
            conditions.pop_back();
        } else if (std::regex_match(line, m, declare)) {
            std::string key;
            for (const std::string& c : conditions) key += (key.empty() ? "" : " ") + c;
            Branch& branch = branches[key];
            Signature s{m[3], m[2] == "Sub" ? "Sub" : m[7].str(), {}};
            for (const Parameter& p : Parameters(m[5])) s.parameters.emplace_back(p.byReference, p.type);
            branch.signatures.push_back(std::move(s));
            branch.libraries.insert(m[4]);
            branch.ptrSafe.insert(m[1].matched);
        }
    }
    return branches;
}

// Each branch declares every exported function of the header, in its order,
// each argument passed as the header takes it, from the branch's own DLL.
TEST(GeneratedDeclarations, EachBranchDeclaresTheHeadersFunctionsAsTheHeaderTakesThem) {
    const std::string header = ReadFile(KALVO_PUBLIC_HEADER);
    const std::map<std::string, Branch> branches = DeclareBranches(ReadFile(KALVO_DECLARATIONS_MODULE));
    struct Expected {
        std::string branch, library;
        bool ptrSafe;
        std::string address;
    };
    const Expected expected[] = {{"VBA7 Win64", "kalvocore64.dll", true, "LongPtr"},
                                 {"VBA7 !Win64", "kalvocore32.dll", true, "LongPtr"},
                                 {"!VBA7", "kalvocore32.dll", false, "Long"}};
    ASSERT_EQ(branches.size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.branch);
        ASSERT_EQ(branches.count(e.branch), 1u);
        const Branch& branch = branches.at(e.branch);
        const std::vector<Signature> fromHeader = HeaderSignatures(header, e.address);
        ASSERT_GE(fromHeader.size(), 8u);
        EXPECT_EQ(branch.signatures, fromHeader);
        EXPECT_EQ(branch.libraries, std::set<std::string>{e.library});
        EXPECT_EQ(branch.ptrSafe, std::set<bool>{e.ptrSafe});
    }
}

}  // namespace
}  // namespace kalvo::generated_code_test
