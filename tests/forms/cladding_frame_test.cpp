// The nine tapered and cladding forms on the shared frame, on the default
// workbook: designs, registry, chain, store columns, SST check, database
// button, fitting, and the life of the row memory. The chain, the check of
// two tables and a stored row are checked for every form in
// every_form_frame_test.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "forms/cladding/cladding.h"
#include "forms/form_module.h"
#include "forms/frame.h"
#include "host/application.h"
#include "host/form_design.h"
#include "support/form_designs.h"
#include "support/program_workbook_fixture.h"
#include "workbook/navigation.h"

namespace kalvo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One set of expectations per member form: its design size, the frame stems of its tables, and how
// many _AfterUpdate row handlers and extra routines the registry must hold for it.
struct MemberForm {
    const char* name;
    const char* sheet;  // Open Section Database; nullptr: no such button
    double width;
    double height;
    std::vector<std::string> stems;
    // Expected count of registry entries ending in _AfterUpdate under the form's prefix.
    size_t rowHandlers;
    // Routines beyond the two frame procedures each form has; the registry test expects 2 +
    // routines entries that are neither handlers, clicks nor framework entries.
    size_t routines;
};

// Built once on the first call and shared by all tests.
const std::vector<MemberForm>& MemberForms() {
    static const std::vector<MemberForm> kForms = {
        {"fmTapICol", nullptr, 586, 366, {"ICol"}, 120, 1},
        {"fmTapIBea", nullptr, 586, 456, {"IRaf"}, 160, 1},
        {"fmPur", "WeiNonRolSec", 594, 276, {"Pur"}, 60, 1},
        {"fmGir", "WeiNonRolSec", 594, 276, {"Gir"}, 60, 1},
        {"fmEavStr", "WeiNonRolSec", 456, 276, {"EavStr"}, 30, 1},
        {"fmSagRod", nullptr, 442, 276, {"SagRod"}, 50, 1},
        {"fmTriAndFla",
         "WeiTri",
         414,
         864,
         {"TriEavGut", "TriValGut", "TriEavTri", "TriRakTri", "TriRidCap", "TriPeaPan", "TriMasTri", "TriDow"},
         72,
         8},
        {"fmShe", "WeiNonRolSec", 552, 504, {"SheRoo", "SheSid"}, 100, 2},
        {"fmDecShe", "WeiNonRolSec", 552, 276, {"DecShe"}, 50, 1},
    };
    return kForms;
}

using testing::FindDesign;
using testing::ModuleOf;

// Checks each form's design without showing it: caption from TitleOf, size, the four navigation
// buttons, a database button only where a sheet is given, and per table frame the computed boxes
// of row 1 locked while its length box stays editable.
TEST(CladdingFrameDesign, SizesButtonsFramesAndLockedBoxes) {
    for (const MemberForm& f : MemberForms()) {
        SCOPED_TRACE(f.name);
        const host::FormDesign d = ModuleOf(f.name).design();
        EXPECT_EQ(d.caption, TitleOf(f.name));
        EXPECT_EQ(d.width, f.width);
        EXPECT_EQ(d.height, f.height);
        for (const char* button : {"cmdClear", "cmdPrevious", "cmdNext", "cmdGoTo"}) {
            EXPECT_NE(FindDesign(d.controls, button), nullptr) << button;
        }
        EXPECT_EQ(FindDesign(d.controls, "cmdOpenDatabase") != nullptr, f.sheet != nullptr);
        for (const std::string& stem : f.stems) {
            const host::ControlDesign* frame = FindDesign(d.controls, "fra" + stem);
            ASSERT_NE(frame, nullptr) << stem;
            // Not every table has all three computed boxes, so a missing one is skipped rather
            // than failed.
            for (const char* field : {"Wei", "UniWei", "Are"}) {
                if (const host::ControlDesign* box = FindDesign(frame->children, "txt" + stem + field + "1")) {
                    EXPECT_TRUE(box->locked) << stem << field;
                }
            }
            EXPECT_FALSE(FindDesign(frame->children, "txt" + stem + "Len1")->locked) << stem;
        }
    }
}

