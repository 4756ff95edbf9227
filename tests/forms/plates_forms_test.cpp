// The plate and fastener forms on the default workbook: designs, registry,
// the worked rows as the user types them, navigation with its save, the SST
// checks, Clear, the PDF option, the backup and Finish, and fitting. The
// chain, the check of two tables and a stored row are checked for every form
// in every_form_frame_test.cpp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embedded/persistence.h"
#include "forms/form_module.h"
#include "forms/frame.h"
#include "forms/plates/plates.h"
#include "host/form_design.h"
#include "runtime/msgbox.h"
#include "support/form_designs.h"
#include "support/program_workbook_fixture.h"
#include "workbook/navigation.h"

namespace kalvo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These prefixes pick out the plate and fastener forms' entries when the registry is counted.
constexpr const char* kPlateForms[] = {"fmBasPla", "fmAncBol", "fmCon", "fmGra", "fmChePla"};

using testing::FindDesign;
using testing::ModuleOf;

// For each form: size, controls that must exist or be missing, locked boxes, and boxes that must
// open unlocked, enabled and on the window colour.
TEST(PlatesDesign, SizesButtonsAndLockedBoxes) {
    struct Expected {
        const char* form;
        double width, height;
        std::vector<const char*> present, absent, locked, open;
    };
    // fmCon's height of 1224 is the stacked two-table height worked out in
    // frame_generation_test.cpp.
    const Expected cases[] = {
        {"fmBasPla",
         574,
         366,
         {"cmdClear", "cmdPrevious", "cmdNext", "cmdGoTo", "cmbLis"},
         {"cmdOpenDatabase"},
         {"txtBasPlaWei15"},
         {"txtBasPlaAre1", "txtBasPlaThi1", "txtBasPlaDia1"}},
        {"fmAncBol", 356, 276, {"cmdOpenDatabase", "cmdNext"}, {}, {"txtAncBolUniWei1", "txtAncBolWei10"}, {}},
        {"fmCon",
         574,
         1224,
         {"cmdOpenDatabase"},
         {},
         {"txtConPlaWei30", "txtConBolUniWei30", "txtConBolWei1"},
         {"txtConPlaAre30"}},
        {"fmGra", 558, 366, {"cmdOpenDatabase"}, {}, {"txtGraUniWei1", "txtGraAre1", "txtGraWei15"}, {}},
        {"fmChePla",
         540,
         366,
         {"cmdFinish", "cmdSaveBackup", "chkPdf", "cmdOpenDatabase"},
         {"cmdNext"},
         {"txtChePlaUniWei1", "txtChePlaAre1", "txtChePlaWei1"},
         {"txtChePlaLen1"}},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.form);
        const host::FormDesign d = ModuleOf(e.form).design();
        EXPECT_EQ(d.caption, TitleOf(e.form));
        EXPECT_EQ(d.width, e.width);
        EXPECT_EQ(d.height, e.height);
        for (const char* name : e.present) EXPECT_NE(FindDesign(d.controls, name), nullptr) << name;
        for (const char* name : e.absent) EXPECT_EQ(FindDesign(d.controls, name), nullptr) << name;
        for (const char* name : e.locked) {
            ASSERT_NE(FindDesign(d.controls, name), nullptr) << name;
            EXPECT_TRUE(FindDesign(d.controls, name)->locked) << name;
        }
        // Boxes in open must not merely be unlocked: they must also be enabled and keep the
        // default window back colour.
        for (const char* name : e.open) {
            const host::ControlDesign* box = FindDesign(d.controls, name);
            ASSERT_NE(box, nullptr) << name;
            EXPECT_FALSE(box->locked) << name;
            EXPECT_TRUE(box->enabled) << name;
            EXPECT_EQ(box->backColor, host::kWindowBackColor) << name;
        }
    }
    const host::FormDesign last = ModuleOf("fmChePla").design();
    EXPECT_EQ(FindDesign(last.controls, "cmdFinish")->caption, "Finish");
    EXPECT_EQ(FindDesign(last.controls, "cmdSaveBackup")->caption, "Save Data Backup . . .");
    EXPECT_EQ(FindDesign(last.controls, "chkPdf")->caption, "Export output to PDF format");
    // The base plate shape combo is designed with no items.
    EXPECT_TRUE(FindDesign(ModuleOf("fmBasPla").design().controls, "cmbBasPlaSha1")->items.empty());
}

