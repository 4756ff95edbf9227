// The worked rows of the three assembly forms, typed by the scripted user
// on the default workbook after the Default button, and a staircase from a
// fresh start.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/assemblies_fixture.h"
#include "runtime/msgbox.h"

namespace kalvo::testing {
namespace {

class WorkedRows : public AssemblyFixture {};

// The catalogue values the worked rows rest on.
TEST_F(WorkedRows, CataloguePremises) {
    const struct {
        int32_t column;
        const char* item;
        double weight;
    } items[] = {{7, "12", 0.073}, {7, "16", 0.164}, {7, "20", 0.307}, {22, "25x3", 22.451}, {25, "6", 47.1}};
    embedded::EmbeddedWorksheet& sheet = Sheet("WeiNonRolSec");
    for (const auto& item : items) {
        bool found = false;
        for (int32_t row = 3; row < 60 && !found; ++row) {
            if (rt::CStr(sheet.Cells(row, item.column).Value()) != item.item) continue;
            found = true;
            EXPECT_DOUBLE_EQ(rt::CDbl(sheet.Cells(row, item.column + 1).Value()), item.weight) << item.item;
        }
        EXPECT_TRUE(found) << item.item;
    }
}

TEST_F(WorkedRows, Handrail) {
    host::Form& form = Show("fmHanRai");
    user.Click(form, "cmdDefault");
    EXPECT_EQ(Text(form, "cmbHanRaiPro"), "HF");
    EXPECT_EQ(Text(form, "cmbHanRaiHSec"), "60.3x3.6");
    EXPECT_EQ(Text(form, "cmbHanRaiPSec"), "60.3x3.6");
    EXPECT_EQ(Text(form, "txtHanRaiHUniWei"), "5.03");
    EXPECT_EQ(Text(form, "txtHanRaiPUniWei"), "5.03");
    EXPECT_EQ(Text(form, "txtHanRaiWei1"), "266.46");

    user.Type(form, "txtHanRaiLen2", "22.48");
    user.Select(form, "cmbHanRaiBT2", "7");
    user.Type(form, "txtHanRaiExt2", "10");
    EXPECT_EQ(Text(form, "txtHanRaiWei2"), "647.14");
    EXPECT_EQ(Text(form, "txtHanRaiLen2"), "22.48") << "the typed decimal stays";

    user.Type(form, "txtHanRaiLen3", "11.24");
    user.Type(form, "cmbHanRaiBT3", "8");
    user.Type(form, "txtHanRaiExt3", "-10");
    EXPECT_EQ(Text(form, "txtHanRaiWei3"), "250.46");

    user.Type(form, "txtHanRaiLen4", "22.48");
    user.Select(form, "cmbHanRaiBT4", "1");
    user.Type(form, "txtHanRaiExt4", "10");
    EXPECT_EQ(Text(form, "txtHanRaiWei4"), "658.89");
    user.Type(form, "txtHanRaiLen5", "22.48");
    user.Select(form, "cmbHanRaiBT5", "1");
    user.Type(form, "txtHanRaiExt5", "-100");
    EXPECT_EQ(Text(form, "txtHanRaiWei5"), "0");

    // A lighter rail recalculates every run.
    user.Select(form, "cmbHanRaiHSec", "48.3x3.2");
    EXPECT_EQ(Text(form, "txtHanRaiHUniWei"), "3.56");
    EXPECT_EQ(Text(form, "txtHanRaiWei1"), "227.05");
    EXPECT_EQ(Text(form, "txtHanRaiWei2"), "549.68");
    EXPECT_EQ(Text(form, "txtHanRaiWei4"), "561.43");
    user.Select(form, "cmbHanRaiHSec", "60.3x3.6");
    user.Select(form, "cmbHanRaiPSec", "48.3x3.2");
    EXPECT_EQ(Text(form, "txtHanRaiWei4"), "615.88");
}

TEST_F(WorkedRows, CagedLadder) {
    host::Form& form = Show("fmCagLad");
    user.Click(form, "cmdDefault");
    EXPECT_EQ(Text(form, "txtCagLadWei1"), "217.11");
    // No height: the end hoops and the fixed items remain.
    user.Type(form, "txtCagLadNum2", "1");
    EXPECT_EQ(Text(form, "txtCagLadWei2"), "28.03");

    user.Type(form, "txtCagLadHei1", "9.5");
    EXPECT_EQ(Text(form, "txtCagLadWei1"), "370.18");
    user.Type(form, "txtCagLadHei1", "6");

    user.Choose(form, "optStrRol");
    user.Select(form, "cmbStringerProTyp", "EQUAL ANGLE");
    user.Select(form, "cmbStringerPro", "L (EN)");
    user.Select(form, "cmbStringerSec", "60x60x6.0");
    EXPECT_EQ(Text(form, "txtStringerSecUniWei"), "5.42");
    user.Choose(form, "optCagLadHooTypCon");
    user.Type(form, "txtCagLadHooConRad", "450");
    user.Type(form, "txtCagLadHooConRun", "450");
    user.Type(form, "txtCagLadNum1", "2");
    user.Type(form, "txtCagLadExt1", "5");
    EXPECT_EQ(Text(form, "txtCagLadWei1"), "451.67");
}

TEST_F(WorkedRows, Staircase) {
    host::Form& form = Show("fmStaCas");
    user.Select(form, "cmbStringerProTyp", "CHANNEL");
    user.Select(form, "cmbStringerPro", "UPN");
    user.Click(form, "cmdDefault");
    EXPECT_EQ(Text(form, "cmbStringerSec"), "UPN-240");
    EXPECT_EQ(Text(form, "txtStringerSecUniWei"), "33.2");
    EXPECT_EQ(Text(form, "txtBracingSecUniWei"), "5.42");
    EXPECT_EQ(Text(form, "txtStaCasWidFli1"), "1");
    EXPECT_FALSE(Enabled(form, "txtStaCasWidFli1"));
    EXPECT_EQ(Text(form, "txtStaCasWei1"), "587.25");

    user.Select(form, "cmbStaCasFloTyp1", "2");
    EXPECT_FALSE(Enabled(form, "cmbStaCasGraSiz1"));
    EXPECT_TRUE(Enabled(form, "cmbStaCasCheThi1"));
    user.Select(form, "cmbStaCasCheThi1", "6");
    user.Type(form, "txtStaCasFliNum1", "2");
    user.Type(form, "txtStaCasExt1", "5");
    EXPECT_EQ(Text(form, "txtStaCasWei1"), "1521.49");
}

TEST_F(WorkedRows, StaircaseWithoutBracingWeighsNoBracing) {
    host::Form& form = Show("fmStaCas");
    user.Select(form, "cmbStringerProTyp", "CHANNEL");
    user.Select(form, "cmbStringerPro", "UPN");
    user.Click(form, "cmdDefault");
    user.Choose(form, "optBraNo");
    EXPECT_EQ(Text(form, "txtStaCasWei1"), "531.45");
    EXPECT_FALSE(Enabled(form, "cmbBracingProTyp"));
    EXPECT_EQ(Text(form, "cmbBracingSec"), "");
}

// OK on the seven pages, No to the data last saved: the store starts empty.
class FreshStart : public ProgramWorkbookFixture {
protected:
    FreshStart() : ProgramWorkbookFixture(Answers()) {}
    static std::vector<int32_t> Answers() {
        std::vector<int32_t> answers(7, rt::vbOK);
        answers.push_back(rt::vbNo);
        return answers;
    }
};

// The staircase reached through the go-to list loads the empty store, so
// neither bracing option is chosen; a flight then weighs as without bracing.
// UPN-100 at 10.6 kg/m, floor type " 1" (no floor: no landings, treads or
// fixings), bolts "12" at 0.073 kg and "16" at 0.164 kg:
//   stringers   2 x (1 + sqrt(3 x 3 + 2 x 2) + 1) x 10.6 = 118.837687
//   tread bolts Ceiling(11 x 4 x 0.073, 0.01)             =   3.22
//   flat plate  7850 x 200 x 10 x 1.0 / 1e6               =  15.7
//   one flight 137.757687; x 2 flights x 1.05 = 289.291143, shown 289.3.
// With bracing but no bracing section the members weigh 0 and the five
// nodes (3 bays + 2) add Ceiling(10 x 0.90432 + 20 x 0.164, 0.01) = 12.33:
//   (137.757687 + 12.33) x 2.1 = 315.184143, shown 315.19.
TEST_F(FreshStart, StaircaseBracingNeitherChosenWeighsAsNoBracing) {
    host::Form& project = *Loaded("fmProInf");
    user.Tick(project, "chkSki");
    user.Click(project, "cmdNext");
    host::Form& profile = *Loaded("fmSecPro");
    user.Click(profile, "cmdDefault");
    user.Select(profile, "cmbCouNamCSec", "European");
    user.Select(profile, "cmbLis", "Staircase");
    user.Click(profile, "cmdGoTo");
    ASSERT_EQ(VisibleForms(), std::vector<std::string>{"fmStaCas"});
    host::Form& form = *Loaded("fmStaCas");
    EXPECT_EQ(form.Controls("optBraYes").Value(), rt::Variant(false));
    EXPECT_EQ(form.Controls("optBraNo").Value(), rt::Variant(false));

    user.Select(form, "cmbStringerProTyp", "CHANNEL");
    user.Select(form, "cmbStringerPro", "UPN");
    user.Select(form, "cmbStringerSec", "UPN-100");
    const std::pair<const char*, const char*> inputs[] = {
        {"txtStaCasWidOve", "1.2"}, {"txtStaCasWidFli", "1.0"}, {"txtStaCasTreWid", "250"},
        {"txtStaCasTreNsg", "25"},  {"TxtStaCasFlaPlaWid", "200"}, {"TxtStaCasFlaPlaThi", "10"},
        {"cmbStaCasID1", "S1"},     {"txtStaCasA1", "1"},        {"txtStaCasB1", "3"},
        {"txtStaCasC1", "1"},       {"txtStaCasH1", "2"},        {"txtStaCasRisNum1", "12"},
        {"cmbStaCasFloTyp1", " 1"}, {"txtStaCasFliNum1", "2"},   {"txtStaCasExt1", "5"}};
    for (const auto& [box, text] : inputs) user.Type(form, box, text);
    EXPECT_EQ(Text(form, "txtStringerSecUniWei"), "10.6");
    EXPECT_EQ(Text(form, "txtStaCasWei1"), "289.3");

    const struct {
        const char* option;
        const char* weight;
    } choices[] = {{"optBraNo", "289.3"}, {"optBraYes", "315.19"}, {"optBraNo", "289.3"}};
    for (const auto& choice : choices) {
        user.Choose(form, choice.option);
        EXPECT_EQ(Text(form, "txtStaCasWei1"), choice.weight) << choice.option;
    }
}

}  // namespace
}  // namespace kalvo::testing
