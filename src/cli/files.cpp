#include "cli/files.h"

#include <unistd.h>

#include <filesystem>

#include "embedded/host.h"
#include "embedded/persistence.h"
#include "template/sheet_objects.h"
#if KALVO_CLI_XLSX
#include "embedded/io/xlsx_persistence.h"
#endif
#if KALVO_CLI_XLSX && defined(KALVO_HAS_PDF)
#include "embedded/io/pdf_renderer.h"
#include "embedded/io/picture_loader_stb.h"
#endif

namespace kalvo::cli {

namespace fs = std::filesystem;

bool HaveFiles() { return KALVO_CLI_XLSX != 0; }

std::unique_ptr<embedded::WorkbookPersistence> MakeFilePersistence() {
#if KALVO_CLI_XLSX
    return std::make_unique<embedded::XlsxPersistence>(tmpl::TemplateObjectRestorer());
#else
    return nullptr;
#endif
}

void InstallPdfRenderer([[maybe_unused]] embedded::EmbeddedHost& host) {
#if KALVO_CLI_XLSX && defined(KALVO_HAS_PDF)
    host.SetPictureLoader(embedded::MakeStbPictureLoader());
    embedded::pdf::InstallPdfRenderer(host);
#endif
}

std::string WhyNotWritable(const std::string& path) {
    std::error_code ec;
    const fs::path file = fs::absolute(path, ec);
    if (ec || file.filename().empty()) return "not a file name";
    const fs::path folder = file.parent_path();
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " is not writable";
    if (fs::exists(file, ec)) {
        if (!fs::is_regular_file(file, ec)) return "not a file";
        if (access(file.c_str(), W_OK) != 0) return "the file is not writable";
    }
    return {};
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

}  // namespace kalvo::cli
