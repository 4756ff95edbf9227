// A statement that raises before its assignment leaves the variable as it
// was. GCC 12's dead-store pass took such an assignment for one that always
// happens: with the step inlined it let the call write its result straight
// into the variable and dropped the variable's first value, so a result read
// after a failed step was whatever the stack held. The build turns that pass
// off; this program, kept apart from the others so that the optimiser
// inlines as it does in a small unit, shows whether the fault is back.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "runtime/error.h"

namespace kalvo::rt {
namespace {

struct Found {
    const void* where;
    int32_t row;
};

[[gnu::noinline]] std::optional<Found> FindOrRaise(int32_t raise) {
    if (raise != 0) throw Error(errTypeMismatch);
    return Found{&raise, raise};
}

[[gnu::noinline]] bool FoundAfterStep(int32_t raise) {
    std::optional<Found> found;
    Step([&] { found = FindOrRaise(raise); });
    return found.has_value();
}

TEST(RtStep, AStepThatRaisesLeavesItsResultAsItWas) {
    // A first raise binds what raising needs, whose work reaches this
    // stack; a found result then leaves its bytes where the next call's
    // result lies, so an unset result would read as found.
    (void)FoundAfterStep(1);
    Err().Clear();
    EXPECT_TRUE(FoundAfterStep(0));
    EXPECT_FALSE(FoundAfterStep(1));
    EXPECT_EQ(Err().Number(), errTypeMismatch);
}

}  // namespace
}  // namespace kalvo::rt