// Each test starts from the program workbook fixture, drives forms through user, and reads results
// back with Text and FormData.
class PlatesFormsTest : public testing::ProgramWorkbookFixture {
protected:
    void Type(host::Form& form, const std::string& box, std::string_view text) { user.Type(form, box, text); }
    // The worked base plate row: R, 20, 0.3, 0.4, 4, 5 (79.13).
    void BasePlateRow(host::Form& form, int row) {
        const std::string n = std::to_string(row);
        user.Select(form, "cmbBasPlaSha" + n, "R");
        for (const auto& [field, text] :
             {std::pair{"Thi", "20"}, {"Wid", "0.3"}, {"Len", "0.4"}, {"Num", "4"}, {"Ext", "5"}})
            Type(form, std::string("txtBasPla") + field + n, text);
    }
    // Fills a chequered plate row: thickness 6, length 2.5, width 1.25 and count 2, giving area
    // 3.125 = 2.5 × 1.25.
    void ChequeredRow(host::Form& form, int row) {
        const std::string n = std::to_string(row);
        user.Select(form, "cmbChePlaThi" + n, "6");
        for (const auto& [field, text] : {std::pair{"Len", "2.5"}, {"Wid", "1.25"}, {"Num", "2"}})
            Type(form, std::string("txtChePla") + field + n, text);
    }
};

// Counts the plate forms' entries that are not framework entries, and requires that none was
// rejected.
TEST_F(PlatesFormsTest, RegistryHolds644NamesAllBound) {
    size_t count = 0;
    for (const auto& [name, entry] : Lib().registry.Entries()) {
        const std::string_view n(name);
        for (const char* form : kPlateForms) {
            if (n.starts_with(std::string(form) + ".") && !testing::IsFormFrameworkEntry(n)) ++count;
        }
    }
    EXPECT_EQ(count, 644u);
    EXPECT_THAT(Lib().registry.Rejected(), IsEmpty());
    for (const char* name :
         {"fmBasPla.txtBasPlaThi15_AfterUpdate", "fmBasPla.cmbBasPlaSha1_Change",
          "fmAncBol.txtAncBolUniWei10_AfterUpdate", "fmCon.cmbConBolDia30_AfterUpdate", "fmChePla.cmdFinish_Click",
          "fmChePla.cmdSaveBackup_Click", "fmBasPla.ClearTextAndComboControls", "SaveChequeredPlateData",
          "LoadBasePlateData", "fmCon.RecalcConnectionBoltRow"})
        EXPECT_NE(Lib().registry.Find(name), nullptr) << name;
    // Names that must be missing: buttons these forms leave out, computed boxes such as Wei and
    // GraAre that have no handler, Thi's Change (it uses AfterUpdate) and row 16 (past the last
    // row).
    for (const char* name :
         {"fmBasPla.cmdOpenDatabase_Click", "fmChePla.cmdNext_Click", "fmBasPla.txtBasPlaWei1_AfterUpdate",
          "fmBasPla.txtBasPlaThi16_AfterUpdate", "fmBasPla.txtBasPlaThi1_Change", "fmGra.txtGraAre1_AfterUpdate"})
        EXPECT_EQ(Lib().registry.Find(name), nullptr) << name;
}

