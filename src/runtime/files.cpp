#include "runtime/files.h"

#include <system_error>

#include "runtime/error.h"

namespace kalvo::rt {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string Dir(std::string_view path, int32_t attributes) {
    if (attributes != vbNormal) throw Error(errInvalidCall);
    if (path.empty()) return {};
    try {
        const std::filesystem::path file = PathFromUtf8(path);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return {};
        return Utf8Of(file.filename());
    } catch (const std::system_error&) {
        return {};  // no UTF-8 text names no file
    }
}

}  // namespace kalvo::rt
