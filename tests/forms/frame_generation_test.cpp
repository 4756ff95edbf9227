// What the frame generates from a form's rows, on a made-up form that uses
// every parameter the families need: a field with its own event, a table
// on AfterUpdate, no Open Section Database, buttons left out, extra
// controls, an after-Clear hook and private state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/frame.h"
#include "host/form_design.h"

namespace kalvo {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Do-nothing routines: the tests only need their addresses, to build thunks and for the pointer
// checks, never their effects.
void NoRow(Library&, host::Form&, int16_t) {}
void NoButton(Library&, host::Form&) {}
void NoAfterClear(Library&, host::Form&) {}
// Returns 32 zeros in a std::any; the entries test expects the module to hold this exact function
// pointer as makeState.
std::any NewState() { return std::vector<double>(32); }

// Sha has its own "Change" event, while Thi takes the table's AfterUpdate, as the expected handler
// list shows; Are, Wei, SST and Rem have no routine, so they give no row handler.
constexpr FrameField kPlateFields[] = {
    ComboField("Sha", RowRoutine<&NoRow>(), "Change"),
    TextField("Thi", RowRoutine<&NoRow>()),
    LockedField("Are"),
    TextField("Wei"),
    ComboField("SST"),
    TextField("Rem"),
};
// Has no store names and no table event; the tests still expect a Change handler for Dia, and a
// locked UniWei although it is declared as TextField.
constexpr FrameField kBoltFields[] = {
    ComboField("Dia", RowRoutine<&NoRow>()),
    TextField("UniWei"),
    TextField("Wei"),
};
// Only the plate table has save and load names, so exactly one store block is generated; both
// tables are stacked on the form, which drives the expected height.
constexpr FrameTable kTables[] = {
    {lngIdxConPla, kPlateFields, {"SaveTestPlates", "LoadTestPlates"}, "AfterUpdate"},
    {lngIdxConBol, kBoltFields},
};
// The button has a handler, so it gives the entry cmdFinish_Click; the check box has none, so no
// chkPdf_Click entry is expected.
constexpr FrameControl kExtras[] = {
    {host::ControlKind::CommandButton, "cmdFinish", "Finish", ButtonHandler<&NoButton>()},
    {host::ControlKind::CheckBox, "chkPdf", "PDF"},
};
// Next and Open Section Database are missing from the button mask, so neither their controls nor
// their click entries may appear; no sheets and no initialize are given.
constexpr FormFrame kFrame{
    .name = "fmCon",
    .previous = "fmStaCas",
    .next = "fmPur",
    .tables = kTables,
    .buttons = kButtonClear | kButtonPrevious | kButtonGoTo,
    .extras = kExtras,
    .afterClear = &NoAfterClear,
    .makeState = &NewState,
};

// Collects the registered entry names so that Contains and Not(Contains) can match them as
// strings.
std::vector<std::string> EntryNames(const FormModule& module) {
    std::vector<std::string> names;
    for (const EntryDecl& e : module.entries) names.emplace_back(e.name);
    return names;
}

// Searches depth first, into frame children too, and returns the first control with the name, or
// nullptr; the pointer points into the design's vectors and is valid only while that design lives.
const host::ControlDesign* Find(const std::vector<host::ControlDesign>& controls, std::string_view name) {
    for (const host::ControlDesign& c : controls) {
        if (c.name == name) return &c;
        if (const host::ControlDesign* inner = Find(c.children, name)) return inner;
    }
    return nullptr;
}

// Checks entries against the mask and extras: three mask buttons plus the extra button, with
// SwitchToForm and ValidateFormSst always generated here.
TEST(FrameGeneration, EntriesFollowTheButtonsAndExtras) {
    const FormModule& module = FrameModule<kFrame>();
    EXPECT_EQ(module.name, "fmCon");
    const std::vector<std::string> names = EntryNames(module);
    for (const char* name : {"fmCon.cmdClear_Click", "fmCon.cmdPrevious_Click", "fmCon.cmdGoTo_Click",
                             "fmCon.cmdFinish_Click", "fmCon.SwitchToForm", "fmCon.ValidateFormSst"}) {
        EXPECT_THAT(names, Contains(name));
    }
    for (const char* name : {"fmCon.cmdNext_Click", "fmCon.cmdOpenDatabase_Click", "fmCon.chkPdf_Click"}) {
        EXPECT_THAT(names, Not(Contains(name)));
    }
    // A frame that sets no initialize must leave it null.
    EXPECT_EQ(module.makeState, &NewState);
    EXPECT_EQ(module.initialize, nullptr);
    // Built once: the same module on every call.
    EXPECT_EQ(&FrameModule<kFrame>(), &module);
}

// Handlers come table by table and field by field, each covering 30 rows; fields without a routine
// are skipped.
TEST(FrameGeneration, RowHandlersTakeTheFieldsEventElseTheTables) {
    const FormModule& module = FrameModule<kFrame>();
    std::vector<std::string> columns;
    for (const RowHandlerDecl& r : module.rowHandlers) {
        columns.push_back(std::string(r.column) + " " + std::string(r.event) + " " + std::to_string(r.rows));
    }
    EXPECT_EQ(columns, (std::vector<std::string>{"cmbConPlaSha Change 30", "txtConPlaThi AfterUpdate 30",
                                                 "cmbConBolDia Change 30"}));
}

// Builds the design and checks which controls exist and which boxes are locked.
TEST(FrameGeneration, DesignHasNoLeftOutButtonsAndLocksTheComputedBoxes) {
    const host::FormDesign d = FrameModule<kFrame>().design();
    EXPECT_EQ(d.className, "fmCon");
    for (const char* name : {"cmbLis", "cmdClear", "cmdPrevious", "cmdGoTo", "cmdFinish", "chkPdf"}) {
        EXPECT_NE(Find(d.controls, name), nullptr) << name;
    }
    for (const char* name : {"cmdNext", "cmdOpenDatabase"}) EXPECT_EQ(Find(d.controls, name), nullptr) << name;
    EXPECT_EQ(Find(d.controls, "chkPdf")->kind, host::ControlKind::CheckBox);
    // Computed boxes stay locked on every row, from 1 to 30.
    for (const char* name : {"txtConPlaAre30", "txtConPlaWei1", "txtConBolUniWei7"}) {
        EXPECT_TRUE(Find(d.controls, name)->locked) << name;
    }
    // Thi is locked on no row; rows stop at 30, so box 31 does not exist.
    EXPECT_FALSE(Find(d.controls, "txtConPlaThi1")->locked);
    EXPECT_EQ(Find(d.controls, "txtConPlaThi31"), nullptr);
    // The plate table is the wider: its six columns, five gaps of 4, and 24; heights 48 + two tables.
    double plates = 0;
    for (const char* field : {"Sha", "Thi", "Are", "Wei", "SST", "Rem"}) plates += ColumnWidth(field);
    // The width is the sum of the plate table's six column widths, plus five gaps of 4, plus 24.
    EXPECT_EQ(d.width, plates + 5 * 4 + 24);
    // 48 for the top, then 48 + 18 × 30 = 588 for each table; 48 + 2 × 588 = 1224, the same height
    // fmCon has in the plates design test.
    EXPECT_EQ(d.height, 48 + 2 * (48 + 18 * 30));
}

// Only a table with store names gets a block, whose stems are the plate fields' control name
// prefixes in column order.
TEST(FrameGeneration, OneBlockPerStoredTable) {
    const FormModule& module = FrameModule<kFrame>();
    ASSERT_EQ(module.blocks.size(), 1u);
    const StoreBlock& block = module.blocks[0];
    EXPECT_EQ(block.form, "fmCon");
    EXPECT_EQ(block.saveName, "SaveTestPlates");
    // The block column is the table index plus 2.
    EXPECT_EQ(block.column, lngIdxConPla + 2);
    EXPECT_EQ(block.stems, (std::vector<std::string>{"cmbConPlaSha", "txtConPlaThi", "txtConPlaAre", "txtConPlaWei",
                                                     "cmbConPlaSST", "txtConPlaRem"}));
}

}  // namespace
}  // namespace kalvo