// Each form's worked row as typed, with its computed boxes read back in the rounding the form
// shows.
TEST_F(PlatesFormsTest, WorkedRowsTypedByTheUser) {
    host::Form& bolts = Show("fmAncBol");
    user.Select(bolts, "cmbAncBolDia1", "20");
    Type(bolts, "txtAncBolNum1", "4");
    EXPECT_EQ(Text(bolts, "txtAncBolUniWei1"), "1.628");
    EXPECT_EQ(Text(bolts, "txtAncBolWei1"), "6.52");

    host::Form& plates = Show("fmBasPla");
    BasePlateRow(plates, 1);
    // The area is width × length, 0.3 × 0.4 = 0.12; a rectangular plate shows "-" for diameter.
    EXPECT_EQ(Text(plates, "txtBasPlaAre1"), "0.12");
    EXPECT_EQ(Text(plates, "txtBasPlaDia1"), "-");
    EXPECT_EQ(Text(plates, "txtBasPlaWei1"), "79.13");

    host::Form& con = Show("fmCon");
    user.Select(con, "cmbConBolDia30", "16");
    Type(con, "txtConBolNum30", "12");
    EXPECT_EQ(Text(con, "txtConBolWei30"), "1.97");
    user.Select(con, "cmbConPlaSha30", "C");
    Type(con, "txtConPlaThi30", "10");
    Type(con, "txtConPlaDia30", "0.1");
    Type(con, "txtConPlaNum30", "1");
    EXPECT_EQ(Text(con, "txtConPlaAre30"), "0.008");
    EXPECT_EQ(Text(con, "txtConPlaWei30"), "0.63");

    host::Form& gra = Show("fmGra");
    user.Select(gra, "cmbGraSiz2", "25x3");
    for (const auto& [f, v] : {std::pair{"txtGraLen2", "1.2"}, {"txtGraWid2", "0.9"}, {"txtGraNum2", "2"}})
        Type(gra, f, v);
    // The area is one piece's length × width, 1.2 × 0.9 = 1.08, not multiplied by the count of 2.
    EXPECT_EQ(Text(gra, "txtGraAre2"), "1.08");
    EXPECT_EQ(Text(gra, "txtGraWei2"), "48.5");

    host::Form& che = Show("fmChePla");
    ChequeredRow(che, 1);
    EXPECT_EQ(Text(che, "txtChePlaAre1"), "3.125");
    EXPECT_EQ(Text(che, "txtChePlaWei1"), "294.38");
    Type(che, "txtChePlaExt1", "5");
    // Ext 5 raises the weight by 5 percent: 294.38 × 1.05 = 309.1.
    EXPECT_EQ(Text(che, "txtChePlaWei1"), "309.1");
}

// Sets row 8, column 2 of FormData to true, which the fixture notes call the split-up switch that
// enables the SST lists, so SST choices are saved.
TEST_F(PlatesFormsTest, NextSavesTheRowAndAReloadKeepsItsShapeAndWeight) {
    SetFormData(8, 2, true);
    host::Form& form = Show("fmBasPla");
    BasePlateRow(form, 1);
    user.Select(form, "cmbBasPlaSST1", "3");
    Type(form, "txtBasPlaRem1", "bp1");
    user.Click(form, "cmdNext");

    // An "O" row on a fresh instance (unloaded and released as the bill of
    // quantities does) loads yellow and open, its dimension boxes closed.
    host::Form& again = Show("fmBasPla");
    // An "O" row takes the area as typed rather than computing it from dimensions.
    user.Select(again, "cmbBasPlaSha2", "O");
    Type(again, "txtBasPlaAre2", "0.37");
    Type(again, "txtBasPlaThi2", "12");
    Type(again, "txtBasPlaNum2", "1");
    user.Select(again, "cmbBasPlaSST2", "4");
    user.Click(again, "cmdNext");
    // Next stored row 2's weight at FormData row 20, column 3.
    ASSERT_EQ(FormData(20, 3), "34.86");
    Lib().UnloadForm(again);
    ReleaseForm(Lib(), "fmBasPla");
    // Unloading and releasing force a new instance, so the row must come back from the stored data
    // rather than from the old controls.
    host::Form& fresh = Show("fmBasPla");
    EXPECT_NE(&fresh, &again);
    EXPECT_EQ(Text(fresh, "txtBasPlaWei2"), "34.86");
    EXPECT_EQ(fresh.Controls("txtBasPlaAre2").BackColor(), kEnteredAreaColor);
    EXPECT_TRUE(fresh.Controls("txtBasPlaAre2").Enabled());
    for (const char* box : {"txtBasPlaWid2", "txtBasPlaLen2", "txtBasPlaDia2"}) {
        EXPECT_FALSE(fresh.Controls(box).Enabled()) << box;
        EXPECT_EQ(Text(fresh, box), "-") << box;
    }
    EXPECT_EQ(Text(fresh, "txtBasPlaWei1"), "79.13");
    EXPECT_EQ(Text(fresh, "cmbBasPlaSST1"), "3");
}

