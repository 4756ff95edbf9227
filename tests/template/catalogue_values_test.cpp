// Unit weights read from the shipped catalogues, and a sweep of every
// catalogue, profile list and section list the forms can reach.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "base/library.h"
#include "catalogue/lookup.h"
#include "catalogue/stringer_lists.h"
#include "embedded/host.h"
#include "embedded/stub/stub.h"
#include "entry/exports.h"
#include "host/worksheet.h"
#include "template/catalogue_scan.h"
#include "template/default_workbook.h"

namespace kalvo::tmpl::testing {
namespace {

// The program workbook bound to the library: weights come from the
// library's own lookups, index and all.
class CatalogueValuesTest : public ::testing::Test {
protected:
    ~CatalogueValuesTest() override { stub.Detach(); }
    // nullopt when the lookup leaves the weight alone (nothing found).
    static std::optional<double> Found(double weight) { return weight < 0 ? std::nullopt : std::optional(weight); }
    std::optional<double> Rolled(const std::string& sheet, const std::string& catalogue, const std::string& section) {
        double weight = -1;
        LookupRolledUnitWeight(TheLibrary(), catalogue, section, sheet, weight);
        return Found(weight);
    }
    std::optional<double> InColumn(const std::string& sheet, int32_t column, const std::string& item) {
        double weight = -1;
        LookupUnitWeightInColumn(TheLibrary(), item, sheet, static_cast<int16_t>(column), weight);
        return Found(weight);
    }

