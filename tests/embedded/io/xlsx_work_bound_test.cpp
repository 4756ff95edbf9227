// The reader counts what the program's own work makes of a workbook beside
// what the file holds: the copy Finish makes of a template, the program's
// own areas full, the texts the save takes cell by cell. A workbook the
// program saves after that work is read again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "embedded/io/pdf_layout.h"
#include "embedded/io/printed_text.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/io/xlsx_reader.h"
#include "embedded/sheet_geometry.h"
#include "runtime/error.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using testing::TempFolder;

ProgramWork Program() {
    ProgramWork program;
    program.copiedSheets = {"Master1"};
    // Two cells of at most 5 bytes into the copy.
    program.writes = {{"Master1", false, {10, 1, 11, 1}, 5}};
    program.writtenAreas = {{"FormData", {1, 1, 2, 2}}};
    return program;
}

SheetData& Add(WorkbookImage& image, const std::string& name, const std::string& origin = "") {
    image.sheets.push_back({name, host::xlSheetVisible, {}});
    image.sheets.back().data.SetTemplateOrigin(origin);
    return image.sheets.back().data;
}

// `count` cells of the value down column 1 from `row`.
void Fill(SheetData& data, int32_t count, const rt::Variant& value, int32_t row = 1, int32_t column = 1) {
    for (int32_t i = 0; i < count; ++i) data.Set(row + i, column, value);
}

// The file of the image, read with the program's work and those limits:
// "read", or the reason it was refused.
// "read", or why the file was refused.
std::string ReadOutcome(const std::string& bytes, const xlsx::ReadLimits& limits) {
    try {
        xlsx::ReadWorkbookBytes(bytes, "book.xlsx", limits);
        return "read";
    } catch (const rt::Error& e) {
        return e.Description();
    }
}

std::string Outcome(const WorkbookImage& image, size_t maxCells, uint64_t maxTextBytes,
                    const ProgramWork& program = Program(), uint64_t maxPrinted = 1000000) {
    TempFolder folder;
    XlsxPersistence().Write(folder.File("book.xlsx"), image);
    xlsx::ReadLimits limits;
    limits.maxCells = maxCells;
    limits.maxTextBytes = maxTextBytes;
    limits.maxPrintedCells = maxPrinted;
    limits.program = program;
    return ReadOutcome(testing::ReadBytes(folder.File("book.xlsx")), limits);
}

constexpr uint64_t kAnyText = uint64_t{1} << 40;
constexpr size_t kAnyCells = 1000000;

