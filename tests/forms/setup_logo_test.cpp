// The logo picker of fmProInf with the stb_image picture loader installed:
// the host's limits refuse a picture at pick time, before Finish meets it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <stb_image_write.h>

#include "embedded/io/picture_loader_stb.h"
#include "forms/setup_fixture.h"

namespace kalvo {
namespace {

// Installs the stb loader so the host decodes real files, which are written into a scratch folder
// that is removed with the fixture.
class LogoPictureTest : public testing::ProjectInformationFixture {
protected:
    LogoPictureTest() { host.SetPictureLoader(embedded::MakeStbPictureLoader()); }

    std::string Png(const std::string& name, int width, int height) {
        const std::string path = pictures.Path() + "/" + name;
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 0x80);
        // The pixels are a uniform grey in three channels; the check fails the test if
        // stbi_write_png returns 0.
        EXPECT_NE(stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3), 0);
        return path;
    }
    std::string Jpeg(const std::string& name, int width, int height) {
        const std::string path = pictures.Path() + "/" + name;
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 0x40);
        EXPECT_NE(stbi_write_jpg(path.c_str(), width, height, 3, pixels.data(), 90), 0);
        return path;
    }

    testing::ScratchFolder pictures;
};

TEST_F(LogoPictureTest, PicturesWithinTheLimitsAreTaken) {
    // A JPEG of 4096 × 1024 = 4,194,304 pixels is still taken.
    for (const std::string& path : {Png("logo.png", 64, 32), Jpeg("logo.jpg", 4096, 1024)}) {
        PickLogo(path);
        EXPECT_EQ(State().strLogoPath, path);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LogoPictureTest, TooLargeOrNoPictureIsRefusedAndTheEarlierChoiceStays) {
    const std::string chosen = Png("logo.png", 64, 32);
    PickLogo(chosen);
    // A text file, a header claiming 20000 × 20000, and 2500 × 2000 = 5,000,000 pixels are all
    // refused, so the size limit lies between 4,194,304 and 5,000,000 pixels.
    const std::string refused[] = {
        pictures.Write("notes.png", "just some text, not a picture"),
        pictures.Write("huge.png", testing::PngHeader(20000, 20000)),
        Jpeg("five-megapixel.jpg", 2500, 2000),
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        // The log is cleared on each pass so ExpectOneMessage sees only the message from this
        // pick.
        host.Ui().ClearLog();
        PickLogo(path);
        ExpectOneMessage(testing::kLogoRefused, rt::kStyleExcl);
        EXPECT_EQ(State().strLogoPath, chosen);
    }
}

}  // namespace
}  // namespace kalvo
