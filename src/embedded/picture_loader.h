// How the embedded host reads a picture file for Fill.UserPicture and for
// the PDF renderer. The default only sniffs the file's first bytes; a
// decoding loader (src/embedded/io) can be installed on the host, so the
// host itself stays free of third-party code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvo::embedded {

// A decoded picture: RGBA, 8 bits a channel, rows top to bottom.
struct DecodedPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<unsigned char> rgba;
};

class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    // The file's bytes; rt::Error 1004 when it is missing or not a picture
    // the loader accepts.
    virtual std::vector<unsigned char> Load(const std::string& path) const = 0;
    // The pixels of bytes that Load accepted; rt::Error 1004 when they
    // cannot be decoded (the sniffing loader decodes nothing).
    virtual DecodedPicture Decode(const std::vector<unsigned char>& bytes) const = 0;
};

// The loader a host has until another is installed: any file whose first
// bytes say PNG, JPEG, GIF or BMP, up to 64 MB; decodes nothing.
const PictureLoader& SniffingPictureLoader();

}  // namespace kalvo::embedded