TEST(XlsxWorkBound, WhatTheProgramMakesOfAWorkbookCountsBesideWhatItHolds) {
    struct Case {
        const char* what;
        std::function<void(WorkbookImage&)> fill;
        size_t maxCells;
        uint64_t maxTextBytes;
        const char* outcome;  // "read", or words of the reason
    };
    const rt::Variant number(1.0);
    const rt::Variant text("abcd");  // 4 bytes
    const auto templateOf5 = [&](WorkbookImage& image) {
        Fill(Add(image, "Other"), 1, number);
        Fill(Add(image, "Master1", "Master1"), 5, number);
    };
    const char* kCopies = "cells once the program has worked on it";
    const char* kTexts = "texts run past";
    const Case cases[] = {
        // 1 + 5 + (5 + 2) for the copy and what Finish writes into it.
        {"a template counts once more, for its copy", templateOf5, 13, kAnyText, "read"},
        {"a template one past the limit with its copy", templateOf5, 12, kAnyText, kCopies},
        {"a copy the file holds counts as the copy it stands for",
         [&](WorkbookImage& image) {
             templateOf5(image);
             Fill(Add(image, "Out_Sheet1", "Master1"), 7, number);
         },
         13, kAnyText, "read"},
        {"copies holding more count as they are",
         [&](WorkbookImage& image) {
             templateOf5(image);
             Fill(Add(image, "Out_Sheet1", "Master1"), 5, number);
             Fill(Add(image, "Out_Sheet2", "Master1"), 4, number);
         },
         14, kAnyText, "more than 14 cells"},
        {"a sheet of another origin counts as itself",
         [&](WorkbookImage& image) {
             templateOf5(image);
             Fill(Add(image, "Out_Sheet1", "Master2"), 7, number);
         },
         19, kAnyText, kCopies},
        // The area's 4 cells, full, and the one outside it.
        {"the program's own area counts as full",
         [&](WorkbookImage& image) {
             SheetData& store = Add(image, "FormData");
             Fill(store, 1, number);
             Fill(store, 1, number, 3);
         },
         5, kAnyText, "read"},
        {"the program's own area, one past the limit",
         [&](WorkbookImage& image) { Fill(Add(image, "FormData"), 1, number); }, 3, kAnyText, kCopies},
        // 1 + 6 + (6 + 2).
        {"a formatted cell counts as a cell",
         [&](WorkbookImage& image) {
             templateOf5(image);
             CellFormat bold;
             bold.bold = true;
             image.sheets[1].data.SetFormat({1, 2, 1, 2}, bold);
         },
         15, kAnyText, "read"},
        // 2 x 4 bytes, and once more with what Finish writes into the copy.
        {"a template's texts count for its copy too",
         [&](WorkbookImage& image) { Fill(Add(image, "Master1", "Master1"), 2, text); }, kAnyCells, 26, "read"},
        {"a template's texts one byte past the limit",
         [&](WorkbookImage& image) { Fill(Add(image, "Master1", "Master1"), 2, text); }, kAnyCells, 25, kTexts},
        {"a text counts for every cell that shows it",
         [&](WorkbookImage& image) {
             Fill(Add(image, "Master1", "Master1"), 1, text);
             Fill(Add(image, "Other"), 10, rt::Variant(rt::SharedText("abcd")));
         },
         kAnyCells, 57, kTexts},
        {"texts inside the program's own area are left out",
         [&](WorkbookImage& image) { Fill(Add(image, "FormData"), 2, rt::Variant(std::string(100, 'x'))); }, kAnyCells,
         10, "read"},
        {"texts outside it are not",
         [&](WorkbookImage& image) { Fill(Add(image, "FormData"), 1, rt::Variant(std::string(100, 'x')), 3); },
         kAnyCells, 10, kTexts},
        {"a workbook without the program's sheets is only shown: its texts are not bounded",
         [&](WorkbookImage& image) { Fill(Add(image, "Other"), 10, rt::Variant(std::string(100, 'x'))); }, kAnyCells,
         10, "read"},
    };
    for (const Case& c : cases) {
        WorkbookImage image;
        c.fill(image);
        const std::string outcome = Outcome(image, c.maxCells, c.maxTextBytes);
        EXPECT_NE(outcome.find(c.outcome), std::string::npos) << c.what << ": " << outcome;
    }
}

// What the program writes into a template itself before copying it counts
// for the template and for its copy, where the file left the cells empty;
// its texts always, in place of those the cells hold.
TEST(XlsxWorkBound, WhatTheProgramWritesIntoATemplateCountsForItAndItsCopy) {
    struct Case {
        const char* what;
        host::CellArea written;
        size_t maxCells;
        uint64_t maxTextBytes;
        const char* outcome;
    };
    const char* kCopies = "cells once the program has worked on it";
    const char* kTexts = "texts run past";
    // Master1: 5 numbers in A1:A5 and the text "abcd" in B1; another sheet: 1 cell.
    const Case cases[] = {
        // 1 + (6 + 2) + (6 + 2) cells; 2 x (4 + 2 x 8) bytes.
        {"two empty cells", {10, 1, 11, 1}, 17, 40, "read"},
        {"two empty cells, one cell short", {10, 1, 11, 1}, 16, kAnyText, kCopies},
        {"two empty cells, one byte short", {10, 1, 11, 1}, kAnyCells, 39, kTexts},
        // Cells the file holds add none; their texts are replaced.
        {"two held cells", {1, 1, 2, 1}, 13, 40, "read"},
        {"the held text", {1, 2, 1, 2}, 13, 16, "read"},
        {"the held text, one byte short", {1, 2, 1, 2}, kAnyCells, 15, kTexts},
    };
    for (const Case& c : cases) {
        WorkbookImage image;
        Fill(Add(image, "Other"), 1, rt::Variant(1.0));
        SheetData& master = Add(image, "Master1", "Master1");
        Fill(master, 5, rt::Variant(1.0));
        master.Set(1, 2, rt::Variant("abcd"));
        ProgramWork program;
        program.copiedSheets = {"Master1"};
        program.writes = {{"Master1", true, c.written, 8}};
        const std::string outcome = Outcome(image, c.maxCells, c.maxTextBytes, program);
        EXPECT_NE(outcome.find(c.outcome), std::string::npos) << c.what << ": " << outcome;
    }
}

