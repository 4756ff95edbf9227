// The user-interface service: message boxes and the file dialogs. The library
// reaches it through Application::UserInterface(); the embedded host scripts it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo::host {

// What a save-as or open-file dialog is asked to show.
struct FileFilter {
    std::string description;  // "Excel Backup Files"
    std::string extensions;   // "*.xlsx"
};

struct FileRequest {
    std::string title;
    std::string initialFileName;
    std::vector<FileFilter> filters;
    bool allowMultiSelect = false;
    // The picker's view (FileDialog.InitialView; 6 large icons), 0 when not set.
    int32_t initialView = 0;
};

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // Shows a message box and returns the answer code (rt::vbOK ...). title
    // absent: the host's own caption. A box that cannot be shown raises
    // rt::Error; it then has no answer.
    virtual int32_t MsgBox(std::string_view prompt, int32_t style,
                           std::optional<std::string_view> title) = 0;

    // The save-as dialog: the chosen full path, or nullopt when cancelled.
    virtual std::optional<std::string> SaveAsFileName(const FileRequest& request) = 0;

    // The file picker: the chosen full paths (at least one), or nullopt when
    // cancelled.
    virtual std::optional<std::vector<std::string>> PickFiles(const FileRequest& request) = 0;
};

}  // namespace kalvo::host
