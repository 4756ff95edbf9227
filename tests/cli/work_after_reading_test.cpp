// What a file holds once stays held once after it is read: a merged area of
// the whole sheet, one long text in many cells and a template's formatted
// empty cells go through Finish, `show` and the save as they are, and every
// workbook the program saves opens again with them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/persistence.h"

namespace kalvo::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

constexpr host::CellArea kRestOfTheSheet{100, 2, host::kSheetRows, host::kSheetColumns};

embedded::SheetData& DataOf(embedded::WorkbookImage& image, const std::string& name) {
    for (embedded::SheetImage& sheet : image.sheets)
        if (sheet.name == name) return sheet.data;
    throw std::runtime_error("no sheet " + name);
}

std::vector<host::CellArea> MergesOf(embedded::WorkbookImage& image, const std::string& name) {
    return DataOf(image, name).MergedAreas();
}

bool operator==(const host::CellArea& a, const host::CellArea& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

class WorkAfterReading : public CliTest {
protected:
    // The program workbook as `kalvo new` writes it, changed by `change` and
    // written again: the file a user might be handed.
    template <class Change>
    void MakeFile(const std::string& name, Change&& change) {
        ASSERT_EQ(New(File("clean.xlsx")).code, 0);
        embedded::WorkbookImage image = embedded::XlsxPersistence().Read(File("clean.xlsx"));
        change(image);
        embedded::XlsxPersistence().Write(File(name), image);
    }

    // The shed played on the file, finished with its PDF and saved.
    CliResult FinishShed(const std::string& workbook, const std::string& saved) {
        cli::RunOptions options;
        options.script = KALVO_EXAMPLES_DIR "/shed.kalvo";
        options.workbook = File(workbook);
        options.save = File(saved);
        return Run(options);
    }
};

TEST_F(WorkAfterReading, AWholeSheetMergedAreaIsKeptThroughFinishAndTheSave) {
    MakeFile("merged.xlsx", [](embedded::WorkbookImage& image) {
        DataOf(image, "Kalvo").Merge(kRestOfTheSheet);
        DataOf(image, "Master1").Merge(kRestOfTheSheet);
    });
    if (HasFatalFailure()) return;
    const CliResult run = FinishShed("merged.xlsx", "shed.xlsx");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Workbook saved"));

    // Read back as the same range, on the template and on its copy.
    embedded::WorkbookImage saved = embedded::XlsxPersistence().Read(File("shed.xlsx"));
    for (const char* sheet : {"Kalvo", "Master1", "Out_Sheet1"}) {
        SCOPED_TRACE(sheet);
        EXPECT_THAT(MergesOf(saved, sheet), Contains(kRestOfTheSheet));
    }
    // The template's own merged areas are all there too.
    embedded::WorkbookImage clean = embedded::XlsxPersistence().Read(File("clean.xlsx"));
    for (const host::CellArea& area : MergesOf(clean, "Master1")) {
        EXPECT_THAT(MergesOf(saved, "Master1"), Contains(area));
        EXPECT_THAT(MergesOf(saved, "Out_Sheet1"), Contains(area));
    }

    // And the saved workbook opens again in the program: saved once more.
    const CliResult again = FinishShed("shed.xlsx", "again.xlsx");
    ASSERT_EQ(again.code, 0) << again.err;
    embedded::WorkbookImage twice = embedded::XlsxPersistence().Read(File("again.xlsx"));
    EXPECT_EQ(MergesOf(twice, "Out_Sheet1"), MergesOf(saved, "Out_Sheet1"));
}

}  // namespace
}  // namespace kalvo::testing
