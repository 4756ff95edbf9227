// Sheets of the embedded host: names, visibility, activation events,
// Copy After, Delete, shapes, embedded controls and export records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include "embedded/host.h"
#include "runtime/error.h"
#include "support/error_number.h"
#include "runtime/msgbox.h"
#include "support/workbook_recording_sink.h"

namespace kalvo::embedded {
namespace {

using rt::Variant;

using kalvo::testing::ErrorNumberOf;

// Sheets Kalvo, Master1 and FormData sit at positions 1 to 3, and the sink records every workbook
// event the host raises.
class SheetsTest : public ::testing::Test {
protected:
    SheetsTest() : book(host.Workbooks().Create("Kalvo.xlsm", "/work")) {
        for (const char* name : {"Kalvo", "Master1", "FormData"}) book.AddSheet(name);
        host.SetEventSink(&sink);
        host.Application().SetDisplayAlerts(false);
    }

    EmbeddedHost host;
    EmbeddedWorkbook& book;
    testing::WorkbookRecordingSink sink;
};

TEST_F(SheetsTest, SheetNamesCompareWithoutLetterCase) {
    // "formdata" finds the sheet at position 3, although its letter case differs.
    EXPECT_EQ(&book.Sheets().Item("formdata"), &book.SheetAt(3));
    EXPECT_EQ(ErrorNumberOf([&] { book.Sheets().Item("Nope"); }), rt::errSubscript);
    // Position 4 lies past the three sheets, so it is a subscript error like an unknown name.
    EXPECT_EQ(ErrorNumberOf([&] { book.Sheets().Item(4); }), rt::errSubscript);
    // "KALVO" clashes with sheet 1 when letter case is ignored; "a/b" is refused because of its
    // slash.
    EXPECT_EQ(ErrorNumberOf([&] { book.SheetAt(2).SetName("KALVO"); }), rt::errHostRefused);
    EXPECT_EQ(ErrorNumberOf([&] { book.SheetAt(2).SetName("a/b"); }), rt::errHostRefused);
    book.SheetAt(2).SetName("MASTER1");  // its own name in other letters
    EXPECT_EQ(book.SheetAt(2).Name(), "MASTER1");
}

TEST_F(SheetsTest, HidingOrDeletingTheLastVisibleSheetIsRefused) {
    // After these two calls, sheet 1 is the only visible sheet.
    book.SheetAt(2).SetVisible(host::xlSheetHidden);
    book.SheetAt(3).SetVisible(host::xlSheetVeryHidden);
    EXPECT_EQ(ErrorNumberOf([&] { book.SheetAt(1).SetVisible(host::xlSheetHidden); }), rt::errHostRefused);
    EXPECT_EQ(ErrorNumberOf([&] { book.SheetAt(1).SetVisible(host::xlSheetVeryHidden); }), rt::errHostRefused);
    EXPECT_EQ(ErrorNumberOf([&] { book.SheetAt(1).Delete(); }), rt::errHostRefused);
    EXPECT_EQ(book.SheetAt(1).Visible(), host::xlSheetVisible);
    // The refused Delete leaves all three sheets in place.
    EXPECT_EQ(book.SheetCount(), 3);
    // A hidden sheet can go while a visible one stays.
    EXPECT_TRUE(book.SheetAt(2).Delete());
    EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Kalvo", "FormData"}));
}

TEST_F(SheetsTest, VisibleTrueShowsTheSheet) {
    book.SheetAt(2).SetVisible(host::xlSheetHidden);
    // The value 1 is taken as xlSheetVisible.
    book.SheetAt(2).SetVisible(1);
    EXPECT_EQ(book.SheetAt(2).Visible(), host::xlSheetVisible);
}

TEST_F(SheetsTest, ActivateRaisesSheetActivateOnlyForAnotherSheetWhileEventsAreOn) {
    // Sheet 1 is already active, so nothing is recorded.
    book.SheetAt(1).Activate();  // already active
    EXPECT_TRUE(sink.events.empty());
    book.SheetAt(2).Activate();
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].name, "SheetActivate");
    EXPECT_EQ(sink.events[0].sheet, "Master1");
    // With events off, activation still moves to the sheet, but the sink records nothing.
    host.Application().SetEnableEvents(false);
    book.SheetAt(3).Activate();
    EXPECT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(host.Application().ActiveSheet(), &book.SheetAt(3));
}

