// Every cell Finish writes is counted when a workbook is read: a workbook
// read at the limits of its own count, finished and saved, is read again at
// the same limits, whichever of the program's sheets the file left empty;
// and the pages Finish's PDF would print are counted, so a file that would
// print past what the renderer draws within the goal is refused when read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/table_index.h"
#include "cli_fixture.h"
#include "embedded/cell_formats.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/io/xlsx_reader.h"
#include "embedded/persistence.h"
#include "runtime/error.h"
#include "store/block.h"
#include "store/store_contract.h"
#include "support/program_workbook_fixture.h"
#include "support/stored_rows.h"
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

    // The shed played on the file, finished with its PDF and saved; with
    // `setDefaults`, each defaults button that writes a defaults sheet
    // pressed too, on every form that has one.
    CliResult FinishShed(const std::string& workbook, const std::string& saved, bool setDefaults = false) {
        cli::RunOptions options;
        options.workbook = File(workbook);
        options.save = File(saved);
        if (!setDefaults) {
            options.script = KALVO_EXAMPLES_DIR "/shed.kalvo";
            return Run(options);
        }
        std::string script = FileText(KALVO_EXAMPLES_DIR "/shed.kalvo");
        std::string form;
        std::string pressed;
        for (size_t at = 0; at < script.size();) {
            const size_t end = std::min(script.find('\n', at), script.size());
            const std::string line = script.substr(at, end - at);
            if (line.starts_with("form ")) form = line.substr(5);
            // Before the form's first way out, once the form is filled.
            if (line.starts_with("click cmdNext") || line.starts_with("click cmdGoTo")) {
                for (const char* owner : {"fmProInf", "fmHanRai", "fmCagLad", "fmStaCas"})
                    if (form == owner && pressed.find(form) == std::string::npos) {
                        script.insert(at, "click cmdSetDefault\n");
                        pressed += form + " ";
                        at += std::string("click cmdSetDefault\n").size();
                    }
            }
            at = script.find('\n', at);
            at = at == std::string::npos ? script.size() : at + 1;
        }
        EXPECT_EQ(pressed, "fmProInf fmHanRai fmCagLad fmStaCas ");
        return RunText(script, options);
    }
};

// The limits set to what the reader counts of the file: it is read at them.
// Finished and saved, the saved workbook is read at them again.
TEST_F(ProgramWrites, AWorkbookReadAtItsLimitsIsReadAgainAtThemOnceFinishedAndSaved) {
    struct Case {
        const char* what;
        std::function<void(embedded::WorkbookImage&)> change;
        bool setDefaults = false;
    };
    const Case cases[] = {
        {"the defaults sheets emptied, then each defaults sheet written by its form",
         [](embedded::WorkbookImage& image) {
             Remove(DataOf(image, "ProInf_Default"), {1, 1, 200, 20});
             Remove(DataOf(image, "Default"), {1, 1, 200, 20});
         },
         true},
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

        const CliResult run = FinishShed("book.xlsx", "saved.xlsx", c.setDefaults);
        ASSERT_EQ(run.code, 0) << run.err;
        // The assemblies' Default buttons fill nothing from emptied sheets.
        if (!c.setDefaults) {
            EXPECT_THAT(run.out, HasSubstr(ExpectedTable(KALVO_EXAMPLES_DIR "/shed.expected.txt")));
        }
        EXPECT_EQ(ReadWith(Read("saved.xlsx"), limits).refused, "");
        // Finished and saved once more: the same.
        ASSERT_EQ(FinishShed("saved.xlsx", "again.xlsx").code, 0);
        EXPECT_EQ(ReadWith(Read("again.xlsx"), limits).refused, "");
    }
}

// Rows of five short cells below the rows Finish clears on its copy of the
// size-wise template.
void AddRowsBelowTheList(embedded::WorkbookImage& image, int32_t rows) {
    embedded::SheetData& data = DataOf(image, "Master3");
    for (int32_t row = 1001; row < 1001 + rows; ++row)
        for (int32_t column = 1; column <= 5; ++column)
            data.Set(row, column, rt::Variant("Size " + std::to_string(row)));
}