    embedded::EmbeddedHost host;
    embedded::WorkbookStub stub{host, LinkedKalvoApi()};
    embedded::EmbeddedWorkbook& book = OpenProgramWorkbook(host, stub);
};

TEST_F(CatalogueValuesTest, RolledUnitWeights) {
    const struct {
        const char* sheet;
        const char* catalogue;
        const char* section;
        double weight;
    } cases[] = {
        {"WeiIRol", "German", "IPE-200", 22.4},
        {"WeiIRol", "Canadian", "W310X38.7", 38.7},
        {"WeiIRol", "Indian", "MB 200", 24.17},
        {"WeiIRol", "British", "254x146x37", 37},
        {"WeiIRol", "South African", "254x146x37", 37},
        {"WeiIRol", "Australian", "254x146x37", 37},
        {"WeiIRol", "Jindal", "NPB 200 X 100 X 22.36", 22.36},
        {"WeiEquAngHR", "Indian", "50 x 50 x 5", 3.79},
        {"WeiSHS", "British", "100x100x5.0", 14.7},
        {"WeiSHS", "British", "CF 100x100x5.0", 14.4},
        {"WeiSHS", "European", "CF 100x100x5.0", 14.4},
        {"WeiSHS", "South African", "CF 100x100x5.0", 14.4},
        {"WeiSHS", "Indian", "100x100x5.0", 14.4},
        {"WeiTee", "British", "T from 254x146x37", 18.5},
        {"WeiTee", "Indian", "T from MB 200", 12.085},
        {"WeiTee", "Brazilian", "WT155X19.35", 19.4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rolled(c.sheet, c.catalogue, c.section), c.weight) << c.catalogue << " " << c.section;
    EXPECT_DOUBLE_EQ(*Rolled("WeiIRol", "German", "IPE-200") * 6.0 * 2, 268.8);
    // The older IS figure for the same name is not what ships.
    EXPECT_NE(Rolled("WeiIRol", "Indian", "MB 200"), 25.4);
    // Each catalogue sees its own blocks only.
    EXPECT_EQ(Rolled("WeiIRol", "Indian", "IPE-200"), std::nullopt);
    EXPECT_EQ(Rolled("WeiSHS", "British", "100X100X5.0"), std::nullopt);
}

TEST_F(CatalogueValuesTest, NonRolledUnitWeights) {
    const struct {
        const char* sheet;
        int32_t column;
        const char* item;
        double weight;
    } cases[] = {
        {"WeiNonRolSec", 1, "20", 1.628},
        {"WeiNonRolSec", 4, "C100x50x3", 4.569},
        {"WeiNonRolSec", 7, "12", 0.073},
        {"WeiNonRolSec", 7, "16", 0.164},
        {"WeiNonRolSec", 7, "20", 0.307},
        {"WeiNonRolSec", 7, "24", 0.526},
        {"WeiNonRolSec", 7, "30", 1.048},
        {"WeiNonRolSec", 10, "Z200x60x20x2.0", 5.526},
        {"WeiNonRolSec", 13, "C200x75x20x2.0", 5.997},
        {"WeiNonRolSec", 16, "0.5", 3.925},
        {"WeiNonRolSec", 19, "1.2", 9.42},
        {"WeiNonRolSec", 22, "25x3", 22.451},
        {"WeiNonRolSec", 25, "6", 47.1},
        {"WeiNonRolSec", 28, "L50x50x2.5", 1.913},
        {"WeiTri", 1, "0.5x600", 2.355},
        {"WeiTri", 22, "100x75x0.5", 1.374},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InColumn(c.sheet, c.column, c.item), c.weight) << c.sheet << " " << c.column << " " << c.item;
    // Names are compared as text: "0.50" is not the item "0.5".
    EXPECT_EQ(InColumn("WeiNonRolSec", 16, "0.50"), std::nullopt);
}

// Every catalogue on every rolled form and every stringer and bracing type:
// the profile lists are not empty, and the first, 11th and last section of
// each profile have a unit weight under that catalogue.
TEST_F(CatalogueValuesTest, SweepEveryCatalogueProfileAndSection) {
    int checked = 0;
    for (const auto& family : Families()) {
        for (const auto& sheet : family.sheets) {
            for (const auto& catalogue : family.entries) {
                for (int blocks : {ProfileListBlockLimit(sheet), 23}) {
                    const auto profiles = ProfileList(sheet, catalogue, blocks);
                    ASSERT_FALSE(profiles.empty()) << sheet << " " << catalogue;
                    for (const auto& profile : profiles) {
                        const auto sections = SectionList(sheet, profile);
                        ASSERT_FALSE(sections.empty()) << sheet << " " << profile;
                        for (size_t index : {size_t{0}, size_t{10}, sections.size() - 1}) {
                            if (index >= sections.size()) continue;
                            const auto weight = Rolled(sheet, catalogue, sections[index]);
                            ASSERT_TRUE(weight.has_value()) << sheet << " " << catalogue << " " << sections[index];
                            EXPECT_GT(*weight, 0);
                            ++checked;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 500);
}

// The factory columns of the sheet Default: every value that names a
// profile, section, unit weight or item is one the catalogues hold, so the
// Factory button never shows a choice the lists do not offer.
class DefaultFactoryTest : public CatalogueValuesTest {
protected:
    // Each region's factory column, keyed by control (the "Value" rows).
    std::map<std::string, std::string> FactoryValues(int32_t region) {
        std::map<std::string, std::string> values;
        host::Worksheet& sheet = book.Sheet("Default");
        const int32_t factory = 3 * region + 2;
        for (int32_t row = 3; row <= 60; ++row) {
            const std::string property = rt::CStr(sheet.Cells(row, factory + 1).Value());
            const auto dot = property.find(".Value");
            if (dot != std::string::npos) values[property.substr(0, dot)] = rt::CStr(sheet.Cells(row, factory).Value());
        }
        return values;
    }
    // The control's stem: a row box without its row number.
    static std::string Stem(const std::string& control) {
        return control.substr(0, control.find_last_not_of("0123456789") + 1);
    }
};

TEST_F(DefaultFactoryTest, FactoryValuesNameWhatTheCataloguesHold) {
    // Type, profile, section and unit weight of a stringer or bracing.
    const struct {
        const char *type, *profile, *section, *weight;
    } chains[] = {
        {"cmbBracingProTyp", "cmbBracingPro", "cmbBracingSec", "txtBracingSecUniWei"},
        {"cmbStringerProTyp", "cmbStringerPro", "cmbStringerSec", "txtStringerSecUniWei"},
    };
    // Row items and their WeiNonRolSec column.
    const std::map<std::string, int32_t> items = {{"cmbStaCasGraSiz", 22}, {"cmbStaCasCheThi", 25}};
    // Lists the program fixes itself (types, base and floor types, row
    // identifiers) or the SST categories: no catalogue behind them.
    const std::set<std::string> fixedLists = {"cmbHanRaiBT",  "cmbStaCasID",  "cmbStaCasFliID", "cmbStaCasFloTyp",
                                              "cmbHanRaiSST", "cmbCagLadSST", "cmbStaCasSST"};
    int named = 0;
    for (int32_t region = 0; region < 3; ++region) {
        const auto values = FactoryValues(region);
        std::set<std::string> checked;
        for (const auto& c : chains) {
            if (!values.count(c.type)) continue;
            checked.insert({c.type, c.profile, c.section, c.weight});
            const std::string type = values.at(c.type), profile = values.at(c.profile);
            const std::string section = values.at(c.section), weight = values.at(c.weight);
            if (type.empty() && profile.empty() && section.empty() && weight.empty()) continue;
            host::Worksheet* sheet = GetSectionSheetForType(TheLibrary(), type);
            ASSERT_NE(sheet, nullptr) << c.type << " " << type;
            const std::string sheetName = sheet->Name();
            EXPECT_FALSE(SectionList(sheetName, profile).empty()) << sheetName << " has no profile " << profile;
            EXPECT_THAT(SectionList(sheetName, profile), ::testing::Contains(section)) << profile;
            // Every catalogue whose stringer list offers the profile gives
            // the section this unit weight.
            int catalogues = 0;
            for (const auto& family : Families()) {
                if (std::find(family.sheets.begin(), family.sheets.end(), sheetName) == family.sheets.end()) continue;
                for (const auto& catalogue : family.entries) {
                    const auto offered = ProfileList(sheetName, catalogue, 23);
                    if (std::find(offered.begin(), offered.end(), profile) == offered.end()) continue;
                    EXPECT_EQ(Rolled(sheetName, catalogue, section), rt::CDbl(weight)) << catalogue << " " << section;
                    ++catalogues;
                }
            }
            EXPECT_GT(catalogues, 0) << "no catalogue offers " << profile << " on " << sheetName;
            ++named;
        }
        for (const auto& [control, value] : values) {
            const std::string stem = Stem(control);
            if (checked.count(control) || fixedLists.count(stem)) continue;
            if (items.count(stem)) {
                if (value.empty()) continue;
                EXPECT_TRUE(InColumn("WeiNonRolSec", items.at(stem), value).has_value()) << control << " " << value;
                ++named;
                continue;
            }
            // Every other list box must be classified above.
            EXPECT_NE(control.rfind("cmb", 0), 0u) << control << " is not checked against a catalogue";
        }
    }
    EXPECT_GE(named, 2);  // at least the staircase's bracing and its first grating
}

}  // namespace
}  // namespace kalvo::tmpl::testing
