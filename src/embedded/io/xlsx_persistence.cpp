#include "embedded/io/xlsx_persistence.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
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

// The last image read by a persistence sharing its reads, and the bytes it
// was read from. A read depends on the bytes alone (the persistences that
// share their reads, the command line's, are made alike), so the kept image
// is what reading them again would give.
// The second read takes it: the workbook that opens it then owns its cells
// alone and writes them in place, instead of copying every sheet it touches
// away from an image nothing reads again. A third read parses anew.
class LastRead {
public:
    std::optional<WorkbookImage> Take(std::string_view bytes) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!image_ || bytes_ != bytes) return std::nullopt;
        std::optional<WorkbookImage> taken = std::move(image_);
        image_.reset();
        bytes_.clear();
        return taken;
    }
    void Keep(std::string bytes, const WorkbookImage& image) {
        const std::lock_guard<std::mutex> lock(mutex_);
        image_.reset();
        bytes_ = std::move(bytes);
        image_ = image;
    }

private:
    std::mutex mutex_;
    std::string bytes_;
    std::optional<WorkbookImage> image_;
};

// Never destroyed: freeing a whole workbook's cells is work a program that
// is exiting need not do.
LastRead& SharedReads() {
    static LastRead* const last = new LastRead;
    return *last;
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
        CannotWrite(fullPath, e.what());
    }
}

WorkbookImage XlsxPersistence::Read(std::string_view fullPath) const {
    xlsx::ReadLimits limits;
    limits.program = program_;
    std::string bytes = ReadWholeFile(fullPath, limits.maxFileBytes);
    std::optional<WorkbookImage> again = reads_ == Reads::Shared ? SharedReads().Take(bytes) : std::nullopt;
    WorkbookImage image =
        again ? std::move(*again) : xlsx::ReadWorkbookBytes(bytes, SplitPath(fullPath).second, limits);
    if (reads_ == Reads::Shared && !again) SharedReads().Keep(std::move(bytes), image);
    image.fileFormat = host::xlOpenXMLWorkbook;
    if (restorer_) restorer_(image);
    return image;
}

}  // namespace kalvo::embedded