// Saves a bolt row, then changes the catalogue unit weight for diameter 20 to 1.7 on WeiNonRolSec.
TEST_F(PlatesFormsTest, AStoredBoltKeepsItsUnitWeightAfterACatalogueEdit) {
    host::Form& form = Show("fmAncBol");
    user.Select(form, "cmbAncBolDia1", "20");
    Type(form, "txtAncBolNum1", "4");
    user.Click(form, "cmdNext");
    for (int32_t r = 3; r <= 40; ++r) {
        if (rt::CStr(Sheet("WeiNonRolSec").Cells(r, 1).Value()) == "20")
            Sheet("WeiNonRolSec").Cells(r, 2).SetValue(1.7);
    }
    // Both the still-loaded instance and a fresh one must show the stored 1.628, not the edited
    // catalogue value.
    for (bool fresh : {false, true}) {
        SCOPED_TRACE(fresh);
        if (fresh) {
            Lib().UnloadForm(*Loaded("fmAncBol"));
            ReleaseForm(Lib(), "fmAncBol");
        }
        host::Form& back = Show("fmAncBol");
        EXPECT_EQ(Text(back, "txtAncBolUniWei1"), "1.628");
        EXPECT_EQ(Text(back, "txtAncBolWei1"), "6.52");
        user.Click(back, "cmdNext");
    }
}

// Clear empties the boxes, yet the row memory still holds Num 4 and Ext 5; retyping Thi brings
// them back, but the area stays empty, so the weight is 0.
TEST_F(PlatesFormsTest, ClearEmptiesTheRowsAndAReweighUsesTheRowMemory) {
    host::Form& form = Show("fmBasPla");
    BasePlateRow(form, 1);
    user.Click(form, "cmdClear");
    for (const char* box : {"cmbBasPlaSha1", "txtBasPlaThi1", "txtBasPlaAre1", "txtBasPlaWei1"})
        EXPECT_EQ(Text(form, box), "") << box;
    Type(form, "txtBasPlaThi1", "20");
    EXPECT_EQ(Text(form, "txtBasPlaNum1"), "4");
    EXPECT_EQ(Text(form, "txtBasPlaExt1"), "5");
    EXPECT_EQ(Text(form, "txtBasPlaAre1"), "");
    EXPECT_EQ(Text(form, "txtBasPlaWei1"), "0");
}

// Running the routine directly empties every text and combo box, cmbLis included, and leaves
// captions as they are.
TEST_F(PlatesFormsTest, ClearTextAndComboControlsEmptiesTheBoxesOnly) {
    host::Form& form = Show("fmBasPla");
    BasePlateRow(form, 15);
    form.Controls("cmbLis").SetText("Grating");
    Run("fmBasPla.ClearTextAndComboControls", {}, &form);
    for (const char* box : {"cmbBasPlaSha15", "txtBasPlaThi15", "txtBasPlaWei15", "cmbLis"})
        EXPECT_EQ(Text(form, box), "") << box;
    EXPECT_EQ(form.Controls("cmdClear").Caption(), "Clear");
}

// The PDF tick is written to FormData row 152, column 39 only when the form is left; Clear unticks
// the box, but the sheet keeps true until the next Previous.
TEST_F(PlatesFormsTest, PdfOptionTravelsWithTheChequeredPlates) {
    host::Form& form = Show("fmChePla");
    user.Tick(form, "chkPdf");
    user.Click(form, "cmdPrevious");
    EXPECT_EQ(Sheet("FormData").Cells(152, 39).Value(), rt::Variant(true));
    host::Form& back = Show("fmChePla");
    EXPECT_EQ(back.Controls("chkPdf").Value(), rt::Variant(true));
    user.Click(back, "cmdClear");
    EXPECT_EQ(back.Controls("chkPdf").Value(), rt::Variant(false));
    EXPECT_EQ(Sheet("FormData").Cells(152, 39).Value(), rt::Variant(true));
    user.Click(back, "cmdPrevious");
    EXPECT_EQ(Sheet("FormData").Cells(152, 39).Value(), rt::Variant(false));
}

// A cancelled Save As, queued as nullopt, shows no message, yet the form's data was written first
// and exactly one Save As was asked for.
TEST_F(PlatesFormsTest, BackupSavesTheFormFirstAndCancelSaysNothing) {
    host::Form& form = Show("fmChePla");
    ChequeredRow(form, 1);
    host.Ui().QueueSaveAsName(std::nullopt);
    const size_t before = Messages().size();
    user.Click(form, "cmdSaveBackup");
    EXPECT_EQ(Messages().size(), before);
    EXPECT_EQ(FormData(8, 39), "294.38");
    EXPECT_EQ(host.Ui().SaveAsRequests().size(), 1u);
}

