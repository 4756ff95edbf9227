// The boundary's operations on a library context; the exported C functions
// (entry/exports.h) run them on TheLibrary().
#pragma once

#include <cstdint>

#include "runtime/variant.h"

namespace kalvo {

class Library;
class HostServiceCalls;

// When module initialisation fails, its error is kept in lib.lastEscapedError.
int32_t SetThisWorkbook(Library& lib, rt::Object* workbook);
void TearDown(Library& lib);
uint32_t RegisterHostObject(Library& lib, uint32_t kind, rt::Object* object);
// The function is called as `calls` says (the contract it came through).
uint32_t RegisterHostCallback(Library& lib, uint32_t type, void* function, const HostServiceCalls& calls);
rt::Variant GetRuntimeFolder(const Library& lib);

// The host's objects the library keeps between calls: the registered ones,
// the workbook and Application, the form slots, the loaded forms' private
// variables and the control a message box refocuses. A host that lets go of
// every other object once a call has returned asks here, and tells the
// library of each object it lets go (ForgetHostObject), so no mention of it
// is left behind.
bool HoldsHostObject(const Library& lib, const rt::Object& object);
void ForgetHostObject(Library& lib, const rt::Object& object);

// TearDown's release of the runtime is repeated while it succeeds, at most
// this often.
inline constexpr int kMaxRuntimeReleases = 100;

}  // namespace kalvo
