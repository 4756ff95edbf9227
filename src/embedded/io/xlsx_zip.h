// The parts of a zip package held in memory, read with minizip over a
// memory stream, under limits that bound memory whatever the file claims.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kalvo::embedded::xlsx {

struct ZipLimits {
    size_t maxPartBytes = size_t{64} << 20;
    // The parts together inflate to at most floorBytes plus bytesPerFileByte
    // times the file's size, and never past maxTotalBytes: what a file may
    // cost follows what it is on disk, not what it inflates to.
    size_t maxTotalBytes = size_t{256} << 20;
    size_t floorBytes = size_t{16} << 20;
    size_t bytesPerFileByte = 16;
    size_t maxParts = 2000;
};

// Thrown for a file the reader refuses, and why: `damaged` when the file is
// not what its format says, else it passes one of the reader's limits or
// holds what the program cannot keep. The reader turns it into
// "'<file>' is damaged: <reason>" or "'<file>' cannot be opened: <reason>".
struct Refusal {
    std::string reason;
    bool damaged = true;
};
[[noreturn]] inline void Fail(std::string reason) { throw Refusal{std::move(reason), true}; }
[[noreturn]] inline void CannotOpen(std::string reason) { throw Refusal{std::move(reason), false}; }

// A size for messages: "17.3 MB", "640.5 KB".
std::string SizeText(size_t bytes);

// Every part by name, every entry counted against the limits whether or
// not the reader uses it. Before anything is inflated, each entry's bytes
// (its local header, name and extra field, then its compressed data) must
// lie within the file and apart from every other entry's, so no stored byte
// is inflated twice. Raises Refusal for a file that is not a zip, is cut
// short, has entries that overlap (naming two of them), fails a CRC, is
// encrypted, names a part with "..", an absolute path or a backslash,
// inflates past the size its headers declare, or goes past a limit (counted
// while inflating).
std::map<std::string, std::string, std::less<>> ReadZip(std::string_view bytes, const ZipLimits& limits);

// A package we wrote, amended: some parts read, replaced or added, then the
// whole written again. The parts left alone are copied as they are stored,
// never inflated, so amending a large package stays cheap.
class PackageEditor {
public:
    // Refusal when the bytes are not a zip.
    explicit PackageEditor(std::string bytes);
    ~PackageEditor();
    PackageEditor(const PackageEditor&) = delete;
    PackageEditor& operator=(const PackageEditor&) = delete;

    // A part as it now stands (inflated), or nullopt when there is none.
    // Refusal when it cannot be read.
    std::optional<std::string> Find(const std::string& name) const;
    // Replaces or adds a part.
    void Put(const std::string& name, std::string data) { changed_[name] = std::move(data); }
    // Writes the package into path; "" when done, else why it failed.
    std::string Write(const std::string& path) const;

private:
    struct Source;
    std::unique_ptr<Source> source_;
    std::map<std::string, std::string, std::less<>> changed_;
};

}  // namespace kalvo::embedded::xlsx
