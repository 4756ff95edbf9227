// Late-bound calls on the test server's objects, in process: how a failed
// Invoke becomes the runtime's error, and named arguments and property puts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include "automation/automation_host.h"
#include "runtime/error.h"
#include "test_server.h"

namespace kalvo {
namespace {

// Each failing member shows how a failure turns into the runtime's error. Server HRESULTs map as
// follows: DISP_E_BADINDEX gives 9, DISP_E_MEMBERNOTFOUND gives 438, and DISP_E_TYPEMISMATCH gives
// 13. E_FAIL keeps its own value as the number, with the default description. A member never
// registered ("Absent") also gives 438.
TEST(AutomationLateBinding, FailuresBecomeTheRuntimesErrors) {
    testing::TestServer server;
    automation::AutomationHost host;
    testing::ServerObject& gadget = server.Make("Gadget");
    // Registers a member whose every call throws a server failure carrying `hr`.
    auto failing = [&](std::string name, HRESULT hr) {
        gadget.Member(std::move(name), [hr](testing::ServerCall&) -> rt::Variant { throw testing::ServerFailure{hr}; });
    };
    failing("BadIndex", DISP_E_BADINDEX);
    failing("NotFound", DISP_E_MEMBERNOTFOUND);
    failing("Mismatch", DISP_E_TYPEMISMATCH);
    failing("Odd", E_FAIL);
    // An rt::Error raised inside a member reaches the caller with its number and description
    // unchanged, including a vbObjectError-based number.
    gadget.Member("Raises", [](testing::ServerCall&) -> rt::Variant { throw rt::Error(1004, "Refused here"); });
    gadget.Member(
        "Own", [](testing::ServerCall&) -> rt::Variant { throw rt::Error(rt::vbObjectError + 513, "Gadget failed"); });
    struct Case {
        const char* member;
        int32_t number;
        std::string description;
    };
    const Case cases[] = {
        {"Absent", 438, rt::DefaultDescription(438)},
        {"BadIndex", 9, rt::DefaultDescription(9)},
        {"NotFound", 438, rt::DefaultDescription(438)},
        {"Mismatch", 13, rt::DefaultDescription(13)},
        {"Odd", static_cast<int32_t>(E_FAIL), rt::DefaultDescription(static_cast<int32_t>(E_FAIL))},
        {"Raises", 1004, "Refused here"},
        {"Own", rt::vbObjectError + 513, "Gadget failed"},
    };
    // Each Get must throw; returning normally is itself a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        try {
            host.Late().Get(&gadget, "Gadget", c.member);
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.Description(), c.description);
        }
    }
    // Once every Get has failed, no reference to the gadget is left, so a failed Invoke still lets
    // go of the object.
    EXPECT_EQ(gadget.References(), 0u);
}

TEST(AutomationLateBinding, NamedArgumentsPutsAndDefaultMember) {
    testing::TestServer server;
    automation::AutomationHost host;
    testing::ServerObject& o = server.Make("Gadget");
    rt::Variant stored;
    // The member named "" is the default member; a Get with an empty name and one argument reaches
    // it.
    o.Member("", [](testing::ServerCall& c) { return rt::Variant("item " + rt::DebugString(c.Arg(0))); });
    // The second handler is the property put; it stores the incoming value, which the getter then
    // returns.
    o.Member(
        "Level", [&](testing::ServerCall&) { return stored; }, [&](testing::ServerCall& c) { stored = *c.value; });
    // The named arguments are read by name; the first argument is positional.
    o.Member("Place", [](testing::ServerCall& c) {
        return rt::Variant(rt::DebugString(c.Arg(0)) + "|" + rt::DebugString(c.Arg(9, "After")) + "|" +
                           rt::DebugString(c.Arg(9, "Before")));
    });
    // A put of 3 followed by a get reads back 3.
    host.Late().Put(&o, "Gadget", "Level", int32_t{3});
    EXPECT_EQ(host.Late().Get(&o, "Gadget", "Level"), rt::Variant(int32_t{3}));
    const rt::Variant key = int32_t{2};
    EXPECT_EQ(host.Late().Get(&o, "Gadget", "", {&key, 1}), rt::Variant("item " + rt::DebugString(key)));
    // The names differ in case from "After" and "Before", yet the expected result shows them
    // matched: "after" gets b and "BEFORE" gets c.
    const automation::NamedArgument named[] = {{"after", "b"}, {"BEFORE", "c"}};
    const rt::Variant first = "a";
    EXPECT_EQ(host.Late().Call(&o, "Gadget", "Place", {&first, 1}, named),
              rt::Variant(rt::DebugString(first) + "|" + rt::DebugString(rt::Variant("b")) + "|" +
                          rt::DebugString(rt::Variant("c"))));
}

}  // namespace
}  // namespace kalvo
