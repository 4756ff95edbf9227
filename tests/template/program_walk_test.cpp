// The program as a user meets it, end to end: the default workbook opened
// through its stub with every form file's design, a fresh start, a form
// filled, the catalogue sheets opened and left, the bill of quantities built
// and its output sheets left, the close, and the next session's open with
// the kept data. At each step the host's interface, its visible sheets and
// its visible forms are what the workbook events leave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/workbook.h"
#include "runtime/msgbox.h"
#include "support/program_workbook_fixture.h"

namespace kalvo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The interface items the workbook events switch, screen updating aside
// (the forms' own steps leave it off or on): the command bars, headings and
// ribbon, and the application's switches before them.
const std::string kLocks = "ply 0, tabs 1, toolbox 0, headings 0, ribbon SHOW.TOOLBAR(\"Ribbon\", blnCompile)";
const std::string kLocked = "alerts 0, events 1, interactive 1, " + kLocks;
const std::string kUnlocked =
    "alerts 1, events 1, interactive 1, ply 1, tabs 1, toolbox 1, headings 1, ribbon SHOW.TOOLBAR(\"Ribbon\", True)";

constexpr const char* kSavedFile = "/work/Kalvo.xlsm";

std::vector<int32_t> OpenAnswers(int32_t question) {
    std::vector<int32_t> answers(7, rt::vbOK);
    answers.push_back(question);
    return answers;
}

class ProgramWalkTest : public testing::ProgramWorkbookFixture {
protected:
    // OK on the seven pages, No to the data last saved: a fresh start.
    ProgramWalkTest() : ProgramWorkbookFixture(OpenAnswers(rt::vbNo)) {}

    std::string Locks() {
        auto& app = host.Application();
        std::ostringstream s;
        s << "ply " << app.CommandBarEnabled("Ply") << ", tabs " << app.CommandBarEnabled("Workbook tabs")
          << ", toolbox " << app.CommandBarEnabled("Control Toolbox") << ", headings "
          << app.Window().DisplayHeadings() << ", ribbon "
          << (app.Excel4Macros().empty() ? "" : app.Excel4Macros().back());
        return s.str();
    }
    std::string Interface() {
        auto& app = host.Application();
        std::ostringstream s;
        s << "alerts " << app.DisplayAlerts() << ", events " << app.EnableEvents() << ", interactive "
          << app.Interactive() << ", " << Locks();
        return s.str();
    }
    static std::vector<std::string> VisibleSheets(embedded::EmbeddedWorkbook& workbook) {
        std::vector<std::string> names;
        for (int32_t i = 1; i <= workbook.Sheets().Count(); ++i) {
            host::Worksheet& sheet = workbook.Sheets().Item(i);
            if (sheet.Visible() == host::xlSheetVisible) names.push_back(sheet.Name());
        }
        return names;
    }
    static std::string ActiveSheet(embedded::EmbeddedWorkbook& workbook) {
        return workbook.ActiveSheet() == nullptr ? "" : workbook.ActiveSheet()->Name();
    }
    static std::string Cell(embedded::EmbeddedWorkbook& workbook, std::string_view sheet, const char* address) {
        return rt::CStr(workbook.Sheet(sheet).Range(address).Value());
    }

