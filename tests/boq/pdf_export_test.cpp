// The PDF export through Finish, with the embedded host's renderer and
// picture loader installed, checked with poppler's tools.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "boq/pdf_fixture.h"
#include "embedded/io/pdf_backend.h"
#include "embedded/io/printed_text.h"
#include "embedded/io/xlsx_reader.h"
#include "embedded/io/xlsx_writer.h"
#include "runtime/msgbox.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The structure name becomes the file name with whitespace trimmed and characters such as slashes,
// backslashes, dots, colons, angle brackets and bars dropped, so "../../etc/y" yields etcy inside
// the workbook's folder. A name that ends up empty, blank or with nothing usable becomes Kalvo.
TEST_F(PdfExport, FileNamesStayInTheWorkbooksFolder) {
    struct Case {
        std::string structure;
        std::string file;
    };
    const Case cases[] = {
        {"Hall A", "Hall A"}, {"", "Kalvo"},       {"   ", "Kalvo"}, {" Hall ", "Hall"},      {"..\\..\\x", "x"},
        {"a/b", "ab"},        {"C:\\t\\x", "Ctx"}, {"<>|", "Kalvo"}, {"../../etc/y", "etcy"},
        // The longest name a folder takes: its temporary is shortened to fit.
        {std::string(235, 'S'), std::string(235, 'S')},
    };
    // Save gives the workbook a folder; an unsaved workbook only gets a request to save, as the
    // failures test shows.
    Save();
    SetPdf(true);
    SetWeight(lngIdxIRol, 1, "10");
    for (const Case& c : cases) {
        SetStructureName(c.structure);
        Finish();
        // Each case's PDF is removed after its check, so Files() must hold exactly the one just
        // written, named with the time stamp this test expects.
        const std::string expected = c.file + "_2025-03-05_1407.pdf";
        EXPECT_EQ(Files(), (Names{expected})) << c.structure;
        EXPECT_EQ(LastMessage().prompt, "PDF created successfully:\r\n" + folder + "/" + expected);
        EXPECT_EQ(LastMessage().style, rt::vbInformation);
        fs::remove(folder + "/" + expected);
    }
}

TEST_F(PdfExport, PagesAndTheirSize) {
    Save();
    SetPdf(true);
    SetWeight(lngIdxIRol, 1, "10", "1", "IPE 200");
    Finish();
    // pdfinfo, asked for pages 1 to 3, lists sizes only for pages that exist. Both pages here are
    // 595.28 by 841.89 points (A4 portrait), and there is no third page until the split-up adds
    // one.
    const std::string info = Command("pdfinfo -f 1 -l 3 '" + Pdf() + "'");
    EXPECT_EQ(PageCount(info), 2) << info;
    EXPECT_NE(info.find("Page    1 size:  595.28 x 841.89 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  595.28 x 841.89 pts"), std::string::npos) << info;
    SetSplitUp(true);
    Finish();
    EXPECT_EQ(PageCount(Command("pdfinfo '" + Pdf() + "'")), 3);
}

// A stray cell at the sheet's far corner of every hidden template: the
// summaries print their template's print area and the size-wise list its
// rows, so the pages are those of a clean workbook.
TEST_F(PdfExport, StrayCellOnATemplateAddsNoPage) {
    // kSheetRows and kSheetColumns address each template's last cell. The page counts stay 2 and
    // 3, as in a clean workbook, so the pages come from print areas and list rows rather than from
    // every cell in use.
    for (const char* name : {"Master1", "Master2", "Master3"}) {
        Sheet(name).Data().Set(host::kSheetRows, host::kSheetColumns, rt::Variant(std::string("stray")));
    }
    Save();
    SetPdf(true);
    SetWeight(lngIdxIRol, 1, "10", "1", "IPE 200");
    Finish();
    EXPECT_EQ(PageCount(Command("pdfinfo '" + Pdf() + "'")), 2);
    SetSplitUp(true);
    Finish();
    EXPECT_EQ(PageCount(Command("pdfinfo '" + Pdf() + "'")), 3);
    EXPECT_EQ(LastMessage().prompt, "PDF created successfully:\r\n" + Pdf());
}

