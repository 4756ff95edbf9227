// The PDF export through Finish, with the embedded host's renderer and
// picture loader installed, checked with poppler's tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boq/pdf_fixture.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST_F(PdfExport, FileNamesStayInTheWorkbooksFolder) {
    struct Case {
        std::string structure;
        std::string file;
    };
    const Case cases[] = {
        {"Hall A", "Hall A"}, {"", "Kalvo"},      {"   ", "Kalvo"},       {" Hall ", "Hall"},
        {"..\\..\\x", "x"},   {"a/b", "ab"},      {"C:\\t\\x", "Ctx"},     {"<>|", "Kalvo"},
        {"../../etc/y", "etcy"},
    };
    Save();
    SetPdf(true);
    SetWeight(lngIdxIRol, 1, "10");
    for (const Case& c : cases) {
        SetStructureName(c.structure);
        Finish();
        const std::string expected = c.file + "_2025-03-05_1407.pdf";
        EXPECT_EQ(Files(), (Names{expected})) << c.structure;
        EXPECT_EQ(LastMessage().prompt, "PDF created successfully:\r\n" + folder + "/" + expected);
        EXPECT_EQ(LastMessage().style, 64);
        fs::remove(folder + "/" + expected);
    }
}

TEST_F(PdfExport, PagesAndTheirSize) {
    Save();
    SetPdf(true);
    SetWeight(lngIdxIRol, 1, "10", "1", "IPE 200");
    Finish();
    const std::string info = Command("pdfinfo -f 1 -l 3 '" + Pdf() + "'");
    EXPECT_EQ(PageCount(info), 2) << info;
    EXPECT_NE(info.find("Page    1 size:  595.28 x 841.89 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  595.28 x 841.89 pts"), std::string::npos) << info;
    SetSplitUp(true);
    Finish();
    EXPECT_EQ(PageCount(Command("pdfinfo '" + Pdf() + "'")), 3);
}

TEST_F(PdfExport, PageSetUpAsRecorded) {
    Save();
    SetPdf(true);
    for (int32_t row = 1; row <= 12; ++row) SetWeight(lngIdxConPla, row, "1", {}, std::to_string(row));
    Finish();
    const host::PageSetup& summary = Sheet("Out_Sheet1").PageSetup();
    EXPECT_DOUBLE_EQ(summary.LeftMargin(), 54);
    EXPECT_DOUBLE_EQ(summary.RightMargin(), 18);
    EXPECT_DOUBLE_EQ(summary.TopMargin(), 36);
    EXPECT_DOUBLE_EQ(summary.BottomMargin(), 0);
    EXPECT_TRUE(summary.CenterVertically());
    EXPECT_EQ(summary.PrintArea(), "");
    const host::PageSetup& sizes = Sheet("Out_Sheet2").PageSetup();
    EXPECT_EQ(sizes.PrintArea(), "A1:E13");
    EXPECT_FALSE(sizes.CenterVertically());
    EXPECT_EQ(sizes.FitToPagesTall(), rt::Variant(false));
    SetWeight(lngIdxConPla, 1, "");
    for (int32_t row = 1; row <= 12; ++row) SetWeight(lngIdxConPla, row, "");
    Finish();
    EXPECT_EQ(Sheet("Out_Sheet2").PageSetup().PrintArea(), "A1:E1");
    EXPECT_TRUE(host.Application().PrintCommunication());
}

TEST_F(PdfExport, TextInReadingOrder) {
    Save();
    SetPdf(true);
    SetStructureName("Hall A");
    SetWeight(lngIdxBasPla, 1, "25.12", {}, "10");
    SetWeight(lngIdxBasPla, 2, "30.5", {}, "12");
    SetWeight(lngIdxBasPla, 3, "12.3", {}, "10");
    const std::pair<const char*, const char*> tapered[] = {
        {"txtIColFlaWid", "0.2"}, {"txtIColFlaThi", "10"}, {"txtIColWebDepSta", "0.5"}, {"txtIColWebDepEnd", "0.3"},
        {"txtIColWebThi", "8"},   {"txtIColLen", "6"},     {"txtIColNum", "2"},        {"txtIColExt", "5"},
        {"txtIColWei", "712.16"}};
    for (const auto& [control, value] : tapered) SetRow(lngIdxICol, control, 1, value);
    Finish();
    const std::string text = Command("pdftotext -layout '" + folder + "/Hall A_2025-03-05_1407.pdf' -");
    size_t at = 0;
    // The template prints the project information below the summary table.
    for (const char* expected : {"67.9", "712.2", "780", "Hall A", "10MM THK. PLATE", "12MM THK. PLATE",
                                 "I-Column (Tapered): Flg.", "8MM THK. PLATE"}) {
        const size_t found = text.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << "\n" << text;
        at = found + 1;
    }
}

TEST_F(PdfExport, ALongListSpansSeveralPages) {
    Save();
    SetPdf(true);
    for (TableIndex table : {lngIdxIRol, lngIdxConPla, lngIdxConBol}) {
        for (int32_t row = 1; row <= 30; ++row) SetWeight(table, row, "1", {}, "S" + std::to_string(row));
    }
    Finish();
    EXPECT_GE(PageCount(Command("pdfinfo '" + Pdf() + "'")), 3);
}

TEST_F(PdfExport, MessagesOfTheThreeFailures) {
    SetPdf(true);
    SetWeight(lngIdxIRol, 1, "10");
    Finish();  // never saved
    const auto& messages = host.Ui().Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2].prompt, "Kalvo calculated!");
    EXPECT_EQ(LastMessage().prompt, "Please save the workbook first.");
    EXPECT_EQ(LastMessage().style, 48);
    EXPECT_EQ(LastMessage().title, std::nullopt);

    std::vector<rt::Variant> args{std::string("Kalvo"), std::string("Out_Sheet2")};
    Save();
    fs::remove_all(folder);  // the folder is gone: nothing can be written there
    ASSERT_EQ(stub.Invoke("ExportOutputSheetsToPdf", nullptr, args), kEntryCompleted);
    EXPECT_EQ(LastMessage().prompt.rfind("Error: ", 0), 0u) << LastMessage().prompt;
    EXPECT_NE(LastMessage().prompt.find(Pdf()), std::string::npos) << LastMessage().prompt;
    EXPECT_EQ(LastMessage().style, 16);
    EXPECT_EQ(LastMessage().title, std::optional<std::string>("PDF Export Failed"));
    EXPECT_TRUE(host.Application().PrintCommunication());

    host.Application().SetDisplayAlerts(false);
    for (const char* name : {"Out_Sheet1", "Out_Sheet2"}) Sheet(name).Delete();
    ASSERT_EQ(stub.Invoke("ExportOutputSheetsToPdf", nullptr, args), kEntryCompleted);
    EXPECT_EQ(LastMessage().prompt, "No worksheets found starting with 'Out'.");
    EXPECT_EQ(LastMessage().style, 48);
    EXPECT_EQ(LastMessage().title, std::nullopt);
}

}  // namespace
}  // namespace kalvo::testing
