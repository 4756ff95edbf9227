#include "entry/host_code.h"

#include <map>
#include <stdexcept>

#include "base/library.h"
#include "base/registry.h"
#include "forms/form_module.h"
#include "host/form_classes.h"
#include "host/form_design.h"

namespace kalvo {

namespace {

constexpr std::string_view kEol = "\r\n";

struct Text {
    std::string text;
    Text& operator<<(std::string_view line) {
        text += line;
        text += kEol;
        return *this;
    }
};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A handler's registry name split: "fmIRol.txtIRolLen3_Change".
struct HandlerName {
    std::string form;
    std::string object;  // control name, or "UserForm"
    std::string event;
};

HandlerName Split(std::string_view name) {
    const size_t dot = name.find('.');
    const size_t bar = name.rfind('_');
    return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1, bar - dot - 1)),
            std::string(name.substr(bar + 1))};
}

// The procedure that hands an event to the library: the values go in an
// array (the by-reference ones read back after the call). A first statement,
// when given, runs ahead of the rest.
void EventBody(Text& out, std::string_view entry, std::string_view form, const std::vector<EventParameter>& parameters,
               std::string_view first = {}) {
    if (!parameters.empty()) out << "    Dim a(0 To " + std::to_string(parameters.size() - 1) + ") As Variant";
    if (!first.empty()) out << "    " + std::string(first);
    if (parameters.empty()) {
        out << "    KalvoRun0 " + Quoted(entry) + ", " + std::string(form);
        return;
    }
    auto value = [](const EventParameter& p) {
        const bool wrapped = p.type.starts_with("MSForms.Return");
        return std::string(p.name) + (wrapped ? ".Value" : "");
    };
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string slot = "a(" + std::to_string(i) + ")";
        if (parameters[i].type == "Object") out << "    Set " + slot + " = " + std::string(parameters[i].name);
        else out << "    " + slot + " = " + value(parameters[i]);
    }
    out << "    KalvoRun " + Quoted(entry) + ", " + std::string(form) + ", a";
    for (size_t i = 0; i < parameters.size(); ++i) {
        const bool wrapped = parameters[i].type.starts_with("MSForms.Return");
        if (wrapped || !parameters[i].byValue) out << "    " + value(parameters[i]) + " = a(" + std::to_string(i) + ")";
    }
}

std::string ParameterList(const std::vector<EventParameter>& parameters) {
    std::string list;
    for (const EventParameter& p : parameters) {
        if (!list.empty()) list += ", ";
        list += std::string(p.byValue ? "ByVal " : "") + std::string(p.name) + " As " + std::string(p.type);
    }
    return list;
}

// The first statement of every procedure that reaches the library: nothing
// goes on unless the library is this workbook's, bound again first after a
// cancelled close (not for Deactivate, which a close that goes ahead raises
// after BeforeClose).
constexpr std::string_view kReady = "If Not KalvoReady() Then Exit Sub";
constexpr std::string_view kReadyNoRebind = "If Not KalvoReady(False) Then Exit Sub";

// A macro the platform runs by name: a public Sub without parameters that
// hands it to the library.
void MacroProcedure(Text& out, std::string_view macro) {
    out << "Public Sub " + std::string(macro) + "()";
    EventBody(out, macro, "Nothing", {}, kReady);
    out << "End Sub";
}

void Header(Text& out, std::string_view name, std::string_view what) {
    out << "Attribute VB_Name = " + Quoted(name);
    out << "' " + std::string(what) + " Written by the build: do not edit.";
    out << "Option Explicit";
    out << "";
}

