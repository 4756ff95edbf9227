// libFuzzer target: what the .xlsx reader accepts, the save writes, and the
// file it writes reads back to the same workbook as the program keeps it.
// A save refused, a saved file refused or a value changed stops the run
// with what changed. As in the reader's target, an input of even size has
// its cells scanned, one of odd size parsed.
//
// A mutation of a package's bytes seldom passes its checksums, so the
// mutator changes one part of a package it can read and packs the parts
// again, stored: the search stays among files the reader reads.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/io/xlsx_zip.h"
#include "xlsx_hostile_files.h"
#include "xlsx_round_trip.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using kalvo::embedded::testing::ZipPart;

// One part of the package mutated, the package packed again; nullopt when
// the bytes are no package or the result would not fit.
std::optional<std::string> MutatedPart(std::string_view bytes, size_t maxSize, unsigned seed) {
    std::vector<ZipPart> parts;
    try {
        for (auto& [name, data] : kalvo::embedded::xlsx::ReadZip(bytes, {})) parts.push_back({name, data, false});
    } catch (const kalvo::embedded::xlsx::Refusal&) {
        return std::nullopt;
    }
    if (parts.empty()) return std::nullopt;
    std::minstd_rand random(seed);
    std::string& data = parts[random() % parts.size()].data;
    const size_t size = data.size();
    data.resize(size + size / 2 + 64);
    data.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(data.data()), size, data.size()));
    std::string zip = kalvo::embedded::testing::LaidOutZip(kalvo::embedded::testing::Entries(parts));
    if (zip.size() > maxSize) return std::nullopt;
    return zip;
}

// A folder of the process's own for the saved file, on a memory file
// system where there is one, removed at exit.
const std::string& Folder() {
    static const std::string folder = [] {
        const std::filesystem::path shm("/dev/shm");
        std::string pattern =
            ((std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) / "kalvo-trip-XXXXXX")
                .string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    static const int removed = std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(Folder(), ec);
    });
    (void)removed;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kalvo::embedded::xlsx::ReadLimits limits;
    limits.scanCells = size % 2 == 0;
    const auto trip = kalvo::embedded::testing::ReadSaveReadAgain(bytes, Folder(), limits);
    if (!trip.difference.empty()) {
        std::fprintf(stderr, "round trip: %s\n", trip.difference.c_str());
        std::abort();
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    if (seed % 8 != 0)
        if (const auto zip = MutatedPart(std::string_view(reinterpret_cast<const char*>(data), size), maxSize, seed)) {
            std::memcpy(data, zip->data(), zip->size());
            return zip->size();
        }
    return LLVMFuzzerMutate(data, size, maxSize);
}
