// The main sheet's button through the DLL, run as the workbook's code runs
// the macro a control names: the stub hands it to the library by name, and
// after a close cancelled at the save prompt binds the library again first.
// Each way of coming to it ends with the last input form on screen and no
// error escaped from an entry point (AutomatedProgram checks that at its end).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automated_program.h"

namespace kalvo {
namespace {

// The main sheet's button clicked by the user; every call of the stub into
// the DLL the click made, the outermost (the button's macro) last.
std::vector<std::pair<std::string, int32_t>> ClickMainButton(AutomatedProgram& program) {
    std::vector<std::pair<std::string, int32_t>> calls;
    auto failures = program.stub.onInvoke;
    program.stub.onInvoke = [&](std::string_view name, int32_t status) {
        failures(name, status);
        calls.emplace_back(name, status);
    };
    program.user.ClickSheetButton(program.book->Sheet("Kalvo"), "btnShowForms");
    program.stub.onInvoke = failures;
    return calls;
}

bool OnScreen(AutomatedProgram& program, std::string_view form) {
    host::Form* loaded = program.host.Forms().FindLoaded(form);
    return loaded != nullptr && loaded->Visible();
}

TEST(MainSheetButton, ShowsTheLastFormFreshAfterTheCloseBoxAndAfterACancelledClose) {
    struct Case {
        std::string way;
        std::function<void(AutomatedProgram&)> before;
    };
    const Case cases[] = {
        {"with the form not yet shown", [](AutomatedProgram&) {}},
        {"after the close box",
         [](AutomatedProgram& program) {
             program.Show("fmChePla");
             ASSERT_TRUE(program.user.Close(*program.host.Forms().FindLoaded("fmChePla")));
             ASSERT_FALSE(OnScreen(program, "fmChePla"));
         }},
        // The close went ahead as far as the workbook's code could tell (the
        // library torn down, every form unloaded); the user then cancelled
        // at the save prompt and the workbook stays open.
        {"after a close cancelled at the save prompt",
         [](AutomatedProgram& program) {
             program.Show("fmIRol");
             std::vector<rt::Variant> cancel{false};
             program.host.RaiseWorkbookEvent(*program.book, "BeforeClose", cancel);
             ASSERT_FALSE(program.stub.Attached());
             ASSERT_EQ(program.host.Forms().Count(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        AutomatedProgram program;
        c.before(program);
        const std::vector<std::pair<std::string, int32_t>> calls = ClickMainButton(program);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), std::make_pair(std::string("ShowChequeredPlateForm"), kEntryCompleted));
        EXPECT_TRUE(program.stub.Attached());
        EXPECT_TRUE(OnScreen(program, "fmChePla"));
    }
}

}  // namespace
}  // namespace kalvo
