// Sheet controls in a file: every control holding a value becomes a text box
// of its name in the sheet's drawing, beside the pictures, at its cells; the
// reader gives the texts back as controls of those names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <random>

#include "embedded/io/xlsx_persistence.h"
#include "embedded/io/xlsx_reader.h"
#include "embedded/io/xlsx_zip.h"
#include "runtime/error.h"
#include "xlsx_hostile_files.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::TempFolder;
using Kind = EmbeddedOleObject::Kind;

EmbeddedOleObject& Add(SheetData& data, const std::string& name, Kind kind, std::optional<host::CellArea> anchor,
                       const rt::Variant& value) {
    EmbeddedOleObject& control = data.Controls().emplace_back(name, kind);
    if (anchor) control.SetAnchor(*anchor);
    control.SetValue(value);
    return control;
}

host::CellArea Cell(int32_t row, int32_t column) { return {row, column, row, column}; }

// A workbook of one visible sheet, "Data", without controls yet.
WorkbookImage OneSheet() {
    WorkbookImage image;
    image.sheets.push_back({"Data", host::xlSheetVisible, {}});
    return image;
}

// Sheet "Project": no picture, so the writer adds its drawing part. Sheet
// "Logo": a picture, so the text box joins libxlsxwriter's drawing.
WorkbookImage Sample(const TempFolder& folder) {
    WorkbookImage image;
    image.sheets.push_back({"Project", host::xlSheetVisible, {}});
    image.sheets.push_back({"Logo", host::xlSheetVisible, {}});
    SheetData& project = image.sheets[0].data;
    project.Set(1, 1, rt::Variant("Client"));
    project.Merge({3, 2, 3, 4});
    Add(project, "txtCliNam", Kind::TextBox, Cell(3, 2), rt::Variant("Harbour & <Co> \"Ltd\""));
    Add(project, "chkYesNo1", Kind::CheckBox, Cell(3, 6), rt::Variant(true));
    Add(project, "chkYesNo2", Kind::CheckBox, Cell(4, 6), rt::Variant(false));
    Add(project, "chkYesNo3", Kind::CheckBox, Cell(5, 6), rt::Null);          // no value: not written
    Add(project, "txtEmpty", Kind::TextBox, Cell(5, 2), rt::Variant(""));     // no value: not written
    Add(project, "txtLoose", Kind::TextBox, std::nullopt, rt::Variant("x"));  // no place: not written
    Add(project, "txtLines", Kind::TextBox, Cell(6, 2), rt::Variant("one\r\ntwo\x01"));
    const auto png = testing::MakePng(40, 20);
    testing::WriteBytes(folder.File("logo.png"), std::string(png.begin(), png.end()));
    SheetData& logo = image.sheets[1].data;
    logo.Shapes().emplace_back("picLogo", 0, 0, 60, 30).Fill().UserPicture(folder.File("logo.png"));
    Add(logo, "txtSheNum", Kind::TextBox, Cell(4, 1), rt::Variant("1"));
    return image;
}

struct Shown {
    std::string name;
    std::string text;
    std::optional<host::CellArea> anchor;
    friend bool operator==(const Shown&, const Shown&) = default;
};

std::vector<Shown> ShownOf(const SheetData& data) {
    std::vector<Shown> shown;
    for (const EmbeddedOleObject& control : data.Controls()) {
        EXPECT_EQ(control.ControlKind(), Kind::TextBox) << control.Name();
        shown.push_back({control.Name(), control.Text(), control.Anchor()});
    }
    return shown;
}

