// The designs of the 26 input forms for tests: the real design of every form
// that AllForms() has, and a stand-in for each form not written yet.
//
// A stand-in: caption = the form's title, 500 x 350 points, cmbLis and
// cmdGoTo on the 25 forms from fmSecPro on; fmSecPro adds the seven catalogue
// name lists and chkBOQSpliUp; fmProInf has chkSki and the frame fraMem with
// txtMemDes.
#pragma once

#include <string_view>

#include "embedded/forms_runtime.h"
#include "host/form_design.h"

namespace kalvo {
class Library;
}

namespace kalvo::testing {

host::FormDesign StandInDesign(std::string_view formName);
// Real designs where a module exists, stand-ins otherwise; also the fmTest
// and fmOther designs.
void RegisterProgramDesigns(embedded::FormsRuntime& forms);
// The stand-in modules' bindings for forms that have no module yet
// (fmProInf's QueryClose to BlockFormCloseButton).
void InstallStandInModules(Library& lib);

}  // namespace kalvo::testing
