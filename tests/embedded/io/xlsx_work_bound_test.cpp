// The reader counts what the program's own work makes of a workbook beside
// what the file holds: the copy Finish makes of a template, the program's
// own areas full, the texts the save takes cell by cell. A workbook the
// program saves after that work is read again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "embedded/io/xlsx_persistence.h"
#include "embedded/io/xlsx_reader.h"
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
std::string Outcome(const WorkbookImage& image, size_t maxCells, uint64_t maxTextBytes) {
    TempFolder folder;
    XlsxPersistence().Write(folder.File("book.xlsx"), image);
    xlsx::ReadLimits limits;
    limits.maxCells = maxCells;
    limits.maxTextBytes = maxTextBytes;
    limits.program = Program();
    try {
        xlsx::ReadWorkbookBytes(testing::ReadBytes(folder.File("book.xlsx")), "book.xlsx", limits);
        return "read";
    } catch (const rt::Error& e) {
        return e.Description();
    }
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
