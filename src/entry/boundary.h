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

// TearDown's release of the runtime is repeated while it succeeds, at most
// this often.
inline constexpr int kMaxRuntimeReleases = 100;

}  // namespace kalvo