class CladdingFrameTest : public testing::ProgramWorkbookFixture {
protected:
    // Adds fixture items under the catalogue blocks, then records each name the stub invokes so
    // that RowInvokes can count row routines.
    CladdingFrameTest() {
        Append("WeiNonRolSec", 10, {{"FX-Z", 3.333}, {"FX-Z2", 5.5}});
        Append("WeiNonRolSec", 13, {{"FX-E", 4.37}, {"FX-E2", 6.15}});
        Append("WeiNonRolSec", 16, {{"FX-S", 4.5}, {"FX-S5", 5.0}});
        Append("WeiNonRolSec", 19, {{"FX-D", 9.42}});
        Append("WeiTri", 22, {{"FX-T", 1.111}, {"FX-T2", 2.35}});
        stub.onInvoke = [this](std::string_view name, int32_t) { invoked.emplace_back(name); };
    }
    // Items after the last filled cell of a block's first column.
    void Append(std::string_view sheet, int32_t column, std::vector<std::pair<const char*, double>> items) {
        // Items start on row 3; the scan stops at the first empty cell of the column, and the new
        // items are written from there, each weight in the next column.
        int32_t row = 3;
        while (!Sheet(sheet).Cells(row, column).Value().IsEmpty()) ++row;
        for (const auto& [name, weight] : items) {
            Sheet(sheet).Cells(row, column).SetValue(name);
            Sheet(sheet).Cells(row++, column + 1).SetValue(weight);
        }
    }
    size_t RowInvokes() {
        size_t n = 0;
        for (const std::string& name : invoked)
            n += name.ends_with("_AfterUpdate") || name.find(".Recalc") != std::string::npos;
        return n;
    }
    std::vector<std::string> invoked;
};

TEST_F(CladdingFrameTest, RegistryHoldsTheFrameAndAfterUpdateRowsOnly) {
    const Registry& registry = Lib().registry;
    EXPECT_THAT(registry.Rejected(), IsEmpty());
    size_t rows = 0, buttons = 0, procedures = 0;
    for (const MemberForm& f : MemberForms()) {
        SCOPED_TRACE(f.name);
        const std::string prefix = std::string(f.name) + ".";
        size_t handlers = 0, frame = 0;
        for (const auto& [name, entry] : registry.Entries()) {
            if (!name.starts_with(prefix)) continue;
            // Rows recalculate on AfterUpdate only, never on each keystroke.
            EXPECT_FALSE(name.ends_with("_Change")) << name;
            if (name.ends_with("_AfterUpdate")) ++handlers;
            else if (name.ends_with("_Click")) ++buttons;
            else if (!testing::IsFormFrameworkEntry(name)) ++frame;
        }
        EXPECT_EQ(handlers, f.rowHandlers);
        EXPECT_EQ(frame, 2 + f.routines);
        EXPECT_EQ(registry.Find(prefix + "cmdOpenDatabase_Click") != nullptr, f.sheet != nullptr);
        rows += handlers;
        procedures += frame;
    }
    // 702 is the sum of the rowHandlers column: 120 + 160 + 60 + 60 + 30 + 50 + 72 + 100 + 50.
    EXPECT_EQ(rows, 702u);
    // 42 = four navigation buttons on each of the nine forms, plus the six database buttons of the
    // forms that name a sheet.
    EXPECT_EQ(buttons, 42u);
    // 35 = 2 for each of the nine forms, plus the routines column, which sums to 17.
    EXPECT_EQ(procedures, 35u);
    // The tapered beam has 20 rows: the extra box of row 20 has a handler, row 21 has none.
    EXPECT_NE(registry.Find("fmTapIBea.txtIRafExt20_AfterUpdate"), nullptr);
    EXPECT_EQ(registry.Find("fmTapIBea.txtIRafExt21_AfterUpdate"), nullptr);
    // Computed boxes, the SST combo and the remark take no handler.
    for (const char* none :
         {"fmPur.txtPurUniWei1_AfterUpdate", "fmPur.txtPurWei1_AfterUpdate", "fmPur.cmbPurSST1_AfterUpdate",
          "fmPur.txtPurRem1_AfterUpdate", "fmShe.txtSheRooAre1_AfterUpdate"}) {
        EXPECT_EQ(registry.Find(none), nullptr) << none;
    }
    size_t store = 0;
    for (const char* table : {"TaperedColumn", "TaperedBeam", "Purlin", "Girt", "EaveStrut", "SagRod", "EaveGutter",
                              "ValleyGutter", "EaveTrim", "RakeTrim", "RidgeCap", "PeakPanel", "MasonryTrim",
                              "Downspout", "RoofSheet", "SideSheet", "DeckSheet"}) {
        for (const char* verb : {"Save", "Load"}) {
            store += registry.Find(std::string(verb) + table + "Data") != nullptr;
        }
    }
    // A Save and a Load entry for each of the 17 tables: 17 x 2 = 34.
    EXPECT_EQ(store, 34u);
}

