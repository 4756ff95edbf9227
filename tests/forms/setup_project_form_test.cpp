// The buttons and boxes of fmProInf besides its checks: Skip, Clear, the
// close box, the backup retrieval, the tips, the logo picker and the three
// defaults buttons over ProInf_Default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/setup_fixture.h"
#include "runtime/msgbox.h"

namespace kalvo {
namespace {

using testing::Box;
using testing::Tick;

class ProjectFormTest : public testing::ProjectInformationFixture {
protected:
    void FillEverything() {
        // Each project box gets its own name plus " text" (txtCliNam gets "txtCliNam text"). Rows
        // 1 and 2 are ticked before any row-2 box is typed, so row 2's boxes can be assumed
        // enabled when the typing reaches them.
        for (const char* box : testing::kProjectBoxes) user.Type(form, box, std::string(box) + " text");
        TickRows({"1", "2"});
        // Row 2's number stays "2": the other four boxes take their field's name.
        for (const char* field : testing::kRevisionFields)
            if (std::string(field) != "RevNum") user.Type(form, Box(field, 2), std::string(field) + "2");
    }
    // Reads the FormData sheet, where Next writes the form's inputs and where the backup tests
    // plant a saved value to prove it is left alone.
    rt::Variant StoreCell(const char* address) { return Sheet("FormData").Range(address).Value(); }
};

TEST_F(ProjectFormTest, SkipEmptiesEveryTextBoxAndKeepsTheTicks) {
    FillEverything();
    // Ticking Skip empties every project box and every revision box of both rows, row 2's "2"
    // included, but it leaves the row ticks as they were.
    user.Tick(form, "chkSki");
    for (const char* box : testing::kProjectBoxes) EXPECT_EQ(Text(box), "") << box;
    for (int row = 1; row <= 2; ++row)
        for (const char* field : testing::kRevisionFields) EXPECT_EQ(Text(Box(field, row)), "") << field << row;
    ExpectRevisionState(2);
    EXPECT_TRUE(Messages().empty());

    // Unticking restores nothing; text typed while Skip is off stays.
    user.Type(form, "txtCliNam", "Client");
    // Unticking only clears the flag, so the box typed after Skip keeps its text and the emptied
    // boxes stay empty.
    user.Tick(form, "chkSki", false);
    EXPECT_EQ(Text("txtCliNam"), "Client");
    EXPECT_EQ(Text("txtProNum"), "");
}

TEST_F(ProjectFormTest, ClearForgetsTextAndLogoButKeepsTicksAndStates) {
    const testing::ScratchFolder pictures;
    const std::string logo = pictures.Write("logo.png", testing::PngHeader(64, 32));
    PickLogo(logo);
    ASSERT_EQ(State().strLogoPath, logo);
    // A path planted in FormData cell (1, 100) shows that Clear also empties the stored logo cell,
    // not only the path held in State().
    Sheet("FormData").Cells(1, 100).SetValue("/old/logo.jpg");
    user.Tick(form, "chkSki");
    // With Skip already ticked, the texts typed here stay, so Clear is what empties them.
    FillEverything();
    user.Click(form, "cmdClear");
    for (const char* box : testing::kProjectBoxes) EXPECT_EQ(Text(box), "") << box;
    EXPECT_EQ(Text(Box("RevNum", 2)), "");
    EXPECT_EQ(State().strLogoPath, "");
    EXPECT_TRUE(Sheet("FormData").Cells(1, 100).Value().IsEmpty());
    // Clear leaves the Skip tick and the two-row revision state as they were.
    EXPECT_EQ(Value("chkSki"), rt::Variant(true));
    ExpectRevisionState(2);
}

TEST_F(ProjectFormTest, TheCloseBoxIsRefused) {
    // Close returns false when the close is refused. The form then stays loaded under its name and
    // visible.
    EXPECT_FALSE(user.Close(form));
    ExpectOneMessage("Use the workbook close button to exit, not this control.", rt::vbInformation);
    EXPECT_EQ(Loaded("fmProInf"), &form);
    EXPECT_TRUE(form.Visible());
}

// The exact prompt, CRLF pairs included, shown before any retrieval. Both backup tests compare
// against it.
constexpr const char* kBackupWarning =
    "Retrieving saved input data will replace all current Kalvo input data.\r\n\r\n"
    "The current data cannot be recovered after replacement unless it has already been saved separately.\r\n\r\n"
    "Do you want to continue?";

TEST_F(ProjectFormTest, BackupAnsweredNoChangesNothing) {
    Sheet("FormData").Range("A2").SetValue("saved");
    user.Type(form, "txtCliNam", "typed");
    // The queued No answers the warning box. No file picker may follow, and neither the form nor
    // FormData A2 may change.
    host.Ui().QueueAnswer(rt::vbNo);
    user.Click(form, "cmdRetrieveBackup");
    // The box's default button is the second one, No, which is what the unanswered case below
    // relies on.
    ExpectOneMessage(kBackupWarning, rt::vbYesNo | rt::vbExclamation | rt::vbDefaultButton2);
    EXPECT_TRUE(host.Ui().PickRequests().empty());
    EXPECT_EQ(Text("txtCliNam"), "typed");
    EXPECT_EQ(StoreCell("A2"), rt::Variant("saved"));

    // Unanswered, the box takes its default button: No.
    host.Ui().ClearLog();
    // With no answer queued, the host answers with the default button and marks the record as
    // defaulted.
    user.Click(form, "cmdRetrieveBackup");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0].defaulted);
    EXPECT_EQ(Messages()[0].answer, rt::vbNo);
    EXPECT_TRUE(host.Ui().PickRequests().empty());
}

