// The workbook's side of the boundary, written from the registry and the
// form designs: the code the workbook holds to load the library and hand it
// every event, and the manifest of the controls its forms must have.
//
//   KalvoStub.bas        the loader, the form services, the helpers and the
//                        macros the workbook's controls run
//   ThisWorkbook.cls     the five workbook events (binds at Open, TearDown at close)
//   Kalvo.cls            the main sheet's module: its event and Function
//   forms/<form>.vba     each form's code-behind, one stub per handler
//   FormsManifest.txt    each form's controls as the library needs them
// (the Declare statements, KalvoCore.bas, come from the public header.)
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

class Library;

struct HostCodeFile {
    std::string name;  // relative path
    std::string text;  // CRLF line ends, as the macro editor imports them
};

// One event's parameters as the platform's event procedure declares them.
struct EventParameter {
    std::string_view name;
    std::string_view type;  // "MSForms.ReturnBoolean", "Integer", "Boolean", "Object"
    bool byValue;
};

// The parameters of a form's or a control's event; std::invalid_argument
// for an event this code does not know.
std::vector<EventParameter> EventParameters(std::string_view event, bool formEvent);

// `controlMacros`: the macros the workbook's controls run by name (its
// buttons'), each a public procedure of one of the library's standard
// modules; std::invalid_argument for one the library does not have.
std::vector<HostCodeFile> HostCode(const Library& lib, const std::vector<std::string>& controlMacros);

}  // namespace kalvo
