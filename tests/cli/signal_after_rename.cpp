// Preloaded into a kalvo process by the tests: once the first finished
// temporary (a ".part" file) is renamed into place, sends the process the
// signal whose number KALVO_SIGNAL_AFTER_RENAME holds, so that it arrives
// between the renames of a command's outputs, as a user's Ctrl-C may.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

extern "C" __attribute__((visibility("default"))) int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    static bool sent = false;
    const int result = next(from, to);
    if (result == 0 && !sent && std::string_view(from).ends_with(".part")) {
        sent = true;
        if (const char* signal = std::getenv("KALVO_SIGNAL_AFTER_RENAME")) kill(getpid(), std::atoi(signal));
    }
    return result;
}
