// The store's machinery on stand-in forms: generic blocks, the dispatchers,
// the fixed cells of the project setup forms, and the block map.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "base/entry_args.h"
#include "host/application.h"
#include "store/store_contract.h"
#include "store/store_test_forms.h"
#include "support/store_fixture.h"

namespace kalvo {
namespace {

using testing::StoreFixture;

class StoreMachineryTest : public StoreFixture {
protected:
    StoreMachineryTest() {
        testing::RegisterStoreTestDesigns(host.Forms());
        UseBlocks(testing::AnchorBoltTestBlocks());
    }
    // Row r of the anchor-bolt stand-in typed with "<field><r>" texts.
    void TypeAnchorBoltRows(host::Form& form) {
        // The array order gives the field numbers: Dia 1, UniWei 2, Num 3, Wei 4, SST 5, Rem 6.
        // Row r, field k lands in D(6 x (r - 1) + k).
        const std::pair<const char*, const char*> fields[] = {{"cmb", "Dia"}, {"txt", "UniWei"}, {"txt", "Num"},
                                                              {"txt", "Wei"}, {"cmb", "SST"},    {"txt", "Rem"}};
        for (int r = 1; r <= 10; ++r) {
            for (const auto& [prefix, field] : fields) {
                const std::string name = std::string(prefix) + "AncBol" + field + std::to_string(r);
                if (name != "txtAncBolRem7") form.Controls(name).SetValue(std::string(field) + std::to_string(r));
            }
        }
    }
};

// Saving puts each control at its mapped cell and leaves the cell of the missing control as it
// was. Loading fills back every control the form has.
TEST_F(StoreMachineryTest, CellsFollowTheBlockMapAndComeBack) {
    host::Form& form = Create("fmAncBol");
    TypeAnchorBoltRows(form);
    SetCell("D42", "kept");  // txtAncBolRem7 is missing from the form
    Run("SaveFormData", {"fmAncBol"});
    EXPECT_EQ(Cell("D40"), rt::Variant("Wei7"));  // 6 x 6 + 4
    EXPECT_EQ(Cell("D42"), rt::Variant("kept"));
    EXPECT_EQ(Cell("D1"), rt::Variant("Dia1"));
    EXPECT_EQ(Cell("D60"), rt::Variant("Rem10"));
    // D60 is the last cell of the block, 6 x 9 + 6, so D61 stays empty.
    EXPECT_TRUE(Cell("D61").IsEmpty());
    // After this generic save, screen updating is still off.
    EXPECT_FALSE(host.Application().ScreenUpdating());

    // A snapshot of every control the block map covers, used after the load for comparison.
    const std::vector<rt::Variant> typed = testing::StoredControlValues(Lib(), form);
    for (int r = 1; r <= 10; ++r) {
        if (r != 7) form.Controls("txtAncBolRem" + std::to_string(r)).SetValue(std::string());
    }
    // No control owns D42, so this text must not reach the form.
    SetCell("D42", "not loaded");
    Run("LoadFormData", {"fmAncBol"});
    EXPECT_EQ(Value(form, "txtAncBolRem10"), rt::Variant("Rem10"));
    EXPECT_EQ(Value(form, "txtAncBolWei7"), rt::Variant("Wei7"));
    EXPECT_EQ(testing::StoredControlValues(Lib(), form), typed);
    EXPECT_FALSE(State().blnLoading);
    EXPECT_FALSE(Lib().lastEscapedError.has_value());
}

// Each name must match a created form exactly. A name that differs in case or by a trailing space,
// an unknown name or an empty name copies nothing either way, yet the load still clears
// blnLoading.
TEST_F(StoreMachineryTest, NamesThatMatchNoFormCopyNothing) {
    SetCell("D1", "before");
    Run("SaveFormData", {"fmAncBol"});  // never created: its slot is empty
    EXPECT_EQ(Cell("D1"), rt::Variant("before"));
    host::Form& form = Create("fmAncBol");
    form.Controls("cmbAncBolDia1").SetValue("12");
    for (const char* name : {"fmancbol", "fmAncBol ", "fmUnknown", ""}) {
        Run("SaveFormData", {name});
        EXPECT_EQ(Cell("D1"), rt::Variant("before")) << name;
        State().blnLoading = true;
        Run("LoadFormData", {name});
        EXPECT_FALSE(State().blnLoading) << name;
    }
    EXPECT_EQ(Value(form, "cmbAncBolDia1"), rt::Variant("12"));
}

// The flag ends cleared whether it started set or clear. Unlike the staircase writer, this load
// leaves screen updating off.
TEST_F(StoreMachineryTest, LoadEndsWithTheFlagClearWhateverItWas) {
    Create("fmAncBol");
    for (bool before : {true, false}) {
        State().blnLoading = before;
        Run("LoadFormData", {"fmAncBol"});
        EXPECT_FALSE(State().blnLoading);
        EXPECT_FALSE(host.Application().ScreenUpdating());
    }
}

// A handler that runs inside the load re-points every sheet slot it can
// reach: another workbook becomes active and another sheet of the program's
// own workbook is written. The load still reads every cell from FormData.
void RepointSheets(Library& lib, host::Form&) {
    // The added workbook, with its own FormData sheet, becomes the active one.
    host::Workbook& other = lib.App().Workbooks().Add(host::xlWBATWorksheet);
    other.Worksheets().Item(1).SetName("FormData");
    lib.ThisWorkbook().Worksheets().Item("WeiIRol").Cells(1, 1).SetValue(rt::Variant("scan"));
}
constexpr EntryDecl kRepointEntries[] = {
    FormHandler<&RepointSheets>("fmAncBol.txtAncBolUniWei1_Change"),
};

// Every UniWei box is set to "x", so each load changes txtAncBolUniWei1 and fires RepointSheets in
// the middle of the load.
TEST_F(StoreMachineryTest, AHandlerMidLoadCannotMoveTheLoad) {
    Lib().registry.Add(kRepointEntries);
    host::Form& form = Create("fmAncBol");
    TypeAnchorBoltRows(form);
    Run("SaveFormData", {"fmAncBol"});
    const std::vector<rt::Variant> typed = testing::StoredControlValues(Lib(), form);
    for (int r = 1; r <= 10; ++r) form.Controls("txtAncBolUniWei" + std::to_string(r)).SetValue("x");
    Run("LoadFormData", {"fmAncBol"});
    EXPECT_EQ(testing::StoredControlValues(Lib(), form), typed);
    // Shows that the handler really ran and added a workbook.
    EXPECT_GE(host.Workbooks().Count(), 2);
    EXPECT_FALSE(Lib().lastEscapedError.has_value());
}

// Once the store sheet is renamed, neither the dispatchers nor the per-form entries write to it or
// read from it, the form keeps its values, and no message is shown.
TEST_F(StoreMachineryTest, WithoutFormDataNothingIsCopied) {
    host::Form& form = Create("fmAncBol");
    TypeAnchorBoltRows(form);
    Store().SetName("Other");
    Run("SaveFormData", {"fmAncBol"});
    Run("LoadFormData", {"fmAncBol"});
    Run("KalvoTestSaveAncBol");
    Run("KalvoTestLoadAncBol");
    for (const char* cell : {"D1", "D40", "D60"})
        EXPECT_TRUE(program.FindSheet("Other")->Range(cell).Value().IsEmpty());
    EXPECT_EQ(Value(form, "txtAncBolRem3"), rt::Variant("Rem3"));
    EXPECT_TRUE(Messages().empty());
}

// --- fixed cells -------------------------------------------------------

// The project information form's own reactions, as its handlers have them:
// the skip box blanks the texts; a revision tick unticks the later rows and
// enables its boxes, or clears and disables them.
void SkipChanged(Library&, host::Form& form) {
    // Acts only when the skip box is ticked; unticking leaves the texts as they are.
    if (form.Controls("chkSki").Value() != rt::Variant(true)) return;
    for (const char* box : {"txtCliNam", "txtProNum", "txtDocNum", "txtProTit", "txtStrNam", "txtStrTyp", "txtStrMem",
                            "txtLocGri", "txtMemDes", "txtRevNum1"})
        form.Controls(box).SetValue(std::string());
}
// Row N's tick unticks the rows after it (N = 1 unticks 2 and 3) and sets the enabled state of row
// N's five boxes to the tick, blanking them when unticked.
template <int N>
void RevisionChanged(Library&, host::Form& form) {
    const bool ticked = form.Controls("chkYesNo" + std::to_string(N)).Value() == rt::Variant(true);
    for (int later = N + 1; later <= 3; ++later) form.Controls("chkYesNo" + std::to_string(later)).SetValue(false);
    for (const char* box : {"txtRevNum", "txtPreBy", "txtPreDat", "txtCheBy", "txtCheDat"}) {
        host::Control& control = form.Controls(box + std::to_string(N));
        if (!ticked) control.SetValue(std::string());
        control.SetEnabled(ticked);
    }
}
constexpr EntryDecl kProInfEntries[] = {
    FormHandler<&SkipChanged>("fmProInf.chkSki_Change"),
    FormHandler<&RevisionChanged<1>>("fmProInf.chkYesNo1_Change"),
    FormHandler<&RevisionChanged<2>>("fmProInf.chkYesNo2_Change"),
    FormHandler<&RevisionChanged<3>>("fmProInf.chkYesNo3_Change"),
};

class FixedCellsTest : public StoreMachineryTest {
protected:
    FixedCellsTest() { Lib().registry.Add(kProInfEntries); }
};

// There are 43 stored values: A1 for the skip box and A2 to A10 for nine texts, then three
// revision rows of eleven cells. Each row has its tick at A11, A22 or A33, five values after the
// tick and five enabled states after those.
TEST_F(FixedCellsTest, ProjectInformationRoundTrip) {
    host::Form& form = Create("fmProInf");
    form.Controls("chkYesNo1").SetValue(true);
    form.Controls("txtCliNam").SetValue("Client");
    form.Controls("txtRevNum1").SetValue("R1");
    form.Controls("txtCheDat1").SetValue("1/2");
    const std::vector<rt::Variant> typed = testing::StoredControlValues(Lib(), form);
    ASSERT_EQ(typed.size(), 43u);
    Run("SaveFormData", {"fmProInf"});
    EXPECT_EQ(Cell("A11"), rt::Variant(true));
    EXPECT_EQ(Cell("A22"), rt::Variant(false));
    EXPECT_EQ(Cell("A33"), rt::Variant(false));
    EXPECT_EQ(Cell("A12"), rt::Variant("R1"));
    EXPECT_EQ(Cell("A17"), rt::Variant(true));
    // A28 is 22 + 6, the enabled state of txtRevNum2.
    EXPECT_EQ(Cell("A28"), rt::Variant(form.Controls("txtRevNum2").Enabled()));
    form.Controls("chkYesNo1").SetValue(false);
    form.Controls("txtCliNam").SetValue("");
    Run("LoadFormData", {"fmProInf"});
    EXPECT_EQ(testing::StoredControlValues(Lib(), form), typed);
    EXPECT_EQ(Value(form, "txtCheDat1"), rt::Variant("1/2"));
}

// In the revision rows, A23 is row 2's first value, A28 its first enabled state, A33 row 3's tick
// and A43 = 33 + 10 row 3's last enabled state. A44 lies past the block.
TEST_F(FixedCellsTest, AddressesOfTheRevisionRows) {
    host::Form& form = Create("fmProInf");
    form.Controls("txtRevNum2").SetValue("second");
    form.Controls("txtRevNum2").SetEnabled(false);
    form.Controls("txtCheDat3").SetEnabled(true);
    form.Controls("chkYesNo3").SetValue(true);
    Run("SaveProjectInformationData");
    EXPECT_EQ(Cell("A23"), rt::Variant("second"));
    EXPECT_EQ(Cell("A28"), rt::Variant(false));
    EXPECT_EQ(Cell("A33"), rt::Variant(true));
    EXPECT_EQ(Cell("A43"), rt::Variant(true));
    EXPECT_TRUE(Cell("A44").IsEmpty());
}

// The skip tick loads first, yet the texts stored after it still arrive. Row 1's tick loads
// together with its five stored False states, and the boxes end disabled.
TEST_F(FixedCellsTest, TickedRowWithDisabledBoxesAndSkipWithTexts) {
    host::Form& form = Create("fmProInf");
    SetCell("A1", true);
    SetCell("A2", "Client");
    SetCell("A10", "Member");
    SetCell("A11", true);
    SetCell("A12", "R1");
    for (const char* cell : {"A17", "A18", "A19", "A20", "A21"}) SetCell(cell, false);
    Run("LoadProjectInformationData");
    EXPECT_EQ(Value(form, "chkSki"), rt::Variant(true));
    EXPECT_EQ(Value(form, "txtCliNam"), rt::Variant("Client"));
    EXPECT_EQ(Value(form, "txtMemDes"), rt::Variant("Member"));
    EXPECT_EQ(Value(form, "chkYesNo1"), rt::Variant(true));
    EXPECT_EQ(Value(form, "txtRevNum1"), rt::Variant("R1"));
    EXPECT_FALSE(form.Controls("txtRevNum1").Enabled());
    EXPECT_FALSE(form.Controls("txtCheDat1").Enabled());
    EXPECT_FALSE(Lib().lastEscapedError.has_value());
}

// Empty cells load as "" into texts, False into ticks and disabled into enabled states.
TEST_F(FixedCellsTest, AFreshStoreLoadsEmptyValues) {
    host::Form& form = Create("fmProInf");
    form.Controls("chkYesNo2").SetValue(true);
    form.Controls("txtCliNam").SetValue("Client");
    form.Controls("txtCheDat3").SetEnabled(true);
    Store().Range("A1:AN500").SetValue(rt::Variant());  // a fresh start: "" leaves empty cells
    SetCell("A1", false);
    Run("LoadFormData", {"fmProInf"});
    EXPECT_EQ(Value(form, "txtCliNam"), rt::Variant(""));
    EXPECT_EQ(Value(form, "chkYesNo2"), rt::Variant(false));
    EXPECT_FALSE(form.Controls("txtCheDat3").Enabled());
    EXPECT_FALSE(form.Controls("txtRevNum1").Enabled());
}

// A value the tick box refuses is skipped and the load goes on. Numbers and error values reach
// text boxes as their shown text, and the text "True" ticks a box.
TEST_F(FixedCellsTest, WrongKindsInARetrievedStore) {
    host::Form& form = Create("fmProInf");
    form.Controls("chkSki").SetValue(false);
    SetCell("A1", "abc");                        // refused by the tick box: skipped
    SetCell("A2", 22.4);                         // a number shows its text
    SetCell("A3", rt::ErrorValue{rt::xlErrNA});  // an error value loads as its text
    SetCell("A4", "kept going");
    SetCell("A22", "True");  // converts
    Run("LoadFormData", {"fmProInf"});
    EXPECT_EQ(Value(form, "chkSki"), rt::Variant(false));
    EXPECT_EQ(Value(form, "txtCliNam"), rt::Variant("22.4"));
    EXPECT_EQ(Value(form, "txtProNum"), rt::Variant("#N/A"));
    EXPECT_EQ(Value(form, "txtDocNum"), rt::Variant("kept going"));
    EXPECT_EQ(Value(form, "chkYesNo2"), rt::Variant(true));
}

// chkBOQSpliUp is held as a switch in B8, and B9 stays empty after a save.
TEST_F(FixedCellsTest, SectionProfileSwitchAndCatalogues) {
    host::Form& form = Create("fmSecPro");
    form.Controls("cmbCouNamISec").SetValue("American");
    for (bool ticked : {true, false}) {
        form.Controls("chkBOQSpliUp").SetValue(ticked);
        Run("SaveFormData", {"fmSecPro"});
        EXPECT_EQ(Cell("B8"), rt::Variant(ticked));
    }
    EXPECT_EQ(Cell("B1"), rt::Variant("American"));
    EXPECT_TRUE(Cell("B9").IsEmpty());
    // A retrieved B8 loads as CBool reads it; what CBool refuses is False.
    std::vector<std::pair<rt::Variant, bool>> cases;
    cases.emplace_back(true, true);
    cases.emplace_back(false, false);
    cases.emplace_back("True", true);
    cases.emplace_back("fALSE", false);
    cases.emplace_back(1.0, true);
    cases.emplace_back(0.0, false);
    cases.emplace_back("abc", false);
    cases.emplace_back(rt::Variant(), false);
    cases.emplace_back(rt::ErrorValue{rt::xlErrNA}, false);
    // Each case first sets the box to the opposite, so the expectation cannot pass by leaving the
    // box unchanged.
    for (const auto& [cell, ticked] : cases) {
        form.Controls("chkBOQSpliUp").SetValue(!ticked);
        SetCell("B8", cell);
        Run("LoadFormData", {"fmSecPro"});
        EXPECT_EQ(Value(form, "chkBOQSpliUp"), rt::Variant(ticked)) << rt::DebugString(cell);
    }
    SetCell("B1", "British");
    Run("LoadSectionProfileData");
    EXPECT_EQ(Value(form, "cmbCouNamISec"), rt::Variant("British"));
}

// A backup workbook with its own FormData sheet is active, but the save still writes to the
// program's own sheet.
TEST_F(FixedCellsTest, ABackupWorkbookActiveChangesOnlyTheProgramsSheet) {
    host::Form& form = Create("fmSecPro");
    form.Controls("cmbCouNamTSec").SetValue("British");
    host::Workbook& backup = host.Application().Workbooks().Add(host::xlWBATWorksheet);
    backup.Worksheets().Item(1).SetName("FormData");
    ASSERT_EQ(host.Application().ActiveWorkbook(), &backup);
    Run("SaveFormData", {"fmSecPro"});
    EXPECT_EQ(Cell("B2"), rt::Variant("British"));
    EXPECT_TRUE(backup.Worksheets().Item(1).Range("B2").Value().IsEmpty());
}

// --- the block map ------------------------------------------------------

// Worked addresses of the block map: (form, control, cell).
struct WorkedCell {
    // The expected address of one stored cell of one control.
    const char* form;
    const char* control;
    int32_t row;
    int32_t column;
    // Selects the enabled-state cell rather than the value cell when a control has both.
    bool enabledState = false;
};
// For example, cmbStaCasCheThi20's state cell is T356 = CellRow(16, 17, 20, 17), and txtHanRaiLen1
// is R14 = CellRow(13, 6, 1, 1).
constexpr WorkedCell kWorkedCells[] = {
    {"fmStaCas", "cmbStaCasCheThi20", 356, 20, true},
    {"fmStaCas", "cmbStaCasID1", 17, 20},
    {"fmHanRai", "txtHanRaiLen1", 14, 18},
    {"fmHanRai", "txtHanRaiRem15", 103, 18},
    {"fmCagLad", "txtCagLadHei1", 30, 19},
    {"fmBasPla", "txtBasPlaDia7", 71, 3},
    {"fmCon", "cmbConBolSST30", 179, 22},
    {"fmShe", "txtSheRooWei10", 98, 35},
    {"fmTapIBea", "cmbIRafSST20", 219, 7},
    {"fmTapICol", "txtIColWebDepEnd3", 26, 6},
    {"fmPur", "cmbPurMod3", 23, 23},
    {"fmSagRod", "cmbSagRodLinPerBay1", 3, 26},
    {"fmTriAndFla", "txtTriDowRem3", 21, 34},
    {"fmIRol", "txtIRolRem30", 270, 5},
    {"fmChePla", "txtChePlaRem15", 150, 39},
    {"fmChePla", "chkPdf", 152, 39},
    {"fmProInf", "txtRevNum2", 23, 1},
    {"fmProInf", "txtCheDat3", 43, 1, true},
    {"fmSecPro", "chkBOQSpliUp", 8, 2},
};

// Across the blocks of all the form classes, every cell lies in rows 1 to 500 and columns 1 to 40
// (A to AN), and no two cells share an address. Each worked address in the table must match.
TEST(StoreBlockMap, EveryRegisteredBlockFitsTheMap) {
    Library lib;
    InitGlobals(lib);
    std::set<std::pair<int32_t, int32_t>> taken;
    size_t forms = 0;
    for (int i = 0; i < FormInstances::kCount; ++i) {
        const std::string_view name = host::kFormClasses[static_cast<size_t>(i)].name;
        for (const StoreBlock& block : FindFormBlocks(lib, name)) {
            ++forms;
            EXPECT_EQ(block.form, name);
            for (const BlockCell& cell : CellsOf(lib, block)) {
                EXPECT_TRUE(cell.row >= 1 && cell.row <= 500 && cell.column >= 1 && cell.column <= 40) << cell.control;
                const bool fresh = taken.insert({cell.row, cell.column}).second;
                EXPECT_TRUE(fresh) << name << " " << cell.control << " shares a cell";
            }
        }
    }
    // Counts blocks found, so the map test cannot pass on an empty registry.
    EXPECT_GE(forms, 2u);
    for (const WorkedCell& worked : kWorkedCells) {
        for (const StoreBlock& block : FindFormBlocks(lib, worked.form)) {
            for (const BlockCell& cell : CellsOf(lib, block)) {
                // Both the control and the enabledState must match, so a control's value cell and
                // state cell are checked apart.
                if (cell.control == worked.control && cell.enabledState == worked.enabledState) {
                    EXPECT_EQ(cell.row, worked.row) << worked.control;
                    EXPECT_EQ(cell.column, worked.column) << worked.control;
                }
            }
        }
    }
}

// CellRow(common, fields, row, field) = common + (row - 1) x fields + field. For example, 0 + 6 x
// 6 + 4 = 40.
TEST(StoreBlockMap, CellRowIsCommonPlusRowsTimesFields) {
    EXPECT_EQ(CellRow(0, 6, 7, 4), 40);       // D40
    EXPECT_EQ(CellRow(16, 17, 20, 17), 356);  // T356
    EXPECT_EQ(CellRow(13, 6, 1, 1), 14);      // R14
    EXPECT_EQ(CellRow(29, 6, 1, 1), 30);      // S30
    EXPECT_EQ(CellRow(0, 10, 15, 10), 150);   // AM150
    Library lib;
    InitGlobals(lib);
    // The PDF tick box sits two rows past the table's last cell, AM150.
    EXPECT_EQ(PdfCellRow(lib, testing::ChequeredPlateTestBlocks()[0]), 152);  // AM152: AM151 stays free
}

}  // namespace
}  // namespace kalvo
