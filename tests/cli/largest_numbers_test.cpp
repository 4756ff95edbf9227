// The shed's saved workbook with the largest numbers in its cells, as
// another spreadsheet program may write them: on the main sheet, in an
// unused cell of FormData and in one Finish reads (the anchor bolts'
// weight). Each opens, the session finishes and the save writes the number
// as a file keeps it, which reads back. The saved workbook itself reads,
// saves and reads again to the same workbook.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "../embedded/io/xlsx_round_trip.h"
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

}  // namespace
}  // namespace kalvo::testing
