// How the library calls the host's form services. The functions the host
// registers take and return objects in the boundary's own types (the
// embedded host's objects, or automation objects on Windows: see
// contract/kalvocore.h), so the boundary that stores them also says how to call
// them; the library sees only host objects.
#pragma once

#include <cstdint>

#include "runtime/error.h"
#include "runtime/variant.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class HostServiceCalls {
public:
    virtual ~HostServiceCalls() = default;
    // Service 1: the loaded forms collection (nullptr when the host gave
    // none); the service's error number is raised.
    virtual rt::Object* LoadedForms(void* function) const = 0;
    // Service 2: 0, or the error number of the failed unload.
    virtual int32_t UnloadForm(void* function, host::Form& form) const = 0;
    // Service 4: the new object, nullptr when the host gave none; the
    // service's error number is raised.
    virtual rt::Object* CreateObject(void* function, int32_t classNumber) const = 0;
};

// A service's status: 0, or the number of the error it raises here.
inline void RaiseServiceError(int32_t error) {
    if (error != 0) throw rt::Error(error);
}

// The calls of the embedded contract: objects cross as rt::Object* seen as void*.
const HostServiceCalls& DirectServiceCalls();

}  // namespace kalvo
