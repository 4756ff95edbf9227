// TearDown arriving while a call into the DLL is under way: from a form
// service, a message box, a control's Change or a form's Terminate that the
// call raised. The process goes on; from the TearDown on, nothing is called
// on the host's objects (a form the server freed after its Terminate fails
// the test by itself); once the outermost call has returned nothing is
// held; and the workbook's code binds the library again as before. Played
// under both platform rules for a form's end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "automated_program.h"
#include "test_server.h"

namespace kalvo {
namespace {

struct TearDownCase {
    const char* name;
    std::function<bool(std::string_view point)> at;  // where the TearDown comes
    std::function<void(AutomatedProgram&)> before;   // the state the call starts from
    std::function<void(AutomatedProgram&)> call;     // the call it comes inside
};

void TypeRowAndGoBack(AutomatedProgram& p) {
    EXPECT_EQ(p.TypeIRolRow(), "282.24");
    p.user.Click(p.Loaded("fmIRol"), "cmdPrevious");
}

const TearDownCase kCases[] = {
    {"Service1DuringPrevious", [](std::string_view point) { return point == "LoadedForms"; },
     [](AutomatedProgram& p) { EXPECT_EQ(p.TypeIRolRow(), "282.24"); },
     [](AutomatedProgram& p) { p.user.Click(p.Loaded("fmIRol"), "cmdPrevious"); }},
    {"Service2UnloadingAForm", [](std::string_view point) { return point == "UnloadForm"; },
     [](AutomatedProgram& p) { EXPECT_EQ(p.TypeIRolRow(), "282.24"); },
     [](AutomatedProgram& p) {
         std::vector<rt::Variant> args{rt::Variant(static_cast<rt::Object*>(&p.Loaded("fmIRol")))};
         p.stub.Invoke("UnloadFormIfLoaded", nullptr, args);
     }},
    {"MessageBoxOfTheProjectChecks", [](std::string_view point) { return point == "MessageBox"; },
     [](AutomatedProgram& p) { p.Show("fmProInf"); },
     [](AutomatedProgram& p) { p.user.Click(p.Loaded("fmProInf"), "cmdNext"); }},
    {"ChangeWhileAFormIsLoaded", [](std::string_view point) { return point.ends_with("_Change"); }, TypeRowAndGoBack,
     [](AutomatedProgram& p) { p.user.Click(p.Loaded("fmAncBol"), "cmdNext"); }},
    {"TerminateAfterTheCloseBox", [](std::string_view point) { return point.ends_with("UserForm_Terminate"); },
     [](AutomatedProgram& p) { EXPECT_EQ(p.TypeIRolRow(), "282.24"); },
     [](AutomatedProgram& p) { EXPECT_TRUE(p.user.Close(p.Loaded("fmIRol"))); }},
};

void PrintTo(const TearDownCase& c, std::ostream* out) { *out << c.name; }

class TearDownInACall : public ::testing::TestWithParam<std::tuple<TearDownCase, testing::FormEnd>> {};

TEST_P(TearDownInACall, NothingCalledLateNothingHeldAndBoundAgain) {
    const auto& [c, formEnd] = GetParam();
    AutomatedProgram p(formEnd);
    c.before(p);
    bool tornDown = false;
    int64_t invokesThen = 0;
    size_t messagesThen = 0;
    p.bridge.At([&](std::string_view point) {
        if (tornDown || !c.at(point)) return;
        tornDown = true;
        invokesThen = p.server.invokes;
        messagesThen = p.host.Ui().Messages().size();
        p.bridge.Exports().TearDown();
    });
    c.call(p);
    p.bridge.At({});
    ASSERT_TRUE(tornDown) << "the call never came there";
    EXPECT_EQ(p.server.invokes, invokesThen) << "a host object called after the TearDown";
    const std::vector<embedded::MessageRecord>& shown = p.host.Ui().Messages();
    for (size_t i = messagesThen; i < shown.size(); ++i)
        EXPECT_FALSE(shown[i].prompt.starts_with("Run-time error")) << "shown for a call torn down under";
    EXPECT_EQ(p.server.HeldReferences(), 0);
    EXPECT_EQ(p.server.liveTransients, 0);
    // The call under way may have ended failed; nothing else did.
    std::erase_if(p.failed, [](const std::string& entry) { return !entry.ends_with("Terminate"); });

    // The workbook's code binds again, and the library serves its forms.
    ASSERT_EQ(p.stub.Attach(*p.book), 1);
    p.CheckReferencesAfterEachCall();
    EXPECT_TRUE(p.Show("fmTRol").Visible());
    p.stub.Detach();
    EXPECT_EQ(p.server.HeldReferences(), 0);
}

INSTANTIATE_TEST_SUITE_P(Calls, TearDownInACall, ::testing::Combine(::testing::ValuesIn(kCases), BothFormEnds()),
                         CaseAndFormEnd<::testing::TestParamInfo<TearDownInACall::ParamType>>);

}  // namespace
}  // namespace kalvo
