// The parts of a zip package held in memory, read with minizip over a
// memory stream, under limits that bound memory whatever the file claims.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace kalvo::embedded::xlsx {

struct ZipLimits {
    size_t maxPartBytes = size_t{64} << 20;
    size_t maxTotalBytes = size_t{256} << 20;
    size_t maxParts = 2000;
};

// Thrown for anything wrong with the package; the reader turns it into
// "'<file>' is damaged: <reason>".
struct Damaged {
    std::string reason;
};

// Every part by name. Raises Damaged for a file that is not a zip, is cut
// short, fails a CRC, is encrypted, names a part with "..", an absolute path
// or a backslash, or goes past a limit (counted while inflating).
std::map<std::string, std::string, std::less<>> ReadZip(std::string_view bytes, const ZipLimits& limits);

}  // namespace kalvo::embedded::xlsx
