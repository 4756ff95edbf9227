#include "runtime/files.h"

#include <filesystem>
#include <system_error>

#include "runtime/error.h"

namespace kalvo::rt {

std::string Dir(std::string_view path, int32_t attributes) {
    if (attributes != vbNormal) throw Error(errInvalidCall);
    if (path.empty()) return {};
    const std::filesystem::path file{std::string(path)};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    return file.filename().string();
}

}  // namespace kalvo::rt
