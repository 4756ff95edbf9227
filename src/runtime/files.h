// The language's file look-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kalvo::rt {

inline constexpr int32_t vbNormal = 0;

// Dir(path, vbNormal): the file name of path when it names an existing
// ordinary file, else "". The path is taken literally (no wildcards);
// folders and other attributes never match.
std::string Dir(std::string_view path, int32_t attributes = vbNormal);

}  // namespace kalvo::rt