TEST_F(CladdingFrameTest, NextSavesTheRowsIntoTheirColumns) {
    host::Form& col = Show("fmTapICol");
    const std::vector<std::string> typed = {"0.2", "10", "0.5", "0.3", "8", "6", "2", "5"};
    const char* const inputs[] = {"FlaWid", "FlaThi", "WebDepSta", "WebDepEnd", "WebThi", "Len", "Num", "Ext"};
    for (size_t i = 0; i < typed.size(); ++i) user.Type(col, std::string("txtICol") + inputs[i] + "1", typed[i]);
    user.Type(col, "txtIColRem1", "grid A");
    // Free text travels as typed.
    std::string remark = "say \"=SUM(A1)\"\r\nand 'more'";
    remark.resize(10000, 'x');
    user.Paste(col, "txtIColRem2", remark);
    user.Click(col, "cmdNext");
    EXPECT_EQ(FormData(22, 6), remark);
    // The last cells of the blocks hold their controls.
    struct Worked {
        const char* form;
        const char* control;
        int32_t row;
        int32_t column;
    };
    const Worked cells[] = {{"fmTapICol", "txtIColRem15", 165, 6},    {"fmTapIBea", "cmbIRafSST20", 219, 7},
                            {"fmPur", "cmbPurMod3", 23, 23},          {"fmSagRod", "cmbSagRodLinPerBay1", 3, 26},
                            {"fmTriAndFla", "txtTriDowRem3", 21, 34}, {"fmShe", "txtSheRooWei10", 98, 35},
                            {"fmDecShe", "txtDecSheLen3", 23, 37}};
    // The marker is written straight into the last control of each block, and Next must put it in
    // the cell named for that control.
    for (const Worked& w : cells) {
        host::Form& form = Show(w.form);
        form.Controls(w.control).SetValue("marker");
        user.Click(form, "cmdNext");
        EXPECT_EQ(FormData(w.row, w.column), "marker") << w.control;
    }
}