HostCodeFile StubModule(const std::vector<std::string>& controlMacros) {
    Text out;
    Header(out, "KalvoStub", "Loads the Kalvo library and hands it the workbook's events.");
    out << "#If VBA7 Then"
        << "Private Declare PtrSafe Function LoadLibraryW Lib \"kernel32\" (ByVal lpLibFileName As LongPtr) As LongPtr"
        << "#Else"
        << "Private Declare Function LoadLibraryW Lib \"kernel32\" (ByVal lpLibFileName As Long) As Long"
        << "#End If"
        << ""
        << "' True while the library is this workbook's: from an attach that bound it"
        << "' until the workbook's close."
        << "Private attached As Boolean"
        << ""
        << "' True from the TearDown of a close until the library is bound again: the"
        << "' user may still cancel the close at the save prompt, and the workbook stays open."
        << "Private closedDown As Boolean"
        << ""
        << "' The library from this workbook's own folder (a bare Lib name is not searched"
        << "' for there); once it is loaded, the Declare statements find it by name."
        << "Public Function KalvoLoad() As Boolean"
        << "    Static loaded As Boolean"
        << "    If Not loaded Then"
        << "#If Win64 Then"
        << "        loaded = LoadLibraryW(StrPtr(ThisWorkbook.Path & \"\\kalvocore64.dll\")) <> 0"
        << "#Else"
        << "        loaded = LoadLibraryW(StrPtr(ThisWorkbook.Path & \"\\kalvocore32.dll\")) <> 0"
        << "#End If"
        << "    End If"
        << "    KalvoLoad = loaded"
        << "End Function"
        << ""
        << "' The form services (RegisterHostCallback 1, 2 and 4), called by the library:"
        << "' no error of theirs may reach it, so each returns 0 or the error's number,"
        << "' and an object goes back through result."
        << "Public Function KalvoLoadedForms(ByRef result As Object) As Long"
        << "    On Error Resume Next"
        << "    Set result = VBA.UserForms"
        << "    KalvoLoadedForms = Err.Number"
        << "End Function"
        << ""
        << "Public Function KalvoUnloadForm(ByVal form As Object) As Long"
        << "    On Error Resume Next"
        << "    Unload form"
        << "    KalvoUnloadForm = Err.Number"
        << "End Function"
        << ""
        << "Public Function KalvoCreateObject(ByVal classNumber As Long, ByRef result As Object) As Long"
        << "    On Error Resume Next"
        << "    Select Case classNumber";
    for (int32_t number = 0; number < host::kFormClassCount; ++number)
        out << "    Case " + std::to_string(number) + ": Set result = New " + std::string(host::FormClassName(number));
    out << "    Case " + std::to_string(kClassCollection) + ": Set result = New Collection"
        << "    End Select"
        << "    KalvoCreateObject = Err.Number"
        << "End Function"
        << ""
        << "' Binds the library to this workbook; 1 when it is ready. While another open"
        << "' workbook has the library it keeps it (" + std::to_string(kBoundToAnotherWorkbook) +
               ", and the user is told): this"
        << "' workbook's code then hands the library nothing until it is opened again."
        << "Public Function KalvoAttach() As Long"
        << "    If Not KalvoLoad() Then Exit Function"
        << "    RegisterHostObject " + std::to_string(kHostObjectWorkbook) + ", ThisWorkbook"
        << "    RegisterHostCallback " + std::to_string(kServiceLoadedForms) + ", AddressOf KalvoLoadedForms"
        << "    RegisterHostCallback " + std::to_string(kServiceUnloadForm) + ", AddressOf KalvoUnloadForm"
        << "    RegisterHostCallback " + std::to_string(kServiceCreateObject) + ", AddressOf KalvoCreateObject"
        << "    KalvoAttach = SetThisWorkbook(ThisWorkbook)"
        << "    attached = KalvoAttach = 1"
        << "End Function"
        << ""
        << "' The close goes ahead as far as the workbook's code can tell; a workbook"
        << "' that never had the library leaves it alone."
        << "Public Sub KalvoClose()"
        << "    If Not attached Then Exit Sub"
        << "    TearDown"
        << "    attached = False"
        << "    closedDown = True"
        << "End Sub"
        << ""
        << "' True when the library is this workbook's; after a cancelled close it is"
        << "' bound again first, when rebind. Refused because another workbook has it,"
        << "' the workbook does not ask again (the user has been told)."
        << "Public Function KalvoReady(Optional ByVal rebind As Boolean = True) As Boolean"
        << "    If closedDown And rebind Then"
        << "        Select Case KalvoAttach()"
        << "        Case 1, " + std::to_string(kBoundToAnotherWorkbook) + ": closedDown = False"
        << "        End Select"
        << "    End If"
        << "    KalvoReady = attached"
        << "End Function"
        << ""
        << "' Runs a procedure of the library with the values in args (by reference)."
        << "Public Function KalvoRun(ByVal name As String, ByVal form As Object, args() As Variant) As Long"
        << "    Dim result As Variant"
        << "    KalvoRun = KalvoInvoke(name, form, args(LBound(args)), UBound(args) - LBound(args) + 1, result)"
        << "End Function"
        << ""
        << "Public Function KalvoRun0(ByVal name As String, ByVal form As Object) As Long"
        << "    Dim none(0 To 0) As Variant, result As Variant"
        << "    KalvoRun0 = KalvoInvoke(name, form, none(0), 0, result)"
        << "End Function"
        << ""
        << "' The macro the application's timer runs.";
    MacroProcedure(out, "RefocusAnyControl");
    // A control's bare macro name is looked up in the standard modules.
    for (const std::string& macro : controlMacros) {
        out << ""
            << "' A macro a control of the workbook runs (a sheet's button).";
        MacroProcedure(out, macro);
    }
    return {"KalvoStub.bas", out.text};
}

