#include "base/lifecycle.h"

#include "base/library.h"
#include "contract/entry_names.h"
#include "host/application.h"
#include "host/workbook.h"

namespace kalvo {

void InitModuleConstants(Library& lib) {
    lib.constants.lngLogPixelsX = 88;
    lib.constants.lngLogPixelsY = 90;
    lib.constants.lngMonitorNearest = 2;
}

void InitializeModules(Library& lib) {
    lib.runtime.RegisterCloseEntry(WorkbookEventName("BeforeClose"));
    lib.strings = StringConstants{"", "\r\n"};
    // The workbook the runtime was just handed; SetThisWorkbook runs this
    // only when the runtime accepted one.
    lib.application = &lib.runtime.Workbook()->Application();
    InitModuleConstants(lib);
    InitPublicArrays(lib.state);
}

void TerminateModules(Library& lib) {
    lib.runtime.RunCleanupHooks();
    ResetPublicVariables(lib.state);
    lib.catalogueIndex.reset();
    lib.strings = StringConstants{};
}

}  // namespace kalvo
