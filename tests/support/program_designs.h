// The designs a test host needs: every input form's own design, from its
// form file, and the fmTest and fmOther designs of the framework's tests.
#pragma once

#include "embedded/forms_runtime.h"

namespace kalvo::testing {

void RegisterProgramDesigns(embedded::FormsRuntime& forms);

}  // namespace kalvo::testing
