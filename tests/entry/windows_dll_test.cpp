// The DLL as the spreadsheet application loads it: kalvocore64.dll through
// LoadLibraryW, driven by the cross-built embedded host and the workbook's
// stub through the exported functions only, then unloaded with FreeLibrary.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/library.h"
#include "embedded/host.h"
#include "embedded/scripted_user.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "entry/exports.h"
#include "runtime/convert.h"
#include "runtime/files.h"
#include "support/bound_handlers.h"
#include "support/paths.h"
#include "template/default_workbook.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace kalvo {
namespace {

namespace fs = std::filesystem;

const fs::path kBuiltDll{KALVO_SHARED_LIBRARY_PATH};

bool DllLoaded() { return GetModuleHandleW(kBuiltDll.filename().c_str()) != nullptr; }

rt::Variant FolderOf(const embedded::SharedKalvoLibrary& library) {
    rt::Variant folder;
    library.Api().GetRuntimeFolder(AsKalvoVariant(&folder));
    return folder;
}

// The program's workbook opened in a host of its own, the library loaded from
// `dll` bound inside Open. Every invoke's status is kept: an error escaping
// an entry point shows as kEntryFailed.
struct LoadedProgram {
    explicit LoadedProgram(const fs::path& dll) : library(rt::Utf8Of(dll)) {
        tmpl::RegisterFormDesigns(host);
        stub.onInvoke = [this](std::string_view name, int32_t status) {
            if (status == kEntryFailed) failed.emplace_back(name);
        };
        book = &tmpl::OpenProgramWorkbook(host, stub);
        // The rolled catalogues (FormData B1, B3, B4) are the European ones.
        for (int32_t row : {1, 3, 4}) book->Sheet("FormData").Cells(row, 2).SetValue("European");
    }
    ~LoadedProgram() {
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
    embedded::SharedKalvoLibrary library;
    embedded::WorkbookStub stub{host, library.Api()};
    embedded::ScriptedUser user{host.Forms()};
    embedded::EmbeddedWorkbook* book = nullptr;
    std::vector<std::string> failed;
};

TEST(WindowsDll, TypedRowMessageAndUnload) {
    {
        LoadedProgram program(kBuiltDll);
        ASSERT_TRUE(program.stub.Attached());
        EXPECT_EQ(program.TypeIRolRow(), "282.24");

        // A message through the host's services; OK answers it.
        host::Form& form = *program.host.Forms().FindLoaded("fmIRol");
        const size_t before = program.host.Ui().Messages().size();
        program.host.Ui().QueueAnswer(1);
        std::vector<rt::Variant> args{"Enter the length", int32_t{48},
                                      rt::Variant(static_cast<rt::Object*>(&form.Controls("txtIRolLen1")))};
        EXPECT_EQ(program.stub.Invoke("ShowMessageAndRefocus", nullptr, args), kEntryCompleted);
        ASSERT_EQ(program.host.Ui().Messages().size(), before + 1);
        EXPECT_EQ(program.host.Ui().Messages().back().prompt, "Enter the length");

        program.stub.Detach();
        EXPECT_TRUE(DllLoaded());
    }
    EXPECT_FALSE(DllLoaded());
}

// The second load starts from nothing the first left: the DLL is gone from
// the process in between, so the second binds afresh and its forms are the
// second host's.
TEST(WindowsDll, LoadedBoundAndUnloadedTwice) {
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(DllLoaded());
        LoadedProgram program(kBuiltDll);
        EXPECT_TRUE(program.stub.Attached());
        EXPECT_EQ(program.TypeIRolRow(), "282.24");
    }
    EXPECT_FALSE(DllLoaded());
}

// A folder with blanks and characters outside any ANSI code page reaches the
// loader, and comes back from GetRuntimeFolder, through the wide names.
TEST(WindowsDll, FolderWithBlanksAndNonAsciiCharacters) {
    const fs::path name{u8"Kalvo Stahl ü 鋼材"};
    const fs::path folder = fs::temp_directory_path() / name;
    fs::create_directories(folder);
    const fs::path dll = folder / kBuiltDll.filename();
    fs::copy_file(kBuiltDll, dll, fs::copy_options::overwrite_existing);
    {
        LoadedProgram program(dll);
        const std::string shown = rt::CStr(FolderOf(program.library));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), testing::kPathSeparator);
        EXPECT_NE(shown.find(rt::Utf8Of(name)), std::string::npos) << shown;
        EXPECT_TRUE(fs::equivalent(testing::FolderPath(shown), folder)) << shown;
        EXPECT_EQ(rt::Dir(rt::Utf8Of(dll)), rt::Utf8Of(dll.filename()));
        EXPECT_EQ(program.TypeIRolRow(), "282.24");
    }
    fs::remove_all(folder);
}

// A host that registers nothing: the entry points answer as the contract
// says, and nothing crashes.
TEST(WindowsDll, HostThatRegistersNothing) {
    embedded::SharedKalvoLibrary library(rt::Utf8Of(kBuiltDll));
    const KalvoApi& api = library.Api();
    EXPECT_EQ(api.KalvoInvoke("Workbook_Open", nullptr, nullptr, 0, nullptr), kEntryNotRun);
    EXPECT_TRUE(FolderOf(library).IsEmpty());
    EXPECT_EQ(api.SetThisWorkbook(nullptr), 0);  // binds; Nothing: the runtime's status
    api.TearDown();
    EXPECT_EQ(api.KalvoInvoke("Workbook_Open", nullptr, nullptr, 0, nullptr), kEntryNotRun);

    // Bound to a workbook, still without its objects and services: the
    // event that needs them ends inside its entry point.
    embedded::EmbeddedHost host;
    host::Workbook& workbook = host.Workbooks().Add(std::nullopt);
    EXPECT_EQ(api.SetThisWorkbook(static_cast<rt::Object*>(&workbook)), 1);
    EXPECT_EQ(api.KalvoInvoke("Workbook_Open", nullptr, nullptr, 0, nullptr), kEntryFailed);
    api.TearDown();
}

}  // namespace
}  // namespace kalvo
