// Damaged and hostile .xlsx files, generated: one per case the reader must
// refuse, with the words its reason holds.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kalvo::embedded::testing {

struct Hostile {
    const char* name;
    std::function<std::string()> make;  // the file's bytes
    const char* reason;
};

const std::vector<Hostile>& HostileCases();

// A package of the minimal workbook with that sheetData (and shared strings
// and styles).
std::string WithSheet(const std::string& sheetData, const std::string& sst = "", const std::string& styles = "");

}  // namespace kalvo::embedded::testing
