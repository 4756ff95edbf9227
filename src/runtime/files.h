// The language's file look-up, and paths from the runtime's UTF-8 strings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kalvo::rt {

inline constexpr int32_t vbNormal = 0;

// Dir(path, vbNormal): the file name of path when it names an existing
// ordinary file, else "". The path is taken literally (no wildcards);
// folders and other attributes never match.
std::string Dir(std::string_view path, int32_t attributes = vbNormal);

// A path from UTF-8 text, and back. A narrow path is read in the ANSI code
// page on Windows; these go through the wide names there, so any character
// reaches the file system. Throws std::system_error on Windows for text that
// is not UTF-8.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8Of(const std::filesystem::path& path);

}  // namespace kalvo::rt
