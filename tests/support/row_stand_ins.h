// The controls that the row readers and the row calculations take, for
// each form whose design is not written yet: the real control names, kinds
// and row counts, spelled out here independently of the library's tables,
// so a misspelt name on either side fails a test.
#pragma once

#include <string_view>
#include <vector>

#include "embedded/form_design.h"

namespace kalvo::testing {

// The row-table and form-wide controls of a form; empty for a form without any.
std::vector<embedded::ControlDesign> RowStandInControls(std::string_view formName);

// The forms that have such controls.
const std::vector<std::string_view>& RowStandInForms();

}  // namespace kalvo::testing