// Nothing retrieved, nothing changed: the form keeps what it holds, the store what it held.
TEST_F(ProjectFormTest, BackupYesThenCancelKeepsWhatTheFormHolds) {
    Sheet("FormData").Range("A2").SetValue("saved");
    user.Type(form, "txtCliNam", "typed");
    // Yes gets through the warning, and the queued empty pick then cancels the file dialog, so
    // exactly one picker request is expected.
    host.Ui().QueueAnswer(rt::vbYes);
    host.Ui().QueuePick(std::nullopt);
    user.Click(form, "cmdRetrieveBackup");
    ExpectOneMessage(kBackupWarning, rt::vbYesNo | rt::vbExclamation | rt::vbDefaultButton2);
    ASSERT_EQ(host.Ui().PickRequests().size(), 1u);
    EXPECT_EQ(host.Ui().PickRequests()[0].title, "Select Kalvo Backup File");
    EXPECT_EQ(StoreCell("A2"), rt::Variant("saved"));
    EXPECT_EQ(Text("txtCliNam"), "typed");
    // After the cancel, only the project form is visible.
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmProInf"});
}

TEST_F(ProjectFormTest, TheTipsText) {
    // Help resets a set check-failed flag to 0, as the last assertion shows.
    State().intCheckFailed = 1;
    user.Click(form, "cmdHelp");
    const std::string two = "\r\n\r\n";
    // The header is indented by 28 spaces and followed by three CRLFs, and the paragraphs are
    // joined by CRLF pairs. The comparison is exact, so any change of spacing fails.
    const std::string expected =
        std::string(28, ' ') + "TIPS FOR THIS SHEET\r\n\r\n\r\n" +
        "Enter project details including the client's name, project title, structural element details, and "
        "information for up to three revisions." +
        two +
        "The information entered here will be printed in the project data table on every output sheet, beneath "
        "the design calculations." +
        two +
        "If you do not wish to print the output sheets or prefer to enter the project information later, select "
        "the 'Skip' checkbox and proceed." +
        two +
        "The 'Retrieve Data Backup . . .' button restores complete Kalvo input data from a previously saved "
        "external backup file. Use this option preferably before entering new data, as retrieval replaces the "
        "current input data." +
        two +
        "After confirming the warning, select the required backup file from its saved location. The retrieved "
        "data will become available as you navigate through the input forms." +
        two +
        "Note: With the 'Skip' checkbox unchecked, at least one field must be filled in to proceed to the next "
        "sheet.";
    ExpectOneMessage(expected, rt::vbInformation);
    EXPECT_EQ(State().intCheckFailed, 0);
}

