/*
 * Reads a picture's pixel size and resolution from its first bytes, choosing PNG, JPEG, GIF or BMP
 * by signature and passing PNG and JPEG to walkers over their chunks or segments. Sizes of zero or
 * past a million pixels give nullopt, and a missing resolution becomes 96.
 */
#include "embedded/io/xlsx_picture.h"

#include <cstdint>
#include <cstring>

namespace kalvo::embedded::xlsx {

namespace {

using Bytes = std::vector<unsigned char>;

// Big-endian: bytes 01 02 read as 0x0102 = 258. The caller keeps at + size within the bytes.
uint32_t Big(const Bytes& b, size_t at, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = (value << 8) | b[at + static_cast<size_t>(i)];
    return value;
}

// Little-endian: bytes 01 02 read as 0x0201 = 513.
uint32_t Little(const Bytes& b, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | b[at + static_cast<size_t>(i)];
    return value;
}

// Width and height sit at bytes 16 and 20, inside the IHDR chunk after the 8-byte signature. Each
// chunk is skipped by its length plus 12 (length, type, CRC), stopping at IDAT, since pHYs comes
// before the image data.
std::optional<PictureInfo> Png(const Bytes& b) {
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    PictureInfo info{static_cast<double>(Big(b, 16, 4)), static_cast<double>(Big(b, 20, 4))};
    for (size_t at = 8; at + 8 <= b.size();) {
        const uint32_t length = Big(b, at, 4);
        if (std::memcmp(b.data() + at + 4, "pHYs", 4) == 0 && at + 17 <= b.size() && b[at + 16] == 1) {
            // Unit 1 means per metre: 3780 per metre times 0.0254 gives 96.012 dpi.
            info.xDpi = Big(b, at + 8, 4) * 0.0254;  // pixels per metre
            info.yDpi = Big(b, at + 12, 4) * 0.0254;
        }
        // A length larger than the whole file ends the walk instead of moving the offset past it.
        if (std::memcmp(b.data() + at + 4, "IDAT", 4) == 0 || length > b.size()) break;
        at += size_t{length} + 12;
    }
    return info;
}

// Segments are skipped by their length plus the two marker bytes, from after the start marker,
// until a frame header gives the size. A byte other than 0xFF where a marker belongs gives
// nullopt.
std::optional<PictureInfo> Jpeg(const Bytes& b) {
    PictureInfo info;
    bool sized = false;
    for (size_t at = 2; at + 4 <= b.size() && !sized;) {
        if (b[at] != 0xFF) return std::nullopt;
        const unsigned marker = b[at + 1];
        const uint32_t length = Big(b, at + 2, 2);
        if (marker == 0xE0 && at + 18 <= b.size() && std::memcmp(b.data() + at + 4, "JFIF", 4) == 0) {
            const unsigned units = b[at + 11];
            // Unit 1 is dots per inch and 2 is dots per centimetre, so 38 per cm gives 96.52; unit
            // 0 keeps the defaults.
            const double scale = units == 1 ? 1.0 : units == 2 ? 2.54 : 0.0;
            if (scale > 0) {
                info.xDpi = Big(b, at + 12, 2) * scale;
                info.yDpi = Big(b, at + 14, 2) * scale;
            }
        }
        // C4, C8 and CC lie in the frame range but carry no size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && at + 9 <= b.size()) {
            info.height = Big(b, at + 5, 2);
            info.width = Big(b, at + 7, 2);
            sized = true;
        }
        at += size_t{length} + 2;
    }
    if (!sized) return std::nullopt;
    return info;
}

}  // namespace

std::optional<PictureInfo> ReadPictureInfo(const Bytes& b) {
    std::optional<PictureInfo> info;
    if (b.size() >= 8 && b[0] == 0x89 && std::memcmp(b.data() + 1, "PNG", 3) == 0) {
        info = Png(b);
    } else if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        info = Jpeg(b);
    } else if (b.size() >= 10 && std::memcmp(b.data(), "GIF", 3) == 0) {
        info = PictureInfo{static_cast<double>(Little(b, 6, 2)), static_cast<double>(Little(b, 8, 2))};
    } else if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
        info = PictureInfo{static_cast<double>(Little(b, 18, 4)), static_cast<double>(Little(b, 22, 4))};
    }
    if (!info || info->width <= 0 || info->height <= 0 || info->width > 1e6 || info->height > 1e6) return std::nullopt;
    if (!(info->xDpi > 0)) info->xDpi = 96;
    if (!(info->yDpi > 0)) info->yDpi = 96;
    return info;
}

}  // namespace kalvo::embedded::xlsx