    // From the fresh start's fmProInf to fmIRol as the user goes: skip the
    // project, take the default catalogues but the European I-sections, go
    // to the form by its title, and type row 1 (IPE-200, 6 m, 2 pieces:
    // 268.8 kg). No message on the way.
    host::Form& WalkToRolledI() {
        const size_t messages = host.Ui().Messages().size();
        host::Form& project = *Loaded("fmProInf");
        user.Tick(project, "chkSki");
        user.Click(project, "cmdNext");
        EXPECT_THAT(VisibleForms(), ElementsAre("fmSecPro"));
        host::Form& profile = *Loaded("fmSecPro");
        user.Click(profile, "cmdDefault");
        user.Select(profile, "cmbCouNamISec", "European");
        user.Select(profile, "cmbLis", "I-Section (Rolled)");
        user.Click(profile, "cmdGoTo");
        EXPECT_THAT(VisibleForms(), ElementsAre("fmIRol"));
        EXPECT_EQ(FormData(1, 2), "European");
        host::Form& form = *Loaded("fmIRol");
        user.Select(form, "cmbIRolPro1", "IPE");
        user.Select(form, "cmbIRolSec1", "IPE-200");
        user.Type(form, "txtIRolLen1", "6");
        user.Type(form, "txtIRolNum1", "2");
        EXPECT_EQ(Text(form, "txtIRolWei1"), "268.8");
        EXPECT_EQ(host.Ui().Messages().size(), messages);
        return form;
    }
    void ExpectFreshStart() {
        const auto& boxes = host.Ui().Messages();
        ASSERT_EQ(boxes.size(), 8u);
        EXPECT_EQ(boxes[7].prompt, "Open application with the data last saved?");
        EXPECT_EQ(boxes[7].answer, rt::vbNo);
        EXPECT_EQ(Interface(), kLocked);
        // The Activate that follows the Open gives screen updating back.
        EXPECT_TRUE(host.Application().ScreenUpdating());
        EXPECT_TRUE(host.Application().DisplayFullScreen());
        EXPECT_EQ(host.Application().WindowState(), -4137);
        EXPECT_THAT(VisibleSheets(book), ElementsAre("Kalvo"));
        EXPECT_EQ(ActiveSheet(book), "Kalvo");
        EXPECT_THAT(VisibleForms(), ElementsAre("fmProInf"));
        for (const char* cell : {"A1", "B8", "AM152"})
            EXPECT_EQ(Sheet("FormData").Range(cell).Value(), rt::Variant(false)) << cell;
        EXPECT_EQ(Cell(book, "FormData", "E2"), "");
    }
};

TEST_F(ProgramWalkTest, FreshStartTheReturnsFromCatalogueAndOutputSheetsAndTheClose) {
    ExpectFreshStart();
    host::Form& form = WalkToRolledI();

    // The catalogue sheets: the form hides, its sheet is the active one;
    // the main sheet's tab hides the sheet and brings the form back as it was.
    user.Click(form, "cmdOpenDatabase");
    EXPECT_THAT(VisibleForms(), IsEmpty());
    EXPECT_THAT(VisibleSheets(book), ElementsAre("Kalvo", "WeiIRol"));
    EXPECT_EQ(ActiveSheet(book), "WeiIRol");
    EXPECT_TRUE(State().blnRefSheetsOpen);
    EXPECT_EQ(State().strLastForm, "fmIRol");
    EXPECT_EQ(Interface(), kLocked);
    EXPECT_TRUE(host.Application().ScreenUpdating());
    user.ActivateSheet(Sheet("Kalvo"));
    EXPECT_THAT(VisibleSheets(book), ElementsAre("Kalvo"));
    EXPECT_THAT(VisibleForms(), ElementsAre("fmIRol"));
    EXPECT_FALSE(State().blnRefSheetsOpen);
    EXPECT_EQ(Text(form, "txtIRolWei1"), "268.8");
    EXPECT_EQ(Interface(), kLocked);
    EXPECT_TRUE(host.Application().ScreenUpdating());

    // The bill of quantities from the last form: its output sheets shown,
    // the first one active, no form. Another output sheet's tab keeps the
    // form hidden; the main sheet's tab reloads the last form.
    user.Select(form, "cmbLis", "Chequered Plate");
    user.Click(form, "cmdGoTo");
    EXPECT_EQ(Cell(book, "FormData", "E2"), "IPE-200");
    EXPECT_THAT(VisibleForms(), ElementsAre("fmChePla"));
    user.Click(*Loaded("fmChePla"), "cmdFinish");
    EXPECT_THAT(VisibleSheets(book), ElementsAre("Kalvo", "Out_Sheet1", "Out_Sheet2"));
    EXPECT_EQ(ActiveSheet(book), "Out_Sheet1");
    EXPECT_EQ(Cell(book, "Out_Sheet1", "M7"), "268.8");
    EXPECT_THAT(VisibleForms(), IsEmpty());
    EXPECT_TRUE(State().blnOutputVisited);
    user.ActivateSheet(Sheet("Out_Sheet2"));
    EXPECT_THAT(VisibleForms(), IsEmpty());
    EXPECT_EQ(State().strLastForm, "fmChePla");
    user.ActivateSheet(Sheet("Kalvo"));
    EXPECT_FALSE(State().blnOutputVisited);
    EXPECT_THAT(VisibleForms(), ElementsAre("fmChePla"));
    EXPECT_TRUE(host.Application().ScreenUpdating());
    // The builder gives the alerts back; the rest stays locked.
    EXPECT_EQ(Locks(), kLocks);

    // The close saves the one visible form, unloads every form and gives the
    // interface back; full screen stays.
    host::Form& again = Show("fmIRol");
    user.Type(again, "txtIRolRem1", "closing note");
    embedded::EmbeddedWorksheet& formData = Sheet("FormData");
    EXPECT_EQ(rt::CStr(formData.Data().Get(9, 5)), "");
    EXPECT_TRUE(book.Close(false));
    EXPECT_FALSE(book.IsOpen());
    // What the closed workbook held last (its sheets are out of the program's reach).
    EXPECT_EQ(rt::CStr(formData.Data().Get(9, 5)), "closing note");
    EXPECT_EQ(host.Forms().Count(), 0);
    EXPECT_FALSE(State().blnClosing);
    EXPECT_EQ(Interface(), kUnlocked);
    EXPECT_TRUE(host.Application().ScreenUpdating());
    EXPECT_TRUE(host.Application().DisplayFullScreen());
}