// The backup file holds a single sheet that carries the PDF tick at row 152, column 39.
TEST_F(PlatesFormsTest, BackupFileHoldsThePdfOption) {
    host::Form& form = Show("fmChePla");
    user.Tick(form, "chkPdf");
    host.Ui().QueueSaveAsName("/work/kalvo/shed-backup.xlsx");
    user.Click(form, "cmdSaveBackup");
    const auto& files = dynamic_cast<embedded::InMemoryPersistence&>(host.Persistence());
    const embedded::WorkbookImage* file = files.Find("/work/kalvo/shed-backup.xlsx");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->sheets.size(), 1u);
    EXPECT_EQ(file->sheets[0].data.Get(152, 39), rt::Variant(true));
}

// An SST of 31 is out of range: Finish shows one message naming Row-3, moves focus to that box,
// and keeps the form loaded and the only one visible.
TEST_F(PlatesFormsTest, FinishRefusesAnSstOutOfRangeAndKeepsTheForm) {
    SetFormData(8, 2, true);
    host::Form& form = Show("fmChePla");
    for (int row : {1, 3}) {
        ChequeredRow(form, row);
        user.Select(form, "cmbChePlaSST" + std::to_string(row), "2");
    }
    form.Controls("cmbChePlaSST3").SetText("31");
    const size_t before = Messages().size();
    user.Click(form, "cmdFinish");
    ASSERT_EQ(Messages().size(), before + 1);
    EXPECT_THAT(Messages().back().prompt, ::testing::EndsWith("Row-3"));
    ASSERT_NE(form.ActiveControl(), nullptr);
    EXPECT_EQ(form.ActiveControl()->Name(), "cmbChePlaSST3");
    EXPECT_EQ(Loaded("fmChePla"), &form);
    EXPECT_THAT(VisibleForms(), ElementsAre("fmChePla"));
}

// A successful Finish reports completion, hides every form and keeps the collected weight in
// FormData.
TEST_F(PlatesFormsTest, FinishUnloadsTheFormAndTheNextOneStartsItsRowMemoryAfresh) {
    host::Form& form = Show("fmChePla");
    ChequeredRow(form, 1);
    user.Click(form, "cmdFinish");
    EXPECT_EQ(Messages().back().prompt, "Kalvo calculated!");
    EXPECT_THAT(VisibleForms(), IsEmpty());
    EXPECT_EQ(FormData(8, 39), "294.38");

    // The clicked instance was unloaded while its table was collected; the
    // one the size-wise list loaded again remembers no length, so an emptied
    // one shows 0 (the clicked one would bring 2.5 back).
    host::Form& back = Show("fmChePla");
    // The reloaded instance has no remembered length, so emptying the box shows 0 rather than 2.5.
    EXPECT_EQ(Text(back, "txtChePlaWei1"), "294.38");
    Type(back, "txtChePlaLen1", "");
    EXPECT_EQ(Text(back, "txtChePlaLen1"), "0");
}

// Calling the chequered plate recalc from fmGra while fmChePla is not loaded shows a critical
// message and still reports the entry as completed.
TEST_F(PlatesFormsTest, NotLoadedChequeredPlatesSayItAndChangeNothing) {
    host::Form& gra = Show("fmGra");
    if (host::Form* opened = Loaded("fmChePla")) Lib().UnloadForm(*opened);
    std::vector<rt::Variant> args{int16_t{1}};
    EXPECT_EQ(stub.Invoke("fmChePla.RecalcChequeredPlateRow", &gra, args), kEntryCompleted);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().prompt, "Unable to load/ open input UserForm.");
    EXPECT_EQ(Messages().back().style, rt::vbCritical);
    EXPECT_EQ(Messages().back().title, "Wendlor Technologies");
}

// The connection form is the tallest (1224), so placing it on the default display checks how it is
// fitted.
TEST_F(PlatesFormsTest, FitsTheConnectionFormToTheDefaultDisplay) {
    host::Form& form = Show("fmCon");
    ExpectPlacement(form, {574, 770, 2, 1264, 433, 5});
}

}  // namespace
}  // namespace kalvo
