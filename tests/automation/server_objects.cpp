// What each object of the test server answers: the members of the
// platform's object model that the library uses, forwarded to the embedded
// host's objects.
#include <optional>

#include "host/application.h"
#include "host/forms.h"
#include "host/window.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "server_members.h"
#include "test_server.h"

namespace kalvo::testing {

namespace {

using namespace members;

// A Range of a sheet of the workbook: a value, new for every use.
rt::Variant RangeValue(TestServer& server, host::Range range, const rt::Object* workbook) {
    // Each call makes a new transient object. `range` is captured by value, so every closure holds
    // its own copy of the host::Range.
    ServerObject& o = server.MakeTransient("Range");
    // Records the owning workbook on the value, just as the Worksheet and Workbook objects do.
    o.SetWorkbook(workbook);
    Prop(
        o, "Value", [range] { return range.Value(); }, [range](const rt::Variant& v) { range.SetValue(v); });
    Prop(o, "Row", [range] { return range.Row(); });
    Prop(o, "Column", [range] { return range.Column(); });
    // Count is the number of cells, not rows; for example, a 3-row by 4-column range gives 12.
    Prop(o, "Count", [range] { return range.RowCount() * range.ColumnCount(); });
    // Rows and Columns support only Count. Any item lookup throws errNoMember.
    Prop(o, "Rows", [&server, range] {
        return Collection(
            server, "Range", [range] { return range.RowCount(); },
            [](const rt::Variant&) -> rt::Variant { throw rt::Error(rt::errNoMember); });
    });
    Prop(o, "Columns", [&server, range] {
        return Collection(
            server, "Range", [range] { return range.ColumnCount(); },
            [](const rt::Variant&) -> rt::Variant { throw rt::Error(rt::errNoMember); });
    });
    // End builds a further Range value from the host's End result, using the direction from
    // argument 0 (via CLng) and keeping the same workbook.
    Method(o, "End", [&server, range, workbook](ServerCall& c) {
        return RangeValue(server, range.End(rt::CLng(c.Arg(0))), workbook);
    });
    Action(o, "Activate", [range](ServerCall&) { range.Activate(); });
    return Obj(o);
}

// The `server` parameter is unused here; the cast at the end only silences the warning.
void DescribeApplication(TestServer& server, ServerObject& o, host::Application& a) {
    o.SetTypeName("Application");
    // Name always returns this fixed string, whatever the host is.
    Prop(o, "Name", [] { return "Microsoft Excel"; });
    // Hwnd always reads 0.
    Prop(o, "Hwnd", [] { return int32_t{0}; });
    Prop(
        o, "ScreenUpdating", [&a] { return a.ScreenUpdating(); }, [&a](auto& v) { a.SetScreenUpdating(rt::CBool(v)); });
    Prop(
        o, "DisplayAlerts", [&a] { return a.DisplayAlerts(); }, [&a](auto& v) { a.SetDisplayAlerts(rt::CBool(v)); });
    Prop(
        o, "EnableEvents", [&a] { return a.EnableEvents(); }, [&a](auto& v) { a.SetEnableEvents(rt::CBool(v)); });
    Prop(
        o, "Interactive", [&a] { return a.Interactive(); }, [&a](auto& v) { a.SetInteractive(rt::CBool(v)); });
    Prop(
        o, "DisplayFullScreen", [&a] { return a.DisplayFullScreen(); },
        [&a](auto& v) { a.SetDisplayFullScreen(rt::CBool(v)); });
    Prop(
        o, "WindowState", [&a] { return a.WindowState(); }, [&a](auto& v) { a.SetWindowState(rt::CLng(v)); });
    // CutCopyMode passes the Variant unconverted, so both booleans and numbers reach the host as
    // given.
    Prop(
        o, "CutCopyMode", [&a] { return a.CutCopyMode(); }, [&a](auto& v) { a.SetCutCopyMode(v); });
    Prop(
        o, "PrintCommunication", [&a] { return a.PrintCommunication(); },
        [&a](auto& v) { a.SetPrintCommunication(rt::CBool(v)); });
    Prop(o, "CommandBars", [&a] { return Obj(a.CommandBars()); });
    Method(o, "ExecuteExcel4Macro", [&a](ServerCall& c) { return a.ExecuteExcel4Macro(rt::CStr(c.Arg(0))); });
    // EarliestTime (position 0) is converted with CDate, and Procedure (position 1) with CStr.
    Action(o, "OnTime",
           [&a](ServerCall& c) { a.OnTime(rt::CDate(c.Arg(0, "EarliestTime")), rt::CStr(c.Arg(1, "Procedure"))); });
    // Only the exact string "NOW()" is accepted. Any other text, such as "now()" or "=NOW()",
    // throws errTypeMismatch; the accepted case returns the host's Now().
    Method(o, "Evaluate", [&a](ServerCall& c) {
        if (rt::CStr(c.Arg(0)) != "NOW()") throw rt::Error(rt::errTypeMismatch);
        return rt::Variant(a.Now());
    });
    // Reads arguments at positions 0, 1 and 3, or by their names. Anything at position 2 is not
    // read.
    Method(o, "GetSaveAsFilename", [&a](ServerCall& c) {
        return a.GetSaveAsFilename(rt::CStr(c.Arg(0, "InitialFileName")), rt::CStr(c.Arg(1, "FileFilter")),
                                   rt::CStr(c.Arg(3, "Title")));
    });
    Method(o, "FileDialog", [&a](ServerCall& c) { return Obj(a.FileDialog(rt::CLng(c.Arg(0)))); });
    Method(o, "InchesToPoints", [&a](ServerCall& c) { return a.InchesToPoints(rt::CDbl(c.Arg(0))); });
    Prop(o, "UsableWidth", [&a] { return a.UsableWidth(); });
    Prop(o, "UsableHeight", [&a] { return a.UsableHeight(); });
    Prop(o, "PathSeparator", [&a] { return a.PathSeparator(); });
    // These forward whatever the host returns, wrapped with Obj.
    Prop(o, "ActiveWorkbook", [&a] { return Obj(a.ActiveWorkbook()); });
    Prop(o, "ActiveSheet", [&a] { return Obj(a.ActiveSheet()); });
    Prop(o, "ActiveWindow", [&a] { return Obj(a.ActiveWindow()); });
    Prop(o, "Workbooks", [&a] { return Obj(a.Workbooks()); });
    Prop(o, "Sheets", [&a] { return Obj(a.Sheets()); });
    Prop(o, "Worksheets", [&a] { return Obj(a.Worksheets()); });
    (void)server;
}

// SetWorkbook(&b) marks this object as belonging to b, the same pointer that worksheets and ranges
// of b record.
void DescribeWorkbook(ServerObject& o, host::Workbook& b) {
    o.SetTypeName("Workbook");
    o.SetWorkbook(&b);
    Prop(o, "Name", [&b] { return b.Name(); });
    Prop(o, "Path", [&b] { return b.Path(); });
    Prop(o, "Sheets", [&b] { return Obj(b.Sheets()); });
    Prop(o, "Worksheets", [&b] { return Obj(b.Worksheets()); });
    Prop(o, "Application", [&b] { return Obj(b.Application()); });
    Action(o, "Activate", [&b](ServerCall&) { b.Activate(); });
    Action(o, "Save", [&b](ServerCall&) { b.Save(); });
    // FileFormat is optional. When it is absent, SaveAs receives nullopt instead of a number.
    Action(o, "SaveAs", [&b](ServerCall& c) {
        std::optional<int32_t> format;
        if (c.Has(1, "FileFormat")) format = rt::CLng(c.Arg(1, "FileFormat"));
        b.SaveAs(rt::CStr(c.Arg(0, "Filename")), format);
    });
    // SaveChanges stays nullopt unless it is given. The host's Close result is returned as the
    // call's value.
    Method(o, "Close", [&b](ServerCall& c) {
        std::optional<bool> save;
        if (c.Has(0, "SaveChanges")) save = rt::CBool(c.Arg(0, "SaveChanges"));
        return rt::Variant(b.Close(save));
    });
}

void DescribeSheets(TestServer& server, ServerObject& o, host::Sheets& s) {
    o.SetTypeName("Sheets");
    Prop(o, "Count", [&s] { return s.Count(); });
    // A scalar key returns one sheet; an array key returns a group object instead.
    Method(o, "", [&s, &server](ServerCall& c) -> rt::Variant {
        const rt::Variant& key = c.Arg(0);
        // A string key looks the sheet up by name; any other scalar goes through CLng as an index.
        if (!key.IsArray()) return Obj(key.IsString() ? s.Item(key.AsString()) : s.Item(rt::CLng(key)));
        // Sheets(Array(...)): a group to select.
        std::vector<std::string> names;
        const rt::Array& list = key.AsArray();
        // The loop runs from LBound to UBound inclusive, converting each element with CStr. For
        // example, Array("A", "B") with LBound 0 gives {"A", "B"}.
        for (int32_t i = list.LBound(); i <= list.UBound(); ++i) names.push_back(rt::CStr(list.At(i)));
        // The group has only Select. The names are captured by copy, while `s` is captured by
        // reference and must outlive the group.
        ServerObject& group = server.MakeTransient("Sheets");
        Action(group, "Select", [&s, names](ServerCall&) { s.Select(names); });
        return Obj(group);
    });
}

void DescribeWorksheet(TestServer& server, ServerObject& o, host::Worksheet& w) {
    o.SetTypeName("Worksheet");
    // The parent workbook is fetched once and shared by this object and every Range it hands out.
    const rt::Object* book = &w.Parent();
    o.SetWorkbook(book);
    Prop(
        o, "Name", [&w] { return w.Name(); }, [&w](auto& v) { w.SetName(rt::CStr(v)); });
    Prop(
        o, "Visible", [&w] { return w.Visible(); }, [&w](auto& v) { w.SetVisible(rt::CLng(v)); });
    Action(o, "Activate", [&w](ServerCall&) { w.Activate(); });
    Action(o, "Select", [&w](ServerCall&) { w.Select(); });
    Method(o, "Delete", [&w](ServerCall&) { return rt::Variant(w.Delete()); });
    Action(o, "Copy", [&w](ServerCall& c) {
        // A dynamic_cast that fails, or that is given a null pointer, yields null. So an After
        // argument that is not a host::Worksheet ends in errTypeMismatch.
        auto* after = dynamic_cast<host::Worksheet*>(c.Arg(0, "After").AsObject());
        if (after == nullptr) throw rt::Error(rt::errTypeMismatch);
        w.Copy(*after);
    });
    Prop(o, "Parent", [&w] { return Obj(w.Parent()); });
    // Index searches the parent's sheets from 1 to Count, comparing addresses. It returns the
    // 1-based position (the third sheet gives 3), or 0 when the sheet is not found.
    Prop(o, "Index", [&w] {
        host::Sheets& sheets = w.Parent().Sheets();
        for (int32_t i = 1; i <= sheets.Count(); ++i)
            if (&sheets.Item(i) == &w) return i;
        return int32_t{0};
    });
    // Range takes an address string. Cells takes a row and a column, both converted with CLng.
    Method(o, "Range",
           [&server, &w, book](ServerCall& c) { return RangeValue(server, w.Range(rt::CStr(c.Arg(0))), book); });
    Method(o, "Cells", [&server, &w, book](ServerCall& c) {
        return RangeValue(server, w.Cells(rt::CLng(c.Arg(0)), rt::CLng(c.Arg(1))), book);
    });
    // Count always reads 0, yet item lookup by name (via CStr) still reaches the host, so shapes
    // can be found even though none are counted.
    Prop(o, "Shapes", [&server, &w] {
        return Collection(
            server, "Shapes", [] { return int32_t{0}; },
            [&w](const rt::Variant& name) { return Obj(w.Shapes(rt::CStr(name))); });
    });
    Method(o, "OLEObjects", [&w](ServerCall& c) { return Obj(w.OLEObjects(rt::CStr(c.Arg(0)))); });
    Prop(o, "PageSetup", [&w] { return Obj(w.PageSetup()); });
    // Type and Filename are always read. Each optional field is set only when its argument is
    // present, so absent ones keep FixedFormatExport's own defaults.
    Action(o, "ExportAsFixedFormat", [&w](ServerCall& c) {
        host::FixedFormatExport options;
        options.type = rt::CLng(c.Arg(0, "Type"));
        options.fileName = rt::CStr(c.Arg(1, "Filename"));
        if (c.Has(2, "Quality")) options.quality = rt::CLng(c.Arg(2, "Quality"));
        if (c.Has(3, "IncludeDocProperties"))
            options.includeDocProperties = rt::CBool(c.Arg(3, "IncludeDocProperties"));
        if (c.Has(4, "IgnorePrintAreas")) options.ignorePrintAreas = rt::CBool(c.Arg(4, "IgnorePrintAreas"));
        if (c.Has(5, "OpenAfterPublish")) options.openAfterPublish = rt::CBool(c.Arg(5, "OpenAfterPublish"));
        w.ExportAsFixedFormat(options);
    });
}

// Zoom and the FitToPages properties pass the Variant unconverted, so a boolean or a number
// reaches the host as given.
void DescribePageSetup(ServerObject& o, host::PageSetup& p) {
    o.SetTypeName("PageSetup");
    Prop(
        o, "Zoom", [&p] { return p.Zoom(); }, [&p](auto& v) { p.SetZoom(v); });
    Prop(
        o, "FitToPagesWide", [&p] { return p.FitToPagesWide(); }, [&p](auto& v) { p.SetFitToPagesWide(v); });
    Prop(
        o, "FitToPagesTall", [&p] { return p.FitToPagesTall(); }, [&p](auto& v) { p.SetFitToPagesTall(v); });
    Prop(
        o, "PaperSize", [&p] { return p.PaperSize(); }, [&p](auto& v) { p.SetPaperSize(rt::CLng(v)); });
    Prop(
        o, "Orientation", [&p] { return p.Orientation(); }, [&p](auto& v) { p.SetOrientation(rt::CLng(v)); });
    Prop(
        o, "CenterHorizontally", [&p] { return p.CenterHorizontally(); },
        [&p](auto& v) { p.SetCenterHorizontally(rt::CBool(v)); });
    Prop(
        o, "CenterVertically", [&p] { return p.CenterVertically(); },
        [&p](auto& v) { p.SetCenterVertically(rt::CBool(v)); });
    Prop(
        o, "LeftMargin", [&p] { return p.LeftMargin(); }, [&p](auto& v) { p.SetLeftMargin(rt::CDbl(v)); });
    Prop(
        o, "RightMargin", [&p] { return p.RightMargin(); }, [&p](auto& v) { p.SetRightMargin(rt::CDbl(v)); });
    Prop(
        o, "TopMargin", [&p] { return p.TopMargin(); }, [&p](auto& v) { p.SetTopMargin(rt::CDbl(v)); });
    Prop(
        o, "BottomMargin", [&p] { return p.BottomMargin(); }, [&p](auto& v) { p.SetBottomMargin(rt::CDbl(v)); });
    Prop(
        o, "PrintGridlines", [&p] { return p.PrintGridlines(); }, [&p](auto& v) { p.SetPrintGridlines(rt::CBool(v)); });
    Prop(
        o, "PrintArea", [&p] { return p.PrintArea(); }, [&p](auto& v) { p.SetPrintArea(rt::CStr(v)); });
    Prop(
        o, "PrintTitleRows", [&p] { return p.PrintTitleRows(); }, [&p](auto& v) { p.SetPrintTitleRows(rt::CStr(v)); });
    Prop(
        o, "LeftHeader", [&p] { return p.LeftHeader(); }, [&p](auto& v) { p.SetLeftHeader(rt::CStr(v)); });
    Prop(
        o, "RightHeader", [&p] { return p.RightHeader(); }, [&p](auto& v) { p.SetRightHeader(rt::CStr(v)); });
}

void DescribeOleObject(TestServer& server, ServerObject& o, host::OleObject& ole) {
    o.SetTypeName("OLEObject");
    Prop(o, "Name", [&ole] { return ole.Name(); });
    // The control inside: a value object of the control's own type.
    Prop(o, "Object", [&server, &ole] {
        // Each read makes a new transient object, typed with the OLE object's own type name, whose
        // Text and Value forward to `ole`.
        ServerObject& inner = server.MakeTransient(ole.TypeName());
        Prop(
            inner, "Text", [&ole] { return ole.Text(); }, [&ole](auto& v) { ole.SetText(rt::CStr(v)); });
        Prop(
            inner, "Value", [&ole] { return ole.Value(); }, [&ole](auto& v) { ole.SetValue(v); });
        return Obj(inner);
    });
}

// Each branch sets a type name. When nothing matches, the name is left untouched, and Describe
// relies on that to go on to forms and controls.
void DescribeApplicationParts(TestServer& server, ServerObject& o, rt::Object& e) {
    // The branches capture raw pointers by value, so the host objects must outlive the server
    // object.
    if (auto* window = dynamic_cast<host::Window*>(&e)) {
        o.SetTypeName("Window");
        Prop(
            o, "DisplayHeadings", [window] { return window->DisplayHeadings(); },
            [window](auto& v) { window->SetDisplayHeadings(rt::CBool(v)); });
    } else if (auto* bars = dynamic_cast<host::CommandBars*>(&e)) {
        o.SetTypeName("CommandBars");
        // The default member looks bars up by name only, converted with CStr.
        Method(o, "", [bars](ServerCall& c) { return Obj(bars->Item(rt::CStr(c.Arg(0)))); });
    } else if (auto* bar = dynamic_cast<host::CommandBar*>(&e)) {
        o.SetTypeName("CommandBar");
        Prop(o, "Name", [bar] { return bar->Name(); });
        Prop(
            o, "Enabled", [bar] { return bar->Enabled(); }, [bar](auto& v) { bar->SetEnabled(rt::CBool(v)); });
    } else if (auto* dialog = dynamic_cast<host::FileDialog*>(&e)) {
        o.SetTypeName("FileDialog");
        auto& d = *dialog;
        Prop(
            o, "Title", [&d] { return d.Title(); }, [&d](auto& v) { d.SetTitle(rt::CStr(v)); });
        Prop(
            o, "AllowMultiSelect", [&d] { return d.AllowMultiSelect(); },
            [&d](auto& v) { d.SetAllowMultiSelect(rt::CBool(v)); });
        Prop(
            o, "InitialFileName", [&d] { return d.InitialFileName(); },
            [&d](auto& v) { d.SetInitialFileName(rt::CStr(v)); });
        Prop(
            o, "InitialView", [&d] { return d.InitialView(); }, [&d](auto& v) { d.SetInitialView(rt::CLng(v)); });
        Prop(o, "Filters", [&d] { return Obj(d.Filters()); });
        Method(o, "Show", [&d](ServerCall&) { return rt::Variant(d.Show()); });
        // Each read gives a new collection; items are looked up by CLng index and returned as
        // plain values.
        Prop(o, "SelectedItems", [&server, &d] {
            return Collection(
                server, "FileDialogSelectedItems", [&d] { return d.SelectedCount(); },
                [&d](const rt::Variant& i) { return rt::Variant(d.SelectedItem(rt::CLng(i))); });
        });
    } else if (auto* filters = dynamic_cast<host::FileDialogFilters*>(&e)) {
        o.SetTypeName("FileDialogFilters");
        Action(o, "Clear", [filters](ServerCall&) { filters->Clear(); });
        // Add takes two strings, at positions 0 and 1.
        Action(o, "Add", [filters](ServerCall& c) { filters->Add(rt::CStr(c.Arg(0)), rt::CStr(c.Arg(1))); });
        Prop(o, "Count", [filters] { return filters->Count(); });
    } else if (auto* shape = dynamic_cast<host::Shape*>(&e)) {
        o.SetTypeName("Shape");
        Prop(o, "Name", [shape] { return shape->Name(); });
        Prop(o, "Fill", [shape] { return Obj(shape->Fill()); });
    } else if (auto* fill = dynamic_cast<host::FillFormat*>(&e)) {
        o.SetTypeName("FillFormat");
        Action(o, "UserPicture", [fill](ServerCall& c) { fill->UserPicture(rt::CStr(c.Arg(0))); });
    } else if (auto* page = dynamic_cast<host::PageSetup*>(&e)) {
        DescribePageSetup(o, *page);
    } else if (auto* ole = dynamic_cast<host::OleObject*>(&e)) {
        DescribeOleObject(server, o, *ole);
    }
}

}  // namespace

// Forms and controls: server_forms.cpp.
void DescribeFormsPart(TestServer& server, ServerObject& o, rt::Object& embedded);

// The dynamic_cast chain is tried in order, and the first match wins. Anything that is none of
// these falls through to the application parts and then the forms.
void TestServer::Describe(ServerObject& o, rt::Object& embedded) {
    if (auto* app = dynamic_cast<host::Application*>(&embedded)) {
        DescribeApplication(*this, o, *app);
    } else if (auto* books = dynamic_cast<host::Workbooks*>(&embedded)) {
        o.SetTypeName("Workbooks");
        auto& b = *books;
        Prop(o, "Count", [&b] { return b.Count(); });
        // A string key looks the workbook up by name; any other key goes through CLng.
        Method(o, "", [&b](ServerCall& c) {
            const rt::Variant& key = c.Arg(0);
            return Obj(key.IsString() ? b.Item(key.AsString()) : b.Item(rt::CLng(key)));
        });
        Method(o, "Add", [&b](ServerCall& c) {
            // Argument 0 is optional; when absent, Add receives nullopt.
            return Obj(b.Add(c.Has(0) ? std::optional<int32_t>(rt::CLng(c.Arg(0))) : std::nullopt));
        });
        Method(o, "Open", [&b](ServerCall& c) {
            // ReadOnly is true only when it is present and CBool gives true; an absent ReadOnly
            // means false.
            return Obj(b.Open(rt::CStr(c.Arg(0, "Filename")), c.Has(1, "ReadOnly") && rt::CBool(c.Arg(1, "ReadOnly"))));
        });
    } else if (auto* book = dynamic_cast<host::Workbook*>(&embedded)) {
        DescribeWorkbook(o, *book);
    } else if (auto* sheets = dynamic_cast<host::Sheets*>(&embedded)) {
        DescribeSheets(*this, o, *sheets);
    } else if (auto* sheet = dynamic_cast<host::Worksheet*>(&embedded)) {
        DescribeWorksheet(*this, o, *sheet);
    } else {
        DescribeApplicationParts(*this, o, embedded);
        // An empty type name means no application part matched, so the object is then offered to
        // the forms describer.
        if (o.TypeName().empty()) DescribeFormsPart(*this, o, embedded);
    }
}

}  // namespace kalvo::testing
