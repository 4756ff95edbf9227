// The library bound to a small program workbook through the stub, with the
// designs of the 26 input forms and the fmTest designs.
//
// The workbook: "Kalvo" (visible), Master1, Master2, Master3, FormData,
// ProInf_Default, Default and the ten catalogue sheets, all hidden.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/library.h"
#include "embedded/workbook.h"
#include "runtime/convert.h"
#include "runtime/variant.h"
#include "support/program_host_fixture.h"

namespace kalvo::testing {

// The sheets of the small program workbook, in order.
const std::vector<std::string>& ProgramSheetNames();
// Adds those sheets to an empty workbook.
void AddProgramSheets(embedded::EmbeddedWorkbook& workbook);

class ProgramFixture : public ProgramHostFixture {
protected:
    ProgramFixture();

    embedded::EmbeddedWorksheet& Sheet(std::string_view name) { return workbook.Sheet(name); }

    embedded::EmbeddedWorkbook& workbook;
};

}  // namespace kalvo::testing
