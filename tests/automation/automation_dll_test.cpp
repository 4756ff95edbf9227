// kalvocore64.dll as the spreadsheet process calls it: loaded by path, its
// objects the test server's IDispatch objects over the embedded host, its
// values VARIANTs of the system's oleaut32.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <filesystem>
#include <string>
#include <vector>

#include "automation_bridge.h"
#include "base/library.h"
#include "embedded/host.h"
#include "embedded/scripted_user.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "runtime/convert.h"
#include "support/bound_handlers.h"
#include "template/default_workbook.h"
#include "test_server.h"

namespace kalvo {
namespace {

namespace fs = std::filesystem;

const fs::path kBuiltDll{KALVO_SHARED_LIBRARY_PATH};

// The program's workbook opened in a host of its own; its stub reaches the
// DLL through the automation contract only. Every invoke's status is kept:
// an error escaping an entry point shows as kEntryFailed.
struct AutomatedProgram {
    AutomatedProgram() {
        tmpl::RegisterFormDesigns(host);
        stub.onInvoke = [this](std::string_view name, int32_t status) {
            if (status == kEntryFailed) failed.emplace_back(name);
        };
        book = &tmpl::OpenProgramWorkbook(host, stub);
        for (int32_t row : {1, 3, 4}) book->Sheet("FormData").Cells(row, 2).SetValue("European");
    }
    ~AutomatedProgram() {
        EXPECT_THAT(failed, ::testing::IsEmpty()) << "an error escaped these entry points";
        EXPECT_THAT(testing::UnboundHandlers(TheLibrary().registry, host.Forms()), ::testing::IsEmpty());
    }
    host::Form& Show(const std::string& name) {
        std::vector<rt::Variant> args{name, std::string()};
        EXPECT_EQ(stub.Invoke("ShowInputForm", nullptr, args), kEntryCompleted);
        host::Form* form = host.Forms().FindLoaded(name);
        if (form == nullptr) throw std::logic_error("form not shown: " + name);
        return *form;
    }
    // Row 1 of fmIRol typed as a user does: IPE-200, 6 m, 2 off, 5 % extra.
    std::string TypeIRolRow() {
        host::Form& form = Show("fmIRol");
        user.Select(form, "cmbIRolPro1", "IPE");
        user.Select(form, "cmbIRolSec1", "IPE-200");
        user.Type(form, "txtIRolLen1", "6");
        user.Type(form, "txtIRolNum1", "2");
        user.Type(form, "txtIRolExt1", "5");
        return form.Controls("txtIRolWei1").Text();
    }

    embedded::EmbeddedHost host;
    testing::TestServer server;
    testing::AutomationBridge bridge{kBuiltDll, server, host};
    embedded::WorkbookStub stub{host, bridge.Api()};
    embedded::ScriptedUser user{host.Forms()};
    embedded::EmbeddedWorkbook* book = nullptr;
    std::vector<std::string> failed;
};

TEST(AutomationDll, TypedRowAndMessageThroughIDispatchAndVariants) {
    AutomatedProgram program;
    ASSERT_TRUE(program.stub.Attached());
    EXPECT_EQ(program.TypeIRolRow(), "282.24");

    // A message through the DLL's message box; OK answers it.
    host::Form& form = *program.host.Forms().FindLoaded("fmIRol");
    const size_t before = program.host.Ui().Messages().size();
    program.host.Ui().QueueAnswer(1);
    std::vector<rt::Variant> args{"Enter the length", int32_t{48},
                                  rt::Variant(static_cast<rt::Object*>(&form.Controls("txtIRolLen1")))};
    EXPECT_EQ(program.stub.Invoke("ShowMessageAndRefocus", nullptr, args), kEntryCompleted);
    ASSERT_EQ(program.host.Ui().Messages().size(), before + 1);
    EXPECT_EQ(program.host.Ui().Messages().back().prompt, "Enter the length");
}

// Every reference the DLL took on the server's objects is given back at
// TearDown; each member name was looked up once per type.
TEST(AutomationDll, TearDownReleasesEveryReference) {
    AutomatedProgram program;
    ASSERT_TRUE(program.stub.Attached());
    EXPECT_EQ(program.TypeIRolRow(), "282.24");
    EXPECT_GT(program.server.HeldReferences(), 0);
    program.stub.Detach();
    EXPECT_EQ(program.server.HeldReferences(), 0);
    EXPECT_EQ(program.server.liveTransients, 0);
}

}  // namespace
}  // namespace kalvo