TEST_F(ProjectFormTest, TheLogoPicker) {
    const testing::ScratchFolder pictures;
    const std::string logo = pictures.Write("logo.png", testing::PngHeader(64, 32));
    // PickLogo picks a real 64 by 32 PNG, so the path is accepted without a message.
    PickLogo(logo);
    EXPECT_EQ(State().strLogoPath, logo);
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(host.Ui().PickRequests().size(), 1u);
    const host::FileRequest& request = host.Ui().PickRequests()[0];
    // These lines check every setting of the single picker request: title, initial view, single
    // selection and one image filter listing four extensions.
    EXPECT_EQ(request.title, "Wendlor Technologies");
    EXPECT_EQ(request.initialView, 6);
    EXPECT_FALSE(request.allowMultiSelect);
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].description, "Images");
    EXPECT_EQ(request.filters[0].extensions, "*.gif; *.jpg; *.jpeg; *.png");

    // Cancelled, the earlier choice stays; the path is never stored.
    host.Ui().QueuePick(std::nullopt);
    user.Click(form, "cmdLogo");
    EXPECT_EQ(State().strLogoPath, logo);
    EXPECT_TRUE(Sheet("FormData").Cells(1, 100).Value().IsEmpty());
    EXPECT_TRUE(Messages().empty());
}

// Whatever loader the host has, a file that is no picture, a missing file
// and a folder are refused when picked; the earlier choice stays.
TEST_F(ProjectFormTest, TheLogoPickerRefusesWhatIsNoPicture) {
    const testing::ScratchFolder pictures;
    const std::string logo = pictures.Write("logo.png", testing::PngHeader(64, 32));
    PickLogo(logo);
    for (const std::string& path :
         {pictures.Write("notes.png", "just some text"), pictures.Path() + "/missing.png", pictures.Path()}) {
        SCOPED_TRACE(path);
        // The log is cleared before each pick so that ExpectOneMessage sees only this pick's
        // refusal.
        host.Ui().ClearLog();
        PickLogo(path);
        ExpectOneMessage(testing::kLogoRefused, rt::kStyleExcl);
        EXPECT_EQ(State().strLogoPath, logo);
    }
}

// --- defaults ------------------------------------------------------------------

TEST_F(ProjectFormTest, FortyThreePropertiesRoundTripThroughTheDefaults) {
    FillEverything();
    // Ticking Skip empties every box, so a second FillEverything is needed for the saved defaults
    // to include texts.
    user.Tick(form, "chkSki");  // empties the texts: type them again
    FillEverything();
    user.Tick(form, Tick(3));
    user.Type(form, Box("CheBy", 3), "Checker3");
    const std::vector<rt::Variant> chosen = Properties();
    // The property list has 43 entries, one per Defaults row from 3 to 45 (45 − 3 + 1 = 43).
    ASSERT_EQ(chosen.size(), 43u);
    user.Click(form, "cmdSetDefault");
    // Column A holds the user defaults. A3 holds the Skip tick, A4 the client name, A26 a row-2
    // box, and A44 is true after row 3 is ticked.
    EXPECT_EQ(Defaults().Range("A3").Value(), rt::Variant(true));
    EXPECT_EQ(Defaults().Range("A4").Value(), rt::Variant("txtCliNam text"));
    EXPECT_EQ(Defaults().Range("A26").Value(), rt::Variant("PreBy2"));
    EXPECT_EQ(Defaults().Range("A44").Value(), rt::Variant(true));

    user.Tick(form, "chkSki", false);
    user.Tick(form, Tick(1), false);
    user.Type(form, "txtCliNam", "changed");
    // Unticking Skip and row 1 and retyping the client name make the properties differ from the
    // saved ones. cmdDefault must then bring back all 43 and the three-row state, without a
    // message.
    ASSERT_NE(Properties(), chosen);
    user.Click(form, "cmdDefault");
    EXPECT_EQ(Properties(), chosen);
    ExpectRevisionState(3);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ProjectFormTest, FactorySettingsLeaveTheUserColumnAlone) {
    FillEverything();
    // Column A is saved first, so the test can show that restoring the factory column B leaves
    // column A alone.
    user.Click(form, "cmdSetDefault");
    const std::vector<rt::Variant> user_ = Properties();
    // A factory column: Skip off, one project field, row 1 ticked with its
    // boxes stored disabled.
    for (int row = 3; row <= 45; ++row) Defaults().Cells(row, 2).SetValue(false);
    for (int row : {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 25, 26, 27, 28, 29, 36, 37, 38, 39, 40})
        Defaults().Cells(row, 2).SetValue("");
    Defaults().Cells(7, 2).SetValue("Factory title");
    // Row 13 ticks revision row 1, and row 14 gives its number "0". Rows 19 to 23 stay false,
    // which stores row 1's boxes as disabled.
    Defaults().Cells(13, 2).SetValue(true);
    Defaults().Cells(14, 2).SetValue("0");
    const testing::ScratchFolder pictures;
    const std::string logo = pictures.Write("logo.png", testing::PngHeader(64, 32));
    // A logo picked before the restore must survive it, and must survive cmdDefault afterwards
    // too.
    PickLogo(logo);

    user.Click(form, "cmdRestoreFactory");
    EXPECT_EQ(Text("txtProTit"), "Factory title");
    EXPECT_EQ(Text("txtCliNam"), "");
    EXPECT_EQ(Value(Tick(1)), rt::Variant(true));
    EXPECT_EQ(form.Controls(Tick(1)).Caption(), "Y");
    EXPECT_EQ(Text(Box("RevNum", 1)), "0");
    // The tick's handler enables row 1's boxes, but the stored false state is applied after it and
    // wins.
    EXPECT_FALSE(form.Controls(Box("RevNum", 1)).Enabled()) << "the stored state wins over the handler";
    EXPECT_EQ(Value(Tick(2)), rt::Variant(false));
    EXPECT_EQ(State().strLogoPath, logo);
    EXPECT_EQ(Defaults().Range("A4").Value(), rt::Variant("txtCliNam text"));

    user.Click(form, "cmdDefault");
    EXPECT_EQ(Properties(), user_);
    EXPECT_EQ(State().strLogoPath, logo);
}

