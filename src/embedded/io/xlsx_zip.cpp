#include "embedded/io/xlsx_zip.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <vector>

namespace kalvo::embedded::xlsx {

// Not file-local: PackageEditor::Source, a member of a class the header
// declares, holds them.
namespace unzip {

struct MemoryStream {
    std::string_view bytes;
    size_t at = 0;
};

struct UnzCloser {
    void operator()(unzFile file) const { unzClose(file); }
};
using Archive = std::unique_ptr<void, UnzCloser>;

}  // namespace unzip

namespace {

using unzip::Archive;
using unzip::MemoryStream;

// What ReadCurrent asks minizip for, and inflates into, at a time.
constexpr size_t kChunk = 64 * 1024;

voidpf ZCALLBACK Open(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK Read(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* s = static_cast<MemoryStream*>(stream);
    const size_t count = std::min<size_t>(size, s->bytes.size() - s->at);
    std::memcpy(buffer, s->bytes.data() + s->at, count);
    s->at += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK Write(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK Tell(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->at; }

long ZCALLBACK Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* s = static_cast<MemoryStream*>(stream);
    ZPOS64_T base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
        case ZLIB_FILEFUNC_SEEK_CUR: base = s->at; break;
        case ZLIB_FILEFUNC_SEEK_END: base = s->bytes.size(); break;
        default: return -1;
    }
    if (offset > s->bytes.size() - base) return -1;
    s->at = static_cast<size_t>(base + offset);
    return 0;
}

int ZCALLBACK Close(voidpf, voidpf) { return 0; }
int ZCALLBACK Error(voidpf, voidpf) { return 0; }

Archive OpenArchive(MemoryStream& stream) {
    zlib_filefunc64_def io{Open, Read, Write, Tell, Seek, Close, Error, &stream};
    return Archive(unzOpen2_64("memory", &io));
}

// Part names stay inside the package: no "..", no absolute path, no backslash.
void CheckPartName(const std::string& name) {
    const bool absolute = name.empty() || name.front() == '/' || (name.size() > 1 && name[1] == ':');
    bool dots = false;
    for (size_t at = 0; at <= name.size();) {
        const size_t end = std::min(name.find('/', at), name.size());
        if (name.compare(at, end - at, "..") == 0) dots = true;
        at = end + 1;
    }
    if (absolute || dots || name.find('\\') != std::string::npos)
        Fail("the part name '" + name + "' points outside the package");
}

// What a part may inflate to, and that limit in words (" of 64.0 MB").
struct PartLimit {
    size_t bytes;
    std::string what;
};

// Where ReadCurrent inflates through: a chunk of the stored bytes and one of
// what they inflate to, kept for every part.
struct Scratch {
    std::unique_ptr<char[]> in{new char[kChunk]};
    std::unique_ptr<char[]> out{new char[kChunk]};
};

// Inflates one entry's stored bytes as zlib gives them, so that the part's
// string grows only as its bytes really inflate, whatever the directory
// claims, and an entry that inflates past its declared size is caught
// rather than cut to it.
class Inflater {
public:
    Inflater(const std::string& name, const unz_file_info64& info, const PartLimit& limit, std::string& data)
        : name_(name), declared_(info.uncompressed_size), limit_(limit), data_(data) {
        deflated_ = info.compression_method == Z_DEFLATED;
        if (deflated_ && inflateInit2(&stream_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    }
    ~Inflater() {
        if (deflated_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    void Take(const char* bytes, size_t count, char* out) {
        if (!deflated_) return Append(bytes, count);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
        stream_.avail_in = static_cast<uInt>(count);
        // A chunk filled to the end may leave more to come from the same input.
        do {
            stream_.next_out = reinterpret_cast<Bytef*>(out);
            stream_.avail_out = static_cast<uInt>(kChunk);
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result == Z_BUF_ERROR) return;  // it needs more input
            if (result != Z_OK && result != Z_STREAM_END) Fail("the part '" + name_ + "' is corrupt or cut short");
            ended_ = result == Z_STREAM_END;
            Append(out, kChunk - stream_.avail_out);
        } while (!ended_ && (stream_.avail_in > 0 || stream_.avail_out == 0));
    }
    // Whether the stored bytes held the whole stream (an empty part may be
    // stored as no bytes at all).
    bool Ended() const { return ended_ || !deflated_ || (declared_ == 0 && stream_.total_in == 0); }

private:
    void Append(const char* bytes, size_t count) {
        if (data_.size() + count > declared_)
            Fail("the part '" + name_ + "' inflates past the size its zip headers declare");
        if (data_.size() + count > limit_.bytes)
            CannotOpen("the part '" + name_ + "' inflates past its limit" + limit_.what);
        data_.append(bytes, count);
    }

    const std::string& name_;
    const uint64_t declared_;
    const PartLimit& limit_;
    std::string& data_;
    z_stream stream_{};
    bool deflated_ = false;
    bool ended_ = false;
};

std::string ReadCurrent(unzFile zip, const std::string& name, const unz_file_info64& info, const PartLimit& limit,
                        Scratch& scratch) {
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) Fail("the part '" + name + "' cannot be opened");
    std::string data;
    try {
        Inflater inflater(name, info, limit, data);
        for (;;) {
            const int got = unzReadCurrentFile(zip, scratch.in.get(), static_cast<unsigned>(kChunk));
            if (got < 0) Fail("the part '" + name + "' is corrupt or cut short");
            if (got == 0) break;
            inflater.Take(scratch.in.get(), static_cast<size_t>(got), scratch.out.get());
        }
        if (!inflater.Ended()) Fail("the part '" + name + "' is corrupt or cut short");
    } catch (...) {
        unzCloseCurrentFile(zip);
        throw;
    }
    if (unzCloseCurrentFile(zip) != UNZ_OK) Fail("the part '" + name + "' cannot be read");
    // A part is at most maxPartBytes, far below what crc32 takes at once.
    const uLong crc =
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    if (crc != info.crc) Fail("the part '" + name + "' fails its CRC check");
    return data;
}

// The directory's current entry: its name, and its details into info.
std::string CurrentEntry(unzFile zip, unz_file_info64& info) {
    std::vector<char> nameBuffer(1024);
    if (unzGetCurrentFileInfo64(zip, &info, nameBuffer.data(), static_cast<uLong>(nameBuffer.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK ||
        info.size_filename >= nameBuffer.size())
        Fail("the zip directory is corrupt");
    return std::string(nameBuffer.data(), info.size_filename);
}

bool IsFolder(const std::string& name) { return !name.empty() && name.back() == '/'; }

// Where an entry lies in the file: its local header with the name and extra
// field that header gives, then its compressed bytes as the directory counts
// them.
struct EntryRange {
    uint64_t begin;
    uint64_t end;
    std::string name;
};

// Opening the entry raw reads its local header and inflates nothing.
EntryRange RangeOf(unzFile zip, std::string name, const unz_file_info64& info, size_t fileSize) {
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) Fail("the part '" + name + "' cannot be opened");
    const uint64_t data = unzGetCurrentFileZStreamPos64(zip);
    const int extra = unzGetLocalExtrafield(zip, nullptr, 0);
    unzCloseCurrentFile(zip);
    if (extra < 0) Fail("the part '" + name + "' cannot be opened");
    if (data > fileSize || info.compressed_size > fileSize - data)
        Fail("the part '" + name + "' claims more compressed bytes than the file holds");
    const uint64_t begin = data - 30 - info.size_filename - static_cast<uint64_t>(extra);
    return {begin, data + info.compressed_size, std::move(name)};
}

// Every entry is checked before any is inflated: it is a part the package
// may hold, and its bytes lie within the file, apart from every other
// part's (a folder entry, never inflated, is passed over). Entries of a
// sound archive follow one another; entries sharing bytes would have the
// inflater go over those bytes once for each, so its work would follow the
// directory's length rather than the file's size.
void CheckEntries(unzFile zip, size_t fileSize, const ZipLimits& limits) {
    std::vector<EntryRange> ranges;
    size_t parts = 0;
    for (int step = unzGoToFirstFile(zip); step != UNZ_END_OF_LIST_OF_FILE; step = unzGoToNextFile(zip)) {
        if (step != UNZ_OK) Fail("the zip directory is corrupt");
        unz_file_info64 info{};
        std::string name = CurrentEntry(zip, info);
        if (info.flag & 1) CannotOpen("the part '" + name + "' is encrypted");
        if (IsFolder(name)) continue;  // never inflated
        if (++parts > limits.maxParts) CannotOpen("more than " + std::to_string(limits.maxParts) + " parts");
        CheckPartName(name);
        if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
            CannotOpen("the part '" + name + "' uses an unknown compression");
        ranges.push_back(RangeOf(zip, std::move(name), info, fileSize));
    }
    // Stable: of entries that start together, the one listed first is named first.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const EntryRange& a, const EntryRange& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i].begin < ranges[i - 1].end)
            Fail("the parts '" + ranges[i - 1].name + "' and '" + ranges[i].name + "' overlap in the file");
}

}  // namespace

std::string SizeText(size_t bytes) {
    const bool megabytes = bytes >= (size_t{1} << 20);
    const unsigned shift = megabytes ? 20 : 10;
    const size_t tenths = (bytes * 10 + (size_t{1} << (shift - 1))) >> shift;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + (megabytes ? " MB" : " KB");
}

std::map<std::string, std::string, std::less<>> ReadZip(std::string_view bytes, const ZipLimits& limits) {
    if (bytes.size() < 4 || bytes.substr(0, 2) != "PK") Fail("not a zip file");
    MemoryStream stream{bytes};
    Archive zip = OpenArchive(stream);
    if (!zip) Fail("the zip directory is missing or cut short");
    CheckEntries(zip.get(), bytes.size(), limits);
    std::map<std::string, std::string, std::less<>> parts;
    Scratch scratch;
    const size_t budget = std::min(limits.maxTotalBytes, limits.floorBytes + limits.bytesPerFileByte * bytes.size());
    size_t total = 0;
    for (int step = unzGoToFirstFile(zip.get()); step != UNZ_END_OF_LIST_OF_FILE; step = unzGoToNextFile(zip.get())) {
        if (step != UNZ_OK) Fail("the zip directory is corrupt");
        unz_file_info64 info{};
        std::string name = CurrentEntry(zip.get(), info);
        if (IsFolder(name)) continue;
        const PartLimit limit = limits.maxPartBytes <= budget - total
                                    ? PartLimit{limits.maxPartBytes, " of " + SizeText(limits.maxPartBytes)}
                                    : PartLimit{budget - total, ": the parts of a file of " + SizeText(bytes.size()) +
                                                                    " may hold " + SizeText(budget) + " together"};
        std::string data = ReadCurrent(zip.get(), name, info, limit, scratch);
        total += data.size();
        if (!parts.emplace(std::move(name), std::move(data)).second) Fail("a part name appears twice");
    }
    return parts;
}

struct PackageEditor::Source {
    std::string bytes;
    MemoryStream stream;
    Archive zip;
};

PackageEditor::PackageEditor(std::string bytes) : source_(std::make_unique<Source>()) {
    source_->bytes = std::move(bytes);
    source_->stream = MemoryStream{source_->bytes};
    source_->zip = OpenArchive(source_->stream);
    if (!source_->zip) Fail("not a zip file");
}

PackageEditor::~PackageEditor() = default;

std::optional<std::string> PackageEditor::Find(const std::string& name) const {
    if (const auto it = changed_.find(name); it != changed_.end()) return it->second;
    if (unzLocateFile(source_->zip.get(), name.c_str(), 1) != UNZ_OK) return std::nullopt;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(source_->zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        Fail("the part '" + name + "' cannot be read");
    Scratch scratch;
    const size_t most = ZipLimits{}.maxPartBytes;
    return ReadCurrent(source_->zip.get(), name, info, {most, " of " + SizeText(most)}, scratch);
}

namespace {

struct ZipCloser {
    void operator()(zipFile file) const { zipClose(file, nullptr); }
};
using Target = std::unique_ptr<void, ZipCloser>;

// One part copied as it is stored: the compressed bytes, CRC and sizes.
bool CopyRaw(unzFile from, zipFile to, const std::string& name, const unz_file_info64& info) {
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(from, &method, &level, 1) != UNZ_OK) return false;
    zip_fileinfo entry{};
    entry.dosDate = info.dosDate;
    entry.internal_fa = info.internal_fa;
    entry.external_fa = info.external_fa;
    bool done = zipOpenNewFileInZip2(to, name.c_str(), &entry, nullptr, 0, nullptr, 0, nullptr, method, level, 1) ==
                ZIP_OK;
    std::vector<char> buffer(64 * 1024);
    for (int got = 0; done && (got = unzReadCurrentFile(from, buffer.data(), static_cast<unsigned>(buffer.size()))) != 0;)
        done = got > 0 && zipWriteInFileInZip(to, buffer.data(), static_cast<unsigned>(got)) == ZIP_OK;
    done = unzCloseCurrentFile(from) == UNZ_OK && done;
    return zipCloseFileInZipRaw64(to, info.uncompressed_size, info.crc) == ZIP_OK && done;
}

// A part the editor changed is deflated at the fastest level: it may be a
// whole sheet given one element more, and repetitive markup deflates well
// at any level.
bool WriteDeflated(zipFile to, const std::string& name, const std::string& data) {
    zip_fileinfo entry{};
    entry.tmz_date.tm_mday = 1;  // 1980-01-01, as libxlsxwriter dates its parts
    entry.tmz_date.tm_year = 1980;
    if (zipOpenNewFileInZip(to, name.c_str(), &entry, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_BEST_SPEED) !=
        ZIP_OK)
        return false;
    const bool written = data.empty() || zipWriteInFileInZip(to, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
    return zipCloseFileInZip(to) == ZIP_OK && written;
}

}  // namespace

std::string PackageEditor::Write(const std::string& path) const {
    Target to(zipOpen64(path.c_str(), APPEND_STATUS_CREATE));
    if (!to) return "cannot create the package";
    unzFile from = source_->zip.get();
    std::set<std::string, std::less<>> written;
    for (int step = unzGoToFirstFile(from); step != UNZ_END_OF_LIST_OF_FILE; step = unzGoToNextFile(from)) {
        unz_file_info64 info{};
        std::vector<char> nameBuffer(1024);
        if (step != UNZ_OK || unzGetCurrentFileInfo64(from, &info, nameBuffer.data(), static_cast<uLong>(nameBuffer.size()),
                                                      nullptr, 0, nullptr, 0) != UNZ_OK)
            return "cannot read the package";
        const std::string name(nameBuffer.data(), std::min<size_t>(info.size_filename, nameBuffer.size()));
        const auto changed = changed_.find(name);
        const bool done = changed == changed_.end() ? CopyRaw(from, to.get(), name, info)
                                                    : WriteDeflated(to.get(), name, changed->second);
        if (!done) return "cannot copy the part '" + name + "'";
        written.insert(name);
    }
    for (const auto& [name, data] : changed_)
        if (!written.count(name) && !WriteDeflated(to.get(), name, data)) return "cannot add the part '" + name + "'";
    zipFile target = to.release();
    return zipClose(target, nullptr) == ZIP_OK ? "" : "cannot finish the package";
}

}  // namespace kalvo::embedded::xlsx
