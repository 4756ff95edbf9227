// What reading the worst files we can build costs, counted by the bytes the
// reader holds at its peak (every allocation of this program is counted,
// the XML parser's included): never more than the floor and multiple of the
// file's size the reader's header states, and under the goal for a file
// under 1 MB. A program of its own, as it replaces operator new.
#include <gtest/gtest.h>
#include <malloc.h>

#include <pugixml.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "embedded/io/xlsx_reader.h"
#include "runtime/error.h"
#include "xlsx_hostile_files.h"
#include "xlsx_test_files.h"

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};

void* Counted(void* p) {
    if (!p) return nullptr;
    const size_t now = liveBytes += malloc_usable_size(p);
    for (size_t peak = peakBytes; now > peak && !peakBytes.compare_exchange_weak(peak, now);) {
    }
    return p;
}

void Uncount(void* p) {
    if (!p) return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}

void* CountedNew(size_t size) {
    if (void* p = Counted(std::malloc(size == 0 ? 1 : size))) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return CountedNew(size); }
void* operator new[](size_t size) { return CountedNew(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Counted(std::malloc(size == 0 ? 1 : size)); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Counted(std::malloc(size == 0 ? 1 : size)); }
void operator delete(void* p) noexcept { Uncount(p); }
void operator delete[](void* p) noexcept { Uncount(p); }
void operator delete(void* p, size_t) noexcept { Uncount(p); }
void operator delete[](void* p, size_t) noexcept { Uncount(p); }

namespace kalvo::embedded {
namespace {

using testing::MakeZip;
using testing::MinimalWorkbookParts;

// The stated bound of the reader's header: the peak beyond the file's own
// bytes is at most a floor plus a multiple of the file's size.
constexpr size_t kFloorBytes = size_t{160} << 20;
constexpr size_t kPerFileByte = 96;
// What any file under 1 MB may cost, whatever its shape.
constexpr size_t kGoalBytes = size_t{256} << 20;

struct Worst {
    const char* what;
    std::vector<testing::ZipPart> parts;
    size_t maxCells;
    const char* outcome;  // "read", or words of the reason
    // What the zip's directory claims instead of the truth, when it lies.
    std::function<std::string(std::string)> claims = {};
};

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

class XlsxMemoryBound : public ::testing::Test {
protected:
    void SetUp() override {
        pugi::set_memory_management_functions([](size_t size) { return Counted(std::malloc(size)); }, Uncount);
    }
    void TearDown() override { pugi::set_memory_management_functions(std::malloc, std::free); }

    // Reads the file; returns the outcome. Checks the peak it held against
    // the stated bound, and against the goal when the file is under 1 MB,
    // and prints it, per inflated byte too.
    std::string Read(const Worst& worst) {
        size_t inflated = 0;
        for (const auto& part : worst.parts) inflated += part.data.size();
        const std::string zip = worst.claims ? worst.claims(MakeZip(worst.parts)) : MakeZip(worst.parts);
        xlsx::ReadLimits limits;
        limits.maxCells = worst.maxCells;
        limits.maxSharedStrings = 200000;  // a tenth of the real limit keeps the test quick
        std::string outcome = "read";
        const size_t before = liveBytes;
        peakBytes = before;
        try {
            const WorkbookImage image = xlsx::ReadWorkbookBytes(zip, "worst.xlsx", limits);
        } catch (const rt::Error& e) {
            outcome = e.Description();
        }
        const size_t peak = peakBytes - before;
        EXPECT_NE(outcome.find(worst.outcome), std::string::npos) << worst.what << ": " << outcome;
        EXPECT_LE(peak, kFloorBytes + kPerFileByte * zip.size()) << worst.what;
        if (zip.size() < (size_t{1} << 20)) {
            EXPECT_LT(peak, kGoalBytes) << worst.what;
        }
        std::printf("%-80s %8.1f KB %6.1f MB %5.1f per inflated byte\n", worst.what,
                    static_cast<double>(zip.size()) / 1024, static_cast<double>(peak) / (1 << 20),
                    static_cast<double>(peak) / static_cast<double>(inflated));
        return outcome;
    }
};

TEST_F(XlsxMemoryBound, TheWorstFilesWeCanBuildStayWithinTheBound) {
    const std::string bold = "<fonts><font/><font><b/></font></fonts><cellXfs><xf/><xf fontId=\"1\"/></cellXfs>";
    const std::string oneText = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    const std::string longest = "<si><t>" + std::string(32767, 'x') + "</t></si>";
    const auto sheet = [](const std::string& sheetData, const std::string& sst = "", const std::string& styles = "") {
        return MinimalWorkbookParts(sheetData, sst, styles);
    };
    // Repetition: one long number format, one drawing, one picture, each
    // used many times over.
    // A format longer than a file keeps is refused at the first cell that
    // shows it, once every style holds it; cells show the longest one kept.
    const auto numberFormat = [](size_t length) {
        return "<numFmts><numFmt numFmtId=\"164\" formatCode=\"" + std::string(length, '0') + "\"/></numFmts>";
    };
    const std::string format = numberFormat(32000);
    const std::string formatOnce = numberFormat(127) + "<cellXfs><xf/><xf numFmtId=\"164\"/></cellXfs>";
    const std::string formatInEveryStyle = format + "<cellXfs>" + Repeat("<xf numFmtId=\"164\"/>", 100000) + "</cellXfs>";
    std::string boxes;
    for (int i = 0; i < 20; ++i) boxes += testing::TextBoxAnchor("box" + std::to_string(i), "1", "1", std::string(2000, 'q'));
    // A picture's header, then filler: only the header is read.
    const auto png = testing::MakePng(1, 1);
    std::string pictureBytes(png.begin(), png.end());
    pictureBytes.resize(size_t{10} << 20, '\0');
    const testing::ZipPart picture{"xl/media/image1.png", pictureBytes};
    // Claims: parts far smaller than their directory says.
    std::vector<testing::ZipPart> claimed = MinimalWorkbookParts();
    for (int i = 0; i < 1000; ++i) claimed.push_back({"xl/media/claim" + std::to_string(i) + ".bin", std::string(300, 'c')});
    const std::vector<testing::ZipPart> fewerClaimed(claimed.begin(), claimed.begin() + 105);
    Worst cases[] = {
        {"empty shared strings past their limit", sheet(oneText, Repeat("<si/>", 200001)), 2000000,
         "more than 200,000 shared strings"},
        {"empty shared strings at their limit", sheet(oneText, Repeat("<si/>", 200000)), 2000000, "read"},
        {"short shared strings", sheet(oneText, Repeat("<si><t>ab</t></si>", 200000)), 2000000, "read"},
        {"one long text in every cell", sheet(Repeat("<row><c t=\"s\"><v>0</v></c></row>", 100000), longest), 2000000,
         "read"},
        {"markup as dense as it gets", sheet("<row r=\"1\">" + Repeat("<x/>y", 200000) + "</row>"), 2000000, "read"},
        {"formatted empty cells at the cell limit",
         sheet("<row r=\"1\"/>" + Repeat("<row><c s=\"1\"/></row>", 200000), "", bold), 200000, "read"},
        {"numbers at the cell limit", sheet(Repeat("<row><c><v>1</v></c></row>", 200000)), 200000, "read"},
        {"short texts at the cell limit", sheet(Repeat("<row><c t=\"inlineStr\"><is><t>x</t></is></c></row>", 200000)),
         200000, "read"},
        {"100 parts each claiming 64 MB", fewerClaimed, 2000000, "read",
         [](std::string zip) { return testing::WithClaims(std::move(zip), "xl/media/claim", 64u << 20, 0); }},
        {"1,000 parts each claiming 64 MB, stored in more bytes than the file holds", claimed, 2000000,
         "claims more compressed bytes than the file holds",
         [](std::string zip) { return testing::WithClaims(std::move(zip), "xl/media/claim", 64u << 20, 64u << 20); }},
        {"one long number format in 100,000 styles",
         sheet("<row r=\"1\"><c r=\"A1\" s=\"99999\"><v>1</v></c></row>", "", formatInEveryStyle), 2000000,
         "Data!A1: its number format is longer than the 127 bytes a saved workbook keeps"},
        {"one long number format on 10,000 cells",
         sheet(Repeat("<row><c s=\"1\"><v>1</v></c></row>", 10000), "", formatOnce), 2000000, "read"},
        {"one drawing on 200 sheets", testing::SheetsSharingADrawing(200, boxes), 2000000, "read"},
        // One worksheet part named by many sheets is read once, then refused.
        {"one part of 50,000 row heights as 200 sheets", testing::SheetsSharingAPart(200, testing::RowHeights(50000)),
         2000000, "more than one sheet names the part"},
        {"one part of 10,000 merged areas as 6,500 sheets",
         testing::SheetsSharingAPart(6500, testing::MergedAreas(10000)), 2000000, "lists more than 2,000 sheets"},
        {"one part of 100,000 numbers as 200 sheets",
         testing::SheetsSharingAPart(200,
                                     "<sheetData>" + Repeat("<row><c><v>1</v></c></row>", 100000) + "</sheetData>"),
         2000000, "more than one sheet names the part"},
        {"300 anchors of one 10 MB picture",
         testing::SheetsSharingADrawing(1, Repeat(testing::PictureAnchor("rIdP1"), 300), {picture}), 2000000, "read"},
    };
    for (const Worst& worst : cases) Read(worst);
}

// Small files that once cost gigabytes or minutes: each is read, or refused
// before the work, within the goal.
TEST_F(XlsxMemoryBound, CostlyShapesOfSmallFilesStayUnderTheGoal) {
    constexpr size_t kMB = size_t{1} << 20;
    std::string numbers = "<row>" + Repeat("<c><v>1</v></c>", 16384) + "</row>";
    numbers = Repeat(numbers, 60);
    const Worst cases[] = {
        {"63 MB of empty elements as the styles part", testing::EmptyElementsAsStyles(63 * kMB), 2000000,
         "inflates past its limit: the parts of a file of"},
        {"16 MB of empty elements as the styles part", testing::EmptyElementsAsStyles(16 * kMB), 2000000,
         "'xl/styles.xml' is too large to parse"},
        {"four sheets of 63 MB of empty elements the scan leaves to the parser",
         testing::EmptyElementSheets(4, 63 * kMB), 2000000, "inflates past its limit"},
        {"four sheets of 4 MB of empty elements", testing::EmptyElementSheets(4, 4 * kMB), 2000000,
         "is too large to parse"},
        {"four sheets of 1 MB of empty elements, parsed on one budget", testing::EmptyElementSheets(4, kMB), 2000000,
         "read"},
        {"200,000 rows bottom to top", testing::RowsBottomUp(200000), 2000000, "read"},
        {"100,000 picture anchors, each by its own relationship", testing::PictureAnchorsEachByItsOwnId(100000),
         2000000, "inflates past its limit"},
        {"20,000 picture anchors, each by its own relationship", testing::PictureAnchorsEachByItsOwnId(20000), 2000000,
         "more than 10,000 text boxes and pictures"},
        {"100,000 chart sheet entries, each by its own relationship", testing::ChartSheetEntries(100000), 2000000,
         "lists more than 65,536 relationships"},
        {"60,000 chart sheet entries, each by its own relationship", testing::ChartSheetEntries(60000), 2000000,
         "lists more than 2,000 sheets"},
        {"10,000 text boxes on 990 sheets beside 200 MB of zeros",
         testing::TextBoxesOnManySheets(10000, 990, 200 * kMB), 2000000, "inflates past its limit"},
        {"10,000 text boxes on 990 sheets", testing::TextBoxesOnManySheets(10000, 990, 0), 2000000,
         "the drawing 'xl/drawings/drawing1.xml' places more shapes than a file of its size"},
        {"as many numbers as a small file may inflate to", MinimalWorkbookParts(numbers), 2000000, "read"},
        // Held as its corners, whatever it spans.
        {"a merged area of the rest of the sheet",
         testing::SheetsSharingAPart(1, "<sheetData/><mergeCells><mergeCell ref=\"B100:XFD1048576\"/></mergeCells>"),
         2000000, "read"},
        // Each cell's format is the sheet's one bold format, held once.
        {"1,400,000 bold numbers beside 860 KB of noise", testing::BoldNumbers(86, 16384, false, 860 << 10), 2000000,
         "read"},
        {"1,400,000 bold numbers beside 860 KB of noise, rows bottom to top",
         testing::BoldNumbers(86, 16384, true, 860 << 10), 2000000, "read"},
    };
    for (const Worst& worst : cases) Read(worst);
}

}  // namespace
}  // namespace kalvo::embedded
