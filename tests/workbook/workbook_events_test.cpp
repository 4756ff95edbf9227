// The workbook's Open, activation, sheet activation and close, through the
// host's events.
#include <gtest/gtest.h>

#include "embedded/workbook.h"
#include "runtime/msgbox.h"
#include "support/program_fixture.h"
#include "workbook/info_pages.h"

namespace kalvo {
namespace {

using testing::ProgramFixture;

// The host's interface state that the workbook events lock and give back.
struct InterfaceState {
    // Fields are filled by position, both in Interface() and in the brace lists of
    // InterfaceStateAfterEachEvent, so the boolean order here (alerts, screen updating, events,
    // interactive, then the Ply, workbook tabs and Control Toolbox bars, then window headings)
    // must stay the same in all three places.
    bool alerts, screen, events, interactive, ply, tabs, toolbox, headings;
    // Only the most recent Excel4 macro is kept, or an empty string when none has run.
    std::string macro;
};

class WorkbookEventsTest : public ProgramFixture {
protected:
    void RaiseOpen() {
        std::vector<rt::Variant> none;
        host.RaiseWorkbookEvent(workbook, "Open", none);
    }
    // Open shows seven OK/Cancel information pages and then a Yes/No question; seven queued OKs
    // pass every page and finalAnswer answers the question, so vbNo gives a fresh start on
    // fmProInf and vbYes keeps FormData and shows fmChePla, as the tests below check.
    void OpenWith(int32_t finalAnswer) {
        for (int i = 0; i < 7; ++i) host.Ui().QueueAnswer(rt::vbOK);
        host.Ui().QueueAnswer(finalAnswer);
        RaiseOpen();
    }
    // Takes the last Excel4 macro so a comparison sees the latest SHOW.TOOLBAR call rather than
    // the one Open ran first.
    InterfaceState Interface() {
        auto& app = host.Application();
        return {app.DisplayAlerts(),
                app.ScreenUpdating(),
                app.EnableEvents(),
                app.Interactive(),
                app.CommandBarEnabled("Ply"),
                app.CommandBarEnabled("Workbook tabs"),
                app.CommandBarEnabled("Control Toolbox"),
                app.Window().DisplayHeadings(),
                app.Excel4Macros().empty() ? "" : app.Excel4Macros().back()};
    }
    // Each field is checked on its own and tagged with `when`, so a failure names both the event
    // and the flag.
    void ExpectInterface(const InterfaceState& want, const char* when) {
        const InterfaceState got = Interface();
        EXPECT_EQ(got.alerts, want.alerts) << when;
        EXPECT_EQ(got.screen, want.screen) << when;
        EXPECT_EQ(got.events, want.events) << when;
        EXPECT_EQ(got.interactive, want.interactive) << when;
        EXPECT_EQ(got.ply, want.ply) << when;
        EXPECT_EQ(got.tabs, want.tabs) << when;
        EXPECT_EQ(got.toolbox, want.toolbox) << when;
        EXPECT_EQ(got.headings, want.headings) << when;
        EXPECT_EQ(got.macro, want.macro) << when;
    }
    // Seeds result cells on Master1 and Master2 and one FormData cell; a fresh start must clear
    // all of them, while keeping data must leave C20 reading "kept".
    void SetResults() {
        Sheet("Master1").Range("M7").SetValue("1,234.6");
        Sheet("Master1").Range("P7").SetValue("1.23");
        Sheet("Master1").Range("R42").SetValue("100.00");
        Sheet("Master2").Range("F35").SetValue("5");
        Sheet("FormData").Range("C20").SetValue("kept");
    }
};

// Each of the seven pages must start with 29 spaces and "-:", have a heading ending ":- " followed
// by three CRLFs and the first bullet, hold its own bullet count, end without a newline and never
// contain four CRLFs in a row.
TEST_F(WorkbookEventsTest, InformationPagesHaveTheirLayout) {
    const std::vector<std::string> pages = InformationPages();
    ASSERT_EQ(pages.size(), 7u);
    // Bullet counts by page index: page 0 has 7 bullets, the last two pages 3 each.
    const std::vector<size_t> bullets{7, 5, 5, 5, 4, 3, 3};
    for (size_t i = 0; i < pages.size(); ++i) {
        const std::string& page = pages[i];
        EXPECT_EQ(page.substr(0, 31), std::string(29, ' ') + "-:") << i;
        const size_t heading = page.find(":- \r\n\r\n\r\n\u2022 ");
        EXPECT_NE(heading, std::string::npos) << i;
        size_t count = 0;
        for (size_t at = page.find("\u2022"); at != std::string::npos; at = page.find("\u2022", at + 1)) ++count;
        EXPECT_EQ(count, bullets[i]) << i;
        EXPECT_FALSE(page.ends_with("\n")) << i;
        EXPECT_EQ(page.find("\r\n\r\n\r\n\r\n"), std::string::npos) << i;
    }
    // Page 1 carries a tip after three line breaks; page 6 must not contain "automatic".
    EXPECT_NE(pages[1].find("\r\n\r\n\r\nTip:"), std::string::npos);
    EXPECT_EQ(pages[6].find("automatic"), std::string::npos);
}

TEST_F(WorkbookEventsTest, OpenAfreshShowsProjectInformation) {
    // Alerts are off only while the hidden output sheet is added and are back on before Open runs.
    host.Application().SetDisplayAlerts(false);
    workbook.AddSheet("Out_Sheet1", host::xlSheetHidden);
    host.Application().SetDisplayAlerts(true);
    SetResults();
    OpenWith(rt::vbNo);

    const auto& boxes = host.Ui().Messages();
    // Eight boxes: the seven pages, each shown with OK/Cancel and the information icon, then the
    // question.
    ASSERT_EQ(boxes.size(), 8u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(boxes[i].style, rt::vbOKCancel | rt::vbInformation);
        EXPECT_EQ(boxes[i].title, "Wendlor Technologies");
        EXPECT_EQ(boxes[i].prompt, InformationPages()[i]);
    }
    EXPECT_EQ(boxes[7].prompt, "Open application with the data last saved?");
    EXPECT_EQ(boxes[7].style, rt::vbYesNo | rt::vbQuestion);

    embedded::EmbeddedWorksheet& data = Sheet("FormData");
    EXPECT_EQ(rt::CStr(data.Range("C20").Value()), "");
    EXPECT_EQ(rt::CStr(data.Range("AN500").Value()), "");
    // These FormData cells read as the boolean false after a fresh start, not as empty text.
    for (const char* cell : {"A1", "B8", "AM152"}) EXPECT_EQ(data.Range(cell).Value(), rt::Variant(false)) << cell;
    EXPECT_EQ(workbook.FindSheet("Out_Sheet1"), nullptr);
    for (const char* cell : {"M7", "P7", "R42"}) EXPECT_EQ(rt::CStr(Sheet("Master1").Range(cell).Value()), "");
    EXPECT_EQ(rt::CStr(Sheet("Master2").Range("F35").Value()), "");
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmProInf"});

    auto& app = host.Application();
    // Open leaves alerts off, the Ply and Control Toolbox bars disabled, the ribbon macro keyed on
    // blnCompile, headings hidden and the window full screen.
    EXPECT_FALSE(app.DisplayAlerts());
    EXPECT_FALSE(app.CommandBarEnabled("Ply"));
    EXPECT_FALSE(app.CommandBarEnabled("Control Toolbox"));
    ASSERT_FALSE(app.Excel4Macros().empty());
    EXPECT_EQ(app.Excel4Macros().front(), "SHOW.TOOLBAR(\"Ribbon\", blnCompile)");
    EXPECT_FALSE(app.Window().DisplayHeadings());
    EXPECT_TRUE(app.DisplayFullScreen());
    EXPECT_EQ(app.WindowState(), -4137);
}

TEST_F(WorkbookEventsTest, OpenWithKeptDataShowsTheLastForm) {
    SetResults();
    OpenWith(rt::vbYes);
    EXPECT_EQ(rt::CStr(Sheet("FormData").Range("C20").Value()), "kept");
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmChePla"});
}

// Cancel on the first page ends Open at once: one box shown, the workbook closed, no form loaded.
TEST_F(WorkbookEventsTest, CancelOnAPageClosesTheWorkbookAtOnce) {
    host.Ui().QueueAnswer(rt::vbCancel);
    RaiseOpen();
    EXPECT_EQ(host.Ui().Messages().size(), 1u);
    EXPECT_FALSE(workbook.IsOpen());
    EXPECT_EQ(host.Forms().Count(), 0);
}

// With all eight boxes failing, the outcome matches passing every page and answering Yes: the
// workbook stays open, C20 keeps "kept" and fmChePla is shown.
TEST_F(WorkbookEventsTest, FailedBoxesAreNoAnswers) {
    SetResults();
    host.Ui().FailNextMessageBoxes(8);
    RaiseOpen();
    EXPECT_TRUE(workbook.IsOpen());
    EXPECT_EQ(rt::CStr(Sheet("FormData").Range("C20").Value()), "kept");
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmChePla"});
}

// With no window, Open still runs to the end and shows fmProInf.
TEST_F(WorkbookEventsTest, OpenWithoutAWindowGoesOn) {
    host.Application().SetHasWindow(false);
    OpenWith(rt::vbNo);
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmProInf"});
}

// Opening while an output sheet is active ends on the Kalvo sheet with fmChePla as the only
// visible form.
TEST_F(WorkbookEventsTest, OpenedOnAnOutputSheetEndsWithTheLastFormOnly) {
    host.Application().SetDisplayAlerts(false);
    workbook.AddSheet("Out_Sheet1", host::xlSheetVisible);
    Sheet("Out_Sheet1").Activate();
    host.Application().SetDisplayAlerts(true);
    OpenWith(rt::vbYes);
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmChePla"});
    EXPECT_EQ(workbook.ActiveSheet()->Name(), "Kalvo");
}

// Deactivate turns every flag back on and shows the ribbon; Activate disables Ply and Control
// Toolbox, hides headings and ties the ribbon to blnCompile.
TEST_F(WorkbookEventsTest, InterfaceStateAfterEachEvent) {
    OpenWith(rt::vbNo);
    std::vector<rt::Variant> none;
    host.RaiseWorkbookEvent(workbook, "Deactivate", none);
    ExpectInterface({true, true, true, true, true, true, true, true, "SHOW.TOOLBAR(\"Ribbon\", True)"}, "deactivate");
    host.RaiseWorkbookEvent(workbook, "Activate", none);
    ExpectInterface({true, true, true, true, false, true, false, false, "SHOW.TOOLBAR(\"Ribbon\", blnCompile)"},
                    "activate");
    // While a cut or copy is pending, Activate leaves the Ply bar enabled as it was set; the mode
    // is cleared afterwards.
    host.Application().MarkCutCopy(1);
    host.Application().CommandBars().Item("Ply").SetEnabled(true);
    host.RaiseWorkbookEvent(workbook, "Activate", none);
    EXPECT_TRUE(host.Application().CommandBarEnabled("Ply"));
    host.Application().SetCutCopyMode(false);

    // The vector carries Cancel by position; BeforeClose gives the interface back, leaves Cancel
    // false and ends with blnClosing false.
    std::vector<rt::Variant> cancel{false};
    host.RaiseWorkbookEvent(workbook, "BeforeClose", cancel);
    ExpectInterface({true, true, true, true, true, true, true, true, "SHOW.TOOLBAR(\"Ribbon\", True)"}, "close");
    EXPECT_EQ(cancel[0], rt::Variant(false));
    EXPECT_FALSE(State().blnClosing);
}

TEST_F(WorkbookEventsTest, CloseUnloadsEveryFormAndEmptiesTheSlots) {
    Show("fmProInf");
    Show("fmSecPro");
    Show("fmIRol");
    ASSERT_EQ(host.Forms().Count(), 3);
    // The close's own work, seen before the workbook's code tears the
    // library down after it.
    std::vector<rt::Variant> cancel{false};
    // Invoking the entry directly lets the test see its effects before the workbook's code tears
    // the library down.
    ASSERT_EQ(stub.Invoke("Workbook_BeforeClose", nullptr, cancel), kEntryCompleted);
    EXPECT_EQ(host.Forms().Count(), 0);
    for (const char* name : {"fmProInf", "fmSecPro", "fmIRol"})
        EXPECT_TRUE(Call("GetFormInstance", {name}).IsNothing()) << name;
    // No message box appears, although fmProInf refuses its own close box to the user.
    EXPECT_TRUE(host.Ui().Messages().empty());  // the guard lets code close fmProInf
}

// Activating an output sheet records the visit and fmChePla as the last form and hides it;
// returning to Kalvo clears the flag, shows the form again and turns screen updating back on.
TEST_F(WorkbookEventsTest, ReturnFromAnOutputSheetReloadsTheLastForm) {
    host.Application().SetDisplayAlerts(false);
    workbook.AddSheet("Out_Sheet1", host::xlSheetVisible);
    host::Form& chePla = Show("fmChePla");
    Sheet("Out_Sheet1").SetVisible(host::xlSheetVisible);
    Sheet("Out_Sheet1").Activate();
    EXPECT_TRUE(State().blnOutputVisited);
    EXPECT_EQ(State().strLastForm, "fmChePla");
    EXPECT_FALSE(chePla.Visible());
    Sheet("Kalvo").Activate();
    EXPECT_FALSE(State().blnOutputVisited);
    EXPECT_TRUE(chePla.Visible());
    EXPECT_TRUE(host.Application().ScreenUpdating());
}

TEST_F(WorkbookEventsTest, OutputSheetWithNoFormLoadedKeepsTheLastForm) {
    host.Application().SetDisplayAlerts(false);
    workbook.AddSheet("out_Sheet9", host::xlSheetVisible);
    workbook.AddSheet("Out_Sheet1", host::xlSheetVisible);
    State().strLastForm = "fmGra";
    Sheet("out_Sheet9").Activate();
    // The prefix match is case-sensitive: activating out_Sheet9 does not count as a visit.
    EXPECT_FALSE(State().blnOutputVisited);
    Sheet("Out_Sheet1").Activate();
    EXPECT_TRUE(State().blnOutputVisited);
    EXPECT_EQ(State().strLastForm, "fmGra");
    Sheet("Kalvo").Activate();
    // With no form loaded, strLastForm keeps fmGra, yet returning to Kalvo shows fmChePla.
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmChePla"});
}

TEST_F(WorkbookEventsTest, IsAnyFormVisible) {
    EXPECT_EQ(Call("IsAnyFormVisible"), rt::Variant(false));
    host::Form& form = Show("fmGra");
    EXPECT_EQ(Call("IsAnyFormVisible"), rt::Variant(true));
    form.Hide();
    // A form that is only hidden, not unloaded, no longer counts as visible.
    EXPECT_EQ(Call("IsAnyFormVisible"), rt::Variant(false));
    // Called with Nothing as its argument; no result is checked.
    Run("IgnoreEventWhileClosing", {rt::Variant::Nothing()});
}

}  // namespace
}  // namespace kalvo
