/*
 * Checks ScreenUpdatingOffScope and the library's screen-updating calls against an embedded host
 * whose application logs every change it receives. A scope switches updating off when it is built
 * and back on when it ends, unless LeaveOff was called or an error of its own is leaving the
 * scope. A scope can be built from the Library or from an Application. The fixture links the
 * library to a fresh workbook through RegisterHostObject and SetThisWorkbook, and lib.application
 * is set only after that. Without an application, the Library calls do nothing or set Err, while
 * the Application route raises.
 */
#include "base/screen_updating.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "base/library.h"
#include "embedded/host.h"
#include "entry/boundary.h"
#include "runtime/error.h"

namespace kalvo {
namespace {

class ScreenUpdatingTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Object* workbook = &host.Workbooks().Add(std::nullopt);
        RegisterHostObject(lib, kHostObjectWorkbook, workbook);
        ASSERT_EQ(SetThisWorkbook(lib, workbook), 1);
        ASSERT_NE(lib.application, nullptr);
    }
    // Qualified because the fixture's own TearDown hides the free function of that name.
    void TearDown() override { kalvo::TearDown(lib); }

    const std::vector<bool>& Log() { return host.Application().ScreenUpdatingLog(); }

    embedded::EmbeddedHost host;
    Library lib;
};

TEST_F(ScreenUpdatingTest, TheScopeSwitchesOffAndOnAgainAtItsEnd) {
    { const ScreenUpdatingOffScope screen(lib); }
    { const ScreenUpdatingOffScope screen(host.Application()); }
    // Each scope logs one off and one on, whichever way it was built.
    EXPECT_EQ(Log(), (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(host.Application().ScreenUpdating());
}

TEST_F(ScreenUpdatingTest, LeaveOffAndAnErrorLeavingTheScopeKeepUpdatingOff) {
    {
        ScreenUpdatingOffScope screen(lib);
        screen.LeaveOff();
    }
    EXPECT_FALSE(host.Application().ScreenUpdating());
    ScreenUpdatingOn(lib);
    EXPECT_THROW(
        {
            const ScreenUpdatingOffScope screen(lib);
            throw rt::Error(rt::errInvalidCall);
        },
        rt::Error);
    EXPECT_FALSE(host.Application().ScreenUpdating());
    // LeaveOff adds no entry, ScreenUpdatingOn logs true, and the throwing scope logs only its
    // false.
    EXPECT_EQ(Log(), (std::vector<bool>{false, true, false}));
}

TEST_F(ScreenUpdatingTest, AScopeInsideAnErrorThatIsAlreadyUnwindingStillSwitchesOn) {
    // A scope opened while another error unwinds counts only errors of its own.
    struct OnUnwind {
        Library& lib;
        // The scope is built inside a destructor that runs while another error unwinds, yet it
        // must still switch updating on when it ends.
        ~OnUnwind() { const ScreenUpdatingOffScope screen(lib); }
    };
    EXPECT_THROW(
        {
            const OnUnwind unwind{lib};
            throw rt::Error(rt::errInvalidCall);
        },
        rt::Error);
    EXPECT_TRUE(host.Application().ScreenUpdating());
}

TEST(ScreenUpdatingWithoutApplication, TheLibraryCallsAreSkippedTheApplicationOnesRaise) {
    Library lib;
    ASSERT_EQ(lib.application, nullptr);
    rt::Err().Clear();
    EXPECT_NO_THROW(LeaveScreenUpdatingOff(lib));
    // The call does not throw, but it leaves errObjectNotSet in Err.
    EXPECT_EQ(rt::Err().Number(), rt::errObjectNotSet);
    EXPECT_NO_THROW(ScreenUpdatingOn(lib));
    EXPECT_NO_THROW({ const ScreenUpdatingOffScope screen(lib); });
    // Only the route through the Application raises.
    EXPECT_THROW({ const ScreenUpdatingOffScope screen(lib.App()); }, rt::Error);
}

}  // namespace
}  // namespace kalvo
