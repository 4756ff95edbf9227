/*
 * Finds the data files compiled into the binary by scanning the first kEmbeddedFileCount entries
 * of the generated table for an exact path match.
 */
#include "template/embedded_data.h"

#include <algorithm>

#include "template/embedded_data_table.h"

namespace kalvo::tmpl {

using detail::kEmbeddedFileCount;
using detail::kEmbeddedFiles;

std::optional<std::string_view> DataFile(std::string_view relativePath) {
    for (std::size_t i = 0; i < kEmbeddedFileCount; ++i) {
        if (relativePath == kEmbeddedFiles[i].path)
            return std::string_view(reinterpret_cast<const char*>(kEmbeddedFiles[i].bytes), kEmbeddedFiles[i].size);
    }
    return std::nullopt;
}

std::vector<std::string_view> DataFiles(std::string_view folder) {
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    std::vector<std::string_view> paths;
    for (std::size_t i = 0; i < kEmbeddedFileCount; ++i) {
        const std::string_view path = kEmbeddedFiles[i].path;
        // The '/' check keeps "sections" from matching "sectionsX/a.csv"; a path equal to the
        // folder itself is never listed.
        const bool under = folder.empty() ||
                           (path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
                            path[folder.size()] == '/');
        if (under) paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace kalvo::tmpl
