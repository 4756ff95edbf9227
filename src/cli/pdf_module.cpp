// The PDF backend of the kalvo executable: the module beside it, loaded on
// the first PDF or ahead of it (PreloadPdfBackend). Only the executable's
// own folder is looked in (through /proc/self/exe), never a search path
// that the environment could steer.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "cli/files.h"
#include "cli/pdf_loader.h"

namespace kalvo::cli {

namespace {

using detail::LoadedBackend;

LoadedBackend Load() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {nullptr, "the PDF renderer cannot be found: " + ec.message()};
    const std::filesystem::path module = self.parent_path() / KALVO_PDF_MODULE;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return {nullptr, "the PDF renderer cannot be loaded: " + std::string(dlerror())};
    auto entry = reinterpret_cast<KalvoPdfBackendEntry>(dlsym(handle, KALVO_PDF_ENTRY));
    const KalvoPdfBackend* backend = entry != nullptr ? entry() : nullptr;
    if (backend == nullptr || backend->abi != KALVO_PDF_ABI) {
        dlclose(handle);
        return {nullptr, "the PDF renderer " + module.string() + " does not fit this kalvo"};
    }
    return {backend, {}};  // stays loaded until the process ends
}

detail::BackendLoader loader(&Load);

}  // namespace

void PreloadPdfBackend() { loader.Start(); }

const KalvoPdfBackend* PdfBackend(std::string& why) {
    const LoadedBackend& loaded = loader.Get();
    why = loaded.why;
    return loaded.backend;
}

}  // namespace kalvo::cli
