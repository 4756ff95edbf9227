// The open workbooks and the active one. Closed workbooks stay alive (marked
// closed) so that references held by callers do not dangle.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/workbook.h"
#include "host/workbook.h"

namespace kalvo::embedded {

class EmbeddedHost;

class EmbeddedWorkbooks : public host::Workbooks {
public:
    explicit EmbeddedWorkbooks(EmbeddedHost& host) : host_(&host) {}

    int32_t Count() const override { return static_cast<int32_t>(open_.size()); }
    host::Workbook& Item(int32_t index) override;
    host::Workbook& Item(std::string_view name) override;
    host::Workbook& Add(std::optional<int32_t> templateKind) override;
    host::Workbook& Open(std::string_view fileName, bool readOnly) override;

    // A new workbook without sheets and without events (the template builder
    // adds the sheets); it becomes active when no workbook is.
    EmbeddedWorkbook& Create(std::string name, std::string path = {});
    EmbeddedWorkbook* Active() { return active_; }
    EmbeddedWorkbook* Find(std::string_view name);
    // Activation with the workbook events ("Deactivate", then "Activate").
    void Activate(EmbeddedWorkbook& workbook);
    // What opening does once the workbook exists, as the platform does it:
    // it becomes the active workbook (the one active before gets its
    // "Deactivate"), then its "Open" is raised, so that inside Workbook_Open
    // the active workbook, sheet and window are its own, then its "Activate".
    // Open from a file ends here; a workbook built in memory (Create) is
    // opened with it.
    void RaiseOpen(EmbeddedWorkbook& workbook);
    // Takes a closing workbook out of the list; when it was the active one,
    // the open workbook that was active most recently becomes active.
    void Remove(EmbeddedWorkbook& workbook);

private:
    void SetActive(EmbeddedWorkbook& workbook);

    EmbeddedHost* host_;
    std::vector<std::unique_ptr<EmbeddedWorkbook>> open_;  // in opening order: Workbooks(index)
    std::vector<std::unique_ptr<EmbeddedWorkbook>> closed_;
    EmbeddedWorkbook* active_ = nullptr;
    std::vector<EmbeddedWorkbook*> recent_;  // open workbooks, most recently active last
    int nextBookNumber_ = 1;
};

}  // namespace kalvo::embedded