// What the program's PDF prints of its copies: a list's columns down to the
// last row with a value in its first column below the rows it clears, a
// summary's print area (its default without one), with what the program
// writes and draws there, and every row and the pages the rows can fill.
TEST(XlsxWorkBound, WhatThePdfPrintsOfTheCopiesIsCounted) {
    ProgramWork program;
    program.copiedSheets = {"List", "Summary"};
    program.writes = {{"List", false, {2, 1, 3, 2}, 0}};
    program.printedLists = {{"List", 2, 10}};
    program.printedSummaries = {{"Summary", {1, 1, 2, 2}, 3}};
    const auto printed = [&](const std::function<void(WorkbookImage&)>& change) {
        WorkbookImage image;
        Fill(Add(image, "List", "List"), 1, rt::Variant("Heading"));
        Add(image, "Summary", "Summary").Set(1, 1, rt::Variant(1.0));
        change(image);
        TempFolder folder;
        XlsxPersistence().Write(folder.File("book.xlsx"), image);
        xlsx::ReadLimits limits;
        limits.program = program;
        xlsx::WorkCount counted;
        xlsx::ReadWorkbookBytes(testing::ReadBytes(folder.File("book.xlsx")), "book.xlsx", limits, counted);
        return counted.printedCells;
    };
    // The list: rows 1 to 3 (2 x 3), a page (8), its heading and 4 written
    // cells; the summary: rows 1 and 2 (2 x 2), a page, its cell and 3 objects.
    const uint64_t base = 6 + 8 + 5 + 4 + 8 + 1 + 3;
    EXPECT_EQ(printed([](WorkbookImage&) {}), base);
    // Among the rows the program clears, only those down to its list print;
    // below them, down to the last value in column 1: 17 rows more, a page
    // more (600 points over 378 twice) and the cell.
    EXPECT_EQ(printed([](WorkbookImage& image) { image.sheets[0].data.Set(9, 1, rt::Variant(1.0)); }), base);
    EXPECT_EQ(printed([](WorkbookImage& image) { image.sheets[0].data.Set(20, 1, rt::Variant(1.0)); }),
              base + 2 * 17 + 8 + 1);
    // Tall rows: a page each.
    EXPECT_EQ(printed([](WorkbookImage& image) {
                  for (int32_t row = 1; row <= 3; ++row) image.sheets[0].data.SetRowHeight(row, 409);
              }),
              base + 2 * 8);
    // A summary's own print area: two rows more.
    EXPECT_EQ(printed([](WorkbookImage& image) {
                  image.sheets[1].visible = host::xlSheetVisible;
                  image.sheets[1].data.PageSetup().SetPrintArea("A1:B4");
              }),
              base + 2 * 2);
    // A print area of two blocks prints each on pages of its own: six rows,
    // two pages and its cell twice, where the default area had two rows, a
    // page and the cell once.
    EXPECT_EQ(printed([](WorkbookImage& image) {
                  image.sheets[1].visible = host::xlSheetVisible;
                  image.sheets[1].data.PageSetup().SetPrintArea("A1:B2,A1:B4");
              }),
              base + 2 * 4 + 8 + 1);
}

