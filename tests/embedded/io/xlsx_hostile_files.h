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

// A package of the minimal workbook whose sheet has a drawing part holding
// these anchors (the children of xdr:wsDr); prolog goes before its root.
std::string WithDrawing(const std::string& anchors, const std::string& prolog = "");
// A text box anchor as drawings hold them: name, top-left cell (0-based) and text.
std::string TextBoxAnchor(const std::string& name, const std::string& column, const std::string& row,
                          const std::string& text);

}  // namespace kalvo::embedded::testing