TEST_F(ProgramWalkTest, TheNextSessionOpensWithTheKeptData) {
    ExpectFreshStart();
    host::Form& form = WalkToRolledI();
    book.SaveAs(kSavedFile, host::xlOpenXMLWorkbookMacroEnabled);
    user.Type(form, "txtIRolRem1", "kept note");
    // Saved on closing: the visible form's inputs reach FormData first.
    EXPECT_TRUE(book.Close(true));

    // The next session: Yes keeps FormData and shows the last form.
    host.Ui().ClearLog();
    for (int32_t answer : OpenAnswers(rt::vbYes)) host.Ui().QueueAnswer(answer);
    stub.CarryFile(kSavedFile);
    auto& reopened = dynamic_cast<embedded::EmbeddedWorkbook&>(host.Application().Workbooks().Open(kSavedFile, false));
    ASSERT_TRUE(reopened.IsOpen());
    EXPECT_EQ(host.ThisWorkbook(), &reopened);
    EXPECT_EQ(host.Ui().Messages().size(), 8u);
    EXPECT_EQ(host.Ui().QueuedAnswers(), 0u);
    EXPECT_EQ(Interface(), kLocked);
    EXPECT_THAT(VisibleSheets(reopened), ElementsAre("Kalvo"));
    EXPECT_THAT(VisibleForms(), ElementsAre("fmChePla"));
    EXPECT_EQ(Cell(reopened, "FormData", "B1"), "European");
    EXPECT_EQ(Cell(reopened, "FormData", "E2"), "IPE-200");
    EXPECT_EQ(Cell(reopened, "FormData", "E9"), "kept note");

    host::Form& kept = Show("fmIRol");
    EXPECT_EQ(Text(kept, "cmbIRolSec1"), "IPE-200");
    EXPECT_EQ(Text(kept, "txtIRolWei1"), "268.8");
    EXPECT_EQ(Text(kept, "txtIRolRem1"), "kept note");

    EXPECT_TRUE(reopened.Close(false));
    EXPECT_EQ(host.Forms().Count(), 0);
    EXPECT_EQ(Interface(), kUnlocked);
}

}  // namespace
}  // namespace kalvo
