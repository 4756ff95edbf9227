/*
 * Tests the two unit-weight lookups: one finds a weight by catalogue and designation in the
 * three-column blocks of a rolled sheet, the other finds it by item in a fixed column of a sheet.
 * Each helper call runs both the lookup and its Scan counterpart from the same preset, and the two
 * must agree. A weight that is never written stays at the preset. The cases cover match rules,
 * error cells, how far the blocks are searched, edits between lookups, the sheet's content stamp,
 * and the registered entry points writing the weight back into their argument list.
 */
#include "catalogue/lookup.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/registry.h"
#include "catalogue/catalogue_cells.h"
#include "catalogue/catalogue_fixture.h"
#include "host/worksheet.h"
#include "runtime/convert.h"

namespace kalvo {
namespace {

using testing::CatalogueFixture;

// Every lookup starts from this value, so a result equal to it means the lookup wrote nothing.
constexpr double kPreset = 5.0;

// The shared layout puts the catalogue in row 1 of each three-column block, a heading in row 2,
// and designations from row 4 down with each weight in the column to their right.
class LookupTest : public CatalogueFixture {
protected:
    // Two "Indian" blocks sit around a "British" one, so a search must go on past a non-matching
    // block. Row 6 of the first block is left empty on purpose.
    LookupTest() {
        // Three blocks of the rolled layout, the middle one of another catalogue.
        Fill("WeiIRol", {{1, 1, "Indian"},
                         {2, 1, "ISMB"},
                         {4, 1, "ISMB 100"},
                         {4, 2, 11.5},
                         {5, 1, "ISMB 125"},
                         {5, 2, 13.0},
                         {7, 1, "ISMB 150"},
                         {7, 2, 14.9},
                         {1, 4, "British"},
                         {4, 4, "ISMB 100"},
                         {4, 5, 99.0},
                         {1, 7, "Indian"},
                         {2, 7, "ISLB"},
                         {4, 7, "ISLB 100"},
                         {4, 8, 8.0}});
    }
    // Returns the lookup's result and flags any case where the scan reaches a different weight
    // from the same preset.
    double Rolled(const std::string& country, const std::string& section, const std::string& sheet = "WeiIRol") {
        double weight = kPreset;
        LookupRolledUnitWeight(lib, country, section, sheet, weight);
        double scanned = kPreset;
        ScanRolledUnitWeight(lib, country, section, sheet, scanned);
        EXPECT_EQ(weight, scanned) << "index and scan disagree";
        return weight;
    }
    // Same pairing for the fixed-column lookup. The column is an int16_t, as the entry point takes
    // it.
    double InColumn(const std::string& item, int16_t column, const std::string& sheet = "WeiNonRolSec") {
        double weight = kPreset;
        LookupUnitWeightInColumn(lib, item, sheet, column, weight);
        double scanned = kPreset;
        ScanUnitWeightInColumn(lib, item, sheet, column, scanned);
        EXPECT_EQ(weight, scanned) << "index and scan disagree";
        return weight;
    }
};

struct RolledCase {
    const char* country;
    const char* section;
    double expected;
};

// The extra blocks place a number where a name is expected. They also put blocks at column 214 and
// column 217, and two "Dup" blocks whose first weight is text that does not read as a number.
// Blocks start every three columns, so 214 = 1 + 3*71 is the 72nd block start.
TEST_F(LookupTest, RolledLookupByCatalogueAndSection) {
    Fill("WeiIRol", {// A number in a name cell; blocks at the last examined column and beyond.
                     {1, 10, "Indian"},
                     {4, 10, 12.0},
                     {4, 11, 3.5},
                     {1, 214, "Indian"},
                     {4, 214, "Edge"},
                     {4, 215, 2.0},
                     {1, 217, "Indian"},
                     {4, 217, "Far"},
                     {4, 218, 1.0},
                     // A weight that is no number stops the search; an empty one gives 0.
                     {1, 13, "Indian"},
                     {4, 13, "Dup"},
                     {4, 14, "abc"},
                     {5, 13, "Blank"},
                     {6, 13, "Text"},
                     {6, 14, "2.5"},
                     {1, 16, "Indian"},
                     {4, 16, "Dup"},
                     {4, 17, 7.0}});
    // The last case repeats the fourth one after all the misses, so earlier lookups must not
    // change its answer.
    const RolledCase cases[] = {
        {"Indian", "ISMB 150", 14.9},   // past an empty row
        {"Indian", "ISLB 100", 8.0},    // a later block of the same catalogue
        {"British", "ISMB 100", 99.0},  // the same designation under another catalogue
        {"Indian", "ISMB 100", 11.5},
        {"indian", "ISMB 150", kPreset},   // letter case counts
        {"Indian", "ISMB 100 ", kPreset},  // so do blanks
        {"Indian", "12", 3.5},             // the number 12 reads "12"
        {"Indian", "12.0", kPreset},
        {"Indian", "Edge", 2.0},     // block at column 214
        {"Indian", "Far", kPreset},  // column 217 is never examined
        {"Indian", "Dup", kPreset},  // "abc" ends the search: column 16 is not tried
        {"Indian", "Blank", 0.0},
        {"Indian", "Text", 2.5},
        {"Indian", "", 0.0},  // the empty key meets the empty cell A6, beside an empty weight
        {"German", "ISMB 100", kPreset},
        {"Indian", "ISMB 100", 11.5},
    };
    for (const RolledCase& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " / " + c.section);
        EXPECT_EQ(Rolled(c.country, c.section), c.expected);
    }
}

// The #N/A at A1 puts that block under no catalogue, so its 99.0 must never be returned.
TEST_F(LookupTest, AnErrorValueNeverMatches) {
    Fill("WeiTee", {{1, 1, NA()},
                    {4, 1, "ISMB 150"},
                    {4, 2, 99.0},
                    {1, 4, "Indian"},
                    {4, 4, NA()},
                    {4, 5, 55.0},
                    {5, 4, "ISMB 150"},
                    {5, 5, 14.9},
                    {6, 4, "Err"},
                    {6, 5, NA()}});
    EXPECT_EQ(Rolled("Indian", "ISMB 150", "WeiTee"), 14.9);
    EXPECT_EQ(Rolled("Indian", "#N/A", "WeiTee"), kPreset);
    EXPECT_EQ(Rolled("Indian", "Err", "WeiTee"), kPreset);  // an error weight leaves the value
    EXPECT_EQ(Rolled("Indian", "ISMB 150", "NoSuchSheet"), kPreset);
}

// In column 7 the number 12.0 reads as "12", row 4 holds an error cell, and "16" appears twice.
// The block at column 10 has text only in rows 1 and 2.
TEST_F(LookupTest, ItemLookupInAFixedColumn) {
    Fill("WeiNonRolSec", {{1, 7, "Bolts"},
                          {2, 7, "dia"},
                          {3, 7, 12.0},
                          {3, 8, 0.073},
                          {4, 7, NA()},
                          {4, 8, 9.0},
                          {5, 7, "16"},
                          {5, 8, 0.164},
                          {6, 7, "16"},
                          {6, 8, 1.0},
                          // A block without items: its range runs from the last row down to row 3.
                          {1, 10, "Z heading"},
                          {2, 10, "sub"},
                          {2, 11, 4.0}});
    // The item is placed in both column 22 and column 1 of WeiTri with different weights. Only the
    // lookup in column 22 must return the weight beside it, 1.374.
    Fill("WeiTri", {{3, 22, "100x75x0.5"}, {3, 23, 1.374}, {3, 1, "100x75x0.5"}, {3, 2, 9.0}});
    EXPECT_EQ(InColumn("16", 7), 0.164);  // the topmost row
    EXPECT_EQ(InColumn("12", 7), 0.073);
    EXPECT_EQ(InColumn("12.0", 7), kPreset);
    EXPECT_EQ(InColumn("#N/A", 7), kPreset);
    EXPECT_EQ(InColumn("dia", 7), kPreset);  // headings are not read
    // Row 2 is read only because of that empty block's range. Row 1 stays out, which the next line
    // shows.
    EXPECT_EQ(InColumn("sub", 10), 4.0);
    EXPECT_EQ(InColumn("Z heading", 10), kPreset);
    EXPECT_EQ(InColumn("100x75x0.5", 22, "WeiTri"), 1.374);
    EXPECT_EQ(InColumn("16", 0), kPreset);  // a column off the sheet
    EXPECT_EQ(InColumn("16", 7, "Missing"), kPreset);
}

// Both kinds leave updating off, even when the sheet is missing.
TEST_F(LookupTest, ScreenUpdatingIsLeftOff) {
    host.Application().SetScreenUpdating(true);
    Rolled("Indian", "ISMB 100");
    EXPECT_FALSE(host.Application().ScreenUpdating());
    host.Application().SetScreenUpdating(true);
    InColumn("16", 7, "Missing");
    EXPECT_FALSE(host.Application().ScreenUpdating());
}

// An active workbook holds a WeiIRol with weight 1.0. The answer 14.9 shows the lookup reads the
// program's own sheet instead.
TEST_F(LookupTest, SheetsComeFromTheProgramsOwnWorkbook) {
    auto& other = dynamic_cast<embedded::EmbeddedWorkbook&>(host.Workbooks().Add(std::nullopt));
    other.AddSheet("WeiIRol").Cells(1, 1).SetValue("Indian");
    other.Sheet("WeiIRol").Cells(4, 1).SetValue("ISMB 150");
    other.Sheet("WeiIRol").Cells(4, 2).SetValue(1.0);
    other.Activate();
    EXPECT_EQ(Rolled("Indian", "ISMB 150"), 14.9);
}

TEST_F(LookupTest, EditsReachTheNextLookup) {
    EXPECT_EQ(Rolled("Indian", "ISMB 125"), 13.0);
    embedded::EmbeddedWorksheet& sheet = Sheet("WeiIRol");
    sheet.Cells(5, 2).SetValue(13.5);
    EXPECT_EQ(Rolled("Indian", "ISMB 125"), 13.5);
    sheet.Cells(5, 1).SetValue("ISMB 130");
    EXPECT_EQ(Rolled("Indian", "ISMB 125"), kPreset);
    EXPECT_EQ(Rolled("Indian", "ISMB 130"), 13.5);
    // A1:C10 covers only the first block, so the block at column 7 still answers for "ISLB 100".
    sheet.Range("A1:C10").SetValue(rt::Variant());  // cleared
    EXPECT_EQ(Rolled("Indian", "ISMB 130"), kPreset);
    EXPECT_EQ(Rolled("Indian", "ISLB 100"), 8.0);
}

// The stamp changes on each write, including a write of the same value, and on clearing a range. A
// copy gets a stamp of its own.
TEST_F(LookupTest, ContentStampChangesOnWriteClearAndCopy) {
    embedded::EmbeddedWorksheet& sheet = Sheet("WeiIRol");
    const uint64_t first = sheet.ContentStamp();
    EXPECT_EQ(sheet.ContentStamp(), first);
    sheet.Cells(1, 1).SetValue("Indian");  // the same value: still a write
    const uint64_t second = sheet.ContentStamp();
    EXPECT_NE(second, first);
    sheet.Range("Z1:Z3").SetValue(rt::Variant());
    EXPECT_NE(sheet.ContentStamp(), second);
    host::Worksheet& copy = sheet.Copy(sheet);
    EXPECT_NE(copy.ContentStamp(), sheet.ContentStamp());
}

// The weight is the last argument and is written back into the caller's vector: 0.0 becomes 14.9,
// and 2.0 becomes 0.164.
TEST_F(LookupTest, EntryPointsWriteTheWeightBack) {
    for (const char* name : {"LookupRolledUnitWeight", "LookupUnitWeightInColumn"})
        EXPECT_NE(lib.registry.Find(name), nullptr) << name;
    std::vector<rt::Variant> args = {"Indian", "ISMB 150", "WeiIRol", 0.0};
    ASSERT_EQ(Invoke(lib, "LookupRolledUnitWeight", nullptr, args, nullptr), kEntryCompleted);
    EXPECT_EQ(args[3], rt::Variant(14.9));
    Fill("WeiNonRolSec", {{3, 7, "16"}, {3, 8, 0.164}});
    std::vector<rt::Variant> items = {"16", "WeiNonRolSec", int16_t{7}, 2.0};
    ASSERT_EQ(Invoke(lib, "LookupUnitWeightInColumn", nullptr, items, nullptr), kEntryCompleted);
    EXPECT_EQ(items[3], rt::Variant(0.164));
}

// The index answers exactly what the plain scan answers, on random sheets
// edited between lookups.
TEST_F(LookupTest, IndexEqualsScanOnRandomSheets) {
    // A fixed seed makes the same sequence of random sheets on every run.
    std::mt19937 random(20261213);
    const std::vector<rt::Variant> names = {"A", "B", "a", "A ", "", 12.0, NA(), rt::Variant()};
    const std::vector<rt::Variant> weights = {1.5, "2.5", "x", rt::Variant(), NA(), 0.0, true, "1e3"};
    auto pick = [&](const std::vector<rt::Variant>& from) { return from[random() % from.size()]; };
    embedded::EmbeddedWorksheet& sheet = Sheet("WeiRandom");
    for (int round = 0; round < 40; ++round) {
        for (int edit = 0; edit < 30; ++edit) {
            // Block starts are 1, 4, …, 22 and rows are 1 to 9. Row 1 always gets a name, as it
            // holds the catalogue. Other rows put a name or a weight with even odds.
            const int32_t block = static_cast<int32_t>(random() % 8) * 3 + 1;
            const int32_t row = static_cast<int32_t>(random() % 9) + 1;
            const bool nameCell = row == 1 || random() % 2 == 0;
            sheet.Cells(row, block + (nameCell ? 0 : 1)).SetValue(nameCell ? pick(names) : pick(weights));
        }
        for (const rt::Variant& country : names) {
            for (const rt::Variant& section : names) {
                // Error values cannot serve as text keys, so pairs containing one are skipped.
                if (country.IsError() || section.IsError()) continue;
                Rolled(rt::CStr(country), rt::CStr(section), "WeiRandom");
            }
        }
        // Columns 1, 4, …, 22 are the name columns of the eight blocks. The keys include "#N/A" as
        // text and the empty text.
        for (int16_t column = 1; column <= 22; column += 3)
            for (const char* item : {"A", "B", "12", "", "#N/A"}) InColumn(item, column, "WeiRandom");
    }
}

}  // namespace
}  // namespace kalvo
