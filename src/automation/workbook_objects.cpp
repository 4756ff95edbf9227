// The application, its workbooks, sheets and their parts over late binding.
#include <optional>
#include <vector>

#include <olectl.h>

#include "automation/wrappers.h"
#include "host/application.h"
#include "host/window.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo::automation {

namespace {

// "A1:C3" for a block ("B2" for one cell).
std::string Address(const host::CellArea& area) {
    // Builds the column letters in base 26 with no zero digit, one letter per step from the right:
    // for 28, (28-1)%26 = 1 gives 'B', then c = 27/26 = 1 and (1-1)%26 = 0 gives 'A' in front, so
    // "AB". A column of 0 or less gives no letters.
    auto column = [](int32_t c) {
        std::string letters;
        for (; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
        return letters;
    };
    // The top-left cell comes first, so a block is written as its top-left and bottom-right
    // corners joined by a colon.
    std::string text = column(area.left) + std::to_string(area.top);
    // An area of one row and one column is a single cell and gets no second part.
    if (area.RowCount() == 1 && area.ColumnCount() == 1) return text;
    return text + ":" + column(area.right) + std::to_string(area.bottom);
}

// Each property is read or set by name through the Dispatched helpers on the wrapped automation
// object. Nothing is cached, so every call goes to the application.
class CommandBarObject final : public host::CommandBar, public Dispatched {
public:
    using Dispatched::Dispatched;
    std::string Name() const override { return String("Name"); }
    bool Enabled() const override { return Bool("Enabled"); }
    void SetEnabled(bool value) override { Put("Enabled", value); }
};

class CommandBarsObject final : public host::CommandBars, public Dispatched {
public:
    using Dispatched::Dispatched;
    host::CommandBar& Item(std::string_view name) override {
        // The bar is asked of the collection object itself, with the name as its only argument,
        // and the result is wrapped as a CommandBar.
        return Wrapped<host::CommandBar>(ObjectKind::CommandBar, "", {name});
    }
};

class WindowObject final : public host::Window, public Dispatched {
public:
    using Dispatched::Dispatched;
    bool DisplayHeadings() const override { return Bool("DisplayHeadings"); }
    void SetDisplayHeadings(bool value) override { Put("DisplayHeadings", value); }
};

class FileDialogFiltersObject final : public host::FileDialogFilters, public Dispatched {
public:
    using Dispatched::Dispatched;
    void Clear() override { Call("Clear"); }
    void Add(std::string_view description, std::string_view extensions) override {
        Call("Add", {description, extensions});
    }
    int32_t Count() const override { return Long("Count"); }
};

class FileDialogObject final : public host::FileDialog, public Dispatched {
public:
    using Dispatched::Dispatched;
    std::string Title() const override { return String("Title"); }
    void SetTitle(std::string_view title) override { Put("Title", title); }
    bool AllowMultiSelect() const override { return Bool("AllowMultiSelect"); }
    void SetAllowMultiSelect(bool value) override { Put("AllowMultiSelect", value); }
    std::string InitialFileName() const override { return String("InitialFileName"); }
    void SetInitialFileName(std::string_view value) override { Put("InitialFileName", value); }
    int32_t InitialView() const override { return Long("InitialView"); }
    void SetInitialView(int32_t view) override { Put("InitialView", view); }
    // The Filters object of this dialog is fetched and wrapped as a FileDialogFilters.
    host::FileDialogFilters& Filters() override {
        return Wrapped<host::FileDialogFilters>(ObjectKind::FileDialogFilters, "Filters");
    }
    // Show's result arrives as a Variant and CLng turns it into the number the caller gets back.
    int32_t Show() override { return rt::CLng(Call("Show")); }
    int32_t SelectedCount() const override {
        // The switch in MakeWorkbookObject has no kind for SelectedItems, so the collection stays
        // a bare dispatch. It is fetched again on each call and its Count is read by late binding
        // under its own type name.
        return rt::CLng(host_.Late().Get(Fetch("SelectedItems").Get(), "FileDialogSelectedItems", "Count"));
    }
    std::string SelectedItem(int32_t index) const override {
        // The index goes to the collection unchanged, so it counts from whatever base that
        // collection uses. The item is turned into text with CStr.
        return rt::CStr(host_.Late().Get(Fetch("SelectedItems").Get(), "FileDialogSelectedItems", "", {{index}}));
    }
};

class FillFormatObject final : public host::FillFormat, public Dispatched {
public:
    using Dispatched::Dispatched;
    void UserPicture(std::string_view pictureFile) override { Call("UserPicture", {pictureFile}); }
};

class ShapeObject final : public host::Shape, public Dispatched {
public:
    using Dispatched::Dispatched;
    std::string Name() const override { return String("Name"); }
    host::FillFormat& Fill() override { return Wrapped<host::FillFormat>(ObjectKind::FillFormat, "Fill"); }
};

// The name is the container's own. Text and Value belong to the control inside, which Inner and
// InnerPut reach through the container's Object property.
class OleObjectObject final : public host::OleObject, public Dispatched {
public:
    using Dispatched::Dispatched;
    std::string Name() const override { return String("Name"); }
    // The control inside the OLE object answers for itself.
    std::string TypeName() const override { return TypeNameOf(Fetch("Object").Get()); }
    std::string Text() const override { return rt::CStr(Inner("Text")); }
    void SetText(std::string_view text) override { InnerPut("Text", text); }
    rt::Variant Value() const override { return Inner("Value"); }
    void SetValue(const rt::Variant& value) override { InnerPut("Value", value); }

private:
    // Object is fetched again on every access, and the control's type name from TypeNameOf is what
    // late binding resolves the member against.
    rt::Variant Inner(std::string_view member) const {
        DispatchPtr inner = Fetch("Object");
        return host_.Late().Get(inner.Get(), TypeNameOf(inner.Get()), member);
    }
    void InnerPut(std::string_view member, const rt::Variant& value) {
        DispatchPtr inner = Fetch("Object");
        host_.Late().Put(inner.Get(), TypeNameOf(inner.Get()), member, value);
    }
};

class PageSetupObject final : public host::PageSetup, public Dispatched {
public:
    using Dispatched::Dispatched;
    // Zoom and the FitToPages properties pass through as Variants, whatever kind the property
    // holds, and are not forced to a number.
    rt::Variant Zoom() const override { return Get("Zoom"); }
    void SetZoom(const rt::Variant& value) override { Put("Zoom", value); }
    rt::Variant FitToPagesWide() const override { return Get("FitToPagesWide"); }
    void SetFitToPagesWide(const rt::Variant& value) override { Put("FitToPagesWide", value); }
    rt::Variant FitToPagesTall() const override { return Get("FitToPagesTall"); }
    void SetFitToPagesTall(const rt::Variant& value) override { Put("FitToPagesTall", value); }
    int32_t PaperSize() const override { return Long("PaperSize"); }
    void SetPaperSize(int32_t value) override { Put("PaperSize", value); }
    int32_t Orientation() const override { return Long("Orientation"); }
    void SetOrientation(int32_t value) override { Put("Orientation", value); }
    bool CenterHorizontally() const override { return Bool("CenterHorizontally"); }
    void SetCenterHorizontally(bool value) override { Put("CenterHorizontally", value); }
    bool CenterVertically() const override { return Bool("CenterVertically"); }
    void SetCenterVertically(bool value) override { Put("CenterVertically", value); }
    double LeftMargin() const override { return Double("LeftMargin"); }
    void SetLeftMargin(double points) override { Put("LeftMargin", points); }
    double RightMargin() const override { return Double("RightMargin"); }
    void SetRightMargin(double points) override { Put("RightMargin", points); }
    double TopMargin() const override { return Double("TopMargin"); }
    void SetTopMargin(double points) override { Put("TopMargin", points); }
    double BottomMargin() const override { return Double("BottomMargin"); }
    void SetBottomMargin(double points) override { Put("BottomMargin", points); }
    bool PrintGridlines() const override { return Bool("PrintGridlines"); }
    void SetPrintGridlines(bool value) override { Put("PrintGridlines", value); }
    std::string PrintArea() const override { return String("PrintArea"); }
    void SetPrintArea(std::string_view address) override { Put("PrintArea", address); }
    std::string PrintTitleRows() const override { return String("PrintTitleRows"); }
    void SetPrintTitleRows(std::string_view rows) override { Put("PrintTitleRows", rows); }
    std::string LeftHeader() const override { return String("LeftHeader"); }
    void SetLeftHeader(std::string_view text) override { Put("LeftHeader", text); }
    std::string RightHeader() const override { return String("RightHeader"); }
    void SetRightHeader(std::string_view text) override { Put("RightHeader", text); }
};

class WorksheetObject final : public host::Worksheet, public Dispatched {
public:
    using Dispatched::Dispatched;
    std::string Name() const override { return String("Name"); }
    void SetName(std::string_view name) override { Put("Name", name); }
    int32_t Visible() const override { return Long("Visible"); }
    void SetVisible(int32_t value) override { Put("Visible", value); }
    void Activate() override { Call("Activate"); }
    void Select() override { Call("Select"); }
    // A Delete that returns nothing, an Empty Variant, counts as success. Otherwise the result is
    // converted with CBool.
    bool Delete() override {
        const rt::Variant deleted = Call("Delete");
        return deleted.IsEmpty() || rt::CBool(deleted);
    }
    // The copy lands right after `after`, in after's workbook.
    host::Worksheet& Copy(host::Worksheet& after) override {
        // The target sheet travels as a host object inside a Variant. It is turned back into its
        // automation object when the arguments are converted.
        const NamedArgument where{"After", rt::Variant(static_cast<rt::Object*>(&after))};
        Call("Copy", {}, std::span(&where, 1));
        // The new sheet's position is read from `after`, so `after` has to be a wrapper from this
        // file.
        auto* target = dynamic_cast<WorksheetObject*>(&after);
        // Any other implementation of host::Worksheet raises a type mismatch (13).
        if (target == nullptr) throw rt::Error(rt::errTypeMismatch);
        const int32_t index = target->Long("Index");
        // The copy sits right after the target. A target at index 3 means the copy is Item(4) of
        // the Sheets in the target's own workbook.
        return target->Parent().Sheets().Item(index + 1);
    }
    host::Workbook& Parent() override { return Wrapped<host::Workbook>(ObjectKind::Workbook, "Parent"); }

    // Turns an address into a CellArea from the range's first row and column and its row and
    // column counts. For "B2:D5", Row 2, Column 2, Rows.Count 4 and Columns.Count 3 give top 2,
    // left 2, bottom 5, right 4.
    host::Range Range(std::string_view address) override {
        DispatchPtr range = Fetch("Range", {address});
        auto number = [&](std::string_view member) { return rt::CLng(Late().Get(range.Get(), "Range", member)); };
        auto count = [&](std::string_view part) {
            return rt::CLng(Late().Get(Late().GetDispatch(range.Get(), "Range", part).Get(), "Range", "Count"));
        };
        const int32_t top = number("Row");
        const int32_t left = number("Column");
        return host::Range(*this, {top, left, top + count("Rows") - 1, left + count("Columns") - 1});
    }
    // The shape is looked up by name in the sheet's Shapes collection. The returned dispatch is
    // handed to host_.As to be wrapped, not to Wrapped.
    host::Shape& Shapes(std::string_view name) override {
        return host_.As<host::Shape>(ObjectKind::Shape,
                                     Late().GetDispatch(Fetch("Shapes").Get(), "Shapes", "", {{name}}));
    }
    // The OLE object is found by passing the name to OLEObjects and is wrapped as an OleObject.
    host::OleObject& OLEObjects(std::string_view name) override {
        return Wrapped<host::OleObject>(ObjectKind::OleObject, "OLEObjects", {name});
    }
    host::PageSetup& PageSetup() override { return Wrapped<host::PageSetup>(ObjectKind::PageSetup, "PageSetup"); }
    // All six options go only as named arguments, and the positional list stays empty, so their
    // order here does not matter.
    void ExportAsFixedFormat(const host::FixedFormatExport& options) override {
        const NamedArgument named[] = {
            {"Type", options.type},
            {"Filename", options.fileName},
            {"Quality", options.quality},
            {"IncludeDocProperties", options.includeDocProperties},
            {"IgnorePrintAreas", options.ignorePrintAreas},
            {"OpenAfterPublish", options.openAfterPublish},
        };
        // The call's result is not used.
        Call("ExportAsFixedFormat", {}, named);
    }

    // Each read and write builds the range again from the area's A1 text through Cells.
    rt::Variant GetValue(const host::CellArea& area) const override {
        return Late().Get(Cells(area).Get(), "Range", "Value");
    }
    void SetValue(const host::CellArea& area, const rt::Variant& value) override {
        Late().Put(Cells(area).Get(), "Range", "Value", value);
    }
    // The direction is passed to Range.End unchanged. The result is the single cell End reaches,
    // given as an area whose corners are both that cell.
    host::CellArea End(const host::CellArea& from, int32_t direction) const override {
        DispatchPtr end = Late().GetDispatch(Cells(from).Get(), "Range", "End", {{direction}});
        const int32_t row = rt::CLng(Late().Get(end.Get(), "Range", "Row"));
        const int32_t column = rt::CLng(Late().Get(end.Get(), "Range", "Column"));
        return {row, column, row, column};
    }
    void ActivateCell(const host::CellArea& area) override { Late().Call(Cells(area).Get(), "Range", "Activate"); }

private:
    LateBinding& Late() const { return host_.Late(); }
    // The area becomes its A1 text ("B2" or "A1:C3"), and the sheet's Range returns the matching
    // range object.
    DispatchPtr Cells(const host::CellArea& area) const { return Fetch("Range", {Address(area)}); }
};

class SheetsObject final : public host::Sheets, public Dispatched {
public:
    using Dispatched::Dispatched;
    int32_t Count() const override { return Long("Count"); }
    host::Worksheet& Item(int32_t index) override {
        // The index or name goes straight to the collection, so the index counts the way the
        // collection does.
        return Wrapped<host::Worksheet>(ObjectKind::Worksheet, "", {index});
    }
    host::Worksheet& Item(std::string_view name) override {
        return Wrapped<host::Worksheet>(ObjectKind::Worksheet, "", {name});
    }
    // Sheets(Array(names)).Select
    void Select(const std::vector<std::string>& names) override {
        // The names go into an array indexed from 0 to size-1, in the order given.
        rt::Array array(0, static_cast<int32_t>(names.size()) - 1);
        for (size_t i = 0; i < names.size(); ++i) array.At(static_cast<int32_t>(i)) = names[i];
        // Indexing Sheets with the array returns a collection holding just those sheets. Select is
        // then called on that group, so they are selected together.
        DispatchPtr group = Fetch("", {rt::Variant(std::move(array))});
        host_.Late().Call(group.Get(), "Sheets", "Select");
    }
};

class WorkbookObject final : public host::Workbook, public Dispatched {
public:
    using Dispatched::Dispatched;
    std::string Name() const override { return String("Name"); }
    std::string Path() const override { return String("Path"); }
    host::Sheets& Sheets() override { return Wrapped<host::Sheets>(ObjectKind::Sheets, "Sheets"); }
    host::Sheets& Worksheets() override { return Wrapped<host::Sheets>(ObjectKind::Sheets, "Worksheets"); }
    host::Application& Application() override {
        return Wrapped<host::Application>(ObjectKind::Application, "Application");
    }
    void Activate() override { Call("Activate"); }
    void Save() override { Call("Save"); }
    // Filename is always sent by name. FileFormat is added only when the caller gives one, and
    // otherwise it is left out of the call.
    void SaveAs(std::string_view fileName, std::optional<int32_t> fileFormat) override {
        std::vector<NamedArgument> named{{"Filename", fileName}};
        if (fileFormat) named.push_back({"FileFormat", *fileFormat});
        Call("SaveAs", {}, named);
    }
    // SaveChanges is sent only when given. As with Delete, an Empty result counts as closed, and
    // anything else is converted with CBool.
    bool Close(std::optional<bool> saveChanges) override {
        std::vector<NamedArgument> named;
        if (saveChanges) named.push_back({"SaveChanges", *saveChanges});
        const rt::Variant closed = Call("Close", {}, named);
        return closed.IsEmpty() || rt::CBool(closed);
    }
};

class WorkbooksObject final : public host::Workbooks, public Dispatched {
public:
    using Dispatched::Dispatched;
    int32_t Count() const override { return Long("Count"); }
    host::Workbook& Item(int32_t index) override { return Wrapped<host::Workbook>(ObjectKind::Workbook, "", {index}); }
    host::Workbook& Item(std::string_view name) override {
        return Wrapped<host::Workbook>(ObjectKind::Workbook, "", {name});
    }
    host::Workbook& Add(std::optional<int32_t> templateKind) override {
        // The template kind is passed as the one argument only when the caller gives it. Otherwise
        // Add is called with no arguments.
        if (templateKind) return Wrapped<host::Workbook>(ObjectKind::Workbook, "Add", {*templateKind});
        return Wrapped<host::Workbook>(ObjectKind::Workbook, "Add");
    }
    host::Workbook& Open(std::string_view fileName, bool readOnly) override {
        // The file name and the read-only flag go in that order as positional arguments of Open.
        return Wrapped<host::Workbook>(ObjectKind::Workbook, "Open", {fileName, readOnly});
    }
};

class ApplicationObject final : public host::Application, public Dispatched {
public:
    // Base classes are built before members, so Dispatch() already returns the application object
    // when ui_ and display_ are made from it. Both are made once and live as long as this wrapper.
    ApplicationObject(AutomationHost& host, DispatchPtr object, std::string type)
        : Dispatched(host, std::move(object), std::move(type)),
          ui_(MakeUserInterface(host, Dispatch())),
          display_(MakeDisplay(host, Dispatch())) {}

    bool ScreenUpdating() const override { return Bool("ScreenUpdating"); }
    void SetScreenUpdating(bool value) override { Put("ScreenUpdating", value); }
    bool DisplayAlerts() const override { return Bool("DisplayAlerts"); }
    void SetDisplayAlerts(bool value) override { Put("DisplayAlerts", value); }
    bool EnableEvents() const override { return Bool("EnableEvents"); }
    void SetEnableEvents(bool value) override { Put("EnableEvents", value); }
    bool Interactive() const override { return Bool("Interactive"); }
    void SetInteractive(bool value) override { Put("Interactive", value); }
    bool DisplayFullScreen() const override { return Bool("DisplayFullScreen"); }
    void SetDisplayFullScreen(bool value) override { Put("DisplayFullScreen", value); }
    int32_t WindowState() const override { return Long("WindowState"); }
    void SetWindowState(int32_t value) override { Put("WindowState", value); }
    rt::Variant CutCopyMode() const override { return Get("CutCopyMode"); }
    void SetCutCopyMode(const rt::Variant& value) override { Put("CutCopyMode", value); }
    bool PrintCommunication() const override { return Bool("PrintCommunication"); }
    void SetPrintCommunication(bool value) override { Put("PrintCommunication", value); }
    host::CommandBars& CommandBars() override {
        return Wrapped<host::CommandBars>(ObjectKind::CommandBars, "CommandBars");
    }
    // The macro text goes through as given, and the result comes back as a Variant, unconverted.
    rt::Variant ExecuteExcel4Macro(std::string_view macroText) override {
        return Call("ExecuteExcel4Macro", {macroText});
    }
    // The time and the procedure name are passed positionally, in that order.
    void OnTime(rt::Date earliest, std::string_view procedure) override { Call("OnTime", {earliest, procedure}); }
    // The application's own clock, the one OnTime compares with.
    rt::Date Now() const override { return rt::CDate(Get("Evaluate", {"NOW()"})); }
    rt::Variant GetSaveAsFilename(std::string_view initialFileName, std::string_view fileFilter,
                                  std::string_view title) override {
        const NamedArgument named[] = {
            {"InitialFileName", initialFileName}, {"FileFilter", fileFilter}, {"Title", title}};
        // All three texts are sent by name. The Variant result comes back unconverted, so the
        // caller sees whatever kind the call returns.
        return Call("GetSaveAsFilename", {}, named);
    }
    host::FileDialog& FileDialog(int32_t kind) override {
        return Wrapped<host::FileDialog>(ObjectKind::FileDialog, "FileDialog", {kind});
    }
    // The language's LoadPicture: the system's picture loader reads the
    // file and lets it go.
    void LoadPicture(std::string_view pictureFile) override {
        // The picture is loaded only to check it. Both the interface and the BSTR are released
        // when they go out of scope.
        ComPtr<IPicture> picture;
        // BstrFromUtf8 raises 7 if the text cannot be allocated, which happens before the loader
        // runs.
        const ScopedBstr path(BstrFromUtf8(pictureFile));
        const HRESULT hr =
            OleLoadPicturePath(path.Get(), nullptr, 0, 0, IID_IPicture, reinterpret_cast<void**>(picture.Out()));
        // A failed HRESULT, or success with no picture, raises the invalid-picture error.
        if (FAILED(hr) || !picture) throw rt::Error(rt::errInvalidPicture);
    }
    // The conversion is done by the application, and the result is turned into a Double with CDbl.
    double InchesToPoints(double inches) const override { return rt::CDbl(Get("InchesToPoints", {inches})); }
    double UsableWidth() const override { return Double("UsableWidth"); }
    double UsableHeight() const override { return Double("UsableHeight"); }
    std::string PathSeparator() const override { return String("PathSeparator"); }
    // Gives null when the application reports Nothing, for example when no workbook is open.
    // Otherwise it gives the wrapper for the workbook.
    host::Workbook* ActiveWorkbook() override {
        return Optional<host::Workbook>(ObjectKind::Workbook, "ActiveWorkbook");
    }
    host::Worksheet* ActiveSheet() override { return Optional<host::Worksheet>(ObjectKind::Worksheet, "ActiveSheet"); }
    host::Window* ActiveWindow() override { return Optional<host::Window>(ObjectKind::Window, "ActiveWindow"); }
    host::Workbooks& Workbooks() override { return Wrapped<host::Workbooks>(ObjectKind::Workbooks, "Workbooks"); }
    host::Sheets& Sheets() override { return Wrapped<host::Sheets>(ObjectKind::Sheets, "Sheets"); }
    host::Sheets& Worksheets() override { return Wrapped<host::Sheets>(ObjectKind::Sheets, "Worksheets"); }
    // UserInterface and Display hand out the objects built in the constructor, not fresh ones on
    // each call.
    host::UserInterface& UserInterface() override { return *ui_; }
    const host::Display& Display() const override { return *display_; }

private:
    // Reads the member as a Variant and gives null for Nothing. Otherwise ToDispatch maps the host
    // object back to its automation object, borrowed and not owned here, and host_.As wraps that
    // as W.
    template <class W>
    W* Optional(ObjectKind kind, std::string_view member) {
        rt::Variant value = Get(member);
        if (value.IsNothing()) return nullptr;
        return &host_.As<W>(kind, DispatchPtr::Borrowed(host_.ToDispatch(value.AsObject())));
    }

    // Owned by this wrapper, and never null after construction as long as MakeUserInterface and
    // MakeDisplay return objects.
    std::unique_ptr<host::UserInterface> ui_;
    std::unique_ptr<host::Display> display_;
};

}  // namespace

// Picks the wrapper class for the kind and moves the dispatch and type name into it. Forms,
// controls and Other get null here, so the caller has to handle that case.
std::unique_ptr<rt::Object> MakeWorkbookObject(AutomationHost& host, ObjectKind kind, DispatchPtr object,
                                               std::string type) {
    switch (kind) {
    case ObjectKind::Application: return MakeWrapper<ApplicationObject>(host, std::move(object), std::move(type));
    case ObjectKind::Workbooks: return MakeWrapper<WorkbooksObject>(host, std::move(object), std::move(type));
    case ObjectKind::Workbook: return MakeWrapper<WorkbookObject>(host, std::move(object), std::move(type));
    case ObjectKind::Sheets: return MakeWrapper<SheetsObject>(host, std::move(object), std::move(type));
    case ObjectKind::Worksheet: return MakeWrapper<WorksheetObject>(host, std::move(object), std::move(type));
    case ObjectKind::PageSetup: return MakeWrapper<PageSetupObject>(host, std::move(object), std::move(type));
    case ObjectKind::Shape: return MakeWrapper<ShapeObject>(host, std::move(object), std::move(type));
    case ObjectKind::FillFormat: return MakeWrapper<FillFormatObject>(host, std::move(object), std::move(type));
    case ObjectKind::OleObject: return MakeWrapper<OleObjectObject>(host, std::move(object), std::move(type));
    case ObjectKind::Window: return MakeWrapper<WindowObject>(host, std::move(object), std::move(type));
    case ObjectKind::CommandBars: return MakeWrapper<CommandBarsObject>(host, std::move(object), std::move(type));
    case ObjectKind::CommandBar: return MakeWrapper<CommandBarObject>(host, std::move(object), std::move(type));
    case ObjectKind::FileDialog: return MakeWrapper<FileDialogObject>(host, std::move(object), std::move(type));
    case ObjectKind::FileDialogFilters:
        return MakeWrapper<FileDialogFiltersObject>(host, std::move(object), std::move(type));
    case ObjectKind::UserForms:
    case ObjectKind::Form:
    case ObjectKind::Control:
    case ObjectKind::Other: return nullptr;
    }
    // Reached only for a value that is none of the enumerators listed, which also gets null.
    return nullptr;
}

}  // namespace kalvo::automation