TEST_F(SheetsTest, SheetActivateRunsInsideActivate) {
    // The handler sees the new active sheet and may activate another one.
    sink.onWorkbookEvent = [&](std::string_view event, std::vector<Variant>&) {
        if (event == "SheetActivate" && host.Application().ActiveSheet()->Name() == "Master1")
            book.Sheet("Kalvo").Activate();
    };
    book.Sheet("Master1").Activate();
    EXPECT_EQ(host.Application().ActiveSheet()->Name(), "Kalvo");
    EXPECT_EQ(sink.events.size(), 2u);
}

TEST_F(SheetsTest, HiddenSheetCannotBeActivated) {
    book.SheetAt(2).SetVisible(host::xlSheetHidden);
    EXPECT_EQ(ErrorNumberOf([&] { book.SheetAt(2).Activate(); }), rt::errHostRefused);
}

TEST_F(SheetsTest, HidingTheActiveSheetActivatesTheNextVisibleOne) {
    book.SheetAt(2).Activate();
    sink.events.clear();
    // Hiding the active Master1 moves activation to the next visible sheet, FormData, and raises
    // one SheetActivate for it.
    book.SheetAt(2).SetVisible(host::xlSheetHidden);
    EXPECT_EQ(host.Application().ActiveSheet()->Name(), "FormData");
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].sheet, "FormData");
}

TEST_F(SheetsTest, CopyAfterCarriesEverythingAndIsNamedTwo) {
    EmbeddedWorksheet& master = book.Sheet("Master1");
    master.Cells(5, 13).SetValue(Variant("-"));
    CellFormat bold;
    bold.bold = true;
    bold.borders = kBorderAll;
    // The area {1, 1, 1, 5} contains cell (1, 3), which is checked bold on the copy.
    master.Data().SetFormat({1, 1, 1, 5}, bold);
    master.Data().SetColumnWidth(2, 30.0);
    master.Data().Merge({1, 1, 1, 5});
    master.AddShape("picLogo", 0, 0, 80, 40);
    master.AddTextBox("txtSheNum").SetText("1");
    master.AddCheckBox("chkYesNo1");
    master.PageSetup().SetPrintArea("A1:R42");

    // The copy goes after Kalvo, gets the first free "(n)" name, becomes active and raises
    // SheetActivate.
    host::Worksheet& copy = master.Copy(book.Sheet("Kalvo"));
    EXPECT_EQ(copy.Name(), "Master1 (2)");
    EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Kalvo", "Master1 (2)", "Master1", "FormData"}));
    EXPECT_EQ(host.Application().ActiveSheet(), &copy);
    EXPECT_EQ(sink.events.back().sheet, "Master1 (2)");
    EXPECT_EQ(copy.Cells(5, 13).Value(), Variant("-"));
    const auto& data = dynamic_cast<EmbeddedWorksheet&>(copy).Data();
    EXPECT_TRUE(data.FormatAt(1, 3).bold);
    EXPECT_EQ(data.ColumnWidth(2), 30.0);
    EXPECT_EQ(data.MergedAreas().size(), 1u);
    // The shape is found under "PICLOGO" but keeps the spelling it was added with.
    EXPECT_EQ(copy.Shapes("PICLOGO").Name(), "picLogo");
    EXPECT_EQ(copy.OLEObjects("txtSheNum").Text(), "1");
    EXPECT_EQ(copy.PageSetup().PrintArea(), "A1:R42");

    // The copy is independent of its source; a second copy is "(3)".
    copy.OLEObjects("txtSheNum").SetText("2");
    EXPECT_EQ(master.OLEObjects("txtSheNum").Text(), "1");
    EXPECT_EQ(master.Copy(book.Sheet("Kalvo")).Name(), "Master1 (3)");

    // Into another workbook the copy keeps the name while it is free there.
    host::Workbook& other = host.Application().Workbooks().Add(std::nullopt);
    // Each copy goes after sheet 1 of the new workbook, so the second one ("Master1 (2)") ends at
    // position 2, and it carries the text box value "1".
    EXPECT_EQ(master.Copy(other.Worksheets().Item(1)).Name(), "Master1");
    EXPECT_EQ(master.Copy(other.Worksheets().Item(1)).Name(), "Master1 (2)");
    EXPECT_EQ(other.Worksheets().Item(2).OLEObjects("txtSheNum").Text(), "1");
}

