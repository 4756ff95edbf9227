#include "entry/exports.h"

#include <cstddef>
#include <span>

#include "base/library.h"
#include "base/registry.h"
#include "entry/boundary.h"
#include "runtime/variant.h"

namespace {

using kalvo::TheLibrary;

kalvo::rt::Object* AsObject(void* object) { return static_cast<kalvo::rt::Object*>(object); }

}  // namespace

// Nothing may unwind into the host: each function ends every failure here.
extern "C" {

KALVO_EXPORT int32_t KALVO_CALL SetThisWorkbook(void* workbook) {
    try {
        return kalvo::SetThisWorkbook(TheLibrary(), AsObject(workbook));
    } catch (...) {
        return 0;
    }
}

KALVO_EXPORT void KALVO_CALL TearDown(void) {
    try {
        kalvo::TearDown(TheLibrary());
    } catch (...) {
    }
}

KALVO_EXPORT uint32_t KALVO_CALL RegisterHostObject(uint32_t kind, void* object) {
    try {
        return kalvo::RegisterHostObject(TheLibrary(), kind, AsObject(object));
    } catch (...) {
        return kind;
    }
}

KALVO_EXPORT uint32_t KALVO_CALL RegisterHostCallback(uint32_t type, void* function) {
    try {
        return kalvo::RegisterHostCallback(TheLibrary(), type, function);
    } catch (...) {
        return type;
    }
}

KALVO_EXPORT void KALVO_CALL GetRuntimeFolder(KalvoVariant* out) {
    kalvo::rt::Variant* folder = AsRuntimeVariant(out);
    if (folder == nullptr) return;
    try {
        *folder = kalvo::GetRuntimeFolder(TheLibrary());
    } catch (...) {
        *folder = kalvo::rt::Variant();
    }
}

KALVO_EXPORT int32_t KALVO_CALL RuntimeNotify(int32_t code, void* first, void* second, void* third, int32_t flag) {
    try {
        TheLibrary().runtime.Notify(code, first, second, third, flag);
    } catch (...) {
    }
    return 0;
}

KALVO_EXPORT int32_t KALVO_CALL RuntimeQuery(int16_t* status, const KalvoVariant* first, const KalvoVariant* second,
                                             const KalvoVariant* third) {
    if (status != nullptr && *status != 0) return *status;
    try {
        return TheLibrary().runtime.Query(AsRuntimeVariant(first), AsRuntimeVariant(second), AsRuntimeVariant(third));
    } catch (...) {
        return 0;
    }
}

KALVO_EXPORT int32_t KALVO_CALL KalvoInvoke(const char* name, void* form, KalvoVariant* args, int32_t argc,
                                            KalvoVariant* result) {
    if (name == nullptr || argc < 0 || (argc > 0 && args == nullptr)) return kalvo::kEntryUnknown;
    try {
        return kalvo::Invoke(TheLibrary(), name, AsObject(form),
                             std::span<kalvo::rt::Variant>(AsRuntimeVariant(args), static_cast<size_t>(argc)),
                             AsRuntimeVariant(result));
    } catch (...) {
        return kalvo::kEntryFailed;
    }
}

}  // extern "C"

namespace kalvo {

KalvoApi LinkedKalvoApi() {
    KalvoApi api;
    api.SetThisWorkbook = &::SetThisWorkbook;
    api.TearDown = &::TearDown;
    api.RegisterHostObject = &::RegisterHostObject;
    api.RegisterHostCallback = &::RegisterHostCallback;
    api.GetRuntimeFolder = &::GetRuntimeFolder;
    api.RuntimeNotify = &::RuntimeNotify;
    api.RuntimeQuery = &::RuntimeQuery;
    api.KalvoInvoke = &::KalvoInvoke;
    return api;
}

}  // namespace kalvo
