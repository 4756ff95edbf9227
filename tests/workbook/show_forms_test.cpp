// Showing, preparing, hiding and reloading input forms, and the lists a show
// fills (navigation list, catalogue names).
#include <gtest/gtest.h>

#include "entry/exports.h"
#include "runtime/msgbox.h"
#include "support/program_fixture.h"

namespace kalvo {
namespace {

using testing::ProgramFixture;

class ShowFormsTest : public ProgramFixture {
protected:
    // Reads each entry of the named combo box as text, from index 0 up to ListCount.
    std::vector<std::string> Items(host::Form& form, std::string_view list) {
        std::vector<std::string> items;
        host::Control& combo = form.Controls(list);
        for (int32_t i = 0; i < combo.ListCount(); ++i) items.push_back(rt::CStr(combo.List(i)));
        return items;
    }
    // Sheets are numbered from 1, and only fully visible sheets are collected.
    std::vector<std::string> VisibleSheets() {
        std::vector<std::string> names;
        for (int32_t i = 1; i <= workbook.SheetCount(); ++i) {
            if (workbook.SheetAt(i).Visible() == host::xlSheetVisible) names.push_back(workbook.SheetAt(i).Name());
        }
        return names;
    }
};

// Master1 is made visible first, so the check proves that a show hides every sheet but the main
// one. The other forms are hidden, the loading flag ends cleared, screen updating stays off, and
// the navigation list gets 25 entries.
TEST_F(ShowFormsTest, ShowHidesTheOthersFillsAndShowsOverTheMainSheet) {
    Show("fmProInf");
    Show("fmSecPro");
    Sheet("Master1").SetVisible(host::xlSheetVisible);
    host::Form& form = Show("fmIRol");
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmIRol"});
    EXPECT_EQ(VisibleSheets(), std::vector<std::string>{"Kalvo"});
    EXPECT_FALSE(State().blnLoading);
    EXPECT_FALSE(host.Application().ScreenUpdating());
    EXPECT_EQ(Items(form, "cmbLis").size(), 25u);
}

// The user's close box unloads the form; the next show through the registry
// gets a fresh instance that ran its Initialize, with nothing escaping.
TEST_F(ShowFormsTest, AFormClosedByItsCloseBoxComesBackAsANewInstance) {
    host::Form& first = Show("fmTRol");
    ASSERT_TRUE(user.Close(first));
    EXPECT_EQ(Loaded("fmTRol"), nullptr);
    // Get returns nullptr once the slot's form has been unloaded.
    EXPECT_EQ(State().forms.Get("fmTRol", host.Forms()), nullptr);

    int initializes = 0;
    // The new instance's Initialize must run exactly once and must complete.
    stub.onInvoke = [&](std::string_view name, int32_t status) {
        if (name == "fmTRol.UserForm_Initialize") {
            ++initializes;
            EXPECT_EQ(status, kEntryCompleted);
        }
    };
    host::Form& second = Show("fmTRol");
    stub.onInvoke = nullptr;
    EXPECT_EQ(initializes, 1);
    EXPECT_TRUE(second.Visible());
    // The registry slot now holds the second instance.
    EXPECT_EQ(State().forms.Get("fmTRol", host.Forms()), &second);
}

// A slot filled under one host reads Nothing once the library serves the next.
TEST_F(ShowFormsTest, ASlotOfAnEndedHostReadsNothing) {
    Show("fmTRol");
    ASSERT_NE(State().forms.Held("fmTRol"), nullptr);
    // After Detach, Held reads nullptr for the slot that was filled under the first host.
    stub.Detach();
    EXPECT_EQ(State().forms.Held("fmTRol"), nullptr);
    {
        embedded::EmbeddedHost next;
        auto& other = dynamic_cast<embedded::EmbeddedWorkbook&>(next.Workbooks().Add(std::nullopt));
        testing::AddProgramSheets(other);
        // The next host attaches to a workbook given the program's sheets. Get against that host's
        // forms collection must not hand back the old form.
        embedded::WorkbookStub nextStub{next, LinkedKalvoApi()};
        ASSERT_EQ(nextStub.Attach(other), 1);
        EXPECT_EQ(State().forms.Get("fmTRol", next.Forms()), nullptr);
    }
}

// fmCon's list holds 25 titles because its own title, "Connection", is left out. The positions of
// Staircase and Purlin pin the order.
TEST_F(ShowFormsTest, NavigationListLeavesOutTheOwnTitle) {
    host::Form& form = Show("fmCon");
    const std::vector<std::string> items = Items(form, "cmbLis");
    ASSERT_EQ(items.size(), 25u);
    EXPECT_EQ(items.front(), "Project Information");
    EXPECT_EQ(items[15], "Staircase");
    EXPECT_EQ(items[16], "Purlin");
    EXPECT_EQ(items.back(), "Chequered Plate");
    EXPECT_EQ(std::count(items.begin(), items.end(), "Connection"), 0);
}

// RefreshNavigationLists refills fmCon with all 26 titles, its own included, but leaves the setup
// form fmSecPro with the 25 from its show. Showing fmCon again restores 25. The last three calls,
// for a setup form, an unknown name and a form not loaded, must simply finish.
TEST_F(ShowFormsTest, RefreshListsEveryTitleButSkipsTheSetupForms) {
    host::Form& con = Show("fmCon");
    host::Form& sec = Show("fmSecPro");
    Run("RefreshNavigationLists");
    EXPECT_EQ(Items(con, "cmbLis").size(), 26u);
    EXPECT_EQ(Items(sec, "cmbLis").size(), 25u);
    Show("fmCon");
    EXPECT_EQ(Items(con, "cmbLis").size(), 25u);
    Run("FillNavigationListFor", {"fmProInf"});
    Run("FillNavigationListFor", {"fmXyz"});
    Run("FillNavigationList", {"fmNotLoaded"});
}

// Seven country lists are filled on show. Refilling for fmSecPro keeps 19 entries, so the lists
// are rebuilt rather than appended to. A fill for another form's name leaves fmSecPro's extra item
// in place.
TEST_F(ShowFormsTest, CountryListsOnTheSectionProfileForm) {
    host::Form& form = Show("fmSecPro");
    const std::vector<std::pair<const char*, size_t>> sizes{
        {"cmbCouNamISec", 19}, {"cmbCouNamTSec", 5}, {"cmbCouNamLSec", 17}, {"cmbCouNamCSec", 19},
        {"cmbCouNamSHS", 19},  {"cmbCouNamRHS", 19}, {"cmbCouNamCHS", 19},
    };
    for (const auto& [list, size] : sizes) EXPECT_EQ(Items(form, list).size(), size) << list;
    EXPECT_EQ(Items(form, "cmbCouNamTSec"),
              (std::vector<std::string>{"Brazilian", "British", "Chinese", "Indian", "Japanese"}));
    Run("FillCountryLists", {"fmSecPro"});
    EXPECT_EQ(Items(form, "cmbCouNamISec").size(), 19u);
    form.Controls("cmbCouNamTSec").AddItem("Extra");
    Run("FillCountryLists", {"fmChePla"});
    EXPECT_EQ(Items(form, "cmbCouNamTSec").size(), 6u);
}

// The unknown name still hides the shown form. The message box gets no title, leaving the host's
// own, and the loading flag ends cleared.
TEST_F(ShowFormsTest, UnknownNameHidesOthersAndSaysSoWithTheHostTitle) {
    Show("fmSecPro");
    Run("ShowInputForm", {"fmXyz", ""});
    EXPECT_TRUE(VisibleForms().empty());
    ASSERT_FALSE(host.Ui().Messages().empty());
    const auto& box = host.Ui().Messages().back();
    EXPECT_EQ(box.prompt, "Form name 'fmXyz' not recognized.");
    EXPECT_EQ(box.style, rt::vbExclamation);
    EXPECT_FALSE(box.title.has_value());
    EXPECT_FALSE(State().blnLoading);
}

// PrepareInputForm loads fmProInf without showing it and leaves fmChePla as the only visible form.
TEST_F(ShowFormsTest, PrepareKeepsTheNamedFormVisibleAndShowsNothing) {
    Show("fmChePla");
    Show("fmGra");
    Run("ShowOnlyForm", {"fmChePla"});
    Run("PrepareInputForm", {"fmProInf", "fmChePla"});
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmChePla"});
    ASSERT_NE(Loaded("fmProInf"), nullptr);
    EXPECT_FALSE(Loaded("fmProInf")->Visible());
}

// A form still held in its slot is shown without a refill, so the added item survives. After
// ReleaseForm, the retry must create a new instance instead of reusing the hidden one.
TEST_F(ShowFormsTest, RetryShowsAHeldFormUnrefilled) {
    host::Form& form = Show("fmGir");
    form.Controls("cmbLis").AddItem("Extra");
    Show("fmPur");
    Run("ShowFormWithRetry", {"fmGir"});
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(Items(form, "cmbLis").size(), 26u);  // the extra item survives
    Run("ReleaseForm", {"fmGir"});
    form.Hide();
    Run("ShowFormWithRetry", {"fmGir"});
    host::Form* fresh = Loaded("fmGir");
    ASSERT_NE(Call("GetFormInstance", {"fmGir"}).AsObject(), &form);
    (void)fresh;
}

// The reload leaves screen updating on, whereas a plain Show leaves it off.
TEST_F(ShowFormsTest, ReloadTurnsScreenUpdatingBackOn) {
    Run("ReloadChequeredPlateForm");
    EXPECT_TRUE(host.Application().ScreenUpdating());
    EXPECT_FALSE(State().blnLoading);
    ASSERT_NE(Loaded("fmChePla"), nullptr);
    EXPECT_TRUE(Loaded("fmChePla")->Visible());
    Show("fmGra");
    EXPECT_FALSE(host.Application().ScreenUpdating());
}

// The macro toggles. The first run shows the form over the main sheet. While another sheet is
// active, a run hides the form. Back on the main sheet, a run shows the same instance again.
TEST_F(ShowFormsTest, TheMainSheetButtonShowsAndHidesTheLastForm) {
    Run("ShowChequeredPlateForm");
    host::Form* form = Loaded("fmChePla");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Visible());
    Sheet("Master1").SetVisible(host::xlSheetVisible);
    Sheet("Master1").Activate();
    Run("ShowChequeredPlateForm");
    EXPECT_FALSE(form->Visible());
    Sheet("Kalvo").Activate();
    form->Hide();
    Run("ShowChequeredPlateForm");
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(Loaded("fmChePla"), form);
}

// HideFormByName acts only on the held instance, so a second loaded instance of the same class
// stays visible. ShowOnlyForm with a name that is not loaded hides everything, and HideAllForms
// also hides instances the registry does not hold.
TEST_F(ShowFormsTest, HideHelpers) {
    Show("fmGra");
    host::Form& other = host.Forms().Add("fmGra");  // loaded, not held
    other.Show(0);
    Run("HideFormByName", {"fmGra"});
    EXPECT_TRUE(other.Visible());
    Run("ShowOnlyForm", {"fmNotLoaded"});
    EXPECT_TRUE(VisibleForms().empty());
    other.Show(0);
    Run("HideAllForms");
    EXPECT_TRUE(VisibleForms().empty());
}

}  // namespace
}  // namespace kalvo
