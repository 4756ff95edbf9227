// The stb_image picture loader: what it accepts, what it refuses unread,
// and the host using it for Fill.UserPicture.
#if KALVO_HAS_PDF

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "embedded/host.h"
#include "embedded/io/picture_loader_stb.h"
#include "embedded/workbook.h"
#include "embedded/worksheet.h"
#include "runtime/error.h"

namespace kalvo::embedded {
namespace {

namespace fs = std::filesystem;

class PictureLoaderTest : public ::testing::Test {
protected:
    PictureLoaderTest() {
        // mkdtemp replaces the six X's in place and returns that same buffer, so the pattern has
        // to be a writable array rather than a string literal.
        char pattern[] = "/tmp/kalvo-pictures-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~PictureLoaderTest() override {
        std::error_code ignored;
        // The error_code overload reports a failed removal through `ignored` instead of throwing,
        // so the destructor cannot throw.
        fs::remove_all(folder, ignored);
    }
    std::string Png(const std::string& name, int width, int height) {
        const std::string path = folder + "/" + name;
        // Three bytes per pixel (RGB), all one grey. The size is computed in size_t, so 2500 by
        // 2000 by 3 gives 15,000,000 without going through int.
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 0x80);
        // The last argument is the row stride in bytes. EXPECT rather than ASSERT is used because
        // gtest's fatal assertions need a function returning void.
        EXPECT_NE(stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3), 0);
        return path;
    }
    std::string Jpeg(const std::string& name, int width, int height) {
        const std::string path = folder + "/" + name;
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 0x40);
        EXPECT_NE(stbi_write_jpg(path.c_str(), width, height, 3, pixels.data(), 90), 0);
        return path;
    }
    // A PNG signature and IHDR that claim a size; no pixel data follows.
    std::string ClaimingPng(const std::string& name, uint32_t width, uint32_t height) {
        const std::string path = folder + "/" + name;
        std::ofstream out(path, std::ios::binary);
        // Writes the value most significant byte first, the order PNG uses for its integers.
        auto be32 = [&](uint32_t v) {
            const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
            out.write(b, 4);
        };
        out.write("\x89PNG\r\n\x1a\n", 8);
        // The IHDR chunk's data length, 13 bytes. The size fields and five single-byte fields
        // follow it.
        be32(13);
        out.write("IHDR", 4);
        be32(width);
        be32(height);
        out.write("\x08\x02\x00\x00\x00", 5);
        // Four zero bytes fill the place after the header's fields. After them the file just ends,
        // so a reader that checks the header sees a size but no pixel data.
        be32(0);
        return path;
    }
    std::string folder;
    // Every test in the fixture uses the one stb loader made here. The host tests install it with
    // SetPictureLoader.
    std::shared_ptr<const PictureLoader> loader = MakeStbPictureLoader();
};

TEST_F(PictureLoaderTest, AcceptsAndDecodesPictures) {
    const std::string bmp = folder + "/c.bmp";
    const std::vector<unsigned char> pixels(4 * 3 * 3, 0x20);
    // There is no BMP helper, so this test writes a 4 by 3 RGB bitmap directly.
    ASSERT_NE(stbi_write_bmp(bmp.c_str(), 4, 3, 3, pixels.data()), 0);
    for (const std::string& path : {Png("a.png", 40, 20), Jpeg("b.jpg", 16, 8), bmp}) {
        const std::vector<unsigned char> bytes = loader->Load(path);
        const DecodedPicture picture = loader->Decode(bytes);
        EXPECT_GT(picture.width, 0) << path;
        // Decode yields four bytes per pixel, so the 40 by 20 PNG must give 3200 bytes of RGBA.
        EXPECT_EQ(picture.rgba.size(), static_cast<size_t>(picture.width) * picture.height * 4) << path;
    }
}

