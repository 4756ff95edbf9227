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

#include "embedded/host.h"
#include "embedded/scripted_user.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "base/library.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/variant.h"
#include "support/escape_guard.h"

namespace kalvo::testing {

// The sheets of the small program workbook, in order.
const std::vector<std::string>& ProgramSheetNames();
// Adds those sheets to an empty workbook.
void AddProgramSheets(embedded::EmbeddedWorkbook& workbook);

class ProgramFixture : public ::testing::Test {
protected:
    ProgramFixture();
    ~ProgramFixture() override;

    Library& Lib() { return TheLibrary(); }
    ProgramState& State() { return Lib().state; }
    // Runs a procedure through the stub; fails the test unless it completed.
    void Run(std::string_view name, std::vector<rt::Variant> args = {});
    // Runs with the arguments given (by reference ones written back).
    int32_t RunWith(std::string_view name, std::vector<rt::Variant>& args, host::Form* form = nullptr);
    // A Function's value through the stub.
    rt::Variant Call(std::string_view name, std::vector<rt::Variant> args = {});
    // The loaded form of that name (exact), nullptr when none.
    host::Form* Loaded(std::string_view name);
    // Shows a form through ShowInputForm.
    host::Form& Show(std::string_view name);
    std::vector<std::string> VisibleForms();
    embedded::EmbeddedWorksheet& Sheet(std::string_view name) { return workbook.Sheet(name); }

    embedded::EmbeddedHost host;
    embedded::EmbeddedWorkbook& workbook;
    embedded::WorkbookStub stub;
    embedded::ScriptedUser user;
    // Every error that escapes an entry point fails the test unless expected.
    EscapedErrorGuard escapes{TheLibrary()};
};

}  // namespace kalvo::testing