// The distinct texts the program's PDF prints cost their layouts' work,
// foreseen as the PDF's backend counts it: each once however many cells
// print it, each the part a cell prints (its first 1,024 characters); so do
// the distinct fonts they print in (with the fonts they may fall back to
// for a text beyond printable ASCII), and every printed cell its drawing,
// at its size across the room it may spill into and down its row. Refused past the
// limit, naming the reason; texts that do not print cost nothing.
TEST(XlsxWorkBound, ThePrintedTextsLayoutWorkIsBounded) {
    ProgramWork program;
    program.copiedSheets = {"List"};
    program.printedLists = {{"List", 2, 10}};
    const std::string tabs = [] {
        std::string text;
        for (int i = 0; i < 1500; ++i) text += i % 2 ? "\t" : "x";
        return text;
    }();
    WorkbookImage image;
    SheetData& list = Add(image, "List", "List");
    for (int32_t row = 1; row <= 30; ++row) {
        list.Set(row, 1, rt::Variant("Heading " + std::to_string(row % 3)));
        list.Set(row, 2, rt::Variant(tabs));
    }
    list.Set(1, 3, rt::Variant(std::string(5000, 'y')));  // a column the list does not print
    CellFormat named;
    named.fontName = rt::SharedText(std::string("Named Sans"));
    list.SetFormat({1, 1, 10, 1}, named);
    list.SetFormat({11, 1, 20, 1}, named);  // the same font again
    named.bold = true;
    list.SetFormat({1, 3, 10, 3}, named);  // not printed
    TempFolder folder;
    XlsxPersistence().Write(folder.File("book.xlsx"), image);
    const std::string bytes = testing::ReadBytes(folder.File("book.xlsx"));
    uint64_t foreseen = pdf::ForeseenLayoutWork(pdf::PrintedPart(tabs));
    for (int i = 0; i < 3; ++i) foreseen += pdf::ForeseenLayoutWork("Heading " + std::to_string(i));
    foreseen += pdf::FontWork("") + pdf::FontWork("Named Sans");
    // The tabs' text, beyond printable ASCII, in the standard font: its scripts and fallbacks.
    foreseen += pdf::ForeseenFonts().Add(pdf::Foresee(pdf::PrintedPart(tabs)));
    // The list prints A:B; a heading spills no further than the tabs' text beside it.
    const double scale = pdf::PrintScale(list, {1, 1, 30, 2});
    for (int32_t row = 1; row <= 30; ++row) {
        const double height = RowHeightPoints(list, row);
        foreseen +=
            pdf::Foresee("Heading " + std::to_string(row % 3)).DrawWork(ColumnWidthPoints(list, 1), height, 11, scale);
        foreseen += pdf::Foresee(pdf::PrintedPart(tabs)).DrawWork(ColumnWidthPoints(list, 2), height, 11, scale);
    }
    const auto outcome = [&](uint64_t most) {
        xlsx::ReadLimits limits;
        limits.program = program;
        limits.maxPrintedLayoutWork = most;
        return ReadOutcome(bytes, limits);
    };
    EXPECT_EQ(outcome(foreseen), "read");
    EXPECT_THAT(outcome(foreseen - 1),
                ::testing::HasSubstr("would take more work to lay out and draw than its export may take"));
    EXPECT_EQ(outcome(pdf::TextWork::kReaderShare), "read") << "far within the reader's share";
}

// A workbook the program saves holds each distinct text once, in a part
// that must read again however well it deflates: the distinct texts, as
// saved markup holds them (an escape for a control character, an
// underscore or a character markup escapes), are bounded. Only in a
// workbook the program works on.
TEST(XlsxWorkBound, DistinctTextsAreBoundedAsSavedMarkupHoldsThem) {
    WorkbookImage image;
    SheetData& master = Add(image, "Master1", "Master1");
    // 3 + (3 + 5) + (3 + 6) + (2 + 6), each once however many cells show it.
    const char* texts[] = {"abc", "a&b", "u_v", "\x01z"};
    for (int32_t row = 1; row <= 4; ++row)
        for (int32_t column = 1; column <= 3; ++column) master.Set(row, column, rt::Variant(texts[row - 1]));
    TempFolder folder;
    XlsxPersistence().Write(folder.File("book.xlsx"), image);
    const std::string bytes = testing::ReadBytes(folder.File("book.xlsx"));
    const auto outcome = [&](uint64_t most, const ProgramWork& program) {
        xlsx::ReadLimits limits;
        limits.program = program;
        limits.maxDistinctTextBytes = most;
        return ReadOutcome(bytes, limits);
    };
    EXPECT_EQ(outcome(28, Program()), "read");
    EXPECT_NE(outcome(27, Program()).find("its distinct texts run past"), std::string::npos) << outcome(27, Program());
    EXPECT_EQ(outcome(27, ProgramWork{}), "read") << "a workbook the program only shows";
}

