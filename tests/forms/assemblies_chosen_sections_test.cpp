// Every button that writes a section from the sheet Default writes one of
// the catalogues chosen on Section Profile: the staircase's factory bracing
// (European in the sheet) and a caged ladder stringer set as default under
// another angle catalogue come back as the same angle of the chosen one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/convert.h"
#include "runtime/msgbox.h"
#include "support/program_workbook_fixture.h"

namespace kalvo::testing {
namespace {

std::vector<int32_t> FreshStart() {
    std::vector<int32_t> answers(7, rt::vbOK);
    answers.push_back(rt::vbNo);
    return answers;
}

// One angle catalogue and how the sheet's 60x60x6 angle shows under it.
// The factory caged ladder (6 m) weighs 217.11 with its flat-bar stringers
// (2 x 6 m x 0.065 x 0.010 x 7850 = 61.23), so 155.88 without them; with
// the angle as stringers it weighs 155.88 + 12 m x the unit weight.
struct Angle {
    const char* catalogue;
    const char* profile;
    const char* section;
    const char* unitWeight;
    const char* ladder;
};
const Angle kIndian{"Indian", "L (IS)", "60 x 60 x 6", "5.44", "221.16"};
const Angle kEuropean{"European", "L (EN)", "60x60x6.0", "5.42", "220.92"};
// No 60x60x6 angle: the bracing shown is none, and none is weighed.
const Angle kAmerican{"American", "", "", "", ""};

// The staircase after Section Profile's Default (channels American: the
// Default stringer C150X12.2), with the angle catalogue of the case. A
// flight of the sheet's flight 1 without bracing members weighs 308.35; its
// members are 8.021 m of the angle: at 5.44 kg/m + 43.63 = 351.98, at
// 5.42 kg/m + 43.47 = 351.82; without the angle, none.
struct FactoryCase {
    Angle angle;
    const char* flight;
};

class StaircaseFactoryBracing : public ProgramWorkbookFixture, public ::testing::WithParamInterface<FactoryCase> {
protected:
    StaircaseFactoryBracing() : ProgramWorkbookFixture(FreshStart()) {}

    host::Form& StaircaseUnder(const char* angles) {
        host::Form& project = *Loaded("fmProInf");
        user.Tick(project, "chkSki");
        user.Click(project, "cmdNext");
        host::Form& profile = *Loaded("fmSecPro");
        user.Click(profile, "cmdDefault");
        user.Select(profile, "cmbCouNamLSec", angles);
        user.Select(profile, "cmbLis", "Staircase");
        user.Click(profile, "cmdGoTo");
        return *Loaded("fmStaCas");
    }
    void ExpectBracing(host::Form& form, const Angle& angle) {
        EXPECT_EQ(Text(form, "cmbBracingProTyp"), "EQUAL ANGLE");
        EXPECT_EQ(Text(form, "cmbBracingPro"), angle.profile);
        EXPECT_EQ(Text(form, "cmbBracingSec"), angle.section);
    }
};

TEST_P(StaircaseFactoryBracing, RestoreFactorySettingsTakesTheAngleOfTheChosenCatalogue) {
    const FactoryCase& c = GetParam();
    host::Form& form = StaircaseUnder(c.angle.catalogue);
    user.Select(form, "cmbStringerProTyp", "CHANNEL");
    user.Click(form, "cmdDefault");
    const std::string stringer = Text(form, "cmbStringerPro");
    EXPECT_EQ(Text(form, "cmbStringerSec"), "C150X12.2");
    ExpectBracing(form, c.angle);
    EXPECT_EQ(Text(form, "txtStaCasWei1"), c.flight);

    user.Click(form, "cmdRestoreFactory");
    ExpectBracing(form, c.angle);
    // The factory step blanks the unit weights and flight 1's weight.
    EXPECT_EQ(Text(form, "txtBracingSecUniWei"), "");
    EXPECT_EQ(Text(form, "txtStaCasWei1"), "");
    // The bracing shown is one its lists offer.
    if (*c.angle.profile != '\0') {
        EXPECT_GE(form.Controls("cmbBracingPro").ListIndex(), 0);
        EXPECT_GE(form.Controls("cmbBracingSec").ListIndex(), 0);
    }

    user.Select(form, "cmbStringerProTyp", "CHANNEL");
    user.Select(form, "cmbStringerPro", stringer);
    user.Select(form, "cmbStringerSec", "C150X12.2");
    ExpectBracing(form, c.angle);
    EXPECT_EQ(Text(form, "txtBracingSecUniWei"), c.angle.unitWeight);
    EXPECT_EQ(Text(form, "txtStaCasWei1"), c.flight);
}

INSTANTIATE_TEST_SUITE_P(AngleCatalogues, StaircaseFactoryBracing,
                         ::testing::Values(FactoryCase{kIndian, "351.98"}, FactoryCase{kEuropean, "351.82"},
                                           FactoryCase{kAmerican, "308.35"}));

// A caged ladder with the factory inputs and a rolled angle stringer set as
// default under one angle catalogue; Default under the other shows the same
// angle of that one, weighed as the user's own choice of it is.
class CagedLadderDefaultStringer : public ProgramWorkbookFixture {
protected:
    CagedLadderDefaultStringer() : ProgramWorkbookFixture(FreshStart()) {}

