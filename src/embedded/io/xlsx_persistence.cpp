#include "embedded/io/xlsx_persistence.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "embedded/io/temporary_file.h"
#include "embedded/io/xlsx_reader.h"
#include "embedded/io/xlsx_writer.h"
#include "embedded/workbook.h"
#include "runtime/error.h"

namespace kalvo::embedded {

namespace {

[[noreturn]] void CannotWrite(std::string_view fullPath, const std::string& reason) {
    throw rt::Error(rt::errHostRefused, "Cannot save '" + std::string(fullPath) + "': " + reason + ".");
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
    try {
        TemporaryFile temporary{std::string(fullPath)};
        xlsx::WriteWorkbook(temporary.Path(), image);
        temporary.Commit();
    } catch (const std::system_error& e) {
        CannotWrite(fullPath, e.code().message());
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
