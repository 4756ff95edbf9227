// Part of the shared libraries only: what loading and unloading the library
// does to the process.
//
// On Windows the DLL pins itself at its first load, so FreeLibrary never
// unmaps it and a later LoadLibrary finds it in place: the runtime linked
// into it (winpthread's TLS slot, the C++ runtime's heap) is set up once per
// process instead of once per load, which otherwise leaks a TLS index and
// some heap every cycle until the process runs out of TLS slots. The
// library's own state is released by TearDown, the host's last call. Were
// the pin refused, an unload tears down as on ELF.
//
// On ELF unloading the library tears it down, as the host's last call
// would. At process exit nothing is left to tear down: on ELF this runs
// after the process's statics, the library's own among them; on Windows the
// host's objects may be gone when the DLL hears of the exit.
#include "base/library.h"
#include "entry/exports.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        HMODULE pinned = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           reinterpret_cast<LPCWSTR>(self), &pinned);
    }
    const bool unloaded = reason == DLL_PROCESS_DETACH && reserved == nullptr;
    if (unloaded && !kalvo::ProcessLibraryEnded()) TearDown();
    return TRUE;
}
#else
namespace {

__attribute__((destructor)) void TearDownOnUnload() {
    if (!kalvo::ProcessLibraryEnded()) TearDown();
}

}  // namespace
#endif