TEST(XlsxControls, ControlsHoldingAValueComeBackAsTextBoxesOfTheirNames) {
    TempFolder folder;
    XlsxPersistence files;
    const WorkbookImage image = Sample(folder);
    files.Write(folder.File("book.xlsx"), image);
    const WorkbookImage back = files.Read(folder.File("book.xlsx"));
    ASSERT_EQ(back.sheets.size(), 2u);
    EXPECT_EQ(ShownOf(back.sheets[0].data),
              (std::vector<Shown>{{"txtCliNam", "Harbour & <Co> \"Ltd\"", Cell(3, 2)},
                                  {"chkYesNo1", "\xE2\x9C\x93", Cell(3, 6)},
                                  {"chkYesNo2", "", Cell(4, 6)},
                                  {"txtLines", "one\ntwo\x01", Cell(6, 2)}}));
    EXPECT_EQ(back.sheets[0].data.Get(1, 1), rt::Variant("Client"));
    const SheetData& logo = back.sheets[1].data;
    ASSERT_EQ(logo.Shapes().size(), 1u);
    EXPECT_EQ(logo.Shapes()[0].Name(), "picLogo");
    EXPECT_EQ(logo.Shapes()[0].FillState().PictureBytes(), image.sheets[1].data.Shapes()[0].FillState().PictureBytes());
    EXPECT_EQ(ShownOf(logo), (std::vector<Shown>{{"txtSheNum", "1", Cell(4, 1)}}));
}

// What another reader finds: a text box (txBox) named as the control over
// the control's cells (a merged area as a whole), in a drawing part the
// package declares.
TEST(XlsxControls, ThePackageCarriesNamedTextBoxesOverTheControlsCells) {
    TempFolder folder;
    XlsxPersistence().Write(folder.File("book.xlsx"), Sample(folder));
    const auto parts = xlsx::ReadZip(testing::ReadBytes(folder.File("book.xlsx")), {});
    const std::string& types = parts.at("[Content_Types].xml");
    EXPECT_THAT(types, HasSubstr("PartName=\"/xl/drawings/drawing2.xml\" "
                                 "ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\""));
    EXPECT_THAT(parts.at("xl/worksheets/sheet1.xml"), HasSubstr("<drawing r:id=\"rId1\"/></worksheet>"));
    EXPECT_THAT(parts.at("xl/worksheets/_rels/sheet1.xml.rels"), HasSubstr("Target=\"../drawings/drawing2.xml\""));
    const std::string& project = parts.at("xl/drawings/drawing2.xml");
    EXPECT_THAT(project, HasSubstr("<xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>2</xdr:row>"
                                   "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>4</xdr:col>"
                                   "<xdr:colOff>0</xdr:colOff><xdr:row>3</xdr:row>"));
    EXPECT_THAT(project, HasSubstr("<xdr:cNvPr id=\"1\" name=\"txtCliNam\"/><xdr:cNvSpPr txBox=\"1\"/>"));
    EXPECT_THAT(project, HasSubstr("<a:t>Harbour &amp; &lt;Co&gt; \"Ltd\"</a:t>"));
    EXPECT_THAT(project, HasSubstr("<a:t>one</a:t></a:r></a:p><a:p><a:r><a:rPr sz=\"900\"/><a:t>two_x0001_</a:t>"));
    EXPECT_THAT(project, Not(HasSubstr("txtEmpty")));
    EXPECT_THAT(project, Not(HasSubstr("txtLoose")));
    EXPECT_THAT(project, Not(HasSubstr("chkYesNo3")));
    const std::string& logo = parts.at("xl/drawings/drawing1.xml");
    EXPECT_THAT(logo, HasSubstr("<xdr:pic>"));
    EXPECT_THAT(logo, HasSubstr("<xdr:cNvPr id=\"3\" name=\"txtSheNum\"/>"));  // after the picture's ids
}

// A file with no controls is written by libxlsxwriter alone, as before.
TEST(XlsxControls, AWorkbookWithoutValuesGetsNoDrawing) {
    TempFolder folder;
    WorkbookImage image = OneSheet();
    Add(image.sheets[0].data, "txtEmpty", Kind::TextBox, Cell(1, 1), rt::Variant(""));
    XlsxPersistence().Write(folder.File("book.xlsx"), image);
    const auto parts = xlsx::ReadZip(testing::ReadBytes(folder.File("book.xlsx")), {});
    EXPECT_EQ(parts.count("xl/drawings/drawing1.xml"), 0u);
    EXPECT_TRUE(XlsxPersistence().Read(folder.File("book.xlsx")).sheets[0].data.Controls().empty());
}

