// What every printed page keeps clear and how its pages are numbered: the
// summaries and a list of several pages, read back with poppler's tools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "boq/pdf_fixture.h"
#include "embedded/io/pdf_layout.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;

// A quarter inch, in points: no mark may come nearer a paper edge.
constexpr double kClearance = 18.0;

// Two summaries and a size-wise list of several pages.
class PdfPages : public PdfExport {
protected:
    std::string Print(const std::string& summaryArea = "") {
        if (!summaryArea.empty()) Sheet("Master1").Data().PageSetup().SetPrintArea(summaryArea);
        Save();
        SetPdf(true);
        SetSplitUp(true);
        SetStructureName("Hall A");
        for (TableIndex table : {lngIdxIRol, lngIdxConPla, lngIdxConBol}) {
            for (int32_t row = 1; row <= 30; ++row) SetWeight(table, row, "1234.5", "1", "S" + std::to_string(row));
        }
        Finish();
        const std::string pdf = folder + "/Hall A_2025-03-05_1407.pdf";
        EXPECT_TRUE(fs::exists(pdf)) << LastMessage().prompt;
        return pdf;
    }
};

struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// The words of every page with their boxes in points, as pdftotext -bbox
// gives them; a page's words follow its <page> line.
std::vector<std::vector<Word>> WordBoxes(const std::string& pdf) {
    std::istringstream html(Command("pdftotext -bbox '" + pdf + "' -"));
    std::vector<std::vector<Word>> pages;
    for (std::string line; std::getline(html, line);) {
        if (line.find("<page ") != std::string::npos) pages.emplace_back();
        if (line.find("<word ") == std::string::npos || pages.empty()) continue;
        Word word{};
        const auto number = [&](const char* name) {
            const size_t at = line.find(std::string(name) + "=\"");
            return at == std::string::npos ? -1.0 : std::stod(line.substr(at + std::string(name).size() + 2));
        };
        word.xMin = number("xMin");
        word.yMin = number("yMin");
        word.xMax = number("xMax");
        word.yMax = number("yMax");
        const size_t open = line.find('>');
        word.text = line.substr(open + 1, line.rfind("</word>") - open - 1);
        pages.back().push_back(word);
    }
    return pages;
}

// The page header's text on each page: the words on the line above the top
// margin, in reading order.
std::vector<std::string> HeaderLines(const std::vector<std::vector<Word>>& pages) {
    std::vector<std::string> headers;
    for (const auto& words : pages) {
        std::string line;
        for (const Word& word : words) {
            if (word.yMax <= 36.0) line += (line.empty() ? "" : " ") + word.text;
        }
        headers.push_back(line);
    }
    return headers;
}

TEST_F(PdfPages, EveryMarkStaysAQuarterInchFromEachPaperEdge) {
    if (!HasTool("pdftotext") || !HasTool("pdftoppm")) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string pdf = Print();
    const int pages = PageCount(Command("pdfinfo '" + pdf + "'"));
    ASSERT_GE(pages, 4) << "two summaries, each on one page, and a list of two pages at least";

    // Every word, the summaries' "Sheet n of m" line the lowest of them.
    const auto words = WordBoxes(pdf);
    ASSERT_EQ(static_cast<int>(words.size()), pages);
    for (int page = 0; page < pages; ++page) {
        for (const Word& word : words[static_cast<size_t>(page)]) {
            SCOPED_TRACE("page " + std::to_string(page + 1) + ": " + word.text);
            EXPECT_GE(word.xMin, kClearance);
            EXPECT_GE(word.yMin, kClearance);
            EXPECT_LE(word.xMax, embedded::pdf::kA4Width - kClearance);
            EXPECT_LE(word.yMax, embedded::pdf::kA4Height - kClearance);
        }
    }

    // Every mark, borders and boxes too: at 72 dpi a pixel is a point, and
    // the pixels wholly inside the quarter inch along each edge stay white.
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::string n = std::to_string(page);
        const std::string stem = folder + "/margin" + n;
        ASSERT_EQ(
            std::system(
                ("pdftoppm -r 72 -gray -f " + n + " -l " + n + " -singlefile '" + pdf + "' '" + stem + "'").c_str()),
            0);
        const std::optional<GreyPicture> drawn = ReadPgm(stem + ".pgm");
        ASSERT_TRUE(drawn.has_value());
        const int right = static_cast<int>(std::ceil(embedded::pdf::kA4Width - kClearance));
        const int bottom = static_cast<int>(std::ceil(embedded::pdf::kA4Height - kClearance));
        int marked = 0;
        std::string first;
        for (int y = 0; y < drawn->height; ++y) {
            for (int x = 0; x < drawn->width; ++x) {
                const bool edge = x < kClearance || y < kClearance || x >= right || y >= bottom;
                if (!edge || drawn->At(x, y) == 255) continue;
                if (marked++ == 0) first = std::to_string(x) + "," + std::to_string(y);
            }
        }
        EXPECT_EQ(marked, 0) << "first marked pixel at " << first;
    }
}

// The summaries say "Sheet n of m", the list "Page n of m" counting its own
// pages, so no number is printed twice.
TEST_F(PdfPages, TheSummariesCountSheetsAndTheListItsOwnPages) {
    if (!HasTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    const std::string pdf = Print();
    const auto words = WordBoxes(pdf);
    const auto pages = static_cast<int>(words.size());
    ASSERT_GE(pages, 4);
    const int listPages = pages - 2;
    const std::vector<std::string> headers = HeaderLines(words);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const std::string& header = headers[static_cast<size_t>(page - 1)];
        if (page <= 2) {
            EXPECT_EQ(header, "") << "a summary has no header line";
        } else {
            EXPECT_EQ(header, "Hall A Page " + std::to_string(page - 2) + " of " + std::to_string(listPages));
        }
    }
    std::istringstream text(Command("pdftotext -layout '" + pdf + "' -"));
    std::vector<std::string> sheetNumbers;
    std::vector<std::string> all;
    for (std::string word; text >> word;) all.push_back(word);
    for (size_t i = 0; i + 3 < all.size(); ++i) {
        if (all[i] == "Sheet" && all[i + 2] == "of") sheetNumbers.push_back(all[i + 1] + " of " + all[i + 3]);
    }
    EXPECT_EQ(sheetNumbers, (std::vector<std::string>{"1 of 2", "2 of 2"}));
}

// A summary whose print area is two blocks prints each on a page of its
// own, in order: the same words as the one block over both, split where
// the blocks meet.
TEST_F(PdfPages, APrintAreaOfTwoBlocksPrintsEachOnAPageOfItsOwn) {
    if (!HasTool("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    const auto whole = WordBoxes(Print());
    const auto split = WordBoxes(Print("A1:R30,A31:R61"));
    ASSERT_EQ(split.size(), whole.size() + 1);
    const auto texts = [](const std::vector<Word>& words) {
        std::vector<std::string> out;
        for (const Word& word : words) out.push_back(word.text);
        return out;
    };
    std::vector<std::string> both = texts(split[0]);
    const std::vector<std::string> second = texts(split[1]);
    EXPECT_FALSE(both.empty());
    EXPECT_FALSE(second.empty());
    both.insert(both.end(), second.begin(), second.end());
    std::vector<std::string> one = texts(whole[0]);
    std::sort(both.begin(), both.end());
    std::sort(one.begin(), one.end());
    EXPECT_EQ(both, one);
    // The second block starts at the top of its page, as the first does.
    ASSERT_FALSE(split[1].empty());
    EXPECT_LT(split[1].front().yMin, whole[0].back().yMin);
}

}  // namespace
}  // namespace kalvo::testing