// The workbook's five events: Open binds first, BeforeClose tears down
// unless its Cancel stops the close, and the events after a close the user
// cancelled at the save prompt bind again first (kReady). Deactivate does
// not: a close that goes ahead raises it after BeforeClose.
HostCodeFile WorkbookModule() {
    Text out;
    out << "' The workbook's module (ThisWorkbook). Written by the build: do not edit."
        << "Option Explicit"
        << ""
        << "Private Sub Workbook_Open()"
        << "    If KalvoAttach() <> 1 Then Exit Sub";
    EventBody(out, WorkbookEventName("Open"), "Nothing", {});
    out << "End Sub";
    struct Event {
        std::string_view name;
        std::vector<EventParameter> parameters;
    };
    const Event events[] = {
        {"Activate", {}},
        {"Deactivate", {}},
        {"SheetActivate", {{"Sh", "Object", true}}},
        {"BeforeClose", {{"Cancel", "Boolean", false}}},
    };
    for (const Event& e : events) {
        out << ""
            << "Private Sub Workbook_" + std::string(e.name) + "(" + ParameterList(e.parameters) + ")";
        EventBody(out, WorkbookEventName(e.name), "Nothing", e.parameters,
                  e.name != "Deactivate" ? kReady : kReadyNoRebind);
        if (e.name == "BeforeClose") out << "    If Not Cancel Then KalvoClose";
        out << "End Sub";
    }
    return {"ThisWorkbook.cls", out.text};
}

// The main sheet's module: the event of the sheet and its Function.
HostCodeFile SheetModule() {
    Text out;
    out << "' The main sheet's module (Kalvo). Written by the build: do not edit."
        << "Option Explicit"
        << ""
        << "Public Sub IgnoreEventWhileClosing(ByVal Target As Object)";
    EventBody(out, "IgnoreEventWhileClosing", "Nothing", {{"Target", "Object", true}}, kReady);
    out << "End Sub"
        << ""
        << "Public Function IsAnyFormVisible() As Boolean"
        << "    Dim none(0 To 0) As Variant, result As Variant"
        << "    If Not KalvoReady() Then Exit Function"
        << "    KalvoInvoke \"IsAnyFormVisible\", Nothing, none(0), 0, result"
        << "    IsAnyFormVisible = result"
        << "End Function";
    return {"Kalvo.cls", out.text};
}

