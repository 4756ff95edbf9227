#include "entry/exports.h"

#include <cstddef>
#include <span>

#include "base/library.h"
#include "base/registry.h"
#include "entry/boundary.h"
#include "runtime/variant.h"

namespace kalvo::direct {

namespace {

rt::Object* AsObject(void* object) { return static_cast<rt::Object*>(object); }

}  // namespace

// Nothing may unwind into the host: each function ends every failure here.

int32_t KALVO_CALL SetThisWorkbook(void* workbook) {
    try {
        return kalvo::SetThisWorkbook(TheLibrary(), AsObject(workbook));
    } catch (...) {
        return 0;
    }
}

void KALVO_CALL TearDown(void) {
    try {
        kalvo::TearDown(TheLibrary());
    } catch (...) {
    }
}

uint32_t KALVO_CALL RegisterHostObject(uint32_t kind, void* object) {
    try {
        return kalvo::RegisterHostObject(TheLibrary(), kind, AsObject(object));
    } catch (...) {
        return kind;
    }
}

uint32_t KALVO_CALL RegisterHostCallback(uint32_t type, void* function) {
    try {
        return kalvo::RegisterHostCallback(TheLibrary(), type, function, DirectServiceCalls());
    } catch (...) {
        return type;
    }
}

void KALVO_CALL GetRuntimeFolder(KalvoVariant* out) {
    rt::Variant* folder = AsRuntimeVariant(out);
    if (folder == nullptr) return;
    try {
        *folder = kalvo::GetRuntimeFolder(TheLibrary());
    } catch (...) {
        *folder = rt::Variant();
    }
}

int32_t KALVO_CALL RuntimeNotify(int32_t code, void* first, void* second, void* third, int32_t flag) {
    try {
        TheLibrary().runtime.Notify(code, first, second, third, flag);
    } catch (...) {
    }
    return 0;
}

int32_t KALVO_CALL RuntimeQuery(int16_t* status, const KalvoVariant* first, const KalvoVariant* second,
                                const KalvoVariant* third) {
    if (status != nullptr && *status != 0) return *status;
    try {
        return TheLibrary().runtime.Query(AsRuntimeVariant(first), AsRuntimeVariant(second), AsRuntimeVariant(third));
    } catch (...) {
        return 0;
    }
}

int32_t KALVO_CALL KalvoInvoke(const char* name, void* form, KalvoVariant* args, int32_t argc, KalvoVariant* result) {
    if (name == nullptr || argc < 0 || (argc > 0 && args == nullptr)) return kEntryUnknown;
    try {
        return kalvo::Invoke(TheLibrary(), name, AsObject(form),
                             std::span<rt::Variant>(AsRuntimeVariant(args), static_cast<size_t>(argc)),
                             AsRuntimeVariant(result));
    } catch (...) {
        return kEntryFailed;
    }
}

}  // namespace kalvo::direct

#ifndef _WIN32
// The shared object's exports: the embedded contract itself.
extern "C" {

KALVO_EXPORT int32_t KALVO_CALL SetThisWorkbook(void* workbook) { return kalvo::direct::SetThisWorkbook(workbook); }
KALVO_EXPORT void KALVO_CALL TearDown(void) { kalvo::direct::TearDown(); }
KALVO_EXPORT uint32_t KALVO_CALL RegisterHostObject(uint32_t kind, void* object) {
    return kalvo::direct::RegisterHostObject(kind, object);
}
KALVO_EXPORT uint32_t KALVO_CALL RegisterHostCallback(uint32_t type, void* function) {
    return kalvo::direct::RegisterHostCallback(type, function);
}
KALVO_EXPORT void KALVO_CALL GetRuntimeFolder(KalvoVariant* folder) { kalvo::direct::GetRuntimeFolder(folder); }
KALVO_EXPORT int32_t KALVO_CALL RuntimeNotify(int32_t code, void* first, void* second, void* third, int32_t flag) {
    return kalvo::direct::RuntimeNotify(code, first, second, third, flag);
}
KALVO_EXPORT int32_t KALVO_CALL RuntimeQuery(int16_t* status, const KalvoVariant* first, const KalvoVariant* second,
                                             const KalvoVariant* third) {
    return kalvo::direct::RuntimeQuery(status, first, second, third);
}
KALVO_EXPORT int32_t KALVO_CALL KalvoInvoke(const char* name, void* form, KalvoVariant* args, int32_t argc,
                                            KalvoVariant* result) {
    return kalvo::direct::KalvoInvoke(name, form, args, argc, result);
}

}  // extern "C"
#endif

namespace kalvo {

KalvoApi LinkedKalvoApi() {
    KalvoApi api;
    api.SetThisWorkbook = &direct::SetThisWorkbook;
    api.TearDown = &direct::TearDown;
    api.RegisterHostObject = &direct::RegisterHostObject;
    api.RegisterHostCallback = &direct::RegisterHostCallback;
    api.GetRuntimeFolder = &direct::GetRuntimeFolder;
    api.RuntimeNotify = &direct::RuntimeNotify;
    api.RuntimeQuery = &direct::RuntimeQuery;
    api.KalvoInvoke = &direct::KalvoInvoke;
    return api;
}

}  // namespace kalvo
