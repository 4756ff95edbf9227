#include <stdexcept>
#include <string>

#include "embedded/stub/stub.h"

#include <dlfcn.h>

namespace kalvo::embedded {

namespace {

void* OpenLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
std::string OpenFailure(const std::string&) { return dlerror(); }
void* Symbol(void* handle, const char* name) { return dlsym(handle, name); }
void CloseLibrary(void* handle) { dlclose(handle); }

template <class Fn>
void Resolve(void* handle, const char* name, Fn& target) {
    void* symbol = Symbol(handle, name);
    if (symbol == nullptr) throw std::runtime_error(std::string("missing export ") + name);
    target = reinterpret_cast<Fn>(symbol);
}

}  // namespace

SharedKalvoLibrary::SharedKalvoLibrary(const std::string& path) {
    handle_ = OpenLibrary(path);
    if (handle_ == nullptr) throw std::runtime_error(OpenFailure(path));
    try {
        Resolve(handle_, "SetThisWorkbook", api_.SetThisWorkbook);
        Resolve(handle_, "TearDown", api_.TearDown);
        Resolve(handle_, "RegisterHostObject", api_.RegisterHostObject);
        Resolve(handle_, "RegisterHostCallback", api_.RegisterHostCallback);
        Resolve(handle_, "GetRuntimeFolder", api_.GetRuntimeFolder);
        Resolve(handle_, "RuntimeNotify", api_.RuntimeNotify);
        Resolve(handle_, "RuntimeQuery", api_.RuntimeQuery);
        Resolve(handle_, "KalvoInvoke", api_.KalvoInvoke);
    } catch (...) {
        CloseLibrary(handle_);
        throw;
    }
}

SharedKalvoLibrary::~SharedKalvoLibrary() {
    if (handle_ != nullptr) CloseLibrary(handle_);
}

}  // namespace kalvo::embedded
