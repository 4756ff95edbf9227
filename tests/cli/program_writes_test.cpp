// Every cell Finish writes is counted when a workbook is read: a workbook
// read at the limits of its own count, finished and saved, is read again at
// the same limits, whichever of the program's sheets the file left empty;
// and the pages Finish's PDF would print are counted, so a file that would
// print past what the renderer draws within the goal is refused when read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cli_fixture.h"
#include "embedded/cell_formats.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/io/xlsx_reader.h"
#include "embedded/persistence.h"
#include "runtime/error.h"
#include "template/sheet_objects.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;

embedded::SheetData& DataOf(embedded::WorkbookImage& image, const std::string& name) {
    for (embedded::SheetImage& sheet : image.sheets)
        if (sheet.name == name) return sheet.data;
    throw std::runtime_error("no sheet " + name);
}

// Removes every cell of the area: its values and its formats.
void Remove(embedded::SheetData& data, const host::CellArea& area) {
    data.SetBlock(area, rt::Variant());
    data.SetFormat(area, embedded::CellFormat{});
}

// The program's limits, or those given.
embedded::xlsx::ReadLimits ProgramLimits() {
    embedded::xlsx::ReadLimits limits;
    limits.program = tmpl::ProgramWorkOnWorkbooks();
    return limits;
}

// What the reader counts of the file, read with the program's work and
// those limits; the reason when it refuses it.
struct Outcome {
    embedded::xlsx::WorkCount counted;
    std::string refused;
};
Outcome ReadWith(const std::string& bytes, const embedded::xlsx::ReadLimits& limits) {
    Outcome read;
    try {
        embedded::xlsx::ReadWorkbookBytes(bytes, "book.xlsx", limits, read.counted);
    } catch (const rt::Error& e) {
        read.refused = e.Description();
    }
    return read;
}

class ProgramWrites : public CliTest {
protected:
    // The default workbook, changed by `change` and written again.
    void MakeFile(const std::string& name, const std::function<void(embedded::WorkbookImage&)>& change) {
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

// The limits set to what the reader counts of the file: it is read at them.
// Finished and saved, the saved workbook is read at them again.
TEST_F(ProgramWrites, AWorkbookReadAtItsLimitsIsReadAgainAtThemOnceFinishedAndSaved) {
    struct Case {
        const char* what;
        std::function<void(embedded::WorkbookImage&)> change;
    };
    const Case cases[] = {
        {"the default workbook", [](embedded::WorkbookImage&) {}},
        {"Master1 without its result cells",
         [](embedded::WorkbookImage& image) {
             for (int32_t column : {13, 16, 18}) Remove(DataOf(image, "Master1"), {5, column, 42, column});
         }},
        {"Master2 without its result cells",
         [](embedded::WorkbookImage& image) {
             for (int32_t column : {6, 9, 11}) Remove(DataOf(image, "Master2"), {5, column, 35, column});
         }},
        {"both summaries without their result columns and the rows below their tables",
         [](embedded::WorkbookImage& image) {
             Remove(DataOf(image, "Master1"), {5, 13, 42, 30});
             Remove(DataOf(image, "Master1"), {43, 1, 200, 30});
             Remove(DataOf(image, "Master2"), {5, 6, 35, 30});
             Remove(DataOf(image, "Master2"), {36, 1, 200, 30});
         }},
        {"Master3 without its list's cells",
         [](embedded::WorkbookImage& image) {
             Remove(DataOf(image, "Master3"), {2, 1, 2000, 10});
         }},
        {"an empty input store",
         [](embedded::WorkbookImage& image) {
             Remove(DataOf(image, "FormData"), {1, 1, 600, 50});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile("book.xlsx", c.change);
        if (HasFatalFailure()) return;
        embedded::xlsx::ReadLimits limits = ProgramLimits();
        const Outcome first = ReadWith(Read("book.xlsx"), limits);
        ASSERT_EQ(first.refused, "");
        limits.maxCells = first.counted.cells;
        limits.maxTextBytes = first.counted.textBytes;
        limits.maxPrintedCells = first.counted.printedCells;
        ASSERT_EQ(ReadWith(Read("book.xlsx"), limits).refused, "");

        const CliResult run = FinishShed("book.xlsx", "saved.xlsx");
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_THAT(run.out, HasSubstr(ExpectedTable(KALVO_EXAMPLES_DIR "/shed.expected.txt")));
        EXPECT_EQ(ReadWith(Read("saved.xlsx"), limits).refused, "");
        // Finished and saved once more: the same.
        ASSERT_EQ(FinishShed("saved.xlsx", "again.xlsx").code, 0);
        EXPECT_EQ(ReadWith(Read("again.xlsx"), limits).refused, "");
    }
}

}  // namespace
}  // namespace kalvo::testing