HostCodeFile FormCode(std::string_view form, const std::vector<std::string>& handlers) {
    Text out;
    out << "' The code-behind of " + std::string(form) + ". Written by the build: do not edit."
        << "Option Explicit";
    for (const std::string& entry : handlers) {
        const HandlerName h = Split(entry);
        const std::vector<EventParameter> parameters = EventParameters(h.event, h.object == "UserForm");
        out << ""
            << "Private Sub " + h.object + "_" + h.event + "(" + ParameterList(parameters) + ")";
        EventBody(out, entry, "Me", parameters, kReady);
        out << "End Sub";
    }
    return {"forms/" + std::string(form) + ".vba", out.text};
}

void ManifestControl(Text& out, const host::ControlDesign& c, const std::string& container) {
    std::string line = c.name + "\t" + std::string(host::TypeName(c.kind)) + "\tin " + container;
    if (!c.caption.empty()) line += "\tcaption \"" + c.caption + "\"";
    if (!c.groupName.empty()) line += "\tgroup " + c.groupName;
    if (!c.enabled) line += "\tdisabled";
    if (!c.visible) line += "\thidden";
    if (c.locked) line += "\tlocked";
    out << line;
    for (const std::string& item : c.items) out << "\t\titem \"" + item + "\"";
    for (const host::ControlDesign& child : c.children) ManifestControl(out, child, c.name);
}

HostCodeFile Manifest() {
    Text out;
    out << "# The controls each form of the workbook must have for the Kalvo library:"
        << "# name, kind, container, caption, option group, design-time state and list"
        << "# items. Positions and sizes are the workbook's own: the designs hold the"
        << "# forms' sizes only. Written by the build from the form designs."
        << "";
    for (const FormModule* module : AllForms()) {
        const host::FormDesign design = module->design();
        out << "form " + design.className + "\tcaption \"" + design.caption + "\"\twidth " +
                   std::to_string(static_cast<int>(design.width)) + "\theight " +
                   std::to_string(static_cast<int>(design.height));
        for (const host::ControlDesign& c : design.controls) ManifestControl(out, c, design.className);
        out << "";
    }
    return {"FormsManifest.txt", out.text};
}

}  // namespace

std::vector<EventParameter> EventParameters(std::string_view event, bool formEvent) {
    using P = std::vector<EventParameter>;
    if (formEvent) {
        if (event == "QueryClose") return P{{"Cancel", "Integer", false}, {"CloseMode", "Integer", false}};
        if (event == "Initialize" || event == "Terminate" || event == "Activate" || event == "Deactivate" ||
            event == "Click" || event == "Resize")
            return {};
    } else {
        if (event == "Change" || event == "Click" || event == "AfterUpdate" || event == "Enter" ||
            event == "DropButtonClick")
            return {};
        if (event == "Exit" || event == "BeforeUpdate" || event == "DblClick")
            return P{{"Cancel", "MSForms.ReturnBoolean", true}};
        if (event == "KeyPress") return P{{"KeyAscii", "MSForms.ReturnInteger", true}};
        if (event == "KeyDown" || event == "KeyUp")
            return P{{"KeyCode", "MSForms.ReturnInteger", true}, {"Shift", "Integer", true}};
    }
    throw std::invalid_argument("no event procedure known for " + std::string(event));
}

std::vector<HostCodeFile> HostCode(const Library& lib, const std::vector<std::string>& controlMacros) {
    for (const std::string& macro : controlMacros) {
        const Registry::Entry* entry = lib.registry.Find(macro);
        if (entry == nullptr || entry->kind != EntryKind::StandardProcedure)
            throw std::invalid_argument("a control runs the macro " + macro + ", which the library does not have");
    }
    std::map<std::string, std::vector<std::string>> handlers;  // by form
    for (const auto& [name, entry] : lib.registry.Entries())
        if (entry.kind == EntryKind::FormEvent) handlers[Split(name).form].push_back(name);
    std::vector<HostCodeFile> files{StubModule(controlMacros), WorkbookModule(), SheetModule()};
    for (const host::FormClass& form : host::kFormClasses)
        files.push_back(FormCode(form.name, handlers[std::string(form.name)]));
    files.push_back(Manifest());
    return files;
}

}  // namespace kalvo
