// The first summary page and the size-wise page of the PDF, drawn by
// poppler at 50 dpi in grey, against the pictures stored in
// tests/boq/reference. They catch what the text and page checks cannot: lost
// borders, fills, tick boxes, a logo out of its box, text in the wrong cell.
//
// The references are redrawn only on purpose, after a change that is meant
// to alter the pages: run tests/boq/regenerate_pdf_reference.sh, look at the
// new pictures and commit them. They were drawn with the fonts .ci/run
// installs (fonts-liberation2); the pages may use no other font. Everything
// on them comes from the fixture below: the clock is fixed and the logo is
// written by the test, so nothing on them changes from run to run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "boq/pdf_fixture.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;

// A pixel differs when its grey levels are more than this apart.
constexpr int kLevelTolerance = 64;
// At most this share of the pixels may differ.
constexpr double kDifferingShare = 0.01;

void WritePgm(const std::string& path, const GreyPicture& picture) {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << picture.width << " " << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.pixels.data()),
              static_cast<std::streamsize>(picture.pixels.size()));
}

// The pixels more than the tolerance apart, drawn black on white.
GreyPicture Differences(const GreyPicture& a, const GreyPicture& b, size_t* count) {
    GreyPicture diff{a.width, a.height, std::vector<unsigned char>(a.pixels.size(), 255)};
    *count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (std::abs(int{a.pixels[i]} - int{b.pixels[i]}) > kLevelTolerance) {
            diff.pixels[i] = 0;
            ++*count;
        }
    }
    return diff;
}

std::string ReferencePath(const std::string& name) { return std::string(KALVO_BOQ_REFERENCE_DIR) + "/" + name; }

bool Regenerating() {
    const char* flag = std::getenv("KALVO_REGENERATE_PDF_REFERENCE");
    return flag != nullptr && std::string(flag) == "1";
}

class PdfReference : public PdfExport {
protected:
    // A 96 x 48 logo: a dark grey ramp with a black band, dark enough that a
    // missing, shifted or stretched picture changes more than 1 % of the page.
    std::string WriteLogo() {
        constexpr int kWidth = 96, kHeight = 48;
        std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool band = y >= 18 && y < 30;
                const auto level = static_cast<unsigned char>(band ? 0 : 20 + x * 130 / kWidth);
                for (int c = 0; c < 3; ++c) pixels[(static_cast<size_t>(y) * kWidth + x) * 3 + c] = level;
            }
        }
        const std::string path = folder + "/logo.png";
        EXPECT_NE(stbi_write_png(path.c_str(), kWidth, kHeight, 3, pixels.data(), kWidth * 3), 0);
        return path;
    }

    // The project data as fmProInf saves it into FormData A1:A21, with one
    // revision row in use.
    void FillProjectData() {
        const std::pair<int32_t, rt::Variant> cells[] = {
            {1, false},          {2, "North Steel Ltd"}, {3, "P-2025-017"}, {4, "D-0042"},
            {5, "Storage hall"}, {6, "Hall A"},          {7, "Portal frame"}, {8, "Rafters and columns"},
            {9, "A-C / 1-6"},    {10, "PF1"},            {11, true},       {12, "1"},
            {13, "J. Smith"},    {14, "03.03.2025"},     {15, "K. Lee"},   {16, "04.03.2025"},
        };
        for (const auto& [row, value] : cells) Sheet("FormData").Data().Set(row, 1, value);
        for (int32_t row = 17; row <= 21; ++row) Sheet("FormData").Data().Set(row, 1, true);
    }
};

// The page drawn by poppler against the stored picture of that name.
void ExpectPageAsPicture(const std::string& pdf, int page, const std::string& folder, const std::string& name) {
    SCOPED_TRACE(name);
    const std::string n = std::to_string(page);
    const std::string stem = folder + "/page" + n;
    ASSERT_EQ(std::system(("pdftoppm -r 50 -gray -f " + n + " -l " + n + " -singlefile '" + pdf + "' '" + stem + "'")
                              .c_str()),
              0);
    const std::optional<GreyPicture> drawn = ReadPgm(stem + ".pgm");
    ASSERT_TRUE(drawn.has_value()) << "pdftoppm wrote no PGM";

    if (Regenerating()) {
        WritePgm(ReferencePath(name), *drawn);
        return;
    }
    const std::optional<GreyPicture> reference = ReadPgm(ReferencePath(name));
    ASSERT_TRUE(reference.has_value()) << "no reference picture at " << ReferencePath(name)
                                       << " (tests/boq/regenerate_pdf_reference.sh draws it)";
    ASSERT_EQ(drawn->width, reference->width);
    ASSERT_EQ(drawn->height, reference->height);
    size_t differing = 0;
    const GreyPicture diff = Differences(*drawn, *reference, &differing);
    const double share = static_cast<double>(differing) / static_cast<double>(drawn->pixels.size());
    if (share > kDifferingShare) {
        // Kept for a look: the page as drawn now and where it differs.
        const fs::path kept = fs::temp_directory_path() / "kalvo-pdf-reference";
        fs::create_directories(kept);
        WritePgm((kept / ("actual_" + name)).string(), *drawn);
        WritePgm((kept / ("differences_" + name)).string(), diff);
        ADD_FAILURE() << differing << " of " << drawn->pixels.size() << " pixels differ by more than "
                      << kLevelTolerance << " levels (" << share * 100 << " %, at most " << kDifferingShare * 100
                      << " % may); the page and its differences are in " << kept.string();
    }
}

// The first summary page and the size-wise page after it.
TEST_F(PdfReference, TheSummaryAndSizeWisePagesMatchTheirPictures) {
    if (!HasTool("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    Save();
    SetPdf(true);
    FillProjectData();
    Sheet("FormData").Data().Set(1, 100, WriteLogo());
    SetWeight(lngIdxBasPla, 1, "25.12", {}, "10");
    SetWeight(lngIdxBasPla, 2, "30.5", {}, "12");
    SetWeight(lngIdxIRol, 1, "1234.56", {}, "IPE 200");
    SetWeight(lngIdxTubSecSHS, 1, "7499.96", {}, "SHS 100x100x5");
    Finish();
    const std::string pdf = folder + "/Hall A_2025-03-05_1407.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << LastMessage().prompt;

    if (HasTool("pdffonts")) {
        std::istringstream fonts(Command("pdffonts '" + pdf + "'"));
        std::string line;
        for (int skip = 0; skip < 2 && std::getline(fonts, line); ++skip) {
        }
        while (std::getline(fonts, line)) {
            ASSERT_NE(line.find("LiberationSans"), std::string::npos)
                << "the page uses a font the reference was not drawn with (install fonts-liberation2, as .ci/run "
                   "does):\n"
                << line;
        }
    }
    ExpectPageAsPicture(pdf, 1, folder, "summary_page.pgm");
    ExpectPageAsPicture(pdf, 2, folder, "size_wise_page.pgm");
    if (Regenerating()) GTEST_SKIP() << "references redrawn in " << KALVO_BOQ_REFERENCE_DIR;
}

}  // namespace
}  // namespace kalvo::testing
