#include "cli/files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>
#include <system_error>

#include "embedded/host.h"
#include "embedded/workbook.h"
#include "embedded/persistence.h"
#include "template/sheet_objects.h"
#if KALVO_CLI_XLSX
#include "embedded/io/temporary_file.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/io/xlsx_writer.h"
#endif
#if KALVO_CLI_XLSX && defined(KALVO_HAS_PDF)
#include "embedded/io/pdf_renderer.h"
#include "embedded/io/picture_loader_stb.h"
#endif

namespace kalvo::cli {

namespace fs = std::filesystem;

bool HaveFiles() { return KALVO_CLI_XLSX != 0; }

#if KALVO_CLI_XLSX
namespace {

// The files of the command line: a file that put shapes of its own on a
// template's sheet is read without them, as stderr says once per file.
class CommandLineFiles final : public embedded::XlsxPersistence {
public:
    // A run checks the program workbook, then opens it: one parse serves both.
    CommandLineFiles()
        : XlsxPersistence(tmpl::TemplateObjectRestorer(), Reads::Shared, tmpl::ProgramWorkOnWorkbooks()) {}

    embedded::WorkbookImage Read(std::string_view fullPath) const override {
        embedded::WorkbookImage image = XlsxPersistence::Read(fullPath);
        if (image.ignoredShapes > 0) Tell(std::string(fullPath), image.ignoredShapes);
        return image;
    }

private:
    static void Tell(const std::string& path, size_t count) {
        static std::mutex mutex;
        static std::set<std::string> told;
        const std::lock_guard<std::mutex> lock(mutex);
        if (!told.insert(path).second) return;
        std::cerr << "kalvo: " << path << ": left out " << count << " shapes that are not its templates' controls\n";
    }
};

}  // namespace
#endif

std::unique_ptr<embedded::WorkbookPersistence> MakeFilePersistence() {
#if KALVO_CLI_XLSX
    return std::make_unique<CommandLineFiles>();
#else
    return nullptr;
#endif
}

#if KALVO_CLI_XLSX
struct CommandOutputs::Batch {
    embedded::OutputBatch files;
};

CommandOutputs::CommandOutputs() : batch_(std::make_unique<Batch>()) {}

void CommandOutputs::Collect(const std::function<void()>& write) {
    const embedded::OutputBatch::Collecting collecting(&batch_->files);
    write();
}

void CommandOutputs::Commit() {
    try {
        batch_->files.Commit();
    } catch (const embedded::OutputBatch::NotPlaced& e) {
        throw NotPlaced{e.target, e.what()};
    }
}
#else
struct CommandOutputs::Batch {};

CommandOutputs::CommandOutputs() = default;

void CommandOutputs::Collect(const std::function<void()>& write) { write(); }

void CommandOutputs::Commit() {}
#endif

CommandOutputs::~CommandOutputs() = default;

void InstallPdfRenderer(embedded::EmbeddedHost& host, ExportRoute route, CommandOutputs* outputs) {
#if KALVO_CLI_XLSX && defined(KALVO_HAS_PDF)
    host.SetPictureLoader(embedded::MakeStbPictureLoader());
    host.SetExportRenderer([&host, route = std::move(route), outputs](const embedded::ExportRecord& record,
                                                                      embedded::EmbeddedWorkbook& workbook) {
        embedded::ExportRecord routed = record;
        if (route) routed.options.fileName = route(record);
        std::string why;
        const KalvoPdfBackend* backend = PdfBackend(why);
        if (backend == nullptr) embedded::pdf::CannotWrite(routed.options.fileName, why);
        const auto render = [&] { embedded::pdf::RenderPdf(routed, workbook, host.Pictures(), *backend); };
        if (outputs != nullptr) outputs->Collect(render);
        else render();
    });
#else
    (void)outputs;
    host.SetExportRenderer([route = std::move(route)](const embedded::ExportRecord& record, embedded::EmbeddedWorkbook&) {
        if (route) route(record);
    });
#endif
}

void PreloadXlsxWriter() {
#if KALVO_CLI_XLSX
    embedded::xlsx::PreloadWriter();
#endif
}

#if !(KALVO_CLI_XLSX && defined(KALVO_HAS_PDF))
// Without a PDF backend there is nothing to get ready.
void PreloadPdfBackend() {}
#endif

namespace {

// Where a write to path lands: a link is followed even when what it points
// to is not there yet (the write would create that), then "." and ".." and
// the links of the folders are resolved.
fs::path WriteTarget(const std::string& path) {
    std::error_code ec;
    fs::path target = fs::absolute(path, ec);
    if (ec) return fs::path(path).lexically_normal();
    constexpr int kMostLinks = 40;  // as the kernel gives up on a loop
    for (int i = 0; i < kMostLinks && fs::is_symlink(fs::symlink_status(target, ec)) && !fs::exists(target, ec); ++i) {
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    const fs::path resolved = fs::weakly_canonical(target, ec);
    return ec ? target.lexically_normal() : resolved;
}

// A folder may ignore letter case (vfat, exFAT, SMB shares, casefolded
// ext4): two names not there yet that differ only in case may be one file.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

// A loop of links (or a chain longer than the kernel follows) names no
// file; said before the run rather than when the output is written.
bool LinksLoop(const fs::path& path) {
    std::error_code ec;
    static_cast<void>(fs::status(path, ec));
    return ec == std::errc::too_many_symbolic_link_levels;
}

}  // namespace

std::string WhyNotWritable(const std::string& path) {
    std::error_code ec;
    const fs::path named = fs::absolute(path, ec);
    if (ec || named.filename().empty()) return "not a file name";
    const fs::path file = WriteTarget(path);
    const fs::path folder = file.parent_path();
    if (LinksLoop(folder) || LinksLoop(file)) return "a loop of symbolic links";
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (access(folder.string().c_str(), W_OK) != 0) return "the folder " + folder.string() + " is not writable";
    if (fs::exists(file, ec)) {
        if (!fs::is_regular_file(file, ec)) return "not a file";
        if (access(file.string().c_str(), W_OK) != 0) return "the file is not writable";
    }
#if KALVO_CLI_XLSX
    // A name the folder cannot take (too long, in bytes) is said before the
    // run rather than when its outputs are put in place.
    if (const int error = embedded::RefusedTarget(file.string())) {
        std::string why = std::generic_category().message(error);
        if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
        return why;
    }
#endif
    return {};
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

bool SameFile(const std::string& a, const std::string& b) {
    const fs::path first = WriteTarget(a);
    const fs::path second = WriteTarget(b);
    std::error_code ec;
    const bool firstThere = fs::exists(first, ec);
    const bool secondThere = fs::exists(second, ec);
    if (firstThere && secondThere) return fs::equivalent(first, second, ec) && !ec;
    // Where one is there and the other not, the folder tells case apart.
    if (firstThere || secondThere) return first == second;
    return SameIgnoringCase(first.string(), second.string());
}

const NamedFile* SameFileAs(const std::string& path, const std::vector<NamedFile>& files) {
    for (const NamedFile& file : files)
        if (!file.path.empty() && SameFile(path, file.path)) return &file;
    return nullptr;
}

std::string WhyNotRegular(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status) || fs::is_regular_file(status)) return {};
    return fs::is_directory(status) ? "is a folder, not a file" : "is not a regular file";
}

}  // namespace kalvo::cli
