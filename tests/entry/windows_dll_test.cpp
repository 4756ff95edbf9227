// The DLL as the spreadsheet application loads it: kalvocore64.dll through
// LoadLibraryW, driven by the cross-built embedded host and the workbook's
// stub through the exported functions only, then unloaded with FreeLibrary,
// which leaves it in the process: it pins itself at its first load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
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

// Bytes in use on every heap of the process.
size_t HeapBytesInUse() {
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 8);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    size_t used = 0;
    for (HANDLE heap : heaps) {
        PROCESS_HEAP_ENTRY entry{};
        HeapLock(heap);
        while (HeapWalk(heap, &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) used += entry.cbData;
        }
        HeapUnlock(heap);
    }
    return used;
}

// The TLS index the next TlsAlloc hands out: it climbs while slots leak.
DWORD NextTlsIndex() {
    const DWORD index = TlsAlloc();
    TlsFree(index);
    return index;
}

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
    // Pinned: still in the process, and torn down by the stub's last call.
    EXPECT_TRUE(DllLoaded());
    embedded::SharedKalvoLibrary again(rt::Utf8Of(kBuiltDll));
    EXPECT_TRUE(FolderOf(again).IsEmpty());
}

// The second load starts from nothing the first left: the first host's
// TearDown released it all, so the second binds afresh and its forms are
// the second host's.
TEST(WindowsDll, LoadedBoundAndUnloadedTwice) {
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        LoadedProgram program(kBuiltDll);
        EXPECT_TRUE(program.stub.Attached());
        EXPECT_EQ(program.TypeIRolRow(), "282.24");
    }
}

// A host may load and unload the DLL as often as it likes: past the 1,088
// TLS slots of a process, with or without calls in between, and the heap
// stays as it was. The first load's cost is paid before the count starts.
TEST(WindowsDll, ThousandsOfLoadsCostNothingThatAccumulates) {
    constexpr int kCycles = 1100;
    for (bool withCalls : {false, true}) {
        SCOPED_TRACE(withCalls ? "with calls" : "without calls");
        auto cycle = [&] {
            embedded::SharedKalvoLibrary library(rt::Utf8Of(kBuiltDll));
            if (!withCalls) return;
            EXPECT_EQ(library.Api().SetThisWorkbook(nullptr), 0);
            EXPECT_FALSE(FolderOf(library).IsEmpty());
            library.Api().TearDown();
        };
        cycle();
        const size_t heapBefore = HeapBytesInUse();
        const DWORD tlsBefore = NextTlsIndex();
        // Stops at the first slot lost, long before the process runs out.
        for (int i = 1; i <= kCycles && !::testing::Test::HasFailure(); ++i) {
            cycle();
            ASSERT_EQ(NextTlsIndex(), tlsBefore) << "a TLS slot lost in load " << i;
        }
        const size_t heapAfter = HeapBytesInUse();
        EXPECT_LT(heapAfter, heapBefore + 32 * 1024) << heapBefore << " bytes before, " << heapAfter << " after";
    }
}

// A folder with blanks and characters outside any ANSI code page reaches the
// loader, and comes back from GetRuntimeFolder, through the wide names.
TEST(WindowsDll, FolderWithBlanksAndNonAsciiCharacters) {
    const fs::path name{u8"Kalvo Stahl ü 鋼材"};
    const fs::path folder = fs::temp_directory_path() / name;
    // The copy stays mapped, pinned, until this process ends: the folder goes
    // at the next run's start instead.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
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
}

// The version resource as Windows reads it for the file's properties.
TEST(WindowsDll, VersionResourceNamesProductAndVersion) {
    const std::wstring path = kBuiltDll.wstring();
    std::vector<char> info(GetFileVersionInfoSizeW(path.c_str(), nullptr));
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
    auto text = [&](const wchar_t* name) {
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        wchar_t* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) return std::string();
        return rt::Utf8Of(fs::path(std::wstring(value, length > 0 ? length - 1 : 0)));
    };
    EXPECT_EQ(text(L"ProductName"), "Kalvo core");
    EXPECT_EQ(text(L"ProductVersion"), KALVO_VERSION);
    EXPECT_EQ(text(L"FileVersion"), KALVO_VERSION);
    EXPECT_EQ(text(L"OriginalFilename"), rt::Utf8Of(kBuiltDll.filename()));
    EXPECT_THAT(text(L"FileDescription"), ::testing::StartsWith("Kalvo core"));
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