TEST_F(CladdingFrameTest, SstCheckOnlyUnderASplitUpSwitchAndAnEmptyCategoryFails) {
    struct Case {
        rt::Variant b8;
        const char* sst;
        bool stops;
    };
    // Only a true switch in cell (8, 2) checks the SST: empty and "40000" then stop with one
    // message and keep the form, while " 12 " passes; a text or false switch skips the check and
    // Next goes on to fmSagRod.
    const Case cases[] = {
        {true, "", true}, {true, "40000", true}, {true, " 12 ", false}, {"abc", "x", false}, {false, "x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sst) + " " + rt::CStr(c.b8));
        SetFormData(8, 2, c.b8);
        host::Form& form = Show("fmEavStr");
        user.Type(form, "cmbEavStrSec4", "FX-E");
        user.Type(form, "txtEavStrLen4", "1");
        user.Type(form, "txtEavStrNum4", "1");
        form.Controls("cmbEavStrSST4").SetText(c.sst);
        const size_t before = Messages().size();
        user.Click(form, "cmdNext");
        EXPECT_EQ(Messages().size(), before + (c.stops ? 1 : 0));
        EXPECT_THAT(VisibleForms(), ElementsAre(c.stops ? "fmEavStr" : "fmSagRod"));
    }
}

TEST_F(CladdingFrameTest, GoToWithATextThatIsNoTitleStays) {
    host::Form& form = Show("fmSagRod");
    // Typed text that matches no title in the list: GoTo stays on the form.
    form.Controls("cmbLis").SetText("Sag rods");
    user.Click(form, "cmdGoTo");
    EXPECT_THAT(VisibleForms(), ElementsAre("fmSagRod"));
    user.Select(form, "cmbLis", "Deck Sheet");
    user.Click(form, "cmdGoTo");
    EXPECT_THAT(VisibleForms(), ElementsAre("fmDecShe"));
}

TEST_F(CladdingFrameTest, DatabaseButtonShowsTheTrimCatalogue) {
    host::Form& form = Show("fmTriAndFla");
    // The form hides while the catalogue sheet is shown and active; activating the program's sheet
    // brings the form back.
    user.Click(form, "cmdOpenDatabase");
    EXPECT_THAT(VisibleForms(), IsEmpty());
    EXPECT_EQ(Sheet("WeiTri").Visible(), host::xlSheetVisible);
    ASSERT_NE(book.ActiveSheet(), nullptr);
    EXPECT_EQ(book.ActiveSheet()->Name(), "WeiTri");
    user.ActivateSheet(Sheet("Kalvo"));
    EXPECT_THAT(VisibleForms(), ElementsAre("fmTriAndFla"));
}

TEST_F(CladdingFrameTest, FitsTheDefaultDisplay) {
    host::Form& beam = Show("fmTapIBea");
    ExpectPlacement(beam, {586, 456, 2, 496, 427, 162});
    host::Form& trims = Show("fmTriAndFla");
    // The trims form is designed 864 high but placed 770 high, shrunk to the display, while the
    // beam keeps its design size.
    ExpectPlacement(trims, {414, 770, 2, 904, 513, 5});
}

TEST_F(CladdingFrameTest, ShowAndClearRunNoRowRoutineAndStoredRowsKeepTheirWeights) {
    host::Form& form = Show("fmPur");
    for (const auto& [box, text] :
         {std::pair{"cmbPurSec1", "FX-Z"}, std::pair{"cmbPurMod1", "SINGLE"}, std::pair{"txtPurLen1", "6"},
          std::pair{"txtPurNum1", "2"}, std::pair{"txtPurBay1", "3"}, std::pair{"txtPurExt1", "10"}}) {
        user.Type(form, box, text);
    }
    // Fits 3.333 x 6 x 2 x 3 with 10 % extra: 131.9868, rounded up to 131.99.
    EXPECT_EQ(Text(form, "txtPurWei1"), "131.99");
    EXPECT_TRUE(host.Application().ScreenUpdating());
    user.Click(form, "cmdNext");
    // Rows 3 to 40 of the purlin block are searched for FX-Z so that its catalogue weight can be
    // changed after storing.
    for (int32_t r = 3; r <= 40; ++r) {
        if (rt::CStr(Sheet("WeiNonRolSec").Cells(r, 10).Value()) == "FX-Z")
            Sheet("WeiNonRolSec").Cells(r, 11).SetValue(4.0);
    }
    // Only calls from here on count, so the check below covers loading and clearing alone.
    invoked.clear();
    host::Form& again = Show("fmPur");
    // The old unit weight and weight come back from storage, not from the changed catalogue, since
    // no row routine ran.
    EXPECT_EQ(Text(again, "txtPurUniWei1"), "3.333");
    EXPECT_EQ(Text(again, "txtPurWei1"), "131.99");
    user.Click(again, "cmdClear");
    // Shown again while on screen: the cleared form is what is stored and loaded.
    Show("fmPur");
    EXPECT_EQ(RowInvokes(), 0u);
    EXPECT_EQ(Text(again, "txtPurWei1"), "");
}

TEST_F(CladdingFrameTest, RowMemoryLivesWithTheInstance) {
    host::Form& form = Show("fmEavStr");
    // Looks up this instance's entry in formStates; the pointer form of any_cast gives null if the
    // entry holds another type, and the lambda gives null if there is no entry.
    const auto memory = [&]() -> const CladdingMemory* {
        const auto it = Lib().formStates.find(&form);
        return it == Lib().formStates.end() ? nullptr : std::any_cast<CladdingMemory>(&it->second);
    };
    ASSERT_NE(memory(), nullptr);
    EXPECT_EQ(memory()->tables.at(0).at(1).len, 0.0);
    user.Type(form, "cmbEavStrSec1", "FX-E");
    user.Type(form, "txtEavStrLen1", "6.2");
    user.Type(form, "txtEavStrNum1", "2");
    user.Click(form, "cmdNext");
    host::Form& again = Show("fmEavStr");
    // Shown again, the same instance comes back, so its row memory is still there.
    ASSERT_EQ(&again, &form);
    // Clearing the length restores the remembered 6.2, and with it the weight 4.37 x 6.2 x 2 =
    // 54.188, rounded up to 54.19.
    user.Type(form, "txtEavStrLen1", "");
    EXPECT_EQ(Text(form, "txtEavStrLen1"), "6.2");
    EXPECT_EQ(Text(form, "txtEavStrWei1"), "54.19");
    // Tapered rows live in the program's arrays, which outlast the form.
    host::Form& col = Show("fmTapICol");
    user.Type(col, "txtIColFlaWid2", "0.2");
    EXPECT_EQ(State().arrDblIColFlaWid[2], 0.2);
    Lib().UnloadForm(col);
    Lib().UnloadForm(form);
    // Unloading drops the form's row memory, while the tapered array keeps its value.
    EXPECT_EQ(Lib().formStates.count(&form), 0u);
    EXPECT_EQ(State().arrDblIColFlaWid[2], 0.2);
}

}  // namespace
}  // namespace kalvo
