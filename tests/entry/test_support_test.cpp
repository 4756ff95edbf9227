// The two checks every form test relies on: handlers that can run, and no
// error escaping an entry point unnoticed.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/program_state.h"
#include "embedded/forms_runtime.h"
#include "runtime/error.h"
#include "support/bound_handlers.h"
#include "support/escape_guard.h"
#include "support/forms_test_design.h"
#include "support/program_designs.h"

namespace kalvo {
namespace {

void Handler(Library&, host::Form&) {}
void RowRoutine(Library&, host::Form&, int32_t) {}
void Failing(Library&, int32_t number) { throw rt::Error(number); }

class HandlerCheckTest : public ::testing::Test {
protected:
    // The input forms' designs too: the framework binds every form's
    // Initialize and Terminate.
    HandlerCheckTest() { testing::RegisterProgramDesigns(forms); }
    std::vector<std::string> Faults() { return testing::UnboundHandlers(lib.registry, forms, "fm"); }

    Library lib;
    embedded::FormsRuntime forms;
};

TEST_F(HandlerCheckTest, HandlersOfRealControlsAndTheirEventsPass) {
    static constexpr EntryDecl kGood[] = {
        FormHandler<&Handler>("fmTest.txtName_Change"),    FormHandler<&Handler>("fmTest.txtName_AfterUpdate"),
        FormHandler<&Handler>("fmTest.cmdNext_Click"),     FormHandler<&Handler>("fmTest.chkSki_Click"),
        FormHandler<&Handler>("fmTest.optHooPar_Change"),   // inside a frame
        FormHandler<&Handler>("fmTest.chkPageTwo_Change"),  // on a page
        FormHandler<&Handler>("fmTest.mpgMain_Change"),    FormHandler<&Handler>("fmTest.UserForm_QueryClose"),
        FormProcedure<&Handler>("fmTest.NotAnEvent"),  // a form procedure is no handler
    };
    static constexpr RowHandlerDecl kRows[] = {RowHandler<&RowRoutine>("fmTest", "txtRowLen", "Change", 3)};
    lib.registry.Add(kGood);
    lib.registry.Add(kRows);
    EXPECT_THAT(Faults(), ::testing::IsEmpty());
}

TEST_F(HandlerCheckTest, EveryKindOfDeadHandlerIsNamed) {
    static constexpr EntryDecl kBad[] = {
        FormHandler<&Handler>("fmTest.txtNmae_Change"),     // misspelled control
        FormHandler<&Handler>("fmTest.txtname_Change"),     // the host names it exactly
        FormHandler<&Handler>("fmTest.txtName_Click"),      // a text box has no Click
        FormHandler<&Handler>("fmTest.lblInfo_Click"),      // nor does a label here
        FormHandler<&Handler>("fmTest.UserForm_Resize"),    // nor the form
        FormHandler<&Handler>("fmMissing.txtName_Change"),  // no such design
    };
    // One row too many: the table has three rows.
    static constexpr RowHandlerDecl kRows[] = {RowHandler<&RowRoutine>("fmTest", "txtRowLen", "Change", 4)};
    lib.registry.Add(kBad);
    lib.registry.Add(kRows);
    EXPECT_THAT(Faults(), ::testing::UnorderedElementsAre("fmTest.txtNmae_Change: no control txtNmae on fmTest",
                                                          "fmTest.txtname_Change: no control txtname on fmTest",
                                                          "fmTest.txtName_Click: TextBox txtName raises no Click",
                                                          "fmTest.lblInfo_Click: Label lblInfo raises no Click",
                                                          "fmTest.UserForm_Resize: a form raises no Resize",
                                                          "fmMissing.txtName_Change: no design of form fmMissing",
                                                          "fmTest.txtRowLen4_Change: no control txtRowLen4 on fmTest"));
}

constexpr EntryDecl kFailing = StandardProcedure<&Failing>("KalvoTestFail");

int32_t Fail(Library& lib, int32_t number) {
    std::vector<rt::Variant> args{number};
    return Invoke(lib, "KalvoTestFail", nullptr, args, nullptr);
}

TEST(EscapedErrorGuardTest, AnExpectedEscapePasses) {
    Library lib;
    lib.registry.Add(kFailing);
    testing::EscapedErrorGuard escapes(lib);
    escapes.Expect(9);
    EXPECT_EQ(Fail(lib, 9), kEntryFailed);
    escapes.Verify();
    EXPECT_EQ(escapes.Count(), 0u);
}

TEST(EscapedErrorGuardTest, AnUnexpectedEscapeFailsTheTest) {
    Library lib;
    lib.registry.Add(kFailing);
    EXPECT_NONFATAL_FAILURE(
        {
            testing::EscapedErrorGuard escapes(lib);
            Fail(lib, 13);
        },
        "an error escaped KalvoTestFail: 13 Type mismatch");
    EXPECT_NONFATAL_FAILURE(
        {
            testing::EscapedErrorGuard escapes(lib);
            escapes.Expect(9);
        },
        "expected an escaped error 9; none came");
    EXPECT_FALSE(lib.onEscapedError);  // the guard hands the hook back
}

}  // namespace
}  // namespace kalvo
