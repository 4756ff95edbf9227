// The table of embedded data files that the build generates (internal).
#pragma once

#include <cstddef>

namespace kalvo::tmpl::detail {

struct EmbeddedFile {
    const char* path;  // relative to src/template/data, '/' separated
    const unsigned char* bytes;
    std::size_t size;
};

// Sorted by path; ends with a null entry.
extern const EmbeddedFile kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;

}  // namespace kalvo::tmpl::detail
