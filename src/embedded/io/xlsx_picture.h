// The size of a picture, read from its header as libxlsxwriter reads it, so
// that the writer can scale a picture to its shape.
#pragma once

#include <optional>
#include <vector>

namespace kalvo::embedded::xlsx {

struct PictureInfo {
    double width = 0;   // pixels
    double height = 0;
    double xDpi = 96;
    double yDpi = 96;
};

// PNG, JPEG, GIF or BMP; nullopt for anything else or a header cut short.
std::optional<PictureInfo> ReadPictureInfo(const std::vector<unsigned char>& bytes);

}  // namespace kalvo::embedded::xlsx
