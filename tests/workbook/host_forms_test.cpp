// What the embedded host adds for the framework: controls built when first
// reached and released after the unloading call, the main sheet's button and
// tab clicks, anchor cells kept by copies.
#include <gtest/gtest.h>

#include "embedded/form.h"
#include "embedded/forms_runtime.h"
#include "support/error_number.h"
#include "support/program_fixture.h"

namespace kalvo {
namespace {

using testing::ProgramFixture;

class HostFormsTest : public ProgramFixture {};

// Records every invisible form seen while a Terminate runs during the caption search. Each
// throwaway must have built no controls and must have released them, and no unloaded form may be
// left unreleased.
TEST_F(HostFormsTest, ThrowawayFormsBuildNoControlsAndReleaseThem) {
    std::vector<embedded::EmbeddedForm*> throwaways;
    stub.onInvoke = [&](std::string_view name, int32_t) {
        if (!name.ends_with(".UserForm_Terminate")) return;
        for (int32_t i = 0; i < host.Forms().Count(); ++i) {
            auto& form = host.Forms().Embedded(host.Forms().Item(i));
            if (!form.Visible()) throwaways.push_back(&form);
        }
    };
    EXPECT_EQ(Call("FormNameFromCaption", {"Chequered Plate"}), rt::Variant("fmChePla"));
    EXPECT_EQ(throwaways.size(), 24u);
    for (embedded::EmbeddedForm* form : throwaways) {
        EXPECT_FALSE(form->ControlsBuilt());
        EXPECT_TRUE(form->ControlsReleased());
    }
    EXPECT_EQ(host.Forms().UnreleasedUnloadedForms(), 0u);
}

// The host unloads the form while no library call is running, so its list still holds 25 entries.
// The next call into the library, here AnyFormLoaded, is what releases the controls; after it the
// lookup raises 9 and the control count is zero.
TEST_F(HostFormsTest, AnUnloadedFormKeepsItsControlsUntilTheCallReturns) {
    host::Form& form = Show("fmGra");
    host::Control& list = form.Controls("cmbLis");
    host.Forms().Unload(form);  // by the host, outside any call into the library
    EXPECT_EQ(list.ListCount(), 25);
    Run("AnyFormLoaded");
    EXPECT_EQ(testing::ErrorNumberOf([&] { form.Controls("cmbLis"); }), 9);
    EXPECT_EQ(form.ControlCount(), 0);
    EXPECT_EQ(form.Caption(), "Grating");  // the form itself stays valid
}

// The button name is matched without regard to case. An unknown button, or a sheet that has no
// such button, raises UserActionError and runs nothing.
TEST_F(HostFormsTest, TheMainSheetButtonRunsItsMacro) {
    Sheet("Kalvo").AddButton("btnShow", "Show", "ShowChequeredPlateForm");
    user.ClickSheetButton(Sheet("Kalvo"), "BTNSHOW");
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmChePla"});
    EXPECT_THROW(user.ClickSheetButton(Sheet("Kalvo"), "btnNone"), embedded::UserActionError);
    EXPECT_THROW(user.ClickSheetButton(Sheet("Master1"), "btnShow"), embedded::UserActionError);
}

// Activating another sheet hides the shown form, and going back to the main sheet shows it again.
// A tab click on Master1 raises UserActionError.
TEST_F(HostFormsTest, TabClicksRaiseSheetActivate) {
    host::Form& form = Show("fmChePla");
    workbook.AddSheet("Out_Sheet1", host::xlSheetVisible);
    user.ActivateSheet(Sheet("Out_Sheet1"));
    EXPECT_FALSE(form.Visible());
    user.ActivateSheet(Sheet("Kalvo"));
    EXPECT_TRUE(Loaded("fmChePla")->Visible());
    EXPECT_THROW(user.ActivateSheet(Sheet("Master1")), embedded::UserActionError);
}

// The copy's control list holds only the text box, since buttons are kept in their own list. The
// anchor and the button's macro carry over, and the workbook image still records the anchor on the
// master itself.
TEST_F(HostFormsTest, CopiesKeepAnchorsAndButtons) {
    embedded::EmbeddedWorksheet& master = Sheet("Master1");
    master.AddTextBox("txtCliNam").SetAnchor({50, 3, 50, 3});
    master.AddButton("btnX", "X", "RefocusAnyControl", {2, 2, 2, 2});
    auto& copy = dynamic_cast<embedded::EmbeddedWorksheet&>(master.Copy(master));
    ASSERT_EQ(copy.Data().Controls().size(), 1u);
    EXPECT_EQ(copy.Data().Controls()[0].Anchor(), (host::CellArea{50, 3, 50, 3}));
    ASSERT_EQ(copy.Data().Buttons().size(), 1u);
    EXPECT_EQ(copy.Data().Buttons()[0].macro, "RefocusAnyControl");
    const embedded::WorkbookImage image = workbook.Image();
    bool found = false;
    for (const auto& sheet : image.sheets) {
        if (sheet.name == "Master1") found = sheet.data.Controls()[0].Anchor().has_value();
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace kalvo
