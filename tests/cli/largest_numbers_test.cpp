// The shed's saved workbook with the largest numbers in its cells, as
// another spreadsheet program may write them: on the main sheet, in an
// unused cell of FormData and in one Finish reads (the anchor bolts'
// weight). Each opens, the session finishes and the save writes the number
// as a file keeps it, which reads back. The saved workbook itself reads,
// saves and reads again to the same workbook. A date-formatted cell is a
// date only up to the last second a date shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "../embedded/io/xlsx_round_trip.h"
#include "../embedded/io/xlsx_test_files.h"
#include "cli/commands.h"
#include "cli_fixture.h"
#include "embedded/io/xlsx_bounds.h"
#include "embedded/io/xlsx_persistence.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class LargestNumbers : public CliTest {
protected:
    static void SetUpTestSuite() {
        folder_ = SuiteFolder("largest");
        std::ostringstream out, err;
        cli::RunScript(ExampleContext(out, err), {.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = Saved()});
        if (!fs::exists(Saved())) ADD_FAILURE() << out.str() << err.str();
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    static std::string Saved() { return (folder_ / "shed.xlsx").string(); }

    static inline fs::path folder_;
};

TEST_F(LargestNumbers, AreSavedAsAFileKeepsThemAndReadBack) {
    const double largest = std::numeric_limits<double>::max();
    const struct {
        const char* sheet;
        const char* cell;
        int32_t row, column;
    } places[] = {{"Kalvo", "B900", 900, 2}, {"FormData", "B900", 900, 2}, {"FormData", "D4", 4, 4}};
    for (const auto& place : places)
        for (const char* stored : {"1.7976931348623157e308", "-1.7976931348623157E+308", "1.7976931348623155e308"}) {
            SCOPED_TRACE(std::string(place.sheet) + "!" + place.cell + " = " + stored);
            ASSERT_TRUE(EditCell(Saved(), File("edited.xlsx"), place.sheet, place.cell,
                                 std::string("<c r=\"@\"><v>") + stored + "</v></c>", true));
            fs::remove(File("out.xlsx"));
            const CliResult r = RunText(kFinishSaved, {.workbook = File("edited.xlsx"), .save = File("out.xlsx")});
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_THAT(r.out, HasSubstr("Workbook saved"));
            const embedded::WorkbookImage back = embedded::XlsxPersistence().Read(File("out.xlsx"));
            const auto sheet = std::find_if(back.sheets.begin(), back.sheets.end(),
                                            [&](const auto& s) { return s.name == place.sheet; });
            ASSERT_NE(sheet, back.sheets.end());
            const double kept = stored[0] == '-' ? -embedded::xlsx::kLargestKept : embedded::xlsx::kLargestKept;
            EXPECT_EQ(sheet->data.Get(place.row, place.column), rt::Variant(kept));
            EXPECT_LT(kept, largest);
        }
}

TEST_F(LargestNumbers, TheShedsSavedWorkbookComesBack) {
    const embedded::testing::RoundTrip trip = embedded::testing::ReadSaveReadAgain(FileText(Saved()), File(""));
    EXPECT_TRUE(trip.read);
    EXPECT_EQ(trip.difference, "");
}

// Date-formatted cells at the last second of the last date and past it by
// less than a second (the display would round those past the last date):
// the first is read and shown as a date, the others as the numbers they are,
// and `show` raises nothing.
TEST_F(LargestNumbers, TheLastSecondOfTheLastDateIsShownAndNoLaterOneIsADate) {
    const struct {
        const char* stored;
        const char* shown;
        bool date;
    } cases[] = {
        {"2958465.999988426", "9999-12-31 23:59:59", true},  // 23:59:59
        {"2958465.999994213", "2958465.99999421", false},    // 23:59:59.5
        {"2958465.9999999995", "2958466", false},            // its 16 digits are the next day
    };
    std::string cells;
    for (size_t i = 0; i < std::size(cases); ++i)
        cells += "<row r=\"" + std::to_string(i + 1) + "\"><c r=\"A" + std::to_string(i + 1) + "\" s=\"1\"><v>" +
                 cases[i].stored + "</v></c></row>";
    embedded::testing::WriteBytes(File("dates.xlsx"),
                                  embedded::testing::MakeZip(embedded::testing::MinimalWorkbookParts(
                                      cells, "", "<cellXfs><xf/><xf numFmtId=\"14\"/></cellXfs>")));
    const embedded::WorkbookImage read = embedded::XlsxPersistence().Read(File("dates.xlsx"));
    const CliResult shown = Show(File("dates.xlsx"), "Data");
    EXPECT_EQ(shown.code, 0) << shown.err;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        EXPECT_EQ(read.sheets[0].data.Get(static_cast<int32_t>(i + 1), 1).Type() == rt::VarType::Date, cases[i].date);
        EXPECT_THAT(shown.out, HasSubstr(cases[i].shown));
    }
}

}  // namespace
}  // namespace kalvo::testing