TEST_F(PdfExport, PageSetUpAsRecorded) {
    Save();
    SetPdf(true);
    // Twelve rows with sizes 1 to 12 make the size-wise list a heading row plus 12, hence A1:E13;
    // the margins are in points.
    for (int32_t row = 1; row <= 12; ++row) SetWeight(lngIdxConPla, row, "1", {}, std::to_string(row));
    Finish();
    const host::PageSetup& summary = Sheet("Out_Sheet1").PageSetup();
    EXPECT_DOUBLE_EQ(summary.LeftMargin(), 54);
    EXPECT_DOUBLE_EQ(summary.RightMargin(), 18);
    EXPECT_DOUBLE_EQ(summary.TopMargin(), 36);
    EXPECT_DOUBLE_EQ(summary.BottomMargin(), 18);
    EXPECT_TRUE(summary.CenterVertically());
    EXPECT_EQ(summary.PrintArea(), "A1:R61");  // the template's
    const host::PageSetup& sizes = Sheet("Out_Sheet2").PageSetup();
    EXPECT_EQ(sizes.PrintArea(), "A1:E13");
    EXPECT_FALSE(sizes.CenterVertically());
    EXPECT_EQ(sizes.FitToPagesTall(), rt::Variant(false));
    EXPECT_DOUBLE_EQ(sizes.BottomMargin(), 18);
    SetWeight(lngIdxConPla, 1, "");
    for (int32_t row = 1; row <= 12; ++row) SetWeight(lngIdxConPla, row, "");
    Finish();
    // With every row blanked, the list keeps only its heading (A1:E1), and print communication is
    // back on after the run.
    EXPECT_EQ(Sheet("Out_Sheet2").PageSetup().PrintArea(), "A1:E1");
    EXPECT_TRUE(host.Application().PrintCommunication());
}

TEST_F(PdfExport, TextInReadingOrder) {
    Save();
    SetPdf(true);
    SetStructureName("Hall A");
    // Plates of size 10 weigh 25.12 + 12.3 = 37.42 and those of size 12 weigh 30.5, 67.92 in all,
    // shown as 67.9. The tapered I-column adds 712.16, shown as 712.2, and the total of 780.08
    // shows as 780.
    SetWeight(lngIdxBasPla, 1, "25.12", {}, "10");
    SetWeight(lngIdxBasPla, 2, "30.5", {}, "12");
    SetWeight(lngIdxBasPla, 3, "12.3", {}, "10");
    const std::pair<const char*, const char*> tapered[] = {
        {"txtIColFlaWid", "0.2"},    {"txtIColFlaThi", "10"}, {"txtIColWebDepSta", "0.5"},
        {"txtIColWebDepEnd", "0.3"}, {"txtIColWebThi", "8"},  {"txtIColLen", "6"},
        {"txtIColNum", "2"},         {"txtIColExt", "5"},     {"txtIColWei", "712.16"}};
    for (const auto& [control, value] : tapered) SetRow(lngIdxICol, control, 1, value);
    Finish();
    const std::string text = Command("pdftotext -layout '" + folder + "/Hall A_2025-03-05_1407.pdf' -");
    // Each text is searched for after the previous match's start, so the loop checks the order of
    // the texts on the page as well as their presence.
    size_t at = 0;
    // The template prints the project information below the summary table.
    for (const char* expected : {"67.9", "712.2", "780", "Hall A", "10MM THK. PLATE", "12MM THK. PLATE",
                                 "I-Column (Tapered): Flg.", "8MM THK. PLATE"}) {
        const size_t found = text.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << "\n" << text;
        at = found + 1;
    }
}

// Three tables of 30 rows each give 90 list rows, enough to carry the size-wise list past a single
// page after the summary.
TEST_F(PdfExport, ALongListSpansSeveralPages) {
    Save();
    SetPdf(true);
    for (TableIndex table : {lngIdxIRol, lngIdxConPla, lngIdxConBol}) {
        for (int32_t row = 1; row <= 30; ++row) SetWeight(table, row, "1", {}, "S" + std::to_string(row));
    }
    Finish();
    EXPECT_GE(PageCount(Command("pdfinfo '" + Pdf() + "'")), 3);
}

