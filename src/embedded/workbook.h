// A workbook of the embedded host: ordered sheets, the active sheet and the
// selected group, saving through the host's persistence.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/worksheet.h"
#include "host/workbook.h"

namespace kalvo::embedded {

class EmbeddedHost;
struct WorkbookImage;

class EmbeddedWorkbook : public host::Workbook {
public:
    EmbeddedWorkbook(EmbeddedHost& host, std::string name, std::string path);
    ~EmbeddedWorkbook() override;

    std::string Name() const override { return name_; }
    std::string Path() const override { return path_; }
    host::Sheets& Sheets() override { return sheets_; }
    host::Sheets& Worksheets() override { return sheets_; }
    host::Application& Application() override;
    void Activate() override;
    void Save() override;
    void SaveAs(std::string_view fileName, std::optional<int32_t> fileFormat) override;
    bool Close(std::optional<bool> saveChanges) override;

    // The embedded host's own access.
    // Appends a sheet without raising events (templates, tests); the first
    // sheet of a workbook becomes its active sheet. 1004 for a taken name.
    EmbeddedWorksheet& AddSheet(std::string_view name, int32_t visible = host::xlSheetVisible);
    int32_t SheetCount() const { return static_cast<int32_t>(sheets_.list.size()); }
    EmbeddedWorksheet& SheetAt(int32_t index);          // 1-based; 9 when missing
    EmbeddedWorksheet& Sheet(std::string_view name);    // letter case ignored; 9 when missing
    EmbeddedWorksheet* FindSheet(std::string_view name);
    std::vector<std::string> SheetNames() const;
    // The macros the workbook's controls run by name (its sheets' buttons),
    // each once, in sheet order and then button order.
    std::vector<std::string> ControlMacros() const;
    EmbeddedWorksheet* ActiveSheet() { return active_; }
    const std::vector<EmbeddedWorksheet*>& SelectedSheets() const { return selection_; }
    bool IsOpen() const { return open_; }
    bool ReadOnly() const { return readOnly_; }
    std::optional<int32_t> FileFormat() const { return fileFormat_; }
    std::string FullName() const;
    WorkbookImage Image() const;
    void LoadImage(const WorkbookImage& image, std::string_view fullPath, bool readOnly);
    void MarkClosed() { open_ = false; }

    // Sheet services behind EmbeddedWorksheet: they apply the host's rules
    // and raise its events.
    void RenameSheet(EmbeddedWorksheet& sheet, std::string_view name);
    void SetSheetVisible(EmbeddedWorksheet& sheet, int32_t value);
    void ActivateSheet(EmbeddedWorksheet& sheet);
    void SelectSheets(const std::vector<EmbeddedWorksheet*>& group);
    bool DeleteSheet(EmbeddedWorksheet& sheet);
    EmbeddedWorksheet& CopySheet(const EmbeddedWorksheet& source, EmbeddedWorksheet& after);
    void Export(EmbeddedWorksheet& sheet, const host::FixedFormatExport& options);
    EmbeddedHost& Host() const { return *host_; }

private:
    class SheetsView : public host::Sheets {
    public:
        explicit SheetsView(EmbeddedWorkbook& owner) : owner(&owner) {}
        // A closed workbook's collection raises 424, as its sheets do.
        int32_t Count() const override;
        host::Worksheet& Item(int32_t index) override;
        host::Worksheet& Item(std::string_view name) override;
        void Select(const std::vector<std::string>& names) override;

        EmbeddedWorkbook* owner;
        std::vector<std::unique_ptr<EmbeddedWorksheet>> list;
    };

    void CheckOpen() const;
    void CheckNewName(std::string_view name, const EmbeddedWorksheet* renamed) const;
    size_t IndexOf(const EmbeddedWorksheet& sheet) const;
    int VisibleCount() const;
    EmbeddedWorksheet* NeighbourVisible(const EmbeddedWorksheet& sheet);
    void MakeActive(EmbeddedWorksheet* sheet);
    void WriteFile(const std::string& fullPath, std::optional<int32_t> fileFormat);
    // Takes folder, file name and the separator between them from a full path.
    void TakeFullPath(std::string_view fullPath);

    EmbeddedHost* host_;
    std::string name_;
    std::string path_;
    char separator_ = '/';  // as the folder was written: FullName rebuilds the same path
    SheetsView sheets_{*this};
    std::vector<std::unique_ptr<EmbeddedWorksheet>> deleted_;  // kept alive: callers may hold them
    EmbeddedWorksheet* active_ = nullptr;
    std::vector<EmbeddedWorksheet*> selection_;
    std::optional<int32_t> fileFormat_;
    bool open_ = true;
    bool readOnly_ = false;
};

// Splits "C:\dir\file.xlsx" or "/dir/file.xlsx" into folder and file name.
std::pair<std::string, std::string> SplitPath(std::string_view fullPath);

}  // namespace kalvo::embedded
