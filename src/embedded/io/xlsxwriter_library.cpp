#include "embedded/io/xlsxwriter_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <system_error>
#include <thread>

#include "embedded/io/xlsx_writer.h"
#include "runtime/error.h"

namespace kalvo::embedded::xlsx {

namespace {

// Trivially destructible: a thread that opens the library may still be at
// work while the process ends.
struct Opened {
    XlsxWriterLibrary functions{};
    char why[256] = "";
};

Opened Open() {
    Opened opened;
    // By its name, as the dynamic linker would find it were it linked. Never
    // closed: like a linked library, it stays until the process ends.
    void* library = dlopen(KALVO_XLSXWRITER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::snprintf(opened.why, sizeof opened.why, "%s cannot be loaded (%s)", KALVO_XLSXWRITER_LIBRARY, dlerror());
        return opened;
    }
#define KALVO_XLSXWRITER_FIND(name)                                                                    \
    opened.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                \
    if (opened.functions.name == nullptr) {                                                            \
        std::snprintf(opened.why, sizeof opened.why, "%s has no %s", KALVO_XLSXWRITER_LIBRARY, #name); \
        return opened;                                                                                 \
    }
    KALVO_XLSXWRITER_FUNCTIONS(KALVO_XLSXWRITER_FIND)
#undef KALVO_XLSXWRITER_FIND
    return opened;
}

const Opened& OpenOnce() {
    static const Opened opened = Open();
    return opened;
}

}  // namespace

const XlsxWriterLibrary& Lxw() {
    const Opened& opened = OpenOnce();
    if (opened.why[0] != '\0')
        throw rt::Error(rt::errHostRefused, std::string("The file could not be written: ") + opened.why + ".");
    return opened.functions;
}

void PreloadWriter() {
    // Joined at exit, should the program end before it writes anything.
    static struct Loader {
        std::thread thread;
        ~Loader() {
            if (thread.joinable()) thread.join();
        }
    } loader;
    if (loader.thread.joinable()) return;  // started already
    try {
        loader.thread = std::thread([] { OpenOnce(); });
    } catch (const std::system_error&) {
        // No thread to spare: the first workbook written opens it.
    }
}

}  // namespace kalvo::embedded::xlsx