// The words of one page as pdftotext reads them.
std::vector<std::string> PageWords(const std::string& pdf, int page) {
    std::istringstream text(
        Command("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " -layout '" + pdf + "' -"));
    std::vector<std::string> words;
    for (std::string word; text >> word;) words.push_back(word);
    return words;
}

// True when the phrase appears as consecutive words in the same order.
bool HasWords(const std::vector<std::string>& words, const Names& phrase) {
    return std::search(words.begin(), words.end(), phrase.begin(), phrase.end()) != words.end();
}

TEST_F(PdfExport, RevisionsPrintAsTypedAndUnusedRowsBlank) {
    Save();
    SetPdf(true);
    // FormData A11..A43: per revision row the tick, the five texts and their
    // enabled states. Row 1 in use with "P1"; row 2 not in use, though a
    // number was left in its store cell; row 3 empty.
    const std::pair<int32_t, rt::Variant> cells[] = {
        {11, true},         {12, "P1"},  {13, "J. Smith"}, {14, "03.03.2025"}, {15, "K. Lee"},
        {16, "04.03.2025"}, {22, false}, {23, 0.0},        {24, "old"},
    };
    // Each revision row takes eleven cells: one tick, five texts and five enabled states. Row 1
    // therefore starts at A11, row 2 at A22 with its number in A23, and row 3 at A33.
    for (const auto& [row, value] : cells) Sheet("FormData").Data().Set(row, 1, value);
    SetWeight(lngIdxIRol, 1, "10", {}, "IPE 200");
    Finish();
    ASSERT_TRUE(fs::exists(Pdf())) << LastMessage().prompt;
    // The text boxes on Out_Sheet1 are filled only from row 1; the 0 and the text left in row 2 do
    // not reach them.
    auto box = [&](const char* name) { return Sheet("Out_Sheet1").OLEObjects(name).Text(); };
    EXPECT_EQ(box("txtRevNum1"), "P1");
    EXPECT_EQ(box("txtPreBy1"), "J. Smith");
    for (const char* unused : {"txtRevNum2", "txtPreBy2", "txtRevNum3"}) EXPECT_EQ(box(unused), "") << unused;

    const std::vector<std::string> words = PageWords(Pdf(), 1);
    EXPECT_TRUE(HasWords(words, {"P1", "J.", "Smith", "03.03.2025"})) << ::testing::PrintToString(words);
    // Only words after the REVISIONS heading are searched, so a 0 or "old" printed earlier on the
    // page does not count.
    const auto revisions = std::find(words.begin(), words.end(), "REVISIONS");
    ASSERT_NE(revisions, words.end());
    EXPECT_EQ(std::find(revisions, words.end(), "0"), words.end()) << "no revision prints as 0";
    EXPECT_EQ(std::find(revisions, words.end(), "old"), words.end()) << "a row not in use prints blank";
}

TEST_F(PdfExport, EverySizeWisePageHasTheHeadingsAndAHeaderLine) {
    Save();
    SetPdf(true);
    // An ampersand in the structure name shows the header escaping: the left header doubles it to
    // && so it prints as one &, beside the page codes &P and &N.
    SetStructureName("Hall A & B");
    for (TableIndex table : {lngIdxIRol, lngIdxConPla, lngIdxConBol}) {
        for (int32_t row = 1; row <= 30; ++row) SetWeight(table, row, "1234.5", {}, "S" + std::to_string(row));
    }
    Finish();
    const std::string pdf = folder + "/Hall A & B_2025-03-05_1407.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << LastMessage().prompt;
    const host::PageSetup& setup = Sheet("Out_Sheet2").PageSetup();
    EXPECT_EQ(setup.PrintTitleRows(), "$1:$1");
    EXPECT_EQ(setup.LeftHeader(), "Hall A && B");
    EXPECT_EQ(setup.RightHeader(), "Page &P of &N");

    const int pages = PageCount(Command("pdfinfo '" + pdf + "'"));
    ASSERT_GE(pages, 3) << "the summary and a list of two pages at least";
    // The summary is page 1, so list page p is numbered p - 1 of pages - 1, and row 1 repeats on
    // each list page as its headings.
    const int sizePages = pages - 1;
    for (int page = 2; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::vector<std::string> words = PageWords(pdf, page);
        const std::string n = std::to_string(page - 1);
        EXPECT_TRUE(HasWords(words, {"Hall", "A", "&", "B"})) << ::testing::PrintToString(words);
        EXPECT_TRUE(HasWords(words, {"Page", n, "of", std::to_string(sizePages)}));
        EXPECT_TRUE(HasWords(words, {"No.", "Description", "Item", "Group", "Weight", "(kg)"}));
        EXPECT_TRUE(HasWords(words, {"1,234.5"}));
    }
    // Ruled rows with right-aligned weights, down to the last line a list
    // can reach, and the weight heading right-aligned over them.
    const embedded::SheetData& list = Sheet("Out_Sheet2").Data();
    // Rows 2 and 91 hold the first and last of the 90 weights; row 475 lies past the data and is
    // ruled and right-aligned as well.
    for (int32_t row : {2, 91, 475}) {
        EXPECT_EQ(list.FormatAt(row, 5).horizontalAlignment, embedded::xlRight) << row;
        for (int32_t column = 1; column <= 5; ++column)
            EXPECT_EQ(list.FormatAt(row, column).borders, embedded::kBorderAll) << row << "," << column;
    }
    EXPECT_EQ(list.FormatAt(1, 5).horizontalAlignment, embedded::xlRight);
}

TEST_F(PdfExport, MessagesOfTheThreeFailures) {
    SetPdf(true);
    SetWeight(lngIdxIRol, 1, "10");
    // Without a save, the run still calculates and reports it; the export then stops with a
    // warning box that has no title.
    Finish();  // never saved
    const auto& messages = host.Ui().Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2].prompt, "Kalvo calculated!");
    EXPECT_EQ(LastMessage().prompt, "Please save the workbook first.");
    EXPECT_EQ(LastMessage().style, rt::vbExclamation);
    EXPECT_EQ(LastMessage().title, std::nullopt);

    std::vector<rt::Variant> args{std::string("Kalvo"), std::string("Out_Sheet2")};
    Save();
    // The message names the file asked for (never the temporary one) and
    // the system's reason: a folder standing where the file should go, then
    // a folder that is gone.
    struct Failure {
        const char* what;
        void (*arrange)(const std::string& folder, const std::string& pdf);
        const char* reason;
    };
    // Each failure is arranged on top of the previous one: first a directory at the PDF's own
    // path, then removal of the whole folder, which takes that directory with it.
    const Failure failures[] = {
        {"a folder of that name", [](const std::string&, const std::string& pdf) { fs::create_directory(pdf); },
         "Is a directory"},
        {"no folder", [](const std::string& folder, const std::string&) { fs::remove_all(folder); },
         "No such file or directory"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        f.arrange(folder, Pdf());
        ASSERT_EQ(stub.Invoke("ExportOutputSheetsToPdf", nullptr, args), kEntryCompleted);
        const std::string& prompt = LastMessage().prompt;
        EXPECT_EQ(prompt, "Error: The file '" + Pdf() + "' cannot be written: " + f.reason + ".");
        EXPECT_EQ(prompt.find(".part"), std::string::npos) << prompt;
        std::error_code absent;
        // The error_code overload yields no entries once the folder is gone, so the .part check
        // only has files to look at while the folder exists.
        for (const auto& entry : fs::directory_iterator(folder, absent)) {
            EXPECT_NE(entry.path().extension(), ".part") << "temporary left: " << entry.path();
        }
        EXPECT_EQ(LastMessage().style, rt::vbCritical);
        EXPECT_EQ(LastMessage().title, std::optional<std::string>("PDF Export Failed"));
        EXPECT_TRUE(host.Application().PrintCommunication());
    }

    host.Application().SetDisplayAlerts(false);
    // With no sheet whose name starts with Out left, the export has nothing to print.
    for (const char* name : {"Out_Sheet1", "Out_Sheet2"}) Sheet(name).Delete();
    ASSERT_EQ(stub.Invoke("ExportOutputSheetsToPdf", nullptr, args), kEntryCompleted);
    EXPECT_EQ(LastMessage().prompt, "No worksheets found starting with 'Out'.");
    EXPECT_EQ(LastMessage().style, rt::vbExclamation);
    EXPECT_EQ(LastMessage().title, std::nullopt);
}

// The renderer with the backend linked in, its texts held to the limits given.
void RenderWithin(embedded::EmbeddedHost& host, KalvoPdfLimits limits) {
    // The host is captured by reference, so it must outlive the renderer. The limits are copied
    // into the lambda, and that copy's address is passed on each render.
    host.SetExportRenderer([&host, limits](const embedded::ExportRecord& record, embedded::EmbeddedWorkbook& book) {
        embedded::pdf::RenderPdf(record, book, host.Pictures(), embedded::pdf::CairoBackend(), &limits);
    });
}

// Past its texts' budget, or past what one page may hold of their layouts
// and drawing, the export fails where it is asked, with the program's
// message naming the reason, and writes no PDF; the bill stands, and the
// workbook saves and reads back with it.
class PdfExportPastItsLimits : public PdfExport {
protected:
    void ExpectExportFailsAndBillStands(const KalvoPdfLimits& limits, const std::string& reason);
};

// Only the first limit is set here and only the third in the next test; the test names tie the
// first to the texts' budget and the third to a page's memory.
TEST_F(PdfExportPastItsLimits, PastItsBudgetTheExportFailsAndTheBillStands) {
    ExpectExportFailsAndBillStands({2000, 0, 0}, "more work to lay out and draw");
}

// A page bound the bill's pages hold their layouts within, not with what
// they draw of them.
TEST_F(PdfExportPastItsLimits, PastAPagesMemoryTheExportFailsAndTheBillStands) {
    ExpectExportFailsAndBillStands({0, 0, 150000}, "more memory to lay out and draw than a page may hold");
}

void PdfExportPastItsLimits::ExpectExportFailsAndBillStands(const KalvoPdfLimits& limits, const std::string& reason) {
    RenderWithin(host, limits);
    Save();
    SetPdf(true);
    SetWeight(lngIdxIRol, 1, "10", "1", "IPE 200");
    Finish();
    EXPECT_EQ(LastMessage().title, std::optional<std::string>("PDF Export Failed"));
    EXPECT_THAT(LastMessage().prompt, ::testing::StartsWith("Error: The file '" + Pdf() + "' cannot be written: "));
    EXPECT_THAT(LastMessage().prompt, ::testing::HasSubstr(reason));
    // No name left in the folder may contain .pdf at all.
    for (const std::string& name : Files()) EXPECT_EQ(name.find(".pdf"), std::string::npos) << name;
    std::vector<std::string> outputs;
    for (const std::string& name : SheetNames())
        if (name.starts_with("Out_")) outputs.push_back(name);
    // Both output sheets survive the failed export.
    ASSERT_EQ(outputs.size(), 2u);

    const std::string saved = folder + "/saved.xlsx";
    // The workbook is validated, written as xlsx and read back from its bytes. Every cell of each
    // output sheet must read back as the same text, and there must be at least ten such cells, so
    // an empty sheet cannot pass.
    const embedded::WorkbookImage image = workbook.Image();
    embedded::xlsx::ValidateImage(image);
    embedded::xlsx::WriteWorkbook(saved, image);
    std::ifstream in(saved, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const embedded::WorkbookImage read = embedded::xlsx::ReadWorkbookBytes(bytes, "saved.xlsx");
    for (const std::string& name : outputs) {
        const auto sheet = std::find_if(read.sheets.begin(), read.sheets.end(),
                                        [&](const embedded::SheetImage& s) { return s.name == name; });
        ASSERT_NE(sheet, read.sheets.end()) << name;
        size_t cells = 0;
        Sheet(name).Data().ForEachCell([&](int32_t row, int32_t column, const rt::Variant& value) {
            ++cells;
            EXPECT_EQ(rt::CStr(sheet->data.Get(row, column)), rt::CStr(value)) << name << " " << row << ", " << column;
        });
        EXPECT_GE(cells, 10u) << name;
    }
}

// A real bill, every table full, the split-up on: its PDF takes less than
// a tenth of its texts' budget.
TEST_F(PdfExport, ARealBillEveryTableFullPrintsWithinATenthOfTheBudget) {
    // A tenth of the text budget is the only limit. Each row gets a serial in its size text so no
    // two sizes are alike, and tables with a web size get the serial there too.
    RenderWithin(host, {embedded::pdf::TextWork::kBudget / 10, 0, 0});
    Save();
    SetPdf(true);
    SetSplitUp(true);
    int serial = 0;
    for (const MemberTable& table : MemberTables()) {
        for (int32_t row = 1; row <= table.rowCount; ++row) {
            ++serial;
            SetWeight(table.index, row, "12.5", std::to_string(row), "Size " + std::to_string(serial) + " x 12.5");
            if (!table.webSizePrefix.empty()) SetRow(table.index, table.webSizePrefix, row, std::to_string(serial));
        }
    }
    Finish();
    EXPECT_EQ(LastMessage().prompt, "PDF created successfully:\r\n" + Pdf());
    // The export must produce at least ten pages, with the success message naming the file.
    EXPECT_GE(PageCount(Command("pdfinfo '" + Pdf() + "'")), 10);
}

}  // namespace
}  // namespace kalvo::testing
