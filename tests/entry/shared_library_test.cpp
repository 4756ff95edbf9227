// The built shared library, loaded with dlopen and driven through its
// exported functions only (this test does not link kalvo_core).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "contract/api.h"
#include "embedded/host.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "runtime/convert.h"
#include "support/forms_test_design.h"
#include "support/paths.h"

namespace kalvo {
namespace {

class SharedLibraryTest : public ::testing::Test {
protected:
    SharedLibraryTest() { testing::RegisterFormsTestDesigns(host.Forms()); }
    rt::Variant Folder() {
        rt::Variant folder;
        library.Api().GetRuntimeFolder(AsKalvoVariant(&folder));
        return folder;
    }

    embedded::EmbeddedHost host;
    embedded::EmbeddedWorkbook& workbook =
        dynamic_cast<embedded::EmbeddedWorkbook&>(host.Workbooks().Add(std::nullopt));
    embedded::SharedKalvoLibrary library{KALVO_SHARED_LIBRARY_PATH};
    embedded::WorkbookStub stub{host, library.Api()};
};

TEST_F(SharedLibraryTest, BindEventAndTearDown) {
    EXPECT_TRUE(Folder().IsEmpty());
    ASSERT_EQ(stub.Attach(workbook), 1);

    // The library's folder, closed by the platform's separator.
    const std::string folder = rt::CStr(Folder());
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), testing::kPathSeparator);
    EXPECT_TRUE(std::filesystem::equivalent(testing::FolderPath(folder),
                                            std::filesystem::path(KALVO_SHARED_LIBRARY_PATH).parent_path()))
        << folder;

    // A workbook event crosses into the library (no handler of that name).
    std::vector<std::string> names;
    stub.onInvoke = [&](std::string_view name, int32_t) { names.emplace_back(name); };
    std::vector<rt::Variant> args{rt::Variant::Nothing()};
    host.RaiseWorkbookEvent(workbook, "SheetActivate", args);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "Workbook_SheetActivate");

    std::vector<rt::Variant> none;
    host.Application().SetScreenUpdating(true);
    EXPECT_EQ(stub.Invoke("InitGlobals", nullptr, none), kEntryCompleted);
    EXPECT_FALSE(host.Application().ScreenUpdating());
    EXPECT_EQ(stub.Call("GetTableRowCount", {int32_t{3}}), rt::Variant(int32_t{30}));

    // Host objects go in and by-reference arrays come back.
    host::Form& form = host.Forms().Add("fmTest");
    form.Controls("txtRowWei2").SetText("12.5");
    rt::Array flags(1, 37);
    std::vector<rt::Variant> markArgs{static_cast<rt::Object*>(&form), flags, int32_t{5}, "txtRowWei", int32_t{3}};
    EXPECT_EQ(stub.Invoke("MarkTableHasWeights", nullptr, markArgs), kEntryCompleted);
    EXPECT_EQ(markArgs[1].AsArray().At(5), rt::Variant(int32_t{1}));

    rt::Variant failed;
    std::vector<rt::Variant> badIndex{int32_t{0}};
    EXPECT_EQ(stub.Invoke("GetTableRowCount", nullptr, badIndex, &failed), kEntryFailed);
    EXPECT_EQ(failed, rt::Variant(rt::ErrorValue{2015}));

    stub.Detach();
    EXPECT_TRUE(Folder().IsEmpty());
    EXPECT_EQ(stub.Call("GetTableRowCount", {int32_t{3}}), rt::Variant(int32_t{0}));  // reset
}

// The library's copy of the runtime has its own clock; a timer it schedules
// must still be due by the host's scripted clock.
TEST_F(SharedLibraryTest, TimerScheduledByTheLibraryFiresOnTheHostsClock) {
    ASSERT_EQ(stub.Attach(workbook), 1);
    host.Clock().AdvanceSeconds(3600);  // far from the system clock's time
    host::Form& form = host.Forms().Add("fmTest");
    form.Show(0);
    host::Control& box = form.Controls("txtName");
    host.Ui().QueueAnswer(1);  // OK
    std::vector<rt::Variant> args{"Enter it", int32_t{65}, rt::Variant(static_cast<rt::Object*>(&box))};
    ASSERT_EQ(stub.Invoke("ShowMessageAndRefocus", nullptr, args), kEntryCompleted);
    EXPECT_NE(form.ActiveControl(), &box);
    EXPECT_EQ(host.RunDueTimers(), 0);
    host.Clock().AdvanceSeconds(1);
    EXPECT_EQ(host.RunDueTimers(), 1);
    EXPECT_EQ(form.ActiveControl(), &box);
    stub.Detach();
}

TEST_F(SharedLibraryTest, RegistrationAndRuntimePassThrough) {
    const KalvoApi& api = library.Api();
    EXPECT_EQ(api.RegisterHostObject(15, nullptr), 15u);
    EXPECT_EQ(api.RegisterHostCallback(6, nullptr), 6u);
    EXPECT_EQ(api.RuntimeNotify(3, nullptr, nullptr, nullptr, 1), 0);
    int16_t status = 5;
    EXPECT_EQ(api.RuntimeQuery(&status, nullptr, nullptr, nullptr), 5);
    status = 0;
    EXPECT_EQ(api.RuntimeQuery(&status, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(api.SetThisWorkbook(nullptr), 0);  // binds; Nothing: the runtime's status
    api.TearDown();
}

// A host that ends the process while the library is still bound and loaded:
// the unload teardown then runs at exit, after the process's statics.
TEST(SharedLibraryExitTest, ProcessMayEndWhileBound) {
    EXPECT_EXIT(
        {
            // Never destroyed: exit leaves the library loaded and bound.
            auto* host = new embedded::EmbeddedHost;
            auto* workbook = dynamic_cast<embedded::EmbeddedWorkbook*>(&host->Workbooks().Add(std::nullopt));
            auto* library = new embedded::SharedKalvoLibrary(KALVO_SHARED_LIBRARY_PATH);
            auto* stub = new embedded::WorkbookStub(*host, library->Api());
            if (stub->Attach(*workbook) != 1) std::exit(3);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Unloading a bound library tears it down on the way out; the process goes on.
TEST(SharedLibraryExitTest, UnloadWhileBound) {
    EXPECT_EXIT(
        {
            embedded::EmbeddedHost host;
            auto& workbook = dynamic_cast<embedded::EmbeddedWorkbook&>(host.Workbooks().Add(std::nullopt));
            {
                embedded::SharedKalvoLibrary library(KALVO_SHARED_LIBRARY_PATH);
                embedded::WorkbookStub stub(host, library.Api());
                if (stub.Attach(workbook) != 1) std::exit(3);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kalvo