TEST_F(SheetsTest, CopyOfAHiddenTemplateStaysHiddenAndInactive) {
    book.Sheet("Master1").SetVisible(host::xlSheetHidden);
    sink.events.clear();
    // A hidden source gives a hidden copy that neither becomes active nor raises an event;
    // renaming it still works.
    host::Worksheet& copy = book.Sheet("Master1").Copy(book.Sheet("Kalvo"));
    EXPECT_EQ(copy.Visible(), host::xlSheetHidden);
    EXPECT_EQ(host.Application().ActiveSheet()->Name(), "Kalvo");
    EXPECT_TRUE(sink.events.empty());
    copy.SetName("Out_Sheet1");
    EXPECT_EQ(book.SheetAt(2).Name(), "Out_Sheet1");
}

TEST_F(SheetsTest, DeleteAsksWhileAlertsAreOn) {
    host.Application().SetDisplayAlerts(true);
    // With alerts on, Delete asks first; a queued vbCancel makes it return false and keeps the
    // sheet.
    host.Ui().QueueAnswer(rt::vbCancel);
    EXPECT_FALSE(book.Sheet("Master1").Delete());
    EXPECT_EQ(book.SheetCount(), 3);
    EXPECT_TRUE(book.Sheet("Master1").Delete());  // no answer queued: OK
    EXPECT_EQ(book.SheetCount(), 2);
    // One message was shown for each of the two Delete calls.
    EXPECT_EQ(host.Ui().Messages().size(), 2u);
}

TEST_F(SheetsTest, DeletingTheActiveSheetActivatesItsNeighbour) {
    book.Sheet("Master1").Activate();
    EmbeddedWorksheet& gone = book.Sheet("Master1");
    // Deleting the active Master1 activates its neighbour FormData.
    EXPECT_TRUE(gone.Delete());
    EXPECT_EQ(host.Application().ActiveSheet()->Name(), "FormData");
    // The reference kept to the deleted sheet now refuses use.
    EXPECT_EQ(ErrorNumberOf([&] { gone.Activate(); }), rt::errObjectRequired);
}

TEST_F(SheetsTest, EmbeddedControlsTakeTextAndValue) {
    EmbeddedWorksheet& out = book.Sheet("Master1");
    out.AddTextBox("txtRevNum1");
    out.AddCheckBox("chkYesNo1");
    // The text box stores the integer 2 as the text "2" and returns it as a string.
    out.OLEObjects("txtRevNum1").SetValue(Variant(int16_t{2}));
    EXPECT_EQ(out.OLEObjects("txtRevNum1").Text(), "2");
    EXPECT_EQ(out.OLEObjects("txtRevNum1").Value(), Variant("2"));
    out.OLEObjects("chkYesNo1").SetValue(Variant(true));
    EXPECT_EQ(out.OLEObjects("chkYesNo1").Value(), Variant(true));
    // A check box has no Text member, and picLogo was never added to this sheet.
    EXPECT_EQ(ErrorNumberOf([&] { out.OLEObjects("chkYesNo1").Text(); }), rt::errNoMember);
    EXPECT_EQ(ErrorNumberOf([&] { out.OLEObjects("txtNope"); }), rt::errSubscript);
    EXPECT_EQ(ErrorNumberOf([&] { out.Shapes("picLogo"); }), rt::errSubscript);
}