TEST_F(ProjectFormTest, AnEntryTheBoxCannotTakeIsSkippedAlone) {
    // Only column A is seeded: Skip is off, the client name is set, row 1 is ticked with the
    // number "1", and rows 19 to 23 are true, so row 1's boxes are stored enabled.
    Defaults().Range("A3").SetValue(false);
    Defaults().Range("A4").SetValue("Client");
    Defaults().Range("A13").SetValue(true);
    Defaults().Range("A14").SetValue("1");
    for (const char* cell : {"A19", "A20", "A21", "A22", "A23"}) Defaults().Range(cell).SetValue(true);
    // A20 is then overwritten with "abc", which cannot be used as an enabled state.
    Defaults().Range("A20").SetValue("abc");
    // Only the entry the box cannot take is passed over. The cells before and after it are still
    // applied, and the PreBy box keeps the state the tick's handler gave it.
    user.Click(form, "cmdDefault");
    EXPECT_EQ(Text("txtCliNam"), "Client");
    EXPECT_EQ(Text(Box("RevNum", 1)), "1");
    EXPECT_TRUE(form.Controls(Box("RevNum", 1)).Enabled());
    EXPECT_TRUE(form.Controls(Box("PreBy", 1)).Enabled()) << "kept as the tick's handler left it";
    EXPECT_TRUE(form.Controls(Box("CheDat", 1)).Enabled());
}

TEST_F(ProjectFormTest, WithoutTheDefaultsSheetTheButtonsDoNothing) {
    FillEverything();
    // Renaming the sheet takes away the Defaults sheet the three buttons look for.
    Defaults().SetName("Elsewhere");
    const std::vector<rt::Variant> before = Properties();
    // All three buttons leave the properties unchanged, write nothing to the renamed sheet and
    // show no message.
    for (const char* button : {"cmdDefault", "cmdSetDefault", "cmdRestoreFactory"}) user.Click(form, button);
    EXPECT_EQ(Properties(), before);
    EXPECT_TRUE(Sheet("Elsewhere").Range("A4").Value().IsEmpty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ProjectFormTest, NextSavesAndShowsTheSectionProfile) {
    FillEverything();
    // Next writes the inputs to FormData and shows only the section profile form. A2 holds the
    // client name, and A27 holds the "CheDat2" typed into row 2.
    user.Click(form, "cmdNext");
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmSecPro"});
    EXPECT_EQ(StoreCell("A2"), rt::Variant("txtCliNam text"));
    EXPECT_EQ(StoreCell("A22"), rt::Variant(true));
    EXPECT_EQ(StoreCell("A27"), rt::Variant("CheDat2"));
    EXPECT_EQ(StoreCell("A33"), rt::Variant(false));

    // Back through the section profile form's Previous, the form shows the
    // stored inputs with the table in its state.
    host::Form& sectionProfile = *Loaded("fmSecPro");
    // Previous on the section profile form brings this form back with the stored row-2 date and
    // the two-row revision state.
    user.Click(sectionProfile, "cmdPrevious");
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmProInf"});
    EXPECT_EQ(Text(Box("CheDat", 2)), "CheDat2");
    ExpectRevisionState(2);
}

}  // namespace
}  // namespace kalvo
