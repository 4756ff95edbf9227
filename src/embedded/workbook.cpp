/*
 * Keeps a workbook's ordered sheets, its active sheet, its selected group and its file identity.
 * Sheet services check the platform's rules (an open workbook, valid unique names, at least one
 * visible sheet), change the list, and move activation through MakeActive, which raises
 * SheetActivate through the host. Deleted or replaced sheets go to deleted_ rather than being
 * destroyed, so references callers hold stay valid. Saving builds an Image and writes it through
 * the host's persistence; LoadImage rebuilds the sheets from one. Close raises BeforeClose first
 * and honours its Cancel before saving and removing the workbook.
 */
#include "embedded/workbook.h"

#include <algorithm>

#include "embedded/host.h"
#include "embedded/names.h"
#include "embedded/persistence.h"
#include "runtime/error.h"
#include "runtime/msgbox.h"

namespace kalvo::embedded {

namespace {

// CopySheet's numbered names count against this too: a 30-character name copied as "<name> (2)"
// has 34 characters and is refused.
constexpr size_t kMaxSheetName = 31;

// Every refusal carries errHostRefused; a description is attached only when one is given.
[[noreturn]] void Refuse(std::string description = {}) {
    if (description.empty()) throw rt::Error(rt::errHostRefused);
    throw rt::Error(rt::errHostRefused, std::move(description));
}

// Any value other than hidden or very hidden counts as visible.
int32_t NormalisedVisibility(int32_t value) {
    if (value == host::xlSheetHidden || value == host::xlSheetVeryHidden) return value;
    return host::xlSheetVisible;
}

// Takes the text from the last dot, the dot included, lower-cased by LowerKey: "Book.XLSM" gives
// ".xlsm", and a name with no dot gives "".
std::string LowerExtension(std::string_view fileName) {
    const size_t dot = fileName.find_last_of('.');
    std::string ext = dot == std::string_view::npos ? "" : std::string(fileName.substr(dot));
    return LowerKey(ext);
}

}  // namespace

// With no separator the folder is empty and the whole text is the file name: "Book1.xlsx" gives ""
// and "Book1.xlsx".
std::pair<std::string, std::string> SplitPath(std::string_view fullPath) {
    const size_t cut = fullPath.find_last_of("/\\");
    if (cut == std::string_view::npos) return {"", std::string(fullPath)};
    return {std::string(fullPath.substr(0, cut)), std::string(fullPath.substr(cut + 1))};
}

EmbeddedWorkbook::EmbeddedWorkbook(EmbeddedHost& host, std::string name, std::string path)
    : host_(&host), name_(std::move(name)), path_(std::move(path)) {
    // A path without any separator keeps the default '/'.
    const size_t cut = path_.find_last_of("/\\");
    if (cut != std::string::npos) separator_ = path_[cut];
}

void EmbeddedWorkbook::TakeFullPath(std::string_view fullPath) {
    std::tie(path_, name_) = SplitPath(fullPath);
    // The separator is the character just before the name: "/w/a.xlsm" has 9 characters and a
    // 6-character name, so index 2, '/'. A bare file name leaves the previous separator.
    if (fullPath.size() > name_.size()) separator_ = fullPath[fullPath.size() - name_.size() - 1];
}

EmbeddedWorkbook::~EmbeddedWorkbook() = default;

host::Application& EmbeddedWorkbook::Application() { return host_->Application(); }

// A closed workbook stays alive for the references callers hold, but the
// platform no longer has it: using it fails as a released object does.
void EmbeddedWorkbook::CheckOpen() const {
    if (!open_) throw rt::Error(rt::errObjectRequired, "The workbook is closed.");
}

// A workbook never saved has no path, so its full name is its name alone.
std::string EmbeddedWorkbook::FullName() const { return path_.empty() ? name_ : path_ + separator_ + name_; }

void EmbeddedWorkbook::Activate() {
    CheckOpen();
    host_->Workbooks().Activate(*this);
}

EmbeddedWorksheet& EmbeddedWorkbook::AddSheet(std::string_view name, int32_t visible) {
    CheckNewName(name, nullptr);
    sheets_.list.push_back(
        std::make_unique<EmbeddedWorksheet>(*this, std::string(name), NormalisedVisibility(visible), SheetData{}));
    EmbeddedWorksheet& sheet = *sheets_.list.back();
    // Only the first visible sheet added becomes active; hidden sheets added first leave no active
    // sheet until a visible one arrives.
    if (!active_ && sheet.Visible() == host::xlSheetVisible) {
        active_ = &sheet;
        selection_ = {&sheet};
    }
    return sheet;
}

EmbeddedWorksheet& EmbeddedWorkbook::SheetAt(int32_t index) {
    // 1-based: 0, a negative index or one past the count raises errSubscript.
    if (index < 1 || index > SheetCount()) throw rt::Error(rt::errSubscript);
    return *sheets_.list[static_cast<size_t>(index - 1)];
}

// Returns null instead of raising, so callers such as CopySheet can probe for a free name.
EmbeddedWorksheet* EmbeddedWorkbook::FindSheet(std::string_view name) {
    for (auto& sheet : sheets_.list)
        if (SameName(sheet->Name(), name)) return sheet.get();
    return nullptr;
}

EmbeddedWorksheet& EmbeddedWorkbook::Sheet(std::string_view name) {
    EmbeddedWorksheet* sheet = FindSheet(name);
    if (!sheet) throw rt::Error(rt::errSubscript);
    return *sheet;
}

std::vector<std::string> EmbeddedWorkbook::SheetNames() const {
    std::vector<std::string> names;
    for (const auto& sheet : sheets_.list) names.push_back(sheet->Name());
    return names;
}

std::vector<std::string> EmbeddedWorkbook::ControlMacros() const {
    std::vector<std::string> macros;
    // The linear search keeps each macro's first occurrence, so duplicates across sheets appear
    // once.
    for (const auto& sheet : sheets_.list)
        for (const EmbeddedSheetButton& button : sheet->Data().Buttons())
            if (!button.macro.empty() && std::find(macros.begin(), macros.end(), button.macro) == macros.end())
                macros.push_back(button.macro);
    return macros;
}

// `renamed` is skipped in the clash check, so "Sheet1" can become "SHEET1" even though SameName
// matches the two.
void EmbeddedWorkbook::CheckNewName(std::string_view name, const EmbeddedWorksheet* renamed) const {
    // A name may not start or end with an apostrophe: formulas quote sheet
    // names with it.
    if (name.empty() || name.size() > kMaxSheetName || name.find_first_of(":\\/?*[]") != std::string_view::npos ||
        name.front() == '\'' || name.back() == '\'')
        Refuse("That sheet name is not allowed.");
    for (const auto& sheet : sheets_.list)
        if (sheet.get() != renamed && SameName(sheet->Name(), name)) Refuse("That name is already taken.");
}

// Refuses a sheet not in the live list, such as a deleted one or another workbook's.
size_t EmbeddedWorkbook::IndexOf(const EmbeddedWorksheet& sheet) const {
    const auto it = std::find_if(sheets_.list.begin(), sheets_.list.end(),
                                 [&](const auto& s) { return s.get() == &sheet; });
    if (it == sheets_.list.end()) Refuse();
    return static_cast<size_t>(it - sheets_.list.begin());
}

int EmbeddedWorkbook::VisibleCount() const {
    return static_cast<int>(std::count_if(sheets_.list.begin(), sheets_.list.end(),
                                          [](const auto& s) { return s->Visible() == host::xlSheetVisible; }));
}

// The sheet that becomes active when `sheet` goes away: the next visible one
// to the right, else the nearest to the left.
EmbeddedWorksheet* EmbeddedWorkbook::NeighbourVisible(const EmbeddedWorksheet& sheet) {
    // For [A visible, B active, C hidden], the right-hand scan finds only hidden C, so the
    // left-hand scan returns A.
    const size_t at = IndexOf(sheet);
    for (size_t i = at + 1; i < sheets_.list.size(); ++i)
        if (sheets_.list[i]->Visible() == host::xlSheetVisible) return sheets_.list[i].get();
    // Counts down from at-1 to 0; the post-decrement test stops before the unsigned index wraps.
    for (size_t i = at; i-- > 0;)
        if (sheets_.list[i]->Visible() == host::xlSheetVisible) return sheets_.list[i].get();
    return nullptr;
}

// The active sheet changes; "SheetActivate" goes out while events are enabled.
void EmbeddedWorkbook::MakeActive(EmbeddedWorksheet* sheet) {
    // Re-activating the active sheet raises no second SheetActivate and keeps the selection as it
    // is.
    if (active_ == sheet) return;
    active_ = sheet;
    selection_.clear();
    if (!sheet) return;
    selection_.push_back(sheet);
    // The event goes out only after active_ and selection_ are consistent, because its handler may
    // change sheets again.
    std::vector<rt::Variant> args{rt::Variant(static_cast<rt::Object*>(sheet))};
    host_->RaiseWorkbookEvent(*this, "SheetActivate", args);
}

void EmbeddedWorkbook::RenameSheet(EmbeddedWorksheet& sheet, std::string_view name) {
    if (sheet.Name() == name) return;
    CheckNewName(name, &sheet);
    sheet.AssignName(std::string(name));
}

void EmbeddedWorkbook::SetSheetVisible(EmbeddedWorksheet& sheet, int32_t value) {
    CheckOpen();
    const int32_t visible = NormalisedVisibility(value);
    // Only a change from visible to hidden counts as hiding; unhiding or switching between the two
    // hidden kinds never moves activation.
    const bool hiding = sheet.Visible() == host::xlSheetVisible && visible != host::xlSheetVisible;
    if (hiding && VisibleCount() == 1) Refuse("A workbook must contain at least one visible worksheet.");
    EmbeddedWorksheet* next = hiding && active_ == &sheet ? NeighbourVisible(sheet) : nullptr;
    sheet.AssignVisible(visible);
    // The sheet leaves the selected group on any visibility change.
    std::erase(selection_, &sheet);
    if (next) MakeActive(next);
}

void EmbeddedWorkbook::ActivateSheet(EmbeddedWorksheet& sheet) {
    CheckOpen();
    if (sheet.Visible() != host::xlSheetVisible) Refuse("Activate method of Worksheet class failed");
    // The workbook becomes the active one before its sheet does.
    host_->Workbooks().Activate(*this);
    // Activating the active sheet only collapses the group to it, with no event.
    if (active_ == &sheet) {
        selection_ = {&sheet};
        return;
    }
    MakeActive(&sheet);
}

void EmbeddedWorkbook::SelectSheets(const std::vector<EmbeddedWorksheet*>& group) {
    CheckOpen();
    if (group.empty()) Refuse();
    for (const EmbeddedWorksheet* sheet : group)
        if (sheet->Visible() != host::xlSheetVisible) Refuse("Select method of Sheets class failed");
    ActivateSheet(*group.front());
    // The SheetActivate handler may have hidden, deleted or activated sheets
    // meanwhile: the group is what is left of it, and only while its first
    // sheet is still the active one.
    selection_.clear();
    if (active_ != group.front()) {
        if (active_) selection_.push_back(active_);
        return;
    }
    // Repeated sheets in the group are kept once, in the order given.
    for (EmbeddedWorksheet* sheet : group) {
        const bool present = std::find(selection_.begin(), selection_.end(), sheet) != selection_.end();
        if (!present && !sheet->Deleted() && sheet->Visible() == host::xlSheetVisible) selection_.push_back(sheet);
    }
}

int32_t EmbeddedWorkbook::SheetsView::Count() const {
    owner->CheckOpen();
    return static_cast<int32_t>(list.size());
}

host::Worksheet& EmbeddedWorkbook::SheetsView::Item(int32_t index) {
    owner->CheckOpen();
    return owner->SheetAt(index);
}

host::Worksheet& EmbeddedWorkbook::SheetsView::Item(std::string_view name) {
    owner->CheckOpen();
    return owner->Sheet(name);
}

void EmbeddedWorkbook::SheetsView::Select(const std::vector<std::string>& names) {
    owner->CheckOpen();
    std::vector<EmbeddedWorksheet*> group;
    // Every name is resolved first, so an unknown one raises errSubscript before the selection
    // changes.
    for (const auto& name : names) group.push_back(&owner->Sheet(name));
    owner->SelectSheets(group);
}

bool EmbeddedWorkbook::DeleteSheet(EmbeddedWorksheet& sheet) {
    CheckOpen();
    if (sheet.Visible() == host::xlSheetVisible && VisibleCount() == 1)
        Refuse("A workbook must contain at least one visible worksheet.");
    // With alerts off the sheet goes without asking; a declined prompt returns false with nothing
    // changed.
    if (host_->Application().DisplayAlerts()) {
        const int32_t answer = host_->Ui().MsgBox(
            "The sheet will be permanently deleted. Do you want to continue?", rt::vbOKCancel + rt::vbExclamation,
            std::nullopt);
        if (answer != rt::vbOK) return false;
    }
    // The neighbour is found before removal, because IndexOf refuses a sheet no longer in the
    // list.
    EmbeddedWorksheet* next = active_ == &sheet ? NeighbourVisible(sheet) : nullptr;
    const size_t at = IndexOf(sheet);
    sheet.MarkDeleted();
    // Moved to deleted_ rather than destroyed: the sheet object stays alive for references callers
    // hold.
    deleted_.push_back(std::move(sheets_.list[at]));
    sheets_.list.erase(sheets_.list.begin() + static_cast<std::ptrdiff_t>(at));
    std::erase(selection_, &sheet);
    if (active_ == &sheet) {
        active_ = nullptr;
        MakeActive(next);
    }
    return true;
}

EmbeddedWorksheet& EmbeddedWorkbook::CopySheet(const EmbeddedWorksheet& source, EmbeddedWorksheet& after) {
    CheckOpen();
    // The source's own name while this workbook does not have it (a copy from
    // another workbook), else "<name> (2)", "(3)" ...
    std::string name = source.Name();
    // Copying "Data" where "Data" and "Data (2)" exist gives "Data (3)"; FindSheet ignores letter
    // case, so "data" also counts as taken.
    for (int n = 2; FindSheet(name); ++n) name = source.Name() + " (" + std::to_string(n) + ")";
    if (name.size() > kMaxSheetName) Refuse("The copy's name is too long.");
    // Refuses when `after` is not one of this workbook's sheets; the copy goes directly to its
    // right.
    const size_t at = IndexOf(after) + 1;
    sheets_.list.insert(sheets_.list.begin() + static_cast<std::ptrdiff_t>(at),
                        std::make_unique<EmbeddedWorksheet>(*this, name, source.Visible(), source.Data()));
    EmbeddedWorksheet& copy = *sheets_.list[at];
    // A visible copy becomes the active sheet; a copy of a hidden sheet is
    // hidden too and cannot be active.
    if (copy.Visible() == host::xlSheetVisible) {
        host_->Workbooks().Activate(*this);
        MakeActive(&copy);
    }
    return copy;
}

void EmbeddedWorkbook::Export(EmbeddedWorksheet& sheet, const host::FixedFormatExport& options) {
    CheckOpen();
    if (options.type != host::xlTypePDF || options.fileName.empty()) Refuse("Document not saved.");
    ExportRecord record{name_, {}, options, host_->Clock().Now()};
    const auto selected = [&](const EmbeddedWorksheet* s) {
        return std::find(selection_.begin(), selection_.end(), s) != selection_.end();
    };
    // The group is exported only when the sheet belongs to a selection of more than one; with
    // {Sheet3, Sheet1} selected, exporting Sheet3 records Sheet1 and then Sheet3.
    if (selection_.size() > 1 && selected(&sheet)) {
        // A group prints in tab order, whatever order it was selected in.
        for (const auto& member : sheets_.list)
            if (selected(member.get())) record.sheetNames.push_back(member->Name());
    } else {
        record.sheetNames.push_back(sheet.Name());
    }
    host_->RecordExport(std::move(record), *this);
}

// Only the live sheets go into the image; deleted ones are left out.
WorkbookImage EmbeddedWorkbook::Image() const {
    WorkbookImage image;
    image.fileFormat = fileFormat_;
    image.savedAt = host_->Clock().Now();
    image.sheets.reserve(sheets_.list.size());
    for (const auto& sheet : sheets_.list) image.sheets.push_back({sheet->Name(), sheet->Visible(), sheet->Data()});
    return image;
}

void EmbeddedWorkbook::LoadImage(const WorkbookImage& image, std::string_view fullPath, bool readOnly) {
    // Sheets it replaces go as deleted ones do: references to them stay valid.
    for (auto& sheet : sheets_.list) {
        sheet->MarkDeleted();
        deleted_.push_back(std::move(sheet));
    }
    sheets_.list.clear();
    active_ = nullptr;
    selection_.clear();
    for (const auto& sheet : image.sheets) {
        sheets_.list.push_back(std::make_unique<EmbeddedWorksheet>(*this, sheet.name, sheet.visible, sheet.data));
        // As in AddSheet, the first visible sheet becomes active; no SheetActivate is raised while
        // loading.
        if (!active_ && sheet.visible == host::xlSheetVisible) {
            active_ = sheets_.list.back().get();
            selection_ = {active_};
        }
    }
    TakeFullPath(fullPath);
    fileFormat_ = image.fileFormat;
    readOnly_ = readOnly;
}

void EmbeddedWorkbook::WriteFile(const std::string& fullPath, std::optional<int32_t> fileFormat) {
    WorkbookImage image = Image();
    // The requested format replaces the workbook's own, which WriteFile leaves unchanged.
    image.fileFormat = fileFormat;
    host_->Persistence().Write(fullPath, image);
}

void EmbeddedWorkbook::Save() {
    CheckOpen();
    // A workbook never saved has no path, and a read-only one may not overwrite its file.
    if (path_.empty() || readOnly_) Refuse("The workbook cannot be saved in place.");
    WriteFile(FullName(), fileFormat_);
}

void EmbeddedWorkbook::SaveAs(std::string_view fileName, std::optional<int32_t> fileFormat) {
    CheckOpen();
    const std::string ext = LowerExtension(fileName);
    // An unset format skips this check, so any extension is accepted then.
    if ((fileFormat == host::xlOpenXMLWorkbook && ext != ".xlsx") ||
        (fileFormat == host::xlOpenXMLWorkbookMacroEnabled && ext != ".xlsm"))
        Refuse("The file format does not match the extension.");
    // The platform holds one workbook of a file name at a time.
    const std::string newName = SplitPath(fileName).second;
    // Only file names are compared, folders ignored; the workbook itself is skipped, so saving
    // again under its own name is allowed.
    for (int32_t i = 1; i <= host_->Workbooks().Count(); ++i) {
        const auto& other = static_cast<EmbeddedWorkbook&>(host_->Workbooks().Item(i));
        if (&other != this && SameName(other.Name(), newName))
            Refuse("You cannot save this workbook with the same name as another open workbook.");
    }
    // With alerts off an existing file is replaced without asking.
    if (host_->Application().DisplayAlerts() && host_->Persistence().Exists(fileName)) {
        const int32_t answer = host_->Ui().MsgBox("A file named '" + std::string(fileName) +
                                                      "' already exists in this location. Do you want to replace it?",
                                                  rt::vbYesNo + rt::vbExclamation, std::nullopt);
        if (answer != rt::vbYes) Refuse("Method 'SaveAs' of object '_Workbook' failed");
    }
    WriteFile(std::string(fileName), fileFormat);
    // The new name, format and writability are taken only after WriteFile has returned.
    TakeFullPath(fileName);
    fileFormat_ = fileFormat;
    readOnly_ = false;
}

bool EmbeddedWorkbook::Close(std::optional<bool> saveChanges) {
    CheckOpen();
    // Cancel starts as False; a handler that sets it True stops the close, and Close returns
    // false.
    std::vector<rt::Variant> args{rt::Variant(false)};
    host_->RaiseWorkbookEvent(*this, "BeforeClose", args);
    if (!args.empty() && args[0].Type() == rt::VarType::Boolean && args[0].AsBool()) return false;
    // Save can refuse (unsaved or read-only); it does so before Remove, so the workbook then stays
    // open.
    if (saveChanges.value_or(false)) Save();
    host_->Workbooks().Remove(*this);
    return true;
}

}  // namespace kalvo::embedded
