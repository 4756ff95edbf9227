/*
 * Loads picture files and decodes them to RGBA, refusing anything over the limits or unreadable
 * with rt::Error errHostRefused. Load checks the file on disk, reads it whole, then runs Check,
 * which reads only the header through stb_image for kind and size. It then requires the workbook's
 * picture reader to accept the bytes. Decode runs the same Check before decoding.
 */
#include "embedded/io/picture_loader_stb.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <stb_image.h>

#include "embedded/io/xlsx_picture.h"
#include "runtime/error.h"

namespace kalvo::embedded {

namespace {

[[noreturn]] void Refuse(const std::string& why) { throw rt::Error(rt::errHostRefused, why); }

class StbPictureLoader : public PictureLoader {
public:
    explicit StbPictureLoader(PictureLimits limits) : limits_(limits) {}

    std::vector<unsigned char> Load(const std::string& file) const override {
        const std::filesystem::path path{file};
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) Refuse("The picture file cannot be found.");
        const uintmax_t size = std::filesystem::file_size(path, ec);
        // The size on disk is tested before reading, so an oversized file is never loaded; a
        // failing file_size sets ec and is refused the same way.
        if (ec || size > limits_.maxBytes) Refuse("The picture file is too large.");
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) Refuse("The picture file cannot be read.");
        Check(bytes);
        // A picture the workbook's file cannot hold (stb_image reads more
        // kinds) is refused here, where it is placed, not by the save.
        if (!xlsx::ReadPictureInfo(bytes)) Refuse("The picture file cannot be read.");
        return bytes;
    }

    DecodedPicture Decode(const std::vector<unsigned char>& bytes) const override {
        Check(bytes);
        int width = 0, height = 0, channels = 0;
        // Asking for 4 channels makes stb_image return RGBA whatever the file holds; `channels`
        // only reports the file's own count.
        stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                                &channels, 4);
        if (pixels == nullptr) Refuse("The picture cannot be decoded.");
        DecodedPicture picture;
        picture.width = width;
        picture.height = height;
        // Multiplied in size_t, not int; Check has already kept width times height within
        // maxPixels.
        picture.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        stbi_image_free(pixels);
        return picture;
    }

private:
    // The header alone: kind and size.
    void Check(const std::vector<unsigned char>& bytes) const {
        int width = 0, height = 0, channels = 0;
        if (bytes.empty() || bytes.size() > limits_.maxBytes ||
            stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) == 0) {
            Refuse("The picture file cannot be read.");
        }
        if (width <= 0 || height <= 0 || width > limits_.maxSide || height > limits_.maxSide ||
            int64_t{width} * height > limits_.maxPixels) {
            Refuse("The picture is too large.");
        }
    }

    PictureLimits limits_;
};

}  // namespace

std::shared_ptr<const PictureLoader> MakeStbPictureLoader(PictureLimits limits) {
    return std::make_shared<StbPictureLoader>(limits);
}

}  // namespace kalvo::embedded
