// The catalogue data as the default workbook ships it: block order and
// budget, layout, names that never clash, smallest sections first, and the
// non-rolled sheets.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "embedded/host.h"
#include "template/catalogue_scan.h"
#include "template/embedded_data.h"

namespace kalvo::tmpl::testing {
namespace {

using rt::Variant;

const std::vector<std::string> kRolledSheets = {"WeiIRol",  "WeiTee", "WeiEquAngHR", "WeiUneAngHR",
                                                "WeiChaHR", "WeiSHS", "WeiRHS",      "WeiCHS"};

const CatalogueFamily& FamilyOf(const std::string& sheet) {
    for (const auto& family : Families())
        for (const auto& s : family.sheets)
            if (s == sheet) return family;
    throw std::logic_error("no family for " + sheet);
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(CatalogueDataTest, BlockCountsStayWithinTheProfileListLimits) {
    const std::map<std::string, size_t> expected = {{"WeiIRol", 54}, {"WeiTee", 5},  {"WeiEquAngHR", 17},
                                                    {"WeiUneAngHR", 17}, {"WeiChaHR", 27}, {"WeiSHS", 21},
                                                    {"WeiRHS", 20}, {"WeiCHS", 22}};
    for (const auto& sheet : kRolledSheets) {
        const auto blocks = Blocks(CatalogueGrid(sheet));
        EXPECT_EQ(blocks.size(), expected.at(sheet)) << sheet;
        EXPECT_LE(static_cast<int>(blocks.size()), ProfileListBlockLimit(sheet)) << sheet;
    }
}

TEST(CatalogueDataTest, PrincipalBlocksComeFirstInListOrderThenFurtherSeries) {
    for (const auto& sheet : kRolledSheets) {
        const auto& entries = FamilyOf(sheet).entries;
        const auto blocks = Blocks(CatalogueGrid(sheet));
        ASSERT_GE(blocks.size(), entries.size()) << sheet;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(blocks[i].catalogue, entries[i]) << sheet << " block " << i + 1;
            EXPECT_LE(blocks[i].column, 55) << "principal blocks end at column 57";
        }
        // Further series follow in list order, never out of it.
        size_t last = 0;
        for (size_t i = entries.size(); i < blocks.size(); ++i) {
            const auto at = std::find(entries.begin(), entries.end(), blocks[i].catalogue) - entries.begin();
            ASSERT_LT(static_cast<size_t>(at), entries.size()) << sheet << " row 1 " << blocks[i].catalogue;
            EXPECT_GE(static_cast<size_t>(at), last) << sheet << " block " << i + 1;
            last = static_cast<size_t>(at);
        }
    }
}

TEST(CatalogueDataTest, EveryListEntryHasBlocksOnEachSheetOfItsFamilyWithinReach) {
    for (const auto& family : Families()) {
        for (const auto& sheet : family.sheets) {
            for (const auto& entry : family.entries) {
                // The profile lists of the member forms and those of the
                // stringer, bracing and handrail lists (columns 1 to 67).
                EXPECT_FALSE(ProfileList(sheet, entry, ProfileListBlockLimit(sheet)).empty()) << sheet << " " << entry;
                EXPECT_FALSE(ProfileList(sheet, entry, 23).empty()) << sheet << " " << entry << " within column 67";
            }
        }
    }
}

TEST(CatalogueDataTest, BlockLayoutHeadingsAndBasis) {
    for (const auto& sheet : kRolledSheets) {
        const Grid& grid = CatalogueGrid(sheet);
        std::map<std::string, int> blocksPerCatalogue;
        for (const auto& block : Blocks(grid)) ++blocksPerCatalogue[block.catalogue];
        for (const auto& block : Blocks(grid)) {
            const std::string where = sheet + " column " + std::to_string(block.column);
            EXPECT_TRUE(grid.At(1, block.column).IsString()) << where;
            EXPECT_FALSE(block.profile.empty()) << where;
            for (int32_t row : {1, 2})
                for (int32_t c : {1, 2})
                    EXPECT_TRUE(grid.At(row, block.column + c).IsEmpty()) << where << " row " << row;
            EXPECT_EQ(grid.At(3, block.column), Variant("Section")) << where;
            EXPECT_EQ(grid.At(3, block.column + 1), Variant("kg/m")) << where;
            const bool derived = block.basis.rfind("derived", 0) == 0;
            EXPECT_TRUE(derived || block.basis.rfind("source: ", 0) == 0 || block.basis.rfind("adopted: ", 0) == 0)
                << where << " basis " << block.basis;
            EXPECT_EQ(derived, EndsWith(block.profile, " (derived)")) << where << " " << block.profile;
            // A catalogue whose principal block is derived carries no other.
            if (derived && blocksPerCatalogue[block.catalogue] > 1) {
                EXPECT_EQ(block.catalogue, "British") << where << ": only a source catalogue adds derived tees";
            }
            ASSERT_FALSE(block.sections.empty()) << where;
            EXPECT_EQ(LastRow(grid, block.column) - 3, static_cast<int32_t>(block.sections.size()));
            for (size_t i = 0; i < block.sections.size(); ++i)
                EXPECT_FALSE(block.sections[i].first.empty()) << where << ": blank row " << i + 4;
        }
    }
}

TEST(CatalogueDataTest, EveryUnitWeightIsAPositiveNumber) {
    for (const auto& sheet : kRolledSheets)
        for (const auto& block : Blocks(CatalogueGrid(sheet)))
            for (const auto& [name, weight] : block.sections) {
                ASSERT_EQ(weight.Type(), rt::VarType::Double) << sheet << " " << name;
                EXPECT_GT(weight.AsDouble(), 0) << sheet << " " << name;
            }
}

// A profile name in several blocks of one sheet heads identical lists (the
// lists take the leftmost block of that name, letter case ignored).
TEST(CatalogueDataTest, AProfileNameHeadsOneSectionListPerSheet) {
    for (const auto& sheet : kRolledSheets) {
        std::map<std::string, const Block*> first;
        const auto blocks = Blocks(CatalogueGrid(sheet));
        for (const auto& block : blocks) {
            const auto [it, inserted] = first.emplace(rt::UCase(block.profile), &block);
            if (inserted) continue;
            EXPECT_EQ(block.profile, it->second->profile) << sheet << ": names differ only in letter case";
            EXPECT_EQ(block.sections, it->second->sections)
                << sheet << " profile " << block.profile << " under " << block.catalogue << " and "
                << it->second->catalogue;
        }
    }
}

TEST(CatalogueDataTest, WithinACatalogueADesignationHasOneMass) {
    for (const auto& sheet : kRolledSheets) {
        std::map<std::pair<std::string, std::string>, double> seen;
        for (const auto& block : Blocks(CatalogueGrid(sheet))) {
            std::set<std::string> inBlock;
            for (const auto& [name, weight] : block.sections) {
                EXPECT_TRUE(inBlock.insert(name).second) << sheet << " " << block.profile << " repeats " << name;
                const auto [it, inserted] = seen.emplace(std::make_pair(block.catalogue, name), weight.AsDouble());
                if (!inserted) {
                    EXPECT_EQ(it->second, weight.AsDouble()) << sheet << " " << block.catalogue << " " << name;
                }
            }
        }
    }
}

TEST(CatalogueDataTest, RepeatedSourceDesignationsCarryTheirMass) {
    const struct {
        const char* sheet;
        const char* name;
        double weight;
    } cases[] = {
        {"WeiIRol", "WB 600 (133.7)", 133.7}, {"WeiIRol", "WB 600 (145.06)", 145.06},
        {"WeiIRol", "WB 200 (28.8)", 28.8},   {"WeiIRol", "HB 150* (30.15)", 30.15},
        {"WeiChaHR", "MC 250* (34.2)", 34.2}, {"WeiChaHR", "MC 300* (46.2)", 46.2},
        {"WeiChaHR", "MPC 250* (38.1)", 38.1},
    };
    for (const auto& c : cases) EXPECT_EQ(LookupRolled(c.sheet, "Indian", c.name), c.weight) << c.name;
    EXPECT_EQ(LookupRolled("WeiIRol", "Indian", "WB 600"), std::nullopt);
    EXPECT_EQ(LookupRolled("WeiIRol", "Indian", "WB 150"), 17.0) << "unrepeated names stay as given";
}

double Mass(const Block& block, size_t index) { return block.sections[index].second.AsDouble(); }

TEST(CatalogueDataTest, SectionsRunSmallestFirst) {
    for (const auto& sheet : kRolledSheets)
        for (const auto& block : Blocks(CatalogueGrid(sheet)))
            EXPECT_LT(Mass(block, 0), Mass(block, block.sections.size() - 1))
                << sheet << " " << block.catalogue << " " << block.profile;
}

// The Default buttons take sheet row 14, the 11th section of the first block.
TEST(CatalogueDataTest, Row14OfEachFirstBlockIsALightSection) {
    // Short national series whose 11th section is necessarily a heavy one.
    const std::set<std::pair<std::string, std::string>> heavy = {
        {"WeiIRol", "MB"}, {"WeiChaHR", "MC (IS)"}, {"WeiChaHR", "MPC"}};
    for (const std::string sheet : {"WeiCHS", "WeiChaHR", "WeiSHS", "WeiRHS", "WeiIRol"}) {
        const Grid& grid = CatalogueGrid(sheet);
        for (const auto& entry : FamilyOf(sheet).entries) {
            const auto blocks = Blocks(grid);
            const auto block = std::find_if(blocks.begin(), blocks.end(),
                                            [&](const Block& b) { return b.catalogue == entry; });
            ASSERT_NE(block, blocks.end());
            ASSERT_FALSE(grid.At(14, block->column).IsEmpty()) << sheet << " " << entry;
            const double low = Mass(*block, 0), high = Mass(*block, block->sections.size() - 1);
            if (heavy.count({sheet, block->profile})) continue;
            EXPECT_LE(grid.At(14, block->column + 1).AsDouble(), (low + high) / 2) << sheet << " " << entry;
        }
    }
    const auto chs = Blocks(CatalogueGrid("WeiCHS"));
    EXPECT_EQ(chs[0].sections[10].first, "HSS63.5X4.8");
    const auto britishHf = std::find_if(chs.begin(), chs.end(), [](const Block& b) { return b.catalogue == "British"; });
    EXPECT_EQ(britishHf->sections[10], std::make_pair(std::string("60.3x3.6"), Variant(5.03)));
}

TEST(CatalogueDataTest, BasisOfEveryBlockIsInTheReadme) {
    const auto readme = DataFile("README.md");
    ASSERT_TRUE(readme.has_value());
    for (const auto& entry : LoadRolledBlockManifest()) {
        const std::string line = "| " + entry.sheet + " | " + entry.catalogue + " | " + entry.profile + " | ";
        EXPECT_NE(readme->find(line), std::string_view::npos) << line;
    }
}

TEST(CatalogueDataTest, CatalogueSheetsAreWrittenInOneBlockFromA1) {
    embedded::EmbeddedHost host;
    auto& book = host.Workbooks().Create("Book.xlsx");
    for (const auto& name : CatalogueSheetNames()) {
        auto& sheet = book.AddSheet(name);
        WriteCatalogueSheet(sheet, name);
        const Grid& grid = CatalogueGrid(name);
        EXPECT_EQ(sheet.Cells(1, 1).Value(), grid.At(1, 1)) << name;
        EXPECT_EQ(sheet.Cells(host::kSheetRows, 1).End(host::xlUp).Row(), LastRow(grid, 1)) << name;
        int32_t lastInRow3 = grid.Columns();
        while (lastInRow3 > 1 && grid.At(3, lastInRow3).IsEmpty()) --lastInRow3;
        EXPECT_EQ(sheet.Cells(3, host::kSheetColumns).End(host::xlToLeft).Column(), lastInRow3) << name;
    }
    EXPECT_THROW(CatalogueGrid("FormData"), DataFileError);
}

// Every workbook holds the one store of a catalogue sheet until it writes to
// the sheet; the write stays in that workbook.
TEST(CatalogueDataTest, WorkbooksShareTheCatalogueCellsUntilOneWrites) {
    embedded::EmbeddedHost host;
    auto& first = host.Workbooks().Create("First.xlsx").AddSheet("WeiSHS");
    auto& second = host.Workbooks().Create("Second.xlsx").AddSheet("WeiSHS");
    WriteCatalogueSheet(first, "WeiSHS");
    WriteCatalogueSheet(second, "WeiSHS");
    EXPECT_EQ(first.Data().SharedCells(), CatalogueCells("WeiSHS"));
    EXPECT_EQ(second.Data().SharedCells(), CatalogueCells("WeiSHS"));
    const Variant original = CatalogueGrid("WeiSHS").At(4, 1);
    ASSERT_FALSE(original.IsEmpty());
    const uint64_t stamp = first.ContentStamp();
    first.Cells(4, 1).SetValue(Variant("edited"));
    EXPECT_NE(first.ContentStamp(), stamp);
    EXPECT_NE(first.Data().SharedCells(), CatalogueCells("WeiSHS"));
    EXPECT_EQ(second.Cells(4, 1).Value(), original);
    EXPECT_EQ(*CatalogueCells("WeiSHS")->Find(4, 1), original);
    EXPECT_EQ(first.Data().CellCount(), second.Data().CellCount());
}

TEST(CatalogueDataTest, AMalformedManifestLineThrows) {
    const std::string header = "sheet,catalogue,profile,source,basis,order,method,prefix\n";
    const auto entries = ParseRolledBlockManifest(header + "WeiTee,British,T,British/UB.csv;British/UC.csv,b,mass,half,T from\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].sources, (std::vector<std::string>{"British/UB.csv", "British/UC.csv"}));
    EXPECT_EQ(entries[0].prefix, "T from");
    for (const char* line : {"WeiTee,British,T,British/UB.csv,b,mass,half\n",     // 7 fields
                             "WeiTees,British,T,British/UB.csv,b,mass,half,\n",   // no such sheet
                             "WeiTee,British,T,British/UB.csv,b,largest,half,\n", // unknown order
                             "WeiTee,British,T,British/UB.csv,b,mass,third,\n",   // unknown method
                             "WeiTee,,T,British/UB.csv,b,mass,half,\n",           // no catalogue
                             "WeiTee,British,T,British/UB.csv;,b,mass,half,\n"})  // empty source
        EXPECT_THROW(ParseRolledBlockManifest(header + line), DataFileError) << line;
    EXPECT_THROW(ParseRolledBlockManifest("WeiTee,British,T,British/UB.csv,b,mass,half,\n"), DataFileError);
}

// WeiNonRolSec and WeiTri: headings in rows 1-2, unique items from row 3.
TEST(CatalogueDataTest, NonRolledBlocksHoldUniqueItemsWithRoundedWeights) {
    for (const auto& [sheet, blockCount] : {std::pair<std::string, int>{"WeiNonRolSec", 10}, {"WeiTri", 8}}) {
        const Grid& grid = CatalogueGrid(sheet);
        EXPECT_EQ(grid.Columns(), 3 * blockCount) << sheet;
        for (int32_t column = 1; column <= 3 * blockCount; column += 3) {
            const std::string where = sheet + " column " + std::to_string(column);
            EXPECT_FALSE(grid.At(1, column).IsEmpty()) << where;
            const int32_t last = LastRow(grid, column);
            std::set<std::string> items;
            for (int32_t row = 3; row <= last; ++row) {
                const std::string item = Text(grid.At(row, column));
                EXPECT_FALSE(rt::Trim(item).empty() || item == "0") << where << " row " << row;
                EXPECT_TRUE(items.insert(item).second) << where << " repeats " << item;
                const Variant& weight = grid.At(row, column + 1);
                ASSERT_EQ(weight.Type(), rt::VarType::Double) << where << " " << item;
                EXPECT_GT(weight.AsDouble(), 0);
                EXPECT_NEAR(weight.AsDouble() * 1000, std::round(weight.AsDouble() * 1000), 1e-6) << where << " " << item;
            }
            if (sheet == "WeiTri") {
                EXPECT_TRUE(items.size() >= 3 && items.size() <= 5) << where;
            }
            if (sheet == "WeiNonRolSec" && column == 1) {
                for (const auto& item : items) EXPECT_GT(rt::Val(item), 0) << item;
            }
            if (sheet == "WeiNonRolSec" && column == 7) {
                for (const char* bolt : {"12", "16", "20"}) EXPECT_TRUE(items.count(bolt)) << bolt;
            }
        }
    }
}

}  // namespace
}  // namespace kalvo::tmpl::testing
