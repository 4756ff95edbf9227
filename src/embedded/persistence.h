// How workbooks reach files: the host writes and reads whole workbook images
// through this interface (the .xlsx implementation lives in embedded/io).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/sheet_data.h"

namespace kalvo::embedded {

struct SheetImage {
    std::string name;
    int32_t visible = -1;
    SheetData data;
};

struct WorkbookImage {
    std::vector<SheetImage> sheets;
    std::optional<int32_t> fileFormat;
    // The host clock's time when the image was taken: a saved file's created
    // and modified dates, so a run on a scripted clock writes the same bytes
    // each time. None: the writer's own clock.
    std::optional<rt::Date> savedAt;
    // Shapes a file put on a template's sheet that are not the template's
    // own controls, left out when it was read.
    size_t ignoredShapes = 0;
};

class WorkbookPersistence {
public:
    virtual ~WorkbookPersistence() = default;
    virtual bool Exists(std::string_view fullPath) const = 0;
    // Both raise rt::Error 1004 when the file cannot be written or read.
    virtual void Write(std::string_view fullPath, const WorkbookImage& image) = 0;
    virtual WorkbookImage Read(std::string_view fullPath) const = 0;
};

// Files kept in memory, by full path: the test double.
class InMemoryPersistence : public WorkbookPersistence {
public:
    bool Exists(std::string_view fullPath) const override;
    void Write(std::string_view fullPath, const WorkbookImage& image) override;
    WorkbookImage Read(std::string_view fullPath) const override;

    const WorkbookImage* Find(std::string_view fullPath) const;
    void Put(std::string fullPath, WorkbookImage image) { files_[std::move(fullPath)] = std::move(image); }
    // Writes into this folder (and below) fail, as a folder that does not exist.
    void FailWritesUnder(std::string folder) { failingFolders_.insert(std::move(folder)); }
    size_t FileCount() const { return files_.size(); }

private:
    std::map<std::string, WorkbookImage, std::less<>> files_;
    std::set<std::string> failingFolders_;
};

}  // namespace kalvo::embedded
