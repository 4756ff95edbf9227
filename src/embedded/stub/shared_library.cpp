/*
 * Loads a shared library with dlopen and fills its KalvoApi table by looking up each export by
 * name. A missing export unloads the library again before the error propagates, so a constructed
 * object holds an open handle with every looked-up entry set. The destructor unloads the library.
 */
#include <stdexcept>
#include <string>

#include "embedded/stub/stub.h"

#include <dlfcn.h>

namespace kalvo::embedded {

namespace {

template <class Fn>
void Resolve(void* handle, const char* name, Fn& target) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) throw std::runtime_error(std::string("missing export ") + name);
    target = reinterpret_cast<Fn>(symbol);
}

}  // namespace

SharedKalvoLibrary::SharedKalvoLibrary(const std::string& path) {
    // RTLD_NOW binds all of the library's undefined symbols at load, so a missing dependency fails
    // here rather than at the first call; RTLD_LOCAL keeps its symbols out of later lookups by
    // other libraries.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw std::runtime_error(dlerror());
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
        // A throwing constructor never runs the destructor, so the handle is closed here before
        // the error goes on.
        dlclose(handle_);
        throw;
    }
}

SharedKalvoLibrary::~SharedKalvoLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
}

}  // namespace kalvo::embedded
