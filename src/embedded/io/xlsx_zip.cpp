#include "embedded/io/xlsx_zip.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace kalvo::embedded::xlsx {

namespace {

struct MemoryStream {
    std::string_view bytes;
    size_t at = 0;
};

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

struct UnzCloser {
    void operator()(unzFile file) const { unzClose(file); }
};
using Archive = std::unique_ptr<void, UnzCloser>;

[[noreturn]] void Fail(std::string reason) { throw Damaged{std::move(reason)}; }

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

std::string ReadCurrent(unzFile zip, const std::string& name, size_t limit) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) Fail("the part '" + name + "' cannot be opened");
    std::string data;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const int got = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (got < 0) {
            unzCloseCurrentFile(zip);
            Fail("the part '" + name + "' is corrupt or cut short");
        }
        if (got == 0) break;
        if (data.size() + static_cast<size_t>(got) > limit) {
            unzCloseCurrentFile(zip);
            Fail("the part '" + name + "' inflates past its limit");
        }
        data.append(buffer.data(), static_cast<size_t>(got));
    }
    const int closed = unzCloseCurrentFile(zip);
    if (closed == UNZ_CRCERROR) Fail("the part '" + name + "' fails its CRC check");
    if (closed != UNZ_OK) Fail("the part '" + name + "' cannot be read");
    return data;
}

}  // namespace

std::map<std::string, std::string, std::less<>> ReadZip(std::string_view bytes, const ZipLimits& limits) {
    if (bytes.size() < 4 || bytes.substr(0, 2) != "PK") Fail("not a zip file");
    MemoryStream stream{bytes};
    zlib_filefunc64_def io{Open, Read, Write, Tell, Seek, Close, Error, &stream};
    Archive zip(unzOpen2_64("memory", &io));
    if (!zip) Fail("the zip directory is missing or cut short");
    std::map<std::string, std::string, std::less<>> parts;
    size_t total = 0;
    for (int step = unzGoToFirstFile(zip.get()); step != UNZ_END_OF_LIST_OF_FILE; step = unzGoToNextFile(zip.get())) {
        if (step != UNZ_OK) Fail("the zip directory is corrupt");
        if (parts.size() >= limits.maxParts) Fail("more than " + std::to_string(limits.maxParts) + " parts");
        unz_file_info64 info{};
        std::vector<char> nameBuffer(1024);
        if (unzGetCurrentFileInfo64(zip.get(), &info, nameBuffer.data(), static_cast<uLong>(nameBuffer.size()),
                                    nullptr, 0, nullptr, 0) != UNZ_OK || info.size_filename >= nameBuffer.size())
            Fail("the zip directory is corrupt");
        std::string name(nameBuffer.data(), info.size_filename);
        if (info.flag & 1) Fail("the part '" + name + "' is encrypted");
        if (!name.empty() && name.back() == '/') continue;  // a folder entry
        CheckPartName(name);
        if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
            Fail("the part '" + name + "' uses an unknown compression");
        const size_t limit = std::min(limits.maxPartBytes, limits.maxTotalBytes - total);
        std::string data = ReadCurrent(zip.get(), name, limit);
        total += data.size();
        if (!parts.emplace(std::move(name), std::move(data)).second) Fail("a part name appears twice");
    }
    return parts;
}

}  // namespace kalvo::embedded::xlsx
