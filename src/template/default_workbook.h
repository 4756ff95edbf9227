// The default workbook: the program's own workbook as it ships, built in the
// embedded host, and its opening as the platform opens it.
#pragma once

#include <string>

namespace kalvo::embedded {
class EmbeddedHost;
class EmbeddedWorkbook;
class WorkbookStub;
}  // namespace kalvo::embedded

namespace kalvo::tmpl {

inline constexpr const char* kDefaultWorkbookName = "Kalvo.xlsm";

// A new workbook holding the 17 sheets of the default workbook in order,
// only the main sheet visible and active, the templates, the fresh input
// store, the default sheets and the filled catalogue sheets. No event is
// raised. `path` is the folder the workbook is opened from ("" for none).
embedded::EmbeddedWorkbook& BuildDefaultWorkbook(embedded::EmbeddedHost& host,
                                                 std::string name = kDefaultWorkbookName, std::string path = {});

// Registers the design of every form file with the host, so the program can
// create its forms (a workbook opened from a file needs them too).
void RegisterFormDesigns(embedded::EmbeddedHost& host);

// Builds the default workbook, gives it the workbook's stub and raises its
// Open event, as the platform does when the user opens the program: the stub
// binds the library inside Open, then forwards Workbook_Open.
embedded::EmbeddedWorkbook& OpenProgramWorkbook(embedded::EmbeddedHost& host, embedded::WorkbookStub& stub);

}  // namespace kalvo::tmpl
