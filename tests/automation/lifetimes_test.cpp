// How long the DLL holds the host's objects: between calls only the
// workbook, the application and the loaded forms; a call's arguments until
// it returns; a form until it is unloaded, so its Terminate runs when its
// last reference goes, as on the platform. Every test here also checks what
// the DLL holds after each call of the stub.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <oleauto.h>

#include <functional>
#include <string>
#include <vector>

#include "automated_program.h"
#include "test_server.h"

namespace kalvo {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

const testing::ServerObject& Served(AutomatedProgram& program, host::Form& form) {
    return *static_cast<testing::ServerObject*>(program.server.Of(&form));
}

// Unloaded by the user or by the library, the form's Terminate runs once,
// through its code-behind, while the library is still bound; then nothing
// of it is held, and the library has forgotten it.
TEST(AutomationLifetimes, FormTerminateRunsAtItsLastRelease) {
    struct Case {
        const char* how;
        std::function<void(AutomatedProgram&, host::Form&)> unload;
    };
    const Case cases[] = {
        {"the close box", [](AutomatedProgram& p, host::Form& form) { EXPECT_TRUE(p.user.Close(form)); }},
        {"the library's unload",
         [](AutomatedProgram& p, host::Form& form) {
             std::vector<rt::Variant> args{rt::Variant(static_cast<rt::Object*>(&form))};
             EXPECT_EQ(p.stub.Invoke("UnloadFormIfLoaded", nullptr, args), kEntryCompleted);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        AutomatedProgram program;
        program.CheckReferencesAfterEachCall();
        EXPECT_EQ(program.TypeIRolRow(), "282.24");
        host::Form& form = *program.host.Forms().FindLoaded("fmIRol");
        EXPECT_EQ(Served(program, form).References(), 1u);

        c.unload(program, form);
        EXPECT_THAT(program.server.terminated,
                    ElementsAre(Field(&testing::TestServer::Terminated::entry, "fmIRol.UserForm_Terminate")));
        EXPECT_EQ(Served(program, form).References(), 0u);
        EXPECT_TRUE(program.stub.Attached());
        EXPECT_EQ(program.stub.Call("GetFormInstance", {"fmIRol"}), rt::Variant::Nothing());
        EXPECT_NE(&program.Show("fmIRol"), &form);

        program.stub.Detach();
        EXPECT_EQ(program.server.terminated.size(), 1u);
        EXPECT_EQ(program.server.HeldReferences(), 0);
    }
}

// TearDown lets go of everything; the library binds again and lets go
// again.
TEST(AutomationLifetimes, BoundAgainAfterTearDown) {
    AutomatedProgram program;
    program.CheckReferencesAfterEachCall();
    EXPECT_EQ(program.TypeIRolRow(), "282.24");
    program.stub.Detach();
    EXPECT_EQ(program.server.HeldReferences(), 0);

    ASSERT_EQ(program.stub.Attach(*program.book), 1);
    host::Form& form = program.Show("fmTRol");
    EXPECT_EQ(Served(program, form).References(), 1u);
    program.stub.Detach();
    EXPECT_EQ(program.server.HeldReferences(), 0);
    EXPECT_EQ(program.server.liveTransients, 0);
    EXPECT_TRUE(program.server.terminated.empty());
}

// A new object in every call: none is held once its call has returned.
TEST(AutomationLifetimes, CallArgumentsLetGoWhenTheCallReturns) {
    AutomatedProgram program;
    const int64_t held = program.server.HeldReferences();
    int kept = 0;
    for (int i = 0; i < 3000; ++i) {
        testing::ServerObject& sheet = program.server.MakeTransient("Worksheet");
        sheet.Member("Name", [](testing::ServerCall&) { return rt::Variant("Sheet9"); });
        VARIANT arg;
        arg.vt = VT_DISPATCH;
        arg.pdispVal = &sheet;
        sheet.AddRef();
        const int32_t status =
            program.bridge.Exports().KalvoInvoke("Workbook_SheetActivate", nullptr, &arg, 1, nullptr);
        VariantClear(&arg);
        if (status != kEntryCompleted || program.server.liveTransients != 0 || program.server.HeldReferences() != held)
            ++kept;
    }
    EXPECT_EQ(kept, 0);
}

}  // namespace
}  // namespace kalvo
