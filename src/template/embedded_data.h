// The data files of the default workbook, compiled into the binary.
//
// Paths are relative to src/template/data and use '/', for example
// "sections/British/UB.csv" or "WeiNonRolSec.csv".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace kalvo::tmpl {

// The file's bytes, or nothing when no such file was embedded.
std::optional<std::string_view> DataFile(std::string_view relativePath);

// The paths of every file under `folder` (at any depth), sorted; "" lists
// all files. A trailing '/' on the folder is optional.
std::vector<std::string_view> DataFiles(std::string_view folder = {});

}  // namespace kalvo::tmpl
