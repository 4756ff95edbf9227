// The boundary under the embedded host's contract (contract/kalvocore.h: objects
// as rt::Object* seen as void*, values as the runtime's Variant), for C++
// hosts and tests: a table of the functions and the conversions between the
// runtime's Variant and the opaque KalvoVariant. Outside Windows these are
// the exported functions themselves; the Windows DLLs export the automation
// contract instead and keep these for the programs that link the library.
#pragma once

#include <cstdint>

#include "contract/contract.h"
#include "contract/kalvocore.h"

// The C header's numbers are the C++ constants'.
static_assert(kalvo::kEntryNotRun == KALVO_ENTRY_NOT_RUN);
static_assert(kalvo::kEntryCompleted == KALVO_ENTRY_COMPLETED);
static_assert(kalvo::kEntryFailed == KALVO_ENTRY_FAILED);
static_assert(kalvo::kEntryUnknown == KALVO_ENTRY_UNKNOWN);
static_assert(kalvo::kBoundToAnotherWorkbook == KALVO_BOUND_TO_ANOTHER_WORKBOOK);
static_assert(kalvo::kHostObjectWorkbook == KALVO_OBJECT_WORKBOOK);
static_assert(kalvo::kServiceLoadedForms == KALVO_SERVICE_LOADED_FORMS);
static_assert(kalvo::kServiceUnloadForm == KALVO_SERVICE_UNLOAD_FORM);
static_assert(kalvo::kServiceCreateObject == KALVO_SERVICE_CREATE_OBJECT);
static_assert(kalvo::kClassCollection == KALVO_CLASS_COLLECTION);

namespace kalvo::rt {
class Variant;
}

// A KalvoVariant is a kalvo::rt::Variant seen from C.
struct KalvoVariant;
inline KalvoVariant* AsKalvoVariant(kalvo::rt::Variant* v) { return reinterpret_cast<KalvoVariant*>(v); }
inline const KalvoVariant* AsKalvoVariant(const kalvo::rt::Variant* v) {
    return reinterpret_cast<const KalvoVariant*>(v);
}
inline kalvo::rt::Variant* AsRuntimeVariant(KalvoVariant* v) { return reinterpret_cast<kalvo::rt::Variant*>(v); }
inline const kalvo::rt::Variant* AsRuntimeVariant(const KalvoVariant* v) {
    return reinterpret_cast<const kalvo::rt::Variant*>(v);
}

// The functions of the embedded contract as a table, filled by linking
// (LinkedKalvoApi, entry/exports.h) or by looking the names up in the loaded
// shared library (outside Windows).
struct KalvoApi {
    int32_t(KALVO_CALL* SetThisWorkbook)(void*) = nullptr;
    void(KALVO_CALL* TearDown)(void) = nullptr;
    uint32_t(KALVO_CALL* RegisterHostObject)(uint32_t, void*) = nullptr;
    uint32_t(KALVO_CALL* RegisterHostCallback)(uint32_t, void*) = nullptr;
    void(KALVO_CALL* GetRuntimeFolder)(KalvoVariant*) = nullptr;
    int32_t(KALVO_CALL* RuntimeNotify)(int32_t, void*, void*, void*, int32_t) = nullptr;
    int32_t(KALVO_CALL* RuntimeQuery)(int16_t*, const KalvoVariant*, const KalvoVariant*,
                                      const KalvoVariant*) = nullptr;
    int32_t(KALVO_CALL* KalvoInvoke)(const char*, void*, KalvoVariant*, int32_t, KalvoVariant*) = nullptr;
};
