#include "base/runtime_binding.h"

#include <optional>
#include <system_error>

#include "host/workbook.h"
#include "runtime/error.h"
#include "runtime/files.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kalvo {

namespace {

// The file of the module that holds the runtime (this library, or the
// program it is linked into), as UTF-8; nothing when the system cannot say.
#ifdef _WIN32
constexpr char kPathSeparator = '\\';

std::optional<std::string> RuntimeModulePath() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&rt::Err), &module)) {
        return std::nullopt;
    }
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::nullopt;
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // cut short: ask again with more room
    }
    try {
        return rt::Utf8Of(std::filesystem::path(path));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}
#else
constexpr char kPathSeparator = '/';

std::optional<std::string> RuntimeModulePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&rt::Err), &info) == 0 || info.dli_fname == nullptr) return std::nullopt;
    return std::string(info.dli_fname);
}
#endif

}  // namespace

bool RuntimeBinding::Bind() {
    if (unavailable_) return false;
    // The runtime's Err object comes to life with the binding, not first in
    // a teardown that runs while the library is being unloaded, where its
    // clean-up could be registered with code about to be unmapped.
    (void)rt::Err();
    ++bindCount_;
    bound_ = true;
    return true;
}

bool RuntimeBinding::Release() {
    if (bindCount_ == 0) return false;
    if (--bindCount_ == 0) Unbind();
    return true;
}

void RuntimeBinding::Unbind() {
    bound_ = false;
    workbook_ = nullptr;
}

int32_t RuntimeBinding::RegisterWorkbook(rt::Object* workbook) {
    if (forcedStatus_ != kRuntimeAccepted) return forcedStatus_;
    auto* asWorkbook = dynamic_cast<host::Workbook*>(workbook);
    if (workbook != nullptr && asWorkbook == nullptr) return kRuntimeNotAWorkbook;
    if (asWorkbook != nullptr && workbook_ != nullptr && asWorkbook != workbook_ && OpenOwnerName())
        return kRuntimeOwnedElsewhere;
    workbook_ = asWorkbook;
    return kRuntimeAccepted;
}

std::optional<std::string> RuntimeBinding::OpenOwnerName() const {
    if (workbook_ == nullptr) return std::nullopt;
    try {
        // A closed workbook refuses its sheets, whatever else it still answers.
        (void)workbook_->Sheets().Count();
        return workbook_->Name();
    } catch (...) {
        return std::nullopt;
    }
}

void RuntimeBinding::RunCleanupHooks() { rt::Err().Clear(); }

std::string RuntimeBinding::Folder() const {
    if (!IsBound()) return {};
    const std::optional<std::string> path = RuntimeModulePath();
    if (!path) return {};
    const auto cut = path->find_last_of(kPathSeparator);
    return cut == std::string::npos ? std::string{'.', kPathSeparator} : path->substr(0, cut + 1);
}

int32_t RuntimeBinding::Notify(int32_t, void*, void*, void*, int32_t) { return 0; }

int32_t RuntimeBinding::Query(const rt::Variant*, const rt::Variant*, const rt::Variant*) const { return 0; }

}  // namespace kalvo
