// The bill of quantities with the embedded host's PDF renderer and picture
// loader installed, its clock fixed at 2025-03-05 14:07:30 and its workbook
// saved in a temporary folder; poppler's tools read what it writes.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "boq/boq_fixture.h"
#include "embedded/io/pdf_renderer.h"
#include "embedded/io/picture_loader_stb.h"
#include "host/application.h"
#include "runtime/datetime.h"

namespace kalvo::testing {

// The page count pdfinfo reports; 0 when it reports none.
inline int PageCount(const std::string& info) {
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// What the shell command prints on its standard output.
inline std::string Command(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
    return out;
}

struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    unsigned char At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A binary PGM (P5, 8 bits) as pdftoppm -gray writes it; nullopt when the
// file is missing or is something else.
inline std::optional<GreyPicture> ReadPgm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    GreyPicture picture;
    if (!(in >> magic >> picture.width >> picture.height >> maxValue) || magic != "P5" || maxValue != 255 ||
        picture.width <= 0 || picture.height <= 0) {
        return std::nullopt;
    }
    in.get();  // the one blank after the header
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    if (!in.read(reinterpret_cast<char*>(picture.pixels.data()), static_cast<std::streamsize>(picture.pixels.size())))
        return std::nullopt;
    return picture;
}

// Whether the tool runs on this machine.
inline bool HasTool(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

class PdfExport : public BoqFixture {
protected:
    PdfExport() {
        char pattern[] = "/tmp/kalvo-pdf-XXXXXX";
        folder = mkdtemp(pattern);
        embedded::pdf::InstallPdfRenderer(host);
        host.SetPictureLoader(embedded::MakeStbPictureLoader());
        host.Clock().Set(rt::DateSerial(2025, 3, 5) + rt::TimeSerial(14, 7, 30));
    }
    ~PdfExport() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    void Save() {
        host.Application().SetDisplayAlerts(false);
        workbook.SaveAs(folder + "/Kalvo.xlsm", std::nullopt);
        host.Application().SetDisplayAlerts(true);
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Pdf() { return folder + "/Kalvo_2025-03-05_1407.pdf"; }
    const embedded::MessageRecord& LastMessage() { return host.Ui().Messages().back(); }

    std::string folder;
};

}  // namespace kalvo::testing
