// Files for the .xlsx tests: a temporary folder, whole-file reads and
// writes, zip packages built part by part, and a small PNG.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "embedded/io/xlsx_reader.h"

namespace kalvo::embedded::testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Names of the files in the folder, sorted.
    std::vector<std::string> Listing() const;

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

struct ZipPart {
    std::string name;
    std::string data;
    bool deflate = true;
};
std::string MakeZip(const std::vector<ZipPart>& parts);

// The parts of a small valid workbook with one sheet "Data", whose
// sheetData, shared strings and styles the hostile cases replace.
std::vector<ZipPart> MinimalWorkbookParts(const std::string& sheetData = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
                                          const std::string& sharedStrings = "",
                                          const std::string& styles = "");
// Replaces the data of the part with that name (adds it when missing);
// removes it when data is nullptr.
void SetPart(std::vector<ZipPart>& parts, const std::string& name, const char* data);

// What reading the file gives, as text: the refusal's description, or every
// sheet's cells (type and exact value), cell formats, row heights, column
// widths and merged areas. scanCells picks how the cells are read.
std::string ReadOutcome(const std::string& bytes, bool scanCells, xlsx::ReadLimits limits = {});

// A value's type and every digit of a number, as text.
std::string ValueText(const rt::Variant& value);

// A PNG of width x height grey pixels at 96 DPI.
std::vector<unsigned char> MakePng(int width, int height);

}  // namespace kalvo::embedded::testing
