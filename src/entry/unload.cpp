// Part of the shared libraries only: unloading the library from the process
// tears it down, as the host's last call would. At process exit nothing is
// left to tear down: on ELF this runs after the process's statics, the
// library's own among them; on Windows the host's objects may be gone when
// the DLL hears of the exit, so only an unload (FreeLibrary) tears down.
#include "base/library.h"
#include "entry/exports.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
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
