// The picture loader of the embedded host's io: stb_image reads the header
// first, so a picture over the limits is refused before anything is decoded.
#pragma once

#include <cstdint>
#include <memory>

#include "embedded/picture_loader.h"

namespace kalvo::embedded {

// What a picture may be: file size, pixels on a side and in all.
struct PictureLimits {
    uintmax_t maxBytes = uintmax_t{10} << 20;
    int32_t maxSide = 4096;
    int64_t maxPixels = int64_t{4} << 20;
};

// PNG, JPEG, GIF and BMP within the limits; anything else, and a file whose
// header claims more, raises rt::Error 1004 unread.
std::shared_ptr<const PictureLoader> MakeStbPictureLoader(PictureLimits limits = {});

}  // namespace kalvo::embedded
