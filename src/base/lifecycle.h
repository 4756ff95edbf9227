// Module initialisation and teardown, run by SetThisWorkbook and TearDown.
#pragma once

#include <cstdint>

namespace kalvo {

class Library;

// Constants of the form-fitting routine, set once by InitModuleConstants.
struct ModuleConstants {
    int32_t lngLogPixelsX = 0;      // device capability: horizontal pixels per inch
    int32_t lngLogPixelsY = 0;      // the same vertically
    int32_t lngMonitorNearest = 0;  // monitor look-up: the nearest monitor
};

void InitModuleConstants(Library& lib);

// In order: tell the runtime the close entry, create the string constants,
// fetch the host's Application, InitModuleConstants, InitPublicArrays (the
// other modules have no initialiser of their own).
void InitializeModules(Library& lib);

// In order: the runtime's clean-up hooks, ResetPublicVariables (form
// instances kept), free the string constants. It does not run
// Workbook_BeforeClose.
void TerminateModules(Library& lib);

}  // namespace kalvo