TEST_F(ProgramWrites, AFileWhosePdfWouldPrintPastTheLimitIsRefusedWhenRead) {
    struct Case {
        const char* what;
        std::function<void(embedded::WorkbookImage&)> change;
        bool refused;
    };
    const Case cases[] = {
        {"5,000 rows below the list", [](embedded::WorkbookImage& image) { AddRowsBelowTheList(image, 5000); }, false},
        {"8,000 rows below the list", [](embedded::WorkbookImage& image) { AddRowsBelowTheList(image, 8000); }, true},
        {"one cell far below the list, every row before it printed",
         [](embedded::WorkbookImage& image) { DataOf(image, "Master3").Set(40000, 1, rt::Variant("x")); }, true},
        {"tall rows below the list, a page each",
         [](embedded::WorkbookImage& image) {
             embedded::SheetData& data = DataOf(image, "Master3");
             for (int32_t row = 1001; row <= 6000; ++row) data.SetRowHeight(row, 409);
             data.Set(6000, 1, rt::Variant("x"));
         },
         true},
        // Shown, so that its print area is saved, as another program may.
        {"a summary's print area of many rows",
         [](embedded::WorkbookImage& image) {
             for (embedded::SheetImage& sheet : image.sheets)
                 if (sheet.name == "Master1") sheet.visible = host::xlSheetVisible;
             DataOf(image, "Master1").PageSetup().SetPrintArea("A1:R30000");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile("book.xlsx", c.change);
        if (HasFatalFailure()) return;
        const CliResult run = FinishShed("book.xlsx", "saved.xlsx");
        if (c.refused) {
            EXPECT_NE(run.code, 0);
            EXPECT_THAT(run.err, HasSubstr("cannot be opened: Finish's PDF would print more than 60,000 cells' work"));
            EXPECT_FALSE(Exists("saved.xlsx"));
        } else {
            ASSERT_EQ(run.code, 0) << run.err;
            EXPECT_THAT(run.out, HasSubstr("PDF written"));
            EXPECT_EQ(ReadWith(Read("saved.xlsx"), ProgramLimits()).refused, "");
        }
        std::filesystem::remove(File("saved.xlsx"));
    }
}

// A number in a date format that the display would round past the last
// date, below the size-wise list: read as the number it is, Finish prints
// it in its PDF and saves; only the last second itself is a date.
TEST_F(ProgramWrites, ANumberRoundingPastTheLastDatePrints) {
    MakeFile("book.xlsx", [](embedded::WorkbookImage& image) {
        embedded::SheetData& list = DataOf(image, "Master3");
        embedded::CellFormat date;
        date.numberFormat = rt::SharedText(std::string("yyyy-mm-dd hh:mm:ss"));
        list.SetFormat({1001, 1, 1002, 2}, date);
        list.Set(1001, 1, rt::Variant("Last date"));
        list.Set(1001, 2, rt::Variant(2958465.999994213));  // 9999-12-31 23:59:59.5
        list.Set(1002, 1, rt::Variant("Last second"));
        list.Set(1002, 2, rt::Variant(2958465.999988426));  // 9999-12-31 23:59:59
    });
    const CliResult run = FinishShed("book.xlsx", "saved.xlsx");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("PDF written"));
    EXPECT_THAT(run.out, ::testing::Not(HasSubstr("Overflow")));
    const CliResult shown = Show(File("saved.xlsx"), "Out_Sheet3");
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_THAT(shown.out, HasSubstr("2958465.99999421"));
    EXPECT_THAT(shown.out, HasSubstr("9999-12-31 23:59:59"));
}

// A real full bill: every member table's every row holds a size of its own
// (more than 450 lines on the size-wise list), the split-up on; finished,
// saved and read again with room to spare.
class FullBill : public ProgramWorkbookFixture {
protected:
    FullBill() {
        folder_ = std::filesystem::temp_directory_path() / ("kalvo-full-bill-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        host.SetPersistence(std::make_unique<embedded::XlsxPersistence>(
            tmpl::TemplateObjectRestorer(), embedded::XlsxPersistence::Reads::Own, tmpl::ProgramWorkOnWorkbooks()));
    }
    ~FullBill() override { std::filesystem::remove_all(folder_); }

    void FillStore() {
        host::Worksheet& store = Sheet("FormData");
        store.Cells(8, 2).SetValue(true);
        int serial = 0;
        for (const MemberTable& table : MemberTables()) {
            for (int32_t row = 1; row <= table.rowCount; ++row) {
                const auto set = [&](std::string_view control, const rt::Variant& value) {
                    ASSERT_TRUE(SetStoredRowValue(Lib(), store, table.index, control, row, value)) << control;
                };
                set(table.weightPrefix, "12.5");
                set(table.sstPrefix, std::to_string(row));
                set(table.sizePrefix, std::to_string(++serial));
                if (table.webSizePrefix.empty()) continue;
                set(table.webSizePrefix, std::to_string(1000 + serial));
                const std::string stem(table.weightPrefix.substr(3, table.weightPrefix.size() - 6));
                for (const char* field : {"FlaWid", "WebDepSta", "WebDepEnd", "Len", "Num"})
                    set("txt" + stem + field, "1");
            }
        }
    }

    std::filesystem::path folder_;
};

