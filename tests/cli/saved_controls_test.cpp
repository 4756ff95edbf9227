// The workbook saved after Finish keeps what its output sheets show (the
// project table, the revision rows, the sheet numbers) for kalvo and for
// LibreOffice, prints no hidden template there, and `kalvo show` lists a
// sheet's controls under its cells.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "cli/files.h"
#include "cli_fixture.h"
#include "embedded/host.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/persistence.h"
#include "runtime/convert.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;

// Keeps a copy of every image the host writes.
class RecordingFiles : public embedded::WorkbookPersistence {
public:
    explicit RecordingFiles(std::vector<embedded::WorkbookImage>& written)
        : files_(cli::MakeFilePersistence()), written_(written) {}
    bool Exists(std::string_view fullPath) const override { return files_->Exists(fullPath); }
    void Write(std::string_view fullPath, const embedded::WorkbookImage& image) override {
        written_.push_back(image);
        files_->Write(fullPath, image);
    }
    embedded::WorkbookImage Read(std::string_view fullPath) const override { return files_->Read(fullPath); }

private:
    std::unique_ptr<embedded::WorkbookPersistence> files_;
    std::vector<embedded::WorkbookImage>& written_;
};

using Shown = std::pair<std::string, std::string>;  // type, value
using Controls = std::map<std::string, Shown>;

Controls ControlsOf(const embedded::WorkbookImage& image, const std::string& sheet) {
    Controls controls;
    for (const embedded::SheetImage& s : image.sheets)
        if (s.name == sheet)
            for (const embedded::EmbeddedOleObject& control : s.data.Controls())
                controls[control.Name()] = {control.TypeName(), rt::CStr(control.Value())};
    return controls;
}

