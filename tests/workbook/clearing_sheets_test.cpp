// Clearing form inputs, the close guard, sheet visibility and the output
// sheets' helpers.
#include <gtest/gtest.h>

#include "embedded/forms_runtime.h"
#include "embedded/workbook.h"
#include "runtime/msgbox.h"
#include "support/program_fixture.h"

namespace kalvo {
namespace {

using testing::ProgramFixture;

class ClearingTest : public ProgramFixture {
protected:
    // Builds a shown fmTest with text and combo boxes filled, and a check box and option button
    // set, so each clearing entry can be checked against all four kinds.
    host::Form& TestForm() {
        host::Form& form = host.Forms().Add("fmTest");
        form.Show(0);
        for (const char* box : {"txtName", "txtRowLen1", "txtRowLen3", "txtPageOne", "txtInOff"})
            form.Controls(box).SetValue("x");
        form.Controls("cmbKind").SetValue("A");
        form.Controls("cmbRowPro2").SetValue("Z");
        form.Controls("chkSki").SetValue(true);
        form.Controls("optLone").SetValue(true);
        return form;
    }
    static rt::Variant Obj(host::Form& form) { return rt::Variant(static_cast<rt::Object*>(&form)); }
};

TEST_F(ClearingTest, ClearFormInputsEmptiesBoxesAtAnyDepth) {
    host::Form& form = TestForm();
    Run("ClearFormInputs", {Obj(form)});
    for (const char* box : {"txtName", "txtRowLen1", "txtRowLen3", "txtPageOne", "txtInOff", "cmbKind", "cmbRowPro2"})
        EXPECT_EQ(form.Controls(box).Text(), "") << box;
    // Clearing empties the combo's text but keeps its two list entries.
    EXPECT_EQ(form.Controls("cmbKind").ListCount(), 2);
    // Check boxes and option buttons are not cleared; they keep True.
    EXPECT_EQ(form.Controls("chkSki").Value(), rt::Variant(true));
    EXPECT_EQ(form.Controls("optLone").Value(), rt::Variant(true));
}

TEST_F(ClearingTest, ClearFormInputsOnAHiddenFormStillClears) {
    host::Form& form = TestForm();
    form.Hide();
    Run("ClearFormInputs", {Obj(form)});
    EXPECT_EQ(form.Controls("txtName").Text(), "");
}

TEST_F(ClearingTest, ResetFormControlsUnselectsCombos) {
    host::Form& form = TestForm();
    Run("ResetFormControls", {Obj(form)});
    // Resetting unselects the combo (ListIndex -1) as well as emptying its text.
    EXPECT_EQ(form.Controls("cmbKind").ListIndex(), -1);
    EXPECT_EQ(form.Controls("cmbKind").Text(), "");
    EXPECT_EQ(form.Controls("txtRowLen1").Text(), "");
    EXPECT_EQ(form.Controls("chkSki").Value(), rt::Variant(true));
}

TEST_F(ClearingTest, TheCloseBoxOfProjectInformationIsRefused) {
    host::Form& form = Show("fmProInf");
    // The counter is set to 1 so the test can see the refused close reset it to 0.
    State().intCheckFailed = 1;
    EXPECT_FALSE(user.Close(form));
    EXPECT_TRUE(form.Visible());
    ASSERT_EQ(host.Ui().Messages().size(), 1u);
    const auto& box = host.Ui().Messages()[0];
    EXPECT_EQ(box.prompt, "Use the workbook close button to exit, not this control.");
    EXPECT_EQ(box.style, rt::vbInformation);
    EXPECT_EQ(box.title, "Wendlor Technologies");
    EXPECT_EQ(State().intCheckFailed, 0);

    std::vector<rt::Variant> args{int16_t{0}, int16_t{1}};
    // Called directly with 0 and 1, the entry leaves the first argument at 0 and shows no second
    // message; only the user's close box produced one.
    EXPECT_EQ(RunWith("BlockFormCloseButton", args), kEntryCompleted);
    EXPECT_EQ(args[0], rt::Variant(int16_t{0}));
    EXPECT_EQ(host.Ui().Messages().size(), 1u);
}

class SheetsTest : public ProgramFixture {
protected:
    static rt::Variant Names(std::vector<std::string> names) {
        // Bounds 0 to n-1, so an empty list gives an array of 0 to -1, like the one built by hand
        // below.
        rt::Array array(0, static_cast<int32_t>(names.size()) - 1);
        for (size_t i = 0; i < names.size(); ++i) array.At(static_cast<int32_t>(i)) = names[i];
        return array;
    }
    void Open(host::Form& form, std::vector<std::string> names) {
        Run("OpenReferenceSheets", {rt::Variant(static_cast<rt::Object*>(&form)), Names(std::move(names))});
    }
    // Only xlSheetVisible counts, so a sheet hidden in any other way reads as not visible.
    bool Visible(std::string_view sheet) { return Sheet(sheet).Visible() == host::xlSheetVisible; }
};

const std::vector<std::string> kStaircaseSheets{"WeiIRol",     "WeiChaHR",    "WeiSHS", "WeiRHS",
                                                "WeiEquAngHR", "WeiUneAngHR", "WeiTee"};

TEST_F(SheetsTest, OpenAndReturnFromReferenceSheets) {
    host::Form& form = Show("fmStaCas");
    // Opening records the seven names, remembers the form, hides it, shows each sheet and
    // activates the first one.
    Open(form, kStaircaseSheets);
    EXPECT_EQ(State().lngRefSheetCount, 7);
    EXPECT_TRUE(State().blnRefSheetsOpen);
    EXPECT_EQ(State().strLastForm, "fmStaCas");
    EXPECT_FALSE(form.Visible());
    for (const auto& name : kStaircaseSheets) EXPECT_TRUE(Visible(name)) << name;
    EXPECT_EQ(workbook.ActiveSheet()->Name(), "WeiIRol");
    EXPECT_TRUE(host.Application().ScreenUpdating());

    // Back on the main sheet: the catalogue sheets go, the form comes back.
    Sheet("Kalvo").Activate();
    for (const auto& name : kStaircaseSheets) EXPECT_FALSE(Visible(name)) << name;
    EXPECT_FALSE(State().blnRefSheetsOpen);
    EXPECT_TRUE(form.Visible());
}

TEST_F(SheetsTest, AnEighthSheetIsShownButNotRemembered) {
    host::Form& form = Show("fmStaCas");
    std::vector<std::string> eight = kStaircaseSheets;
    eight.push_back("WeiCHS");
    Open(form, eight);
    // At most seven names are recorded. The eighth sheet is shown, but returning hides only the
    // seven, so WeiCHS stays visible.
    EXPECT_EQ(State().lngRefSheetCount, 7);
    Run("ReturnFromReferenceSheets");
    EXPECT_TRUE(Visible("WeiCHS"));
    EXPECT_FALSE(Visible("WeiIRol"));
    EXPECT_EQ(workbook.ActiveSheet()->Name(), "Kalvo");
}

TEST_F(SheetsTest, EmptyListsNamesAndMissingSheets) {
    host::Form& form = Show("fmIRol");
    // An empty list still sets the open flag with a count of 0 and leaves the form visible.
    Run("OpenReferenceSheets", {rt::Variant(static_cast<rt::Object*>(&form)), rt::Variant(rt::Array(0, -1))});
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(State().blnRefSheetsOpen);
    EXPECT_EQ(State().lngRefSheetCount, 0);

    // The blank name is skipped and does not count.
    Open(form, {"", "WeiIRol"});
    EXPECT_EQ(State().lngRefSheetCount, 1);
    EXPECT_TRUE(Visible("WeiIRol"));

    Show("fmIRol");
    Open(form, {"WeiTee", "NoSuchSheet", "WeiSHS"});
    EXPECT_EQ(State().lngRefSheetCount, 2);  // the missing name was recorded, then the step failed
    EXPECT_TRUE(Visible("WeiTee"));
    // After the failing name, later sheets are not shown, but the form is visible again and screen
    // updating is back on.
    EXPECT_FALSE(Visible("WeiSHS"));
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(host.Application().ScreenUpdating());
}

TEST_F(SheetsTest, ShowSheetByNameAndMainSheetOnly) {
    Sheet("Master1").SetVisible(host::xlSheetVisible);
    std::vector<rt::Variant> args{"Master1"};
    // Showing one sheet by name hides the others, the main sheet included.
    RunWith("ShowSheetByName", args);
    EXPECT_TRUE(Visible("Master1"));
    EXPECT_FALSE(Visible("Kalvo"));
    Run("ShowMainSheetOnly");
    EXPECT_TRUE(Visible("Kalvo"));
    EXPECT_FALSE(Visible("Master1"));
    Run("ShowSheetByName", {"NoSuchSheet"});
    EXPECT_TRUE(Visible("Kalvo"));  // the last visible sheet cannot be hidden
}

TEST_F(SheetsTest, DeleteOutputSheetsInOnePass) {
    host.Application().SetDisplayAlerts(false);
    for (const char* name : {"Out_Sheet1", "Out_Sheet2", "Out_Sheet3", "Outline", "output"})
        workbook.AddSheet(name, host::xlSheetHidden);
    // Names beginning with "Out" are deleted, "Outline" among them. Lowercase "output" and Master1
    // remain.
    Run("DeleteOutputSheets");
    for (const char* gone : {"Out_Sheet1", "Out_Sheet2", "Out_Sheet3", "Outline"})
        EXPECT_EQ(workbook.FindSheet(gone), nullptr) << gone;
    EXPECT_NE(workbook.FindSheet("output"), nullptr);
    EXPECT_NE(workbook.FindSheet("Master1"), nullptr);
}

TEST_F(SheetsTest, AnUndeletableOutputSheetEndsThePass) {
    host.Application().SetDisplayAlerts(false);
    workbook.AddSheet("Out_X", host::xlSheetVisible);
    // Out_X is now the only visible sheet, so the deletion fails, and the pass is expected to stop
    // without error.
    Run("ShowSheetByName", {"Out_X"});  // the only visible sheet: the host refuses to delete it
    Run("DeleteOutputSheets");
    EXPECT_NE(workbook.FindSheet("Out_X"), nullptr);
}

TEST_F(SheetsTest, AForeignActiveWorkbookIsUntouched) {
    host.Application().SetDisplayAlerts(false);
    workbook.AddSheet("Out_Sheet1", host::xlSheetHidden);
    auto& other = dynamic_cast<embedded::EmbeddedWorkbook&>(host.Workbooks().Add(std::nullopt));
    other.AddSheet("Out_Sheet1");
    other.AddSheet("Master1");
    // Both helpers act on the program's own workbook: the other workbook keeps its output sheet
    // and its visible Master1.
    Run("DeleteOutputSheets");
    Run("ShowMainSheetOnly");
    EXPECT_NE(other.FindSheet("Out_Sheet1"), nullptr);
    EXPECT_EQ(other.Sheet("Master1").Visible(), host::xlSheetVisible);
    EXPECT_EQ(workbook.FindSheet("Out_Sheet1"), nullptr);
}

TEST_F(SheetsTest, ShowOutputSheetsShowsHiddenOnes) {
    workbook.AddSheet("Out_Sheet2", host::xlSheetHidden);
    workbook.AddSheet("Out_Sheet1", host::xlSheetVisible);
    // Hidden output sheets are shown, while Master1, which is not an output sheet, stays hidden.
    Run("ShowOutputSheets");
    EXPECT_TRUE(Visible("Out_Sheet2"));
    EXPECT_TRUE(Visible("Out_Sheet1"));
    EXPECT_FALSE(Visible("Master1"));
}

}  // namespace
}  // namespace kalvo