// What the templates give a sheet beyond cells, and what Copy After and the
// workbook image carry along.
TEST_F(SheetsTest, CopyAndImageKeepAnchorsButtonsRowHeightsFontsAndOrigin) {
    SheetData& data = book.Sheet("Master1").Data();
    // The anchor is a cell area, with the same cell as both corners.
    book.Sheet("Master1").AddTextBox("txtSheNum").SetAnchor({61, 16, 61, 16});
    data.Buttons().push_back({"btnGo", "Go", "ShowChequeredPlateForm", {6, 1, 6, 1}});
    data.SetRowHeight(3, 21.0);
    CellFormat format;
    format.fontName = "Liberation Sans";
    data.SetFormat({1, 1, 1, 1}, format);
    data.SetTemplateOrigin("Master1");
    auto& copy = dynamic_cast<EmbeddedWorksheet&>(book.Sheet("Master1").Copy(book.Sheet("Kalvo")));
    const auto image = book.Image();
    const SheetData& copied = copy.Data();
    // Both the copy and the image's second sheet are checked; the copy sits at position 2 because
    // it was placed after Kalvo.
    for (const SheetData* d : {&copied, &image.sheets[1].data}) {
        ASSERT_EQ(d->Controls().size(), 1u);
        EXPECT_EQ(d->Controls()[0].Anchor(), (host::CellArea{61, 16, 61, 16}));
        ASSERT_EQ(d->Buttons().size(), 1u);
        EXPECT_EQ(d->Buttons()[0].macro, "ShowChequeredPlateForm");
        EXPECT_EQ(d->RowHeight(3), 21.0);
        // Row 4 has no height set and cell (2, 1) has no font set; unset values stay unset instead
        // of taking defaults.
        EXPECT_FALSE(d->RowHeight(4).has_value());
        EXPECT_EQ(d->FormatAt(1, 1).fontName, "Liberation Sans");
        EXPECT_EQ(d->FormatAt(2, 1).fontName, "");
        EXPECT_EQ(d->TemplateOrigin(), "Master1");
    }
    // A text box added without SetAnchor has no anchor.
    EXPECT_FALSE(book.Sheet("FormData").AddTextBox("txtX").Anchor().has_value());
}

TEST_F(SheetsTest, UserPictureNeedsAReadablePicture) {
    const auto folder = std::filesystem::temp_directory_path() / "kalvo_workbook_picture_test";
    std::filesystem::create_directories(folder);
    const auto png = folder / "logo.png";
    const auto text = folder / "notes.txt";
    // Only the file written with these bytes is accepted as a picture.
    std::ofstream(png, std::ios::binary) << "\x89PNG\r\n\x1a\n";
    std::ofstream(text) << "not a picture";
    EmbeddedShape& shape = book.Sheet("Master1").AddShape("picLogo", 0, 0, 10, 10);
    shape.Fill().UserPicture(png.string());
    EXPECT_EQ(shape.FillState().PictureFile(), png.string());
    // A text file, a folder and a missing path are each refused.
    for (const auto& bad : {text, folder, folder / "missing.png"})
        EXPECT_EQ(ErrorNumberOf([&] { shape.Fill().UserPicture(bad.string()); }), rt::errHostRefused) << bad;
    // After the refused loads, the fill still points at the picture that loaded.
    EXPECT_EQ(shape.FillState().PictureFile(), png.string());
    std::filesystem::remove_all(folder);
}

TEST_F(SheetsTest, ExportRecordsTheSelectedGroupInTabOrderOrTheSheetAlone) {
    // The group's first named sheet, FormData, becomes active, but the export lists the group in
    // tab order.
    book.Sheets().Select({"FormData", "Master1"});
    EXPECT_EQ(host.Application().ActiveSheet()->Name(), "FormData");
    host.Application().ActiveSheet()->ExportAsFixedFormat({host::xlTypePDF, "/work/Hall A_2025.pdf"});
    book.Sheet("Kalvo").Select();
    // With Kalvo selected alone, the export records only that sheet.
    book.Sheet("Kalvo").ExportAsFixedFormat({host::xlTypePDF, "/work/one.pdf"});
    ASSERT_EQ(host.Exports().size(), 2u);
    EXPECT_EQ(host.Exports()[0].sheetNames, (std::vector<std::string>{"Master1", "FormData"}));
    EXPECT_EQ(host.Exports()[0].options.fileName, "/work/Hall A_2025.pdf");
    EXPECT_EQ(host.Exports()[1].sheetNames, (std::vector<std::string>{"Kalvo"}));
}