// Text boxes of other producers: the first of a name counts, a nameless one
// is skipped, an anchor outside the sheet leaves the control without a cell,
// and the text's paragraphs and breaks are lines.
TEST(XlsxControls, TextBoxesOfOtherFilesAreReadByName) {
    const std::string anchors =
        testing::TextBoxAnchor("txtA", "2", "4", "first &amp; only") + testing::TextBoxAnchor("TXTA", "0", "0", "later") +
        testing::TextBoxAnchor("", "0", "0", "nameless") + testing::TextBoxAnchor("txtFar", "16384", "0", "far") +
        testing::TextBoxAnchor("txtBad", "x", "1", "_x0041_") +
        "<xdr:absoluteAnchor><xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"9\" name=\"txtLines\"/></xdr:nvSpPr><xdr:txBody>"
        "<a:p><a:r><a:t>a</a:t></a:r><a:br/><a:r><a:t>b</a:t></a:r></a:p><a:p/></xdr:txBody></xdr:sp>"
        "</xdr:absoluteAnchor>";
    const WorkbookImage image = xlsx::ReadWorkbookBytes(testing::WithDrawing(anchors), "other.xlsx");
    EXPECT_EQ(ShownOf(image.sheets[0].data), (std::vector<Shown>{{"txtA", "first & only", Cell(5, 3)},
                                                                 {"txtFar", "far", std::nullopt},
                                                                 {"txtBad", "A", std::nullopt},
                                                                 {"txtLines", "a\nb\n", std::nullopt}}));
}

TEST(XlsxControls, AControlTextThatIsNoUtf8IsRefusedBeforeWriting) {
    TempFolder folder;
    WorkbookImage image = OneSheet();
    Add(image.sheets[0].data, "txtBad", Kind::TextBox, Cell(1, 1), rt::Variant("\xFF"));
    try {
        XlsxPersistence().Write(folder.File("book.xlsx"), image);
        ADD_FAILURE() << "written";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::errHostRefused);
        EXPECT_THAT(e.Description(), HasSubstr("control 'txtBad' on Data: its text is not valid UTF-8"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("book.xlsx")));
}

// A name has no escape of its own in the drawing: a character XML cannot
// carry (it would be written as "&#27;", which no reader accepts) is left out.
TEST(XlsxControls, AControlNameKeepsOnlyWhatXmlCarries) {
    TempFolder folder;
    WorkbookImage image = OneSheet();
    Add(image.sheets[0].data, "txt\x1b[2J\x01Name\x7f", Kind::TextBox, Cell(1, 1), rt::Variant("x"));
    XlsxPersistence().Write(folder.File("book.xlsx"), image);
    const auto parts = xlsx::ReadZip(testing::ReadBytes(folder.File("book.xlsx")), {});
    const std::string& drawing = parts.at("xl/drawings/drawing1.xml");
    EXPECT_THAT(drawing, HasSubstr("name=\"txt[2JName\x7f\""));
    EXPECT_THAT(drawing, Not(HasSubstr("&#")));
    EXPECT_EQ(ShownOf(XlsxPersistence().Read(folder.File("book.xlsx")).sheets[0].data),
              (std::vector<Shown>{{"txt[2JName\x7f", "x", Cell(1, 1)}}));
}

// A disk that fills while the text boxes are added (the package without them
// fits, with them not): the reason is told, and nothing is left behind.
TEST(XlsxControls, AFullDiskWhileAddingTheControlsSaysSo) {
    TempFolder folder;
    const std::string disk = folder.File("disk");
    std::filesystem::create_directory(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a small disk here";
    WorkbookImage image = OneSheet();
    std::mt19937 random(7);
    for (int32_t row = 1; row <= 20; ++row) {
        std::string text(20000, ' ');
        for (char& c : text) c = static_cast<char>('a' + random() % 26);  // does not deflate much
        Add(image.sheets[0].data, "txt" + std::to_string(row), Kind::TextBox, Cell(row, 1), rt::Variant(text));
    }
    std::string why;
    try {
        XlsxPersistence().Write(disk + "/book.xlsx", image);
    } catch (const rt::Error& e) {
        why = e.Description();
    }
    const bool empty = std::filesystem::is_empty(disk);
    umount2(disk.c_str(), MNT_DETACH);
    EXPECT_THAT(why, HasSubstr("The file could not be written (text boxes and merged areas): "));
    EXPECT_THAT(why, HasSubstr(": No space left on device."));
    EXPECT_TRUE(empty);
}

}  // namespace
}  // namespace kalvo::embedded
