// Files and folders the same way on every platform the tests run on.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "runtime/files.h"

namespace kalvo::testing {

// What closes a folder's path on this platform.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// A folder given as UTF-8 text with its closing separator, as a path that
// the file system's queries take (Windows refuses the closing separator).
inline std::filesystem::path FolderPath(const std::string& folder) {
    const bool closed = !folder.empty() && folder.back() == kPathSeparator;
    return rt::PathFromUtf8(closed ? folder.substr(0, folder.size() - 1) : folder);
}

// A new empty folder under the system's temporary folder, for the files a
// test writes: named after a stem with a random suffix, as UTF-8 text. Works
// where there is no mkdtemp (Windows).
inline std::string NewScratchFolder(std::string_view stem) {
    namespace fs = std::filesystem;
    std::random_device random;
    for (;;) {
        const fs::path folder = fs::temp_directory_path() / (std::string(stem) + "-" + std::to_string(random()));
        std::error_code ec;
        if (fs::create_directory(folder, ec)) return rt::Utf8Of(folder);
        if (ec) throw fs::filesystem_error("cannot make a scratch folder", folder, ec);
    }
}

}  // namespace kalvo::testing
