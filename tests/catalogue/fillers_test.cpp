// The show-time list fillers: profile lists, item lists, SST lists and the
// fixed lists, and the registry of the catalogue's entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/catalogue_forms_fixture.h"
#include "catalogue/fixed_lists.h"
#include "catalogue/item_lists.h"
#include "catalogue/profile_lists.h"
#include "catalogue/sst_lists.h"
#include "runtime/worksheet.h"
#include "support/error_number.h"

namespace kalvo {
namespace {

using testing::Texts;

// Fixture for the list fillers. Each entry is called through the workbook stub with no object and
// checked against kEntryCompleted.
class FillerTest : public testing::CatalogueFormsFixture {
protected:
    // The form name is the only argument, as the dispatchers take it.
    int32_t Run(const std::string& entry, const std::string& form) { return Invoke(entry, {form}); }
};

// Blocks start every three columns, with the catalogue in row 1 and the profile in row 2. The
// expected list holds only the profiles of columns 1, 7 and 13, so column 4 (" brit"), column 10
// (no profile), column 16 and column 19 add nothing. The number 123.0 appears as "123".
TEST_F(FillerTest, TeeProfilesOfTheChosenCatalogue) {
    Fill("WeiTee", {{1, 1, "Brit"},  {2, 1, "P-1"},  {1, 4, " brit"}, {2, 4, "X"},    {1, 7, "Brit "},
                    {2, 7, "P-1"},   {1, 10, "Brit"}, {1, 13, "Brit"}, {2, 13, 123.0}, {1, 16, "Brit"},
                    {2, 16, "Late"}, {1, 19, rt::ErrorValue{rt::xlErrNA}}});
    // Row 2 of FormData column B holds the catalogue chosen for the tee sheet.
    Choose(2, "Brit");
    host::Form& form = Load("fmTRol");
    EXPECT_EQ(Run("FillRolledProfileListsFor", "fmTRol"), kEntryCompleted);
    // All 15 tee rows of the form get the same list.
    for (int row = 1; row <= 15; ++row) EXPECT_EQ(Items(form, "cmbTeePro" + std::to_string(row)), (Texts{"P-1", "P-1", "123"}));
    EXPECT_TRUE(ScreenUpdating());
    // An error value in the choice offers nothing; neither does a missing sheet.
    Choose(2, rt::ErrorValue{rt::xlErrNA});
    // The box held three items before this call, so an empty result also shows the filler clears
    // the list first.
    EXPECT_EQ(Run("FillTeeProfileLists", "fmTRol"), kEntryCompleted);
    EXPECT_TRUE(Items(form, "cmbTeePro1").empty());
}

TEST_F(FillerTest, ProfileListsOfEachRolledFormAndTheHandrail) {
    // Each sheet gets a matching block at column 1 and a second "Indian" block at column 100. The
    // "Far" entry of that second block must never appear in any list.
    for (const char* sheet : {"WeiEquAngHR", "WeiUneAngHR", "WeiSHS", "WeiRHS", "WeiCHS"})
        Fill(sheet, {{1, 1, "Indian"}, {2, 1, std::string(sheet) + "-P"}, {1, 100, "Indian"}, {2, 100, "Far"}});
    // FormData rows 3 to 7 hold the choices for these five sheets.
    for (int row = 3; row <= 7; ++row) Choose(row, "Indian");
    host::Form& angles = Load("fmAngHR");
    host::Form& tubes = Load("fmTubSec");
    host::Form& handrail = Load("fmHanRai");
    // Names that match no loaded form still complete without error: "FMIROL" differs in case from
    // "fmIRol", and "" matches no form.
    for (const char* name : {"fmAngHR", "fmTubSec", "fmHanRai", "FMIROL", ""})
        EXPECT_EQ(Run("FillRolledProfileListsFor", name), kEntryCompleted);
    EXPECT_EQ(Items(angles, "cmbAngEquAngHRPro15"), (Texts{"WeiEquAngHR-P"}));
    EXPECT_EQ(Items(angles, "cmbAngUneAngHRPro10"), (Texts{"WeiUneAngHR-P"}));
    EXPECT_EQ(Items(tubes, "cmbTubSecSHSPro1"), (Texts{"WeiSHS-P"}));
    EXPECT_EQ(Items(tubes, "cmbTubSecRHSPro15"), (Texts{"WeiRHS-P"}));
    EXPECT_EQ(Items(handrail, "cmbHanRaiPro"), (Texts{"WeiCHS-P"}));
}

// Column 22 of WeiNonRolSec gives the grating sizes from row 3 down, and column 25 gives the
// chequered-plate thicknesses.
TEST_F(FillerTest, StaircaseRowsAndTypeLists) {
    Fill("WeiNonRolSec", {{3, 22, "25x3"}, {4, 22, "40x5"}, {3, 25, "4.5"}});
    host::Form& form = Load("fmStaCas");
    // The sizes below stay at 9 and 99 after two passes, so each fill replaces the list rather
    // than appending to it.
    for (int pass = 0; pass < 2; ++pass) {  // a second fill doubles nothing
        EXPECT_EQ(Run("FillStaircaseListsFor", "fmStaCas"), kEntryCompleted);
        EXPECT_EQ(Run("FillNonRolledListsFor", "fmStaCas"), kEntryCompleted);
    }
    size_t flights = 0;
    for (int row = 1; row <= 20; ++row) {
        const std::string n = std::to_string(row);
        EXPECT_EQ(Items(form, "cmbStaCasID" + n).size(), 9u);
        const Texts ids = Items(form, "cmbStaCasFliID" + n);
        // 99 flight ids per row. "F9" sits next to "F10", so the ids are numbered without padding.
        ASSERT_EQ(ids.size(), 99u);
        EXPECT_EQ(ids[8], "F9");
        EXPECT_EQ(ids[9], "F10");
        flights += ids.size();
        EXPECT_EQ(Items(form, "cmbStaCasFloTyp" + n), (Texts{"1", "2"}));
        EXPECT_EQ(Items(form, "cmbStaCasGraSiz" + n), (Texts{"25x3", "40x5"}));
        EXPECT_EQ(Items(form, "cmbStaCasCheThi" + n), (Texts{"4.5"}));
    }
    // 20 rows times 99 ids gives 1980.
    EXPECT_EQ(flights, 1980u);
    EXPECT_EQ(Items(form, "cmbStringerProTyp"), (Texts{"CHANNEL", "TUBE (RHS)", "TUBE (SHS)", "I-SECTION"}));
    EXPECT_EQ(Items(form, "cmbBracingProTyp"), (Texts{"EQUAL ANGLE", "UNEQUAL ANGLE", "T-SECTION"}));
    // The older names run the same routines.
    form.Controls("cmbStaCasFliID1").Clear();
    EXPECT_EQ(Run("FillFlightIdLists", "fmStaCas"), kEntryCompleted);
    EXPECT_EQ(Items(form, "cmbStaCasFliID1").size(), 99u);
}

TEST_F(FillerTest, TrimListsInColumnOrderWithBlankEntries) {
    // Eight blocks of three columns, with items in rows 3 to 5 of each block's first column, named
    // T<block><item>.
    embedded::EmbeddedWorksheet& trims = Blank("WeiTri");
    for (int block = 0; block < 8; ++block) {
        for (int item = 0; item < 3; ++item)
            trims.Cells(3 + item, 1 + 3 * block).SetValue("T" + std::to_string(block) + std::to_string(item));
    }
    // Row 4 of column 22 is the second item of the eighth block, which feeds the downspout lists.
    trims.Cells(4, 22).SetValue(rt::Variant());  // a blank between the downspouts
    host::Form& form = Load("fmTriAndFla");
    EXPECT_EQ(Run("FillNonRolledListsFor", "fmTriAndFla"), kEntryCompleted);
    // The stems follow the block order on the sheet: block k feeds stem k, and the eighth block
    // feeds the downspouts.
    const char* stems[] = {"TriEavGut", "TriValGut", "TriEavTri", "TriRakTri", "TriRidCap", "TriPeaPan", "TriMasTri"};
    for (int block = 0; block < 7; ++block) {
        const std::string b = std::to_string(block);
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(Items(form, std::string("cmb") + stems[block] + "Typ" + std::to_string(row)),
                      (Texts{"T" + b + "0", "T" + b + "1", "T" + b + "2"}));
    }
    // The blank cell stays in place as an empty item rather than being dropped.
    EXPECT_EQ(Items(form, "cmbTriDowTyp3"), (Texts{"T70", "", "T72"}));
    // The non-rolled dispatcher leaves screen updating off.
    EXPECT_FALSE(ScreenUpdating());
}

TEST_F(FillerTest, ItemListsOfEveryForm) {
    // Column 1 holds anchor bolt diameters, column 7 connection bolt diameters, column 10 sections
    // and column 16 sheet thicknesses. Items start at row 3, and 12.0 appears as "12".
    Fill("WeiNonRolSec", {{1, 1, "Anchor"}, {3, 1, 12.0}, {4, 1, "16"}, {3, 7, "12"}, {4, 7, rt::ErrorValue{rt::xlErrNA}},
                          {5, 7, "20"}, {3, 10, "Z200"}, {3, 16, "0.5"}});
    host::Form& bolts = Load("fmAncBol");
    host::Form& con = Load("fmCon");
    host::Form& purlins = Load("fmPur");
    host::Form& girts = Load("fmGir");
    host::Form& sheets = Load("fmShe");
    for (const char* name : {"fmAncBol", "fmCon", "fmPur", "fmGir", "fmShe"})
        EXPECT_EQ(Run("FillNonRolledListsFor", name), kEntryCompleted);
    EXPECT_EQ(Items(bolts, "cmbAncBolDia10"), (Texts{"12", "16"}));
    EXPECT_EQ(Items(con, "cmbConBolDia30"), (Texts{"12", "20"}));  // the refused #N/A is skipped
    // Purlin and girt boxes read the same column, and so do the roof and side thickness boxes, so
    // their lists are equal.
    EXPECT_EQ(Items(purlins, "cmbPurSec1"), Items(girts, "cmbGirSec10"));
    EXPECT_EQ(Items(sheets, "cmbSheRooThi1"), Items(sheets, "cmbSheSidThi1"));
    // The girt filler given the purlin form finds none of its boxes.
    girts.Controls("cmbGirSec1").Clear();
    EXPECT_EQ(Run("FillGirtSectionLists", "fmPur"), kEntryCompleted);
    EXPECT_EQ(Items(purlins, "cmbPurSec1"), (Texts{"Z200"}));
}

// Each case names a dispatcher, a form, one box on that form, and the full list the box must hold
// afterwards.
TEST_F(FillerTest, FixedListsOfEveryForm) {
    struct Case {
        const char* dispatcher;
        const char* form;
        const char* box;
        Texts items;
    };
    const Case cases[] = {
        {"FillPlateShapeListsFor", "fmBasPla", "cmbBasPlaSha15", {"R", "C", "O"}},
        {"FillPlateShapeListsFor", "fmCon", "cmbConPlaSha30", {"R", "C", "O"}},
        {"FillTypeListsFor", "fmAngHR", "cmbAngUneAngHRTyp10", {"SINGLE", "DOUBLE"}},
        {"FillTypeListsFor", "fmAngCF", "cmbAngEquAngCFTyp10", {"SINGLE", "DOUBLE"}},
        {"FillTypeListsFor", "fmCRol", "cmbCSecChaCFTyp5", {"SINGLE", "DOUBLE"}},
        {"FillTypeListsFor", "fmPur", "cmbPurMod10", {"SINGLE", "DOUBLE"}},
        {"FillTypeListsFor", "fmSagRod", "cmbSagRodLinPerBay10", {"1", "2", "3"}},
        {"FillHandrailListsFor", "fmHanRai", "cmbHanRaiBT15", {"1", "2", "3", "4", "5", "6", "7"}},
        {"FillCagedLadderListsFor", "fmCagLad", "cmbStringerProTyp", {"CHANNEL", "EQUAL ANGLE", "UNEQUAL ANGLE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        host::Form* form = nullptr;
        // A form already in Forms under that exact name is used; otherwise it is loaded here.
        for (int i = 0; i < host.Forms().Count(); ++i)
            if (host.Forms().Item(i).Name() == c.form) form = &host.Forms().Item(i);
        if (form == nullptr) form = &Load(c.form);
        // "stale" is missing from the expected list, which shows the filler empties the box before
        // adding its items.
        form->Controls(c.box).AddItem("stale");
        EXPECT_EQ(Run(c.dispatcher, c.form), kEntryCompleted);
        EXPECT_EQ(Items(*form, c.box), c.items);
        EXPECT_EQ(Run(c.dispatcher, "FMIROL"), kEntryCompleted);  // letter case counts: nothing
        EXPECT_EQ(Items(*form, c.box), c.items);
    }
}

// FormData B8 sets the Enabled state of the SST boxes: True and the text "True" enable them, while
// False, empty and "abc" do not. The 1 to 30 list is filled in every case.
TEST_F(FillerTest, SstListsFollowTheSplitUpSwitch) {
    host::Form& form = Load("fmTriAndFla");
    struct Case {
        rt::Variant b8;
        bool enabled;
    };
    const Case cases[] = {{true, true}, {false, false}, {rt::Variant(), false}, {"abc", false}, {"True", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::CStr(c.b8));
        // Each case writes a new value to FormData B8.
        Sheet("FormData").Cells(8, 2).SetValue(c.b8);
        EXPECT_EQ(Run("FillSstListsFor", "fmTriAndFla"), kEntryCompleted);
        for (const char* box : {"cmbTriEavGutSST1", "cmbTriDowSST3"}) {
            const Texts items = Items(form, box);
            ASSERT_EQ(items.size(), 30u);
            EXPECT_EQ(items.front(), "1");
            EXPECT_EQ(items.back(), "30");
            EXPECT_EQ(form.Controls(box).Enabled(), c.enabled);
        }
    }
    // FillSstLists is called directly with a form, a box stem and 0. The box, cleared beforehand,
    // must stay empty.
    std::vector<rt::Variant> none = {"fmTriAndFla", "cmbTriDowSST", int16_t{0}};
    form.Controls("cmbTriDowSST1").Clear();
    EXPECT_EQ(stub.Invoke("FillSstLists", nullptr, none), kEntryCompleted);
    EXPECT_TRUE(Items(form, "cmbTriDowSST1").empty());
}

// Which procedures leave screen updating on and which leave it off.
TEST_F(FillerTest, ScreenUpdatingAtTheEnd) {
    struct Case {
        const char* entry;
        std::vector<rt::Variant> args;
        bool on;
    };
    // Only these two forms are loaded. The other names in the cases match no loaded form.
    Load("fmIRol");
    Load("fmCagLad");
    const Case cases[] = {
        {"FillRolledProfileListsFor", {"fmIRol"}, true},
        {"FillRolledProfileListsFor", {"fmOther"}, false},
        {"FillRolledIProfileLists", {"fmNone"}, false},
        {"FillNonRolledListsFor", {"fmIRol"}, false},
        {"FillSstListsFor", {"fmIRol"}, false},
        {"FillStaircaseListsFor", {"fmStaCas"}, false},
        {"FillStaircaseLists", {"fmOther"}, false},
        {"FillCagedLadderStringerProfileList", {"fmCagLad"}, true},
        {"FillCagedLadderStringerSectionList", {"fmNone"}, true},
        {"OnCagedLadderStringerProfileTypeChange", {"fmNone", true}, true},
        {"OnStaircaseStringerProfileTypeChange", {"fmNone", true}, true},
        {"LookupUnitWeightInColumn", {"x", "WeiTri", int16_t{1}, 0.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Each call starts from the opposite of the expected state. A call that leaves the setting
        // untouched therefore fails the check.
        host.Application().SetScreenUpdating(!c.on);
        EXPECT_EQ(Invoke(c.entry, c.args), kEntryCompleted);
        EXPECT_EQ(ScreenUpdating(), c.on);
    }
}

// Each catalogue entry point must be found in the registry under its name and must be absent from
// the registry's rejected names.
TEST_F(FillerTest, NinetySixEntryPointsUnderTheirNames) {
    const char* names[] = {
        "LookupRolledUnitWeight", "LookupUnitWeightInColumn", "ValidateSstColumn", "FillRolledISectionList",
        "FillTeeSectionList", "FillEqualAngleHrSectionList", "FillUnequalAngleHrSectionList",
        "FillChannelHrSectionList", "FillShsSectionList", "FillRhsSectionList", "FillCircularHollowSectionList",
        "FillHandrailSectionLists", "OnRolledIProfileChange", "OnTeeProfileChange", "OnEqualAngleHrProfileChange",
        "OnUnequalAngleHrProfileChange", "OnChannelHrProfileChange", "OnShsProfileChange", "OnRhsProfileChange",
        "OnCircularHollowProfileChange", "OnHandrailProfileChange", "OnStaircaseStringerProfileTypeChange",
        "GetSectionSheetForType", "ComboListContains", "FillCagedLadderStringerProfileList",
        "FillCagedLadderStringerSectionList", "FillStaircaseStringerProfileList", "FillStaircaseBracingProfileList",
        "FillSectionList", "RefreshSectionList", "OnCagedLadderStringerProfileTypeChange",
        "OnStaircaseBracingProfileTypeChange", "OnCagedLadderStringerProfileChange", "OnStaircaseBracingProfileChange",
        "OnStringerProfileChange", "FillNonRolledListsFor", "FillAnchorBoltDiameterLists",
        "FillEqualAngleCfSectionLists", "FillChannelCfSectionLists", "FillStaircaseGratingSizeLists",
        "FillStaircaseChequeredPlateLists", "FillConnectionBoltDiameterLists", "FillPurlinSectionLists",
        "FillGirtSectionLists", "FillEaveStrutSectionLists", "FillEaveGutterTypeLists", "FillValleyGutterTypeLists",
        "FillEaveTrimTypeLists", "FillRakeTrimTypeLists", "FillRidgeCapTypeLists", "FillPeakPanelTypeLists",
        "FillMasonryTrimTypeLists", "FillDownspoutTypeLists", "FillRoofSheetThicknessLists",
        "FillSideSheetThicknessLists", "FillDeckSheetThicknessLists", "FillGratingSizeLists",
        "FillChequeredPlateThicknessLists", "FillRolledProfileListsFor", "FillRolledIProfileLists",
        "FillTeeProfileLists", "FillEqualAngleHrProfileLists", "FillUnequalAngleHrProfileLists",
        "FillChannelHrProfileLists", "FillShsProfileLists", "FillRhsProfileLists", "FillCircularHollowProfileLists",
        "FillHandrailProfileList", "FillSstListsFor", "FillSstLists", "FillPlateShapeListsFor", "FillTypeListsFor",
        "FillHandrailListsFor", "FillCagedLadderListsFor", "FillStaircaseListsFor", "FillBasePlateShapeLists",
        "FillConnectionPlateShapeLists", "FillEqualAngleHrTypeLists", "FillUnequalAngleHrTypeLists",
        "FillEqualAngleCfTypeLists", "FillChannelHrTypeLists", "FillChannelCfTypeLists", "FillPurlinModLists",
        "FillGirtModLists", "FillSagRodLinesPerBayLists", "FillHandrailBaseTypeLists",
        "FillCagedLadderStringerTypeList", "FillStringerBracingTypeLists", "FillRowStaircaseIdLists",
        "FillRowFlightIdLists", "FillRowFloorTypeLists", "FillStaircaseLists", "FillStaircaseIdLists",
        "FillFlightIdLists", "FillFloorTypeLists", "FillStaircaseProfileTypeLists",
    };
    // Keeps the list in step with the count in the test's name.
    EXPECT_EQ(std::size(names), 96u);
    const std::vector<std::string>& rejected = Lib().registry.Rejected();
    for (const char* name : names) {
        EXPECT_NE(Lib().registry.Find(name), nullptr) << name;
        EXPECT_EQ(std::count(rejected.begin(), rejected.end(), name), 0) << name;
    }
}

// Checks the host rules the fillers depend on: AddItem refuses an error value with a type
// mismatch, and Match finds text regardless of letter case.
TEST_F(FillerTest, HostListAndMatchRules) {
    host::Form& form = Load("fmAncBol");
    host::Control& box = form.Controls("cmbAncBolDia1");
    EXPECT_EQ(testing::ErrorNumberOf([&] { box.AddItem(rt::ErrorValue{rt::xlErrNA}); }), rt::errTypeMismatch);
    embedded::EmbeddedWorksheet& sheet = Fill("WeiIRol", {{2, 1, "ab"}, {2, 2, rt::ErrorValue{rt::xlErrNA}}, {2, 3, "CD"}});
    // A one-row range comes back as a two-dimensional array, which Match accepts.
    const rt::Variant row = sheet.Range("A2:C2").Value();
    ASSERT_EQ(row.AsArray().Dimensions(), 2);
    // "cd" finds "CD" at 1-based position 3.
    EXPECT_EQ(rt::wsf::Match("cd", row), rt::Variant(int32_t{3}));
    // The text "#N/A" does not match the error cell at B2, so Match returns an error value.
    EXPECT_TRUE(rt::wsf::Match("#N/A", row).IsError());
}

}  // namespace
}  // namespace kalvo