TEST_F(PictureLoaderTest, RefusesUnread) {
    // A text file named .png shows that the extension alone does not get a file accepted.
    std::ofstream(folder + "/text.png") << "just some text, not a picture";
    // Kinds stb_image reads but a workbook's file cannot hold: placed as a
    // logo, they would stop the save.
    const std::vector<unsigned char> pixels(4 * 4 * 3, 0x60);
    // TGA content written under a .png name.
    ASSERT_NE(stbi_write_tga((folder + "/targa.png").c_str(), 4, 4, 3, pixels.data()), 0);
    // A binary netpbm header followed by the 48 bytes of a 4 by 4 RGB image.
    std::ofstream(folder + "/netpbm.png", std::ios::binary) << "P6\n4 4\n255\n"
                                                            << std::string(pixels.begin(), pixels.end());
    // Load must throw rt::Error number 1004 for each of these paths: content of the wrong kind, a
    // header claiming 20000 by 20000, a 4097-pixel width, 5,000,000 pixels, a folder, and a
    // missing file.
    const std::string refused[] = {
        folder + "/targa.png",
        folder + "/netpbm.png",
        folder + "/text.png",
        ClaimingPng("huge.png", 20000, 20000),
        Png("wide.png", 4097, 1),
        Png("five-megapixel.png", 2500, 2000),
        folder,
        folder + "/missing.png",
    };
    for (const std::string& path : refused) {
        try {
            loader->Load(path);
            // This line is reached only when Load returned for the path instead of throwing.
            ADD_FAILURE() << "accepted " << path;
        } catch (const rt::Error& error) {
            EXPECT_EQ(error.Number(), 1004) << path;
        }
    }
}

TEST_F(PictureLoaderTest, TheHostsFillUsesTheInstalledLoader) {
    EmbeddedHost host;
    host.SetPictureLoader(loader);
    EmbeddedWorkbook& book = host.Workbooks().Create("Book.xlsx");
    EmbeddedWorksheet& sheet = book.AddSheet("Out_Sheet1");
    sheet.AddShape("picLogo", 0, 0, 80, 40);
    // UserPicture reads the file through the installed loader, and the bytes must end up in the
    // shape's fill state.
    sheet.Shapes("picLogo").Fill().UserPicture(Png("logo.png", 8, 8));
    EXPECT_FALSE(sheet.Data().Shapes().front().FillState().PictureBytes().empty());
    // The installed loader refuses a header claiming 20000 by 20000, so the fill throws.
    EXPECT_THROW(sheet.Shapes("picLogo").Fill().UserPicture(ClaimingPng("big.png", 20000, 20000)), rt::Error);
}

// Application.LoadPicture tries a file through the loader the fills use:
// the sniffing one takes any picture header, the installed one its limits.
TEST_F(PictureLoaderTest, LoadPictureGoesThroughTheHostsLoader) {
    EmbeddedHost host;
    // Runs the statement and returns the rt::Error number it threw, or 0 when it threw nothing.
    auto ErrorNumberOf = [](auto statement) {
        try {
            statement();
        } catch (const rt::Error& e) {
            return e.Number();
        }
        return 0;
    };
    const std::string huge = ClaimingPng("huge.png", 20000, 20000);
    // Before SetPictureLoader the huge header gets through, since only the header is checked.
    EXPECT_EQ(ErrorNumberOf([&] { host.Application().LoadPicture(huge); }), 0);
    host.SetPictureLoader(loader);
    EXPECT_EQ(ErrorNumberOf([&] { host.Application().LoadPicture(Png("logo.png", 8, 8)); }), 0);
    // Once the stb loader is installed, the oversized header, the missing file and the folder all
    // give errInvalidPicture.
    for (const std::string& path : {huge, folder + "/missing.png", folder}) {
        EXPECT_EQ(ErrorNumberOf([&] { host.Application().LoadPicture(path); }), rt::errInvalidPicture) << path;
    }
}

}  // namespace
}  // namespace kalvo::embedded

#endif