class SavedControls : public CliTest {
protected:
    // What a shell command prints, through a file in the test's folder.
    std::string Shell(const std::string& command) {
        if (std::system((command + " > '" + File("shell.out") + "'").c_str()) != 0) return "";
        std::ifstream in(File("shell.out"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The shed, Finished and saved; the image as it went to the file.
    embedded::WorkbookImage SaveShed() {
        std::vector<embedded::WorkbookImage> written;
        prepareHost = [&](embedded::EmbeddedHost& host) { host.SetPersistence(std::make_unique<RecordingFiles>(written)); };
        const CliResult r = Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = File("shed.xlsx")});
        prepareHost = nullptr;
        EXPECT_EQ(r.code, 0) << r.err;
        return written.empty() ? embedded::WorkbookImage{} : written.back();
    }
};

TEST_F(SavedControls, FinishSaveAndReopenKeepTheControlsTexts) {
    const embedded::WorkbookImage saved = SaveShed();
    const embedded::WorkbookImage reopened = cli::MakeFilePersistence()->Read(File("shed.xlsx"));
    for (const std::string sheet : {"Out_Sheet1", "Out_Sheet2", "Master1", "Master2"}) {
        const Controls before = ControlsOf(saved, sheet);
        EXPECT_EQ(before.size(), 29u) << sheet;
        EXPECT_EQ(ControlsOf(reopened, sheet), before) << sheet;
    }
    const Controls out = ControlsOf(reopened, "Out_Sheet2");
    EXPECT_EQ(out.at("txtCliNam"), Shown("TextBox", "Harbour Logistics Ltd"));
    EXPECT_EQ(out.at("txtStrNam").second, "Shed S1");
    EXPECT_EQ(out.at("chkYesNo1"), Shown("CheckBox", "True"));
    EXPECT_EQ(out.at("chkYesNo2"), Shown("CheckBox", "False"));
    EXPECT_EQ(out.at("txtPreBy1").second, "A. Engineer");
    EXPECT_EQ(out.at("txtSheNum").second, "2");

    const CliResult shown = Show(File("shed.xlsx"), "Out_Sheet1");
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_THAT(shown.out, HasSubstr("\nControl       Value\n"));
    EXPECT_THAT(shown.out, HasSubstr("\ntxtCliNam     Harbour Logistics Ltd\n"));
    EXPECT_THAT(shown.out, HasSubstr("\nchkYesNo1     True\n"));
    EXPECT_THAT(shown.out, HasSubstr("\nchkYesNo2     False\ntxtRevNum2"));  // in the template's order
}

std::map<std::string, std::string> PrintAreas(const embedded::WorkbookImage& image) {
    std::map<std::string, std::string> areas;
    for (const embedded::SheetImage& sheet : image.sheets) areas[sheet.name] = sheet.data.PageSetup().PrintArea();
    return areas;
}

// The file defines no print area for a hidden sheet (some programs print
// every sheet that has one); the program's own reader gives the templates
// theirs back.
TEST_F(SavedControls, HiddenSheetsSaveNoPrintAreaAndTheTemplatesTakeTheirsBack) {
    const embedded::WorkbookImage saved = SaveShed();
    const auto before = PrintAreas(saved);
    for (const char* sheet : {"Master1", "Master2", "Out_Sheet1", "Out_Sheet2"})
        ASSERT_FALSE(before.at(sheet).empty()) << sheet;

    const embedded::WorkbookImage file = embedded::XlsxPersistence().Read(File("shed.xlsx"));
    const auto inFile = PrintAreas(file);
    for (const embedded::SheetImage& sheet : file.sheets) {
        SCOPED_TRACE(sheet.name);
        if (sheet.visible == host::xlSheetVisible) {
            EXPECT_EQ(inFile.at(sheet.name), before.at(sheet.name));
        } else {
            EXPECT_EQ(inFile.at(sheet.name), "");
        }
    }
    EXPECT_EQ(inFile.at("Out_Sheet3"), before.at("Out_Sheet3"));
    EXPECT_NE(inFile.at("Out_Sheet3"), "") << "the size-wise list, shown, keeps its rows";

    EXPECT_EQ(PrintAreas(cli::MakeFilePersistence()->Read(File("shed.xlsx"))), before);
}

// Going on to another form after Finish hides the output sheets, so they
// are saved without print areas; the program's reader gives the summaries
// their template's back, and the size-wise list gets its own at the next PDF.
TEST_F(SavedControls, OutputsHiddenWhenSavedTakeTheSummariesPrintAreasBack) {
    std::ifstream in(KALVO_EXAMPLES_DIR "/shed.kalvo");
    const std::string shed(std::istreambuf_iterator<char>(in), {});
    const CliResult r =
        RunText(shed + "tab Kalvo\nform fmChePla\nchoose cmbLis \"Girt\"\nclick cmdGoTo\nform fmGir\n",
                {.save = File("shed.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err;
    const embedded::WorkbookImage file = embedded::XlsxPersistence().Read(File("shed.xlsx"));
    const auto inFile = PrintAreas(file);
    for (const embedded::SheetImage& sheet : file.sheets) {
        if (sheet.name.rfind("Out_Sheet", 0) != 0) continue;
        EXPECT_EQ(sheet.visible, host::xlSheetHidden) << sheet.name;
        EXPECT_EQ(inFile.at(sheet.name), "") << sheet.name;
    }
    const auto reopened = PrintAreas(cli::MakeFilePersistence()->Read(File("shed.xlsx")));
    EXPECT_EQ(reopened.at("Out_Sheet1"), reopened.at("Master1"));
    EXPECT_EQ(reopened.at("Out_Sheet2"), reopened.at("Master2"));
    EXPECT_EQ(reopened.at("Master1"), "A1:R61");
    EXPECT_EQ(reopened.at("Out_Sheet3"), "");
}

const embedded::EmbeddedPageSetup& PageSetupOf(const embedded::WorkbookImage& image, const std::string& sheet) {
    for (const embedded::SheetImage& s : image.sheets)
        if (s.name == sheet) return s.data.PageSetup();
    ADD_FAILURE() << "no sheet " << sheet;
    static const embedded::EmbeddedPageSetup none;
    return none;
}

// The size-wise list is saved with the header line and the heading row its
// PDF pages carry, read back on open and kept by the next save; the
// summaries carry neither.
TEST_F(SavedControls, TheSizeWiseListKeepsItsHeaderLineAndHeadingRow) {
    const embedded::WorkbookImage saved = SaveShed();
    const CliResult again = RunText("", {.workbook = File("shed.xlsx"), .save = File("again.xlsx")});
    ASSERT_EQ(again.code, 0) << again.err;
    const std::pair<const char*, embedded::WorkbookImage> images[] = {
        {"as saved", saved},
        {"the file", embedded::XlsxPersistence().Read(File("shed.xlsx"))},
        {"reopened", cli::MakeFilePersistence()->Read(File("shed.xlsx"))},
        {"saved again", embedded::XlsxPersistence().Read(File("again.xlsx"))},
    };
    for (const auto& [what, image] : images) {
        SCOPED_TRACE(what);
        const embedded::EmbeddedPageSetup& list = PageSetupOf(image, "Out_Sheet3");
        EXPECT_EQ(list.LeftHeader(), "Shed S1");
        EXPECT_EQ(list.RightHeader(), "Page &P of &N");
        EXPECT_EQ(list.PrintTitleRows(), "$1:$1");
        for (const char* summary : {"Out_Sheet1", "Out_Sheet2"}) {
            const embedded::EmbeddedPageSetup& page = PageSetupOf(image, summary);
            EXPECT_EQ(page.LeftHeader() + page.RightHeader() + page.PrintTitleRows(), "") << summary;
        }
    }
}

// Where LibreOffice is installed: the saved workbook, printed by it, shows
// the project table's texts, on the two summaries alone (never on a hidden
// template), and the size-wise list's header line.
TEST_F(SavedControls, LibreOfficePrintsTheProjectTable) {
    if (Shell("command -v soffice").empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    if (Shell("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext (poppler) is not installed";
    SaveShed();
    Shell("timeout 300 soffice --headless -env:UserInstallation=file://" + File("profile") + " --convert-to pdf --outdir '" +
          File("pdf") + "' '" + File("shed.xlsx") + "' >/dev/null 2>&1");
    const std::string text = Shell("pdftotext '" + File("pdf/shed.pdf") + "' - 2>/dev/null");
    ASSERT_FALSE(text.empty()) << "LibreOffice wrote no PDF";
    EXPECT_THAT(text, HasSubstr("Harbour Logistics Ltd"));
    EXPECT_THAT(text, HasSubstr("Shed S1"));
    EXPECT_THAT(text, HasSubstr("A. Engineer"));
    size_t summaries = 0;
    for (size_t at = text.find("PROJECT INFORMATION"); at != std::string::npos;
         at = text.find("PROJECT INFORMATION", at + 1))
        ++summaries;
    EXPECT_EQ(summaries, 2u);
    // The size-wise list's header line, with the page fields filled in.
    EXPECT_THAT(text, HasSubstr("Page 1 of"));
}

}  // namespace
}  // namespace kalvo::testing
