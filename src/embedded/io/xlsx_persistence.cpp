#include "embedded/io/xlsx_persistence.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "embedded/cell_store.h"
#include "embedded/io/temporary_file.h"
#include "embedded/io/xlsx_reader.h"
#include "embedded/io/xlsx_text.h"
#include "embedded/io/xlsx_writer.h"
#include "embedded/workbook.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"

namespace kalvo::embedded {

namespace {

[[noreturn]] void CannotWrite(std::string_view fullPath, const std::string& reason) {
    throw rt::Error(rt::errHostRefused, "Cannot save '" + std::string(fullPath) + "': " + reason + ".");
}

// The bytes of a file of that size, or "" when it cannot be read.
std::optional<std::string> FileBytes(const std::string& path, uintmax_t size) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    return bytes;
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
    if (size > limit)
        throw rt::Error(rt::errHostRefused, "'" + name + "' cannot be opened: the file is larger than 64 MB");
    std::optional<std::string> bytes = FileBytes(path, size);
    if (!bytes) throw rt::Error(rt::errHostRefused, "'" + name + "' cannot be read.");
    return std::move(*bytes);
}

// The longest texts an image holds, each once, where it first shows: what to
// shorten when the file would not open again. At most `count`, longest first.
std::string LongestTexts(const WorkbookImage& image, size_t count) {
    struct Text {
        size_t length;
        size_t order;  // of the texts met, so that texts of one length keep the order they show in
        std::string where;
    };
    std::unordered_map<std::string_view, Text> seen;
    for (const SheetImage& sheet : image.sheets)
        sheet.data.ForEachCell([&](int32_t row, int32_t column, const rt::Variant& value) {
            if (!value.IsString()) return;
            const std::string_view text = value.AsString();
            if (!seen.contains(text))
                seen.emplace(text,
                             Text{CellTextLength(text), seen.size(), sheet.name + "!" + xlsx::CellName(row, column)});
        });
    std::vector<Text> longest;
    for (auto& [text, found] : seen) longest.push_back(std::move(found));
    count = std::min(count, longest.size());
    std::partial_sort(
        longest.begin(), longest.begin() + static_cast<std::ptrdiff_t>(count), longest.end(),
        [](const Text& a, const Text& b) { return a.length != b.length ? a.length > b.length : a.order < b.order; });
    std::string named;
    for (size_t i = 0; i < count; ++i)
        named += (i == 0 ? "" : ", ") + longest[i].where + " (" +
                 rt::wsf::Fixed(static_cast<double>(longest[i].length), 0) + " characters)";
    return named;
}

// What was written must open again under every bound the reader holds a
// file to: the temporary is read back by the reader itself before it
// replaces anything, so the save and the reader cannot disagree.
void CheckOpensAgain(std::string_view fullPath, const std::string& temporary, const WorkbookImage& image,
                     const ProgramWork& program) {
    xlsx::ReadLimits limits;
    limits.program = program;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(temporary, ec);
    if (ec) CannotWrite(fullPath, ec.message());
    std::optional<xlsx::Refusal> refusal;
    if (size > limits.maxFileBytes) {
        refusal = xlsx::Refusal{"the file would be larger than 64 MB", false};
    } else {
        const std::optional<std::string> bytes = FileBytes(temporary, size);
        if (!bytes) CannotWrite(fullPath, "what was written cannot be read back");
        std::optional<WorkbookImage> again;
        xlsx::WorkCount counted;
        refusal = xlsx::WhyRefused(*bytes, limits, again, counted);
    }
    if (!refusal) return;
    const std::string longest = LongestTexts(image, 3);
    CannotWrite(fullPath, "the program could not open it again: " + refusal->reason +
                              (longest.empty() ? "" : ". Shorten the longest texts: " + longest));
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
        CheckOpensAgain(fullPath, temporary.Path(), image, program_);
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