TEST_F(FullBill, IsFinishedSavedAndReadAgainFarInsideThePrintingLimit) {
    FillStore();
    if (HasFatalFailure()) return;
    user.Click(Show("fmChePla"), "cmdFinish");
    const std::string path = (folder_ / "full.xlsx").string();
    book.SaveAs(path, host::xlOpenXMLWorkbook);

    const Outcome read = ReadWith(FileText(path), ProgramLimits());
    EXPECT_EQ(read.refused, "");
    EXPECT_LT(read.counted.printedCells * 4, ProgramLimits().maxPrintedCells);
    embedded::WorkbookImage image = embedded::XlsxPersistence().Read(path);
    size_t lines = 0;
    DataOf(image, "Out_Sheet3").ForEachCell({2, 1, host::kSheetRows, 1}, [&](int32_t, int32_t, const rt::Variant&) {
        ++lines;
    });
    EXPECT_GT(lines, 450u);
}

// The reader counts the input store's area as full: every cell a form's
// blocks copy lies inside it.
class StoreArea : public ProgramWorkbookFixture {};

TEST_F(StoreArea, HoldsEveryCellOfEveryFormsBlocks) {
    const embedded::ProgramWork work = tmpl::ProgramWorkOnWorkbooks();
    const auto area = std::find_if(work.writtenAreas.begin(), work.writtenAreas.end(),
                                   [](const auto& a) { return a.sheet == "FormData"; });
    ASSERT_NE(area, work.writtenAreas.end());
    std::vector<std::string_view> forms{"fmProInf", "fmSecPro"};
    for (const MemberTable& table : MemberTables()) forms.push_back(table.form);
    size_t cells = 0;
    for (std::string_view form : forms) {
        for (const StoreBlock& block : FindFormBlocks(Lib(), form)) {
            std::vector<std::pair<int32_t, int32_t>> at;
            for (const BlockCell& cell : CellsOf(Lib(), block)) at.emplace_back(cell.row, cell.column);
            if (block.pdfCell) at.emplace_back(PdfCellRow(Lib(), block), block.column);
            for (const auto& [row, column] : at) {
                EXPECT_TRUE(area->cells.Contains(row, column)) << form << " " << row << "," << column;
                ++cells;
            }
        }
    }
    EXPECT_GT(cells, 1000u);
}

}  // namespace
}  // namespace kalvo::testing
