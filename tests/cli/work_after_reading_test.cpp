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
#include "embedded/cell_formats.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/persistence.h"
#include "runtime/shared_text.h"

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

// A text of a cell's longest, numbered so that a cut or a shift shows.
std::string LongText() {
    std::string text;
    for (int i = 0; text.size() < 32767; ++i) text += "Line " + std::to_string(i) + ", ";
    text.resize(32767);
    return text;
}

TEST_F(WorkAfterReading, ALongTextInManyCellsIsShownCutAndSavedWhole) {
    const std::string text = LongText();
    // Held once, as a file's shared string is: the cells share it.
    const rt::SharedText shared(text);
    constexpr int32_t kRows = 40;
    MakeFile("texts.xlsx", [&](embedded::WorkbookImage& image) {
        for (int32_t row = 100; row < 100 + kRows; ++row) {
            DataOf(image, "Kalvo").Set(row, 2, rt::Variant(shared));
            DataOf(image, "Master1").Set(row, 30, rt::Variant(shared));
        }
    });
    if (HasFatalFailure()) return;

    // Each cell as before: its first 120 characters, then how long it is.
    const CliResult shown = Show(File("texts.xlsx"), "Kalvo");
    ASSERT_EQ(shown.code, 0) << shown.err;
    const std::string line = text.substr(0, 120) + " ... (cut after 120 of 32767 characters)\n";
    size_t lines = 0;
    for (size_t at = 0; (at = shown.out.find(line, at)) != std::string::npos; at += line.size()) ++lines;
    EXPECT_EQ(lines, size_t{kRows});

    const CliResult run = FinishShed("texts.xlsx", "shed.xlsx");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr(ExpectedTable(KALVO_EXAMPLES_DIR "/shed.expected.txt")));
    embedded::WorkbookImage saved = embedded::XlsxPersistence().Read(File("shed.xlsx"));
    for (const char* sheet : {"Kalvo", "Master1", "Out_Sheet1"}) {
        SCOPED_TRACE(sheet);
        const int32_t column = std::string(sheet) == "Kalvo" ? 2 : 30;
        size_t whole = 0;
        for (int32_t row = 100; row < 100 + kRows; ++row)
            whole += DataOf(saved, sheet).Get(row, column) == rt::Variant(text) ? 1 : 0;
        EXPECT_EQ(whole, size_t{kRows});
    }
}

TEST_F(WorkAfterReading, ATemplatesFormattedEmptyCellsAreFinishedSavedAndOpenedAgain) {
    embedded::CellFormat ruled;
    ruled.bold = true;
    ruled.fillColor = 0xCCFFCC;
    ruled.borders = embedded::kBorderAll;
    ruled.numberFormat = "#,##0.00";
    // Below the template's own rows and right of its columns.
    constexpr host::CellArea kBlock{70, 20, 269, 39};
    MakeFile("formats.xlsx",
             [&](embedded::WorkbookImage& image) { DataOf(image, "Master1").SetFormat(kBlock, ruled); });
    if (HasFatalFailure()) return;
    const CliResult run = FinishShed("formats.xlsx", "shed.xlsx");
    ASSERT_EQ(run.code, 0) << run.err;
    // The shed's bill, as without the formats.
    EXPECT_THAT(run.out, HasSubstr(ExpectedTable(KALVO_EXAMPLES_DIR "/shed.expected.txt")));

    // The program opens its own save again, and plays the shed on it.
    const CliResult again = FinishShed("shed.xlsx", "again.xlsx");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_THAT(again.out, HasSubstr(ExpectedTable(KALVO_EXAMPLES_DIR "/shed.expected.txt")));
    for (const char* file : {"shed.xlsx", "again.xlsx"}) {
        embedded::WorkbookImage saved = embedded::XlsxPersistence().Read(File(file));
        for (const char* sheet : {"Master1", "Out_Sheet1"}) {
            SCOPED_TRACE(std::string(file) + " " + sheet);
            const embedded::SheetData& data = DataOf(saved, sheet);
            size_t formatted = 0, valued = 0;
            data.ForEachFormat(kBlock.top, kBlock.bottom,
                               [&](int32_t row, int32_t column, const embedded::CellFormat& f) {
                                   if (column < kBlock.left || column > kBlock.right) return;
                                   formatted += f == ruled ? 1 : 0;
                                   valued += data.Get(row, column).IsEmpty() ? 0 : 1;
                               });
            EXPECT_EQ(formatted, size_t{200 * 20});
            EXPECT_EQ(valued, 0u);
        }
    }
}

}  // namespace
}  // namespace kalvo::testing
