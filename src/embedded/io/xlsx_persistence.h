// Workbooks saved to and opened from real .xlsx files.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "embedded/persistence.h"
#include "embedded/program_work.h"

namespace kalvo::embedded {

class XlsxPersistence : public WorkbookPersistence {
public:
    // Rebuilds what a file cannot hold (embedded controls, sheet buttons,
    // empty picture frames) on a freshly read image, before any workbook
    // sees it. Each sheet's template is its SheetData::TemplateOrigin, read
    // from the file's "KalvoOrigin:<sheet>" properties, or else its own name.
    using Restorer = std::function<void(WorkbookImage&)>;

    // Whether a read of the very bytes read last, by any persistence made
    // with Reads::Shared, takes that image instead of parsing them again:
    // for a program that checks a file and then opens it. The last image is
    // kept until a read takes it or another read replaces it.
    enum class Reads { Own, Shared };

    // `program`: what the program's own work makes of a workbook it opened,
    // which the reader counts beside what the file holds.
    explicit XlsxPersistence(Restorer restorer = {}, Reads reads = Reads::Own, ProgramWork program = {})
        : restorer_(std::move(restorer)), reads_(reads), program_(std::move(program)) {}

    bool Exists(std::string_view fullPath) const override;
    // Validates the whole image first (1004 naming sheet!cell), then writes a
    // temporary file beside the target, reads it back as Read would, and
    // renames it over the target. A file Read would refuse fails with 1004
    // "Cannot save '<file>': the program could not open it again: <reason>.
    // Shorten the longest texts: <sheet!cell> (<n> characters), ...". On any
    // failure the temporary file is removed and the old target is left as it
    // was.
    void Write(std::string_view fullPath, const WorkbookImage& image) override;
    // 1004 "'<file>' is damaged: <reason>" for a damaged file, "'<file>'
    // cannot be opened: <reason>" for one past a limit of the reader.
    WorkbookImage Read(std::string_view fullPath) const override;

private:
    Restorer restorer_;
    Reads reads_;
    ProgramWork program_;
};

}  // namespace kalvo::embedded
