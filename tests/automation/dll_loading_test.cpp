// kalvocore64.dll loaded and unloaded as a host may do it: any number of
// times, with or without calls between, at no cost that accumulates (the DLL
// pins itself at its first load); and its version resource as Windows reads
// it for the file's properties.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <oleauto.h>

#include <filesystem>
#include <string>
#include <vector>

#include "contract/kalvocore.h"
#include "runtime/files.h"

namespace kalvo {
namespace {

namespace fs = std::filesystem;

const fs::path kBuiltDll{KALVO_SHARED_LIBRARY_PATH};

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

template <class Fn>
Fn Export(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// One load and unload; with calls, the library is bound (to Nothing: the
// runtime answers, no host needed), asked for its folder and torn down.
void LoadCycle(bool withCalls) {
    HMODULE module = LoadLibraryW(kBuiltDll.c_str());
    ASSERT_NE(module, nullptr);
    if (withCalls) {
        EXPECT_EQ(Export<decltype(&::SetThisWorkbook)>(module, "SetThisWorkbook")(nullptr), 0);
        VARIANT folder;
        VariantInit(&folder);
        Export<decltype(&::GetRuntimeFolder)>(module, "GetRuntimeFolder")(&folder);
        EXPECT_EQ(folder.vt, VT_BSTR);
        VariantClear(&folder);
        Export<decltype(&::TearDown)>(module, "TearDown")();
    }
    FreeLibrary(module);
}

// Past the 1,088 TLS slots of a process, and the heap stays as it was. The
// first load's cost is paid before the count starts.
TEST(DllLoading, ThousandsOfLoadsCostNothingThatAccumulates) {
    constexpr int kCycles = 1100;
    for (bool withCalls : {false, true}) {
        SCOPED_TRACE(withCalls ? "with calls" : "without calls");
        LoadCycle(withCalls);
        const size_t heapBefore = HeapBytesInUse();
        const DWORD tlsBefore = NextTlsIndex();
        // Stops at the first slot lost, long before the process runs out.
        for (int i = 1; i <= kCycles && !::testing::Test::HasFailure(); ++i) {
            LoadCycle(withCalls);
            ASSERT_EQ(NextTlsIndex(), tlsBefore) << "a TLS slot lost in load " << i;
        }
        const size_t heapAfter = HeapBytesInUse();
        EXPECT_LT(heapAfter, heapBefore + 32 * 1024) << heapBefore << " bytes before, " << heapAfter << " after";
    }
}

TEST(DllLoading, VersionResourceNamesProductAndVersion) {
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

}  // namespace
}  // namespace kalvo