// Finish does both works on one workbook: its cells and its PDF share one
// budget, so a file within each limit alone is refused when together they
// pass it.
TEST(XlsxWorkBound, CellsAndPrintingShareOneBudget) {
    ProgramWork program;
    program.copiedSheets = {"List"};
    program.printedLists = {{"List", 2, 10}};
    WorkbookImage image;
    Fill(Add(image, "List", "List"), 30, rt::Variant(1.0));  // 20 rows printed below the cleared ones
    TempFolder folder;
    XlsxPersistence().Write(folder.File("book.xlsx"), image);
    const std::string bytes = testing::ReadBytes(folder.File("book.xlsx"));
    xlsx::ReadLimits limits;
    limits.program = program;
    xlsx::WorkCount counted;
    xlsx::ReadWorkbookBytes(bytes, "book.xlsx", limits, counted);
    ASSERT_GT(counted.printedCells, 0u);
    // Each limit alone holds it, and the printing a bill makes is free.
    limits.maxCells = counted.cells;
    limits.maxPrintedCells = counted.printedCells;
    limits.printedFree = counted.printedCells;
    EXPECT_NO_THROW(xlsx::ReadWorkbookBytes(bytes, "book.xlsx", limits));
    // Past a bill's, each printed cell's work takes the room of cells.
    limits.printedFree = 1;
    limits.maxCells = counted.cells + (counted.printedCells - 1) * limits.cellsPerPrintedCell;
    EXPECT_NO_THROW(xlsx::ReadWorkbookBytes(bytes, "book.xlsx", limits));
    --limits.maxCells;
    try {
        xlsx::ReadWorkbookBytes(bytes, "book.xlsx", limits);
        ADD_FAILURE() << "read past the budget";
    } catch (const rt::Error& e) {
        EXPECT_NE(e.Description().find("cells Finish handles"), std::string::npos) << e.Description();
    }
}

// A workbook read at the limit, then worked on as the program works on it
// (a copy of the template with what Finish writes into it, the input store
// filled), is read again: the program never saves only into a file it refuses.
TEST(XlsxWorkBound, AWorkbookAtTheLimitIsReadAgainAfterTheProgramsWork) {
    WorkbookImage image;
    Fill(Add(image, "Other"), 3, rt::Variant(1.0));
    Fill(Add(image, "Master1", "Master1"), 5, rt::Variant("abcd"));
    Add(image, "FormData");
    // 3 + 5 + (5 + 2) + 4 cells; 20 + (20 + 10) bytes of text.
    constexpr size_t kCells = 19;
    constexpr uint64_t kText = 50;
    ASSERT_EQ(Outcome(image, kCells, kText), "read");

    SheetData copy = image.sheets[1].data;
    copy.Set(10, 1, rt::Variant(2.0));
    copy.Set(11, 1, rt::Variant("0123456789"));
    image.sheets.push_back({"Out_Sheet1", host::xlSheetVisible, std::move(copy)});
    SheetData& store = image.sheets[2].data;
    for (int32_t row = 1; row <= 2; ++row)
        for (int32_t column = 1; column <= 2; ++column) store.Set(row, column, rt::Variant(std::string(1000, 's')));
    EXPECT_EQ(Outcome(image, kCells, kText), "read");

    // More than Finish writes into a copy is no copy's.
    image.sheets.back().data.Set(12, 1, rt::Variant(3.0));
    const std::string outcome = Outcome(image, kCells, kText);
    EXPECT_NE(outcome.find("more than 19 cells"), std::string::npos) << outcome;
}

}  // namespace
}  // namespace kalvo::embedded
