#include "entry/runtime_binding.h"

#include <dlfcn.h>

#include "host/workbook.h"
#include "runtime/error.h"

namespace kalvo {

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
    workbook_ = asWorkbook;
    return kRuntimeAccepted;
}

void RuntimeBinding::RunCleanupHooks() { rt::Err().Clear(); }

std::string RuntimeBinding::Folder() const {
    if (!IsBound()) return {};
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&rt::Err), &info) == 0 || info.dli_fname == nullptr) return {};
    std::string path = info.dli_fname;
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

int32_t RuntimeBinding::Notify(int32_t code, void*, void*, void*, int32_t) {
    lastNotifyCode_ = code;
    return 0;
}

int32_t RuntimeBinding::Query(const rt::Variant*, const rt::Variant*, const rt::Variant*) const { return 0; }

}  // namespace kalvo