// Selecting a group activates its first sheet, and the library's
// SheetActivate runs inside: the group is what that handler leaves of it.
TEST_F(SheetsTest, GroupSelectionSurvivesWhatSheetActivateDoes) {
    sink.onWorkbookEvent = [&](std::string_view event, std::vector<Variant>&) {
        // Hiding FormData during the activation removes it from the group being selected.
        if (event == "SheetActivate") book.Sheet("FormData").SetVisible(host::xlSheetHidden);
    };
    book.Sheets().Select({"Master1", "FormData", "Kalvo"});
    std::vector<std::string> selected;
    for (const EmbeddedWorksheet* sheet : book.SelectedSheets()) selected.push_back(sheet->Name());
    EXPECT_EQ(selected, (std::vector<std::string>{"Master1", "Kalvo"}));

    sink.onWorkbookEvent = [&](std::string_view event, std::vector<Variant>&) {
        if (event == "SheetActivate" && host.Application().ActiveSheet()->Name() == "Master1")
            book.Sheet("Kalvo").Activate();  // the handler moves on to the main sheet
    };
    // Kalvo is selected first so that activating Master1 is a change and raises SheetActivate.
    book.Sheet("Kalvo").Select();
    book.Sheets().Select({"Master1", "Kalvo"});
    // The handler moved activation to Kalvo, and the group shrinks to that sheet alone.
    ASSERT_EQ(book.SelectedSheets().size(), 1u);
    EXPECT_EQ(book.SelectedSheets()[0]->Name(), "Kalvo");
}

// References kept to a deleted sheet, or to a sheet or the sheets of a closed
// workbook, fail as the platform's released objects do instead of quietly
// reading or writing cells nobody sees.
TEST_F(SheetsTest, DeletedSheetsAndClosedWorkbooksRefuseUse) {
    EmbeddedWorksheet& deleted = book.Sheet("Master1");
    deleted.AddTextBox("txtSheNum");
    ASSERT_TRUE(deleted.Delete());
    host::Workbook& other = host.Application().Workbooks().Add(std::nullopt);
    host::Worksheet& closedSheet = other.Worksheets().Item(1);
    ASSERT_TRUE(other.Close(false));
    // The cast gives the initializer list one element type, host::Worksheet*.
    for (host::Worksheet* sheet : {static_cast<host::Worksheet*>(&deleted), &closedSheet}) {
        SCOPED_TRACE(sheet->Name());
        const std::function<void()> uses[] = {
            [&] { sheet->Cells(1, 1).Value(); },
            [&] { sheet->Cells(1, 1).SetValue(Variant("x")); },
            [&] { sheet->Cells(1, 1).End(host::xlDown); },
            [&] { sheet->Range("A1"); },
            [&] { sheet->OLEObjects("txtSheNum"); },
            [&] { sheet->Shapes("picLogo"); },
            [&] { sheet->PageSetup(); },
            [&] { sheet->SetVisible(host::xlSheetHidden); },
            [&] { sheet->Copy(book.Sheet("Kalvo")); },
        };
        // Each use, whether it reads, writes, looks something up or copies, fails with
        // errObjectRequired.
        for (const auto& use : uses) EXPECT_EQ(ErrorNumberOf(use), rt::errObjectRequired);
    }
    EXPECT_EQ(ErrorNumberOf([&] { other.Worksheets().Count(); }), rt::errObjectRequired);
    EXPECT_EQ(ErrorNumberOf([&] { other.Sheets().Item(1); }), rt::errObjectRequired);
    // A closed workbook's sheet cannot be a Copy target either, and the refused copy adds nothing
    // to book.
    EXPECT_EQ(ErrorNumberOf([&] { book.Sheet("Kalvo").Copy(closedSheet); }), rt::errObjectRequired);
    EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Kalvo", "FormData"}));
}

TEST_F(SheetsTest, PageSetupRefusesValuesThePlatformRefuses) {
    host::PageSetup& setup = book.Sheet("Master1").PageSetup();
    // False is accepted for Zoom and for FitToPagesTall.
    setup.SetZoom(Variant(false));
    setup.SetFitToPagesTall(Variant(false));
    setup.SetPrintArea("A1:E1");
    EXPECT_EQ(setup.Zoom(), Variant(false));
    // Orientation 3, Zoom True and an area without a row number on its second cell are each
    // refused and raise errHostRefused.
    EXPECT_EQ(ErrorNumberOf([&] { setup.SetOrientation(3); }), rt::errHostRefused);
    EXPECT_EQ(ErrorNumberOf([&] { setup.SetZoom(Variant(true)); }), rt::errHostRefused);
    EXPECT_EQ(ErrorNumberOf([&] { setup.SetPrintArea("A1:E"); }), rt::errHostRefused);
}

}  // namespace
}  // namespace kalvo::embedded
