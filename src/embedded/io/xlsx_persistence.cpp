#include "embedded/io/xlsx_persistence.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "embedded/io/xlsx_reader.h"
#include "embedded/io/xlsx_writer.h"
#include "embedded/workbook.h"
#include "runtime/error.h"

namespace kalvo::embedded {

namespace {

[[noreturn]] void CannotWrite(std::string_view fullPath, const std::string& reason) {
    throw rt::Error(rt::errHostRefused, "Cannot save '" + std::string(fullPath) + "': " + reason + ".");
}

// A new, empty file in the target's folder: "<folder>/.~<name>.XXXXXX".
std::string CreateTemporary(std::string_view fullPath) {
    auto [folder, name] = SplitPath(fullPath);
    const bool rooted = !fullPath.empty() && (fullPath.front() == '/' || fullPath.front() == '\\') && folder.empty();
    std::string pattern = (rooted ? "/" : folder.empty() ? "" : folder + "/") + ".~" + name + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) CannotWrite(fullPath, std::strerror(errno));
    // The new file gets the old one's permissions, or the usual ones.
    struct stat old {};
    const mode_t mode = stat(std::string(fullPath).c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    fchmod(fd, mode);
    close(fd);
    return pattern;
}

std::string ReadWholeFile(std::string_view fullPath, size_t limit) {
    const std::string path(fullPath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw rt::Error(rt::errHostRefused, "'" + path + "' " +
                                                (std::filesystem::exists(path, ec) ? "is not a regular file." : "could not be found."));
    const auto size = std::filesystem::file_size(path, ec);
    const std::string name = SplitPath(fullPath).second;
    if (ec) throw rt::Error(rt::errHostRefused, "'" + name + "' cannot be read.");
    if (size > limit) throw rt::Error(rt::errHostRefused, "'" + name + "' is damaged: the file is larger than 64 MB");
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw rt::Error(rt::errHostRefused, "'" + name + "' cannot be read.");
    return bytes;
}

}  // namespace

bool XlsxPersistence::Exists(std::string_view fullPath) const {
    std::error_code ec;
    return std::filesystem::exists(std::string(fullPath), ec);
}

void XlsxPersistence::Write(std::string_view fullPath, const WorkbookImage& image) {
    xlsx::ValidateImage(image);
    const std::string temporary = CreateTemporary(fullPath);
    try {
        xlsx::WriteWorkbook(temporary, image);
        if (std::rename(temporary.c_str(), std::string(fullPath).c_str()) != 0) CannotWrite(fullPath, std::strerror(errno));
    } catch (...) {
        std::remove(temporary.c_str());
        throw;
    }
}

WorkbookImage XlsxPersistence::Read(std::string_view fullPath) const {
    const xlsx::ReadLimits limits;
    const std::string bytes = ReadWholeFile(fullPath, limits.maxFileBytes);
    WorkbookImage image = xlsx::ReadWorkbookBytes(bytes, SplitPath(fullPath).second, limits);
    image.fileFormat = host::xlOpenXMLWorkbook;
    if (restorer_) restorer_(image);
    return image;
}

}  // namespace kalvo::embedded
