// The embedded objects of the templates: the 29 controls and the logo shape
// of the two summary templates and their copies, each control on a labelled
// cell; and their rebuilding for a workbook read from a file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "embedded/persistence.h"
#include "template/sheet_objects.h"
#include "template/template_layout.h"
#include "template_fixture.h"

namespace kalvo::testing {
namespace {

using embedded::EmbeddedOleObject;
using embedded::SheetData;

std::vector<std::string> ExpectedControlNames() {
    std::vector<std::string> names{"txtCliNam", "txtProNum", "txtDocNum", "txtProTit", "txtStrNam",
                                   "txtStrTyp", "txtStrMem", "txtLocGri", "txtMemDes"};
    for (int n = 1; n <= 3; ++n)
        for (const char* field : {"chkYesNo", "txtRevNum", "txtPreBy", "txtPreDat", "txtCheBy", "txtCheDat"})
            names.push_back(field + std::to_string(n));
    names.push_back("txtSheNum");
    names.push_back("txtTotSheNum");
    return names;
}

// The text that labels a cell: the nearest text to its left in its row, or
// above it in its column (the heading of a revision column).
std::string LabelOf(const SheetData& data, const host::CellArea& cell) {
    for (int32_t column = cell.left - 1; column >= 1; --column)
        if (data.Get(cell.top, column).IsString()) return data.Get(cell.top, column).AsString();
    for (int32_t row = cell.top - 1; row >= cell.top - 3 && row >= 1; --row)
        if (data.Get(row, cell.left).IsString()) return data.Get(row, cell.left).AsString();
    return {};
}

void ExpectSummaryObjects(const SheetData& data, const std::string& what) {
    const tmpl::SummaryLayout* layout = tmpl::SummaryLayoutOf(data.TemplateOrigin());
    ASSERT_NE(layout, nullptr) << what;
    const auto expected = ExpectedControlNames();
    ASSERT_EQ(data.Controls().size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        const EmbeddedOleObject& control = data.Controls()[i];
        EXPECT_EQ(control.Name(), expected[i]) << what;
        const bool tick = expected[i].rfind("chk", 0) == 0;
        EXPECT_EQ(control.ControlKind(), tick ? EmbeddedOleObject::Kind::CheckBox : EmbeddedOleObject::Kind::TextBox);
        ASSERT_TRUE(control.Anchor().has_value()) << what << " " << expected[i];
        const host::CellArea& cell = *control.Anchor();
        EXPECT_EQ(cell.RowCount() * cell.ColumnCount(), 1);
        // Below the results, on an empty bordered cell with a label.
        EXPECT_GT(cell.top, layout->TotalRow()) << expected[i];
        EXPECT_TRUE(data.Get(cell.top, cell.left).IsEmpty()) << expected[i];
        EXPECT_EQ(data.FormatAt(cell.top, cell.left).borders, embedded::kBorderAll) << expected[i];
        EXPECT_FALSE(LabelOf(data, cell).empty()) << what << " " << expected[i];
    }
    ASSERT_EQ(data.Shapes().size(), 1u) << what;
    const embedded::EmbeddedShape& logo = data.Shapes().front();
    EXPECT_EQ(logo.Name(), "picLogo");
    EXPECT_GT(logo.Left(), 0.0);
    EXPECT_GT(logo.Width(), 0.0);
    EXPECT_GT(logo.Height(), 0.0);
}

TEST_F(DefaultWorkbookTest, SummaryTemplatesCarryTheProjectControlsAndTheLogo) {
    for (const char* name : {"Master1", "Master2"}) ExpectSummaryObjects(Sheet(name).Data(), name);
    EXPECT_EQ(LabelOf(Sheet("Master1").Data(), *Sheet("Master1").Data().Controls()[0].Anchor()), "Client");
    EXPECT_EQ(LabelOf(Sheet("Master2").Data(), *Sheet("Master2").Data().Controls()[9].Anchor()), "Issued");
    for (const char* name : {"Kalvo", "Master3", "FormData"}) {
        EXPECT_TRUE(Sheet(name).Data().Controls().empty()) << name;
        EXPECT_TRUE(Sheet(name).Data().Shapes().empty()) << name;
    }
}

TEST_F(DefaultWorkbookTest, CopiesOfTheTemplatesKeepControlsLogoAndOrigin) {
    embedded::EmbeddedWorksheet& main = Sheet("Kalvo");
    for (const char* name : {"Master1", "Master2"}) {
        auto& copy = dynamic_cast<embedded::EmbeddedWorksheet&>(Sheet(name).Copy(main));
        ExpectSummaryObjects(copy.Data(), copy.Name());
        EXPECT_EQ(copy.Data().TemplateOrigin(), name);
        // Reached as the library reaches them.
        host::Worksheet& sheet = copy;
        sheet.OLEObjects("txtStrNam").SetText("Pipe rack");
        EXPECT_EQ(sheet.OLEObjects("txtStrNam").Text(), "Pipe rack");
        EXPECT_EQ(sheet.Shapes("picLogo").Name(), "picLogo");
        EXPECT_EQ(Sheet(name).OLEObjects("txtStrNam").Text(), "");  // the template keeps its own
    }
}

// A file keeps cells but not the objects: the reader's callback gives them
// back by the origin the sheet recorded, or by its own name.
TEST_F(DefaultWorkbookTest, RestorerRebuildsTheObjectsAFileCannotHold) {
    embedded::EmbeddedWorksheet& main = Sheet("Kalvo");
    Sheet("Master3").Copy(main).SetName("Out_Sheet2");
    Sheet("Master1").Copy(main).SetName("Out_Sheet1");
    embedded::WorkbookImage image = book.Image();
    for (embedded::SheetImage& sheet : image.sheets) {
        sheet.data.Controls().clear();
        sheet.data.Shapes().clear();
        sheet.data.Buttons().clear();
        if (sheet.name == "Master2") sheet.data.SetTemplateOrigin("");  // an older file
    }
    const auto restore = tmpl::TemplateObjectRestorer();
    restore(image);
    const auto find = [&](const std::string& name) -> embedded::SheetImage& {
        for (auto& sheet : image.sheets)
            if (sheet.name == name) return sheet;
        throw std::runtime_error("no sheet " + name);
    };
    ExpectSummaryObjects(find("Out_Sheet1").data, "Out_Sheet1");
    ExpectSummaryObjects(find("Master1").data, "Master1");
    ExpectSummaryObjects(find("Master2").data, "Master2");
    EXPECT_EQ(find("Master2").data.TemplateOrigin(), "Master2");
    EXPECT_TRUE(find("Out_Sheet2").data.Controls().empty());  // a copy of Master3
    ASSERT_EQ(find("Kalvo").data.Buttons().size(), 1u);
    EXPECT_EQ(find("Kalvo").data.Buttons()[0].macro, "ShowChequeredPlateForm");
    EXPECT_TRUE(find("FormData").data.Controls().empty());
    // Objects the file did keep are not doubled.
    restore(image);
    EXPECT_EQ(find("Out_Sheet1").data.Controls().size(), 29u);
    EXPECT_EQ(tmpl::AddTemplateObjects("Master1", find("Master1").data), 0);
}

// A hidden summary is saved without its print area: the restorer gives a
// summary its template's, and leaves alone one the file kept and every
// sheet that is not a summary.
TEST_F(DefaultWorkbookTest, RestorerGivesASummaryItsTemplatesPrintArea) {
    embedded::EmbeddedWorksheet& main = Sheet("Kalvo");
    Sheet("Master3").Copy(main).SetName("Out_Sheet2");
    Sheet("Master1").Copy(main).SetName("Out_Sheet1");
    const std::string master1 = Sheet("Master1").Data().PageSetup().PrintArea();
    ASSERT_FALSE(master1.empty());
    embedded::WorkbookImage image = book.Image();
    for (embedded::SheetImage& sheet : image.sheets) {
        // Master2 as a file that kept a print area of its own.
        sheet.data.PageSetup().SetPrintArea(sheet.name == "Master2" ? "A1:B2" : "");
    }
    tmpl::RestoreTemplateObjects(image);
    const std::map<std::string, std::string> expected{
        {"Kalvo", ""},         {"Out_Sheet1", master1}, {"Out_Sheet2", ""}, {"Master1", master1},
        {"Master2", "A1:B2"}, {"Master3", ""},         {"FormData", ""},
    };
    for (const embedded::SheetImage& sheet : image.sheets) {
        const auto it = expected.find(sheet.name);
        if (it != expected.end()) {
            EXPECT_EQ(sheet.data.PageSetup().PrintArea(), it->second) << sheet.name;
        }
    }
}

}  // namespace
}  // namespace kalvo::testing