    void ChooseAngles(const Angle& angle) { SetFormData(3, 2, std::string(angle.catalogue)); }
    void ExpectStringer(host::Form& form, const Angle& angle) {
        EXPECT_EQ(Text(form, "cmbStringerProTyp"), "EQUAL ANGLE");
        EXPECT_EQ(Text(form, "cmbStringerPro"), angle.profile);
        EXPECT_EQ(Text(form, "cmbStringerSec"), angle.section);
        EXPECT_EQ(Text(form, "txtStringerSecUniWei"), angle.unitWeight);
    }
    // The ladder's weight with the angle chosen by hand.
    std::string WeightChosenByHand(host::Form& form, const Angle& angle) {
        user.Select(form, "cmbStringerProTyp", "EQUAL ANGLE");
        user.Select(form, "cmbStringerPro", angle.profile);
        user.Select(form, "cmbStringerSec", angle.section);
        return Text(form, "txtCagLadWei1");
    }
};

TEST_F(CagedLadderDefaultStringer, DefaultCarriesTheStringerToTheChosenAngleCatalogue) {
    const struct { Angle set, shown; } steps[] = {{kEuropean, kIndian}, {kIndian, kEuropean}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.set.catalogue);
        ChooseAngles(step.set);
        host::Form& form = Show("fmCagLad");
        user.Click(form, "cmdRestoreFactory");
        user.Choose(form, "optStrRol");
        EXPECT_EQ(WeightChosenByHand(form, step.set), step.set.ladder);
        ExpectStringer(form, step.set);
        user.Click(form, "cmdSetDefault");

        ChooseAngles(step.shown);
        user.Click(form, "cmdDefault");
        ExpectStringer(form, step.shown);
        EXPECT_EQ(Text(form, "txtCagLadWei1"), step.shown.ladder);
        EXPECT_EQ(WeightChosenByHand(form, step.shown), step.shown.ladder);
        user.Click(form, "cmdNext");
    }
}

// A factory column naming a rolled angle stringer (the shipped one names
// flat bars) is restored as the same angle of the chosen catalogue, and
// ladder 1 is weighed with it.
TEST_F(CagedLadderDefaultStringer, FactoryTakesTheStringerFromTheChosenAngleCatalogue) {
    embedded::EmbeddedWorksheet& sheet = Sheet("Default");
    sheet.Cells(17, 5).SetValue(false);  // optStrBar
    sheet.Cells(23, 5).SetValue(true);   // optStrRol
    const char* stringer[] = {"EQUAL ANGLE", "L (EN)", "60x60x6.0", "5.42"};
    for (int32_t i = 0; i < 4; ++i) sheet.Cells(25 + i, 5).SetValue(std::string(stringer[i]));
    for (const Angle& angle : {kIndian, kEuropean}) {
        SCOPED_TRACE(angle.catalogue);
        ChooseAngles(angle);
        host::Form& form = Show("fmCagLad");
        user.Click(form, "cmdRestoreFactory");
        EXPECT_EQ(Text(form, "cmbStringerPro"), angle.profile);
        EXPECT_EQ(Text(form, "cmbStringerSec"), angle.section);
        EXPECT_EQ(Text(form, "txtCagLadWei1"), angle.ladder);
        user.Click(form, "cmdNext");
    }
}

}  // namespace
}  // namespace kalvo::testing
