// What reading the worst files we can build costs, counted by the bytes the
// reader holds at its peak (every allocation of this program is counted,
// the XML parser's included): never more than the stated multiple of the
// file's inflated parts. A program of its own, as it replaces operator new.
#include <gtest/gtest.h>
#include <malloc.h>

#include <pugixml.hpp>

#include <atomic>
#include <cstdlib>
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
// bytes, as a multiple of its inflated parts.
constexpr double kBound = 32;

struct Worst {
    const char* what;
    std::string sheetData;
    std::string sharedStrings;
    std::string styles;
    size_t maxCells;
    const char* outcome;  // "read", or words of the reason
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

    // Reads the file; returns the outcome and sets the peak it held, per
    // inflated byte.
    std::string Read(const Worst& worst, double& perByte) {
        const auto parts = MinimalWorkbookParts(worst.sheetData, worst.sharedStrings, worst.styles);
        size_t inflated = 0;
        for (const auto& part : parts) inflated += part.data.size();
        const std::string zip = MakeZip(parts);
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
        perByte = static_cast<double>(peakBytes - before) / static_cast<double>(inflated);
        return outcome;
    }
};

TEST_F(XlsxMemoryBound, TheWorstFilesWeCanBuildStayWithinTheBound) {
    const std::string bold = "<fonts><font/><font><b/></font></fonts><cellXfs><xf/><xf fontId=\"1\"/></cellXfs>";
    const std::string oneText = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    const std::string longest = "<si><t>" + std::string(32767, 'x') + "</t></si>";
    const Worst cases[] = {
        {"empty shared strings past their limit", oneText, Repeat("<si/>", 200001), "", 2000000,
         "more than 200,000 shared strings"},
        {"empty shared strings at their limit", oneText, Repeat("<si/>", 200000), "", 2000000, "read"},
        {"short shared strings", oneText, Repeat("<si><t>ab</t></si>", 200000), "", 2000000, "read"},
        {"one long text in every cell", Repeat("<row><c t=\"s\"><v>0</v></c></row>", 100000), longest, "", 2000000,
         "read"},
        {"markup as dense as it gets", "<row r=\"1\">" + Repeat("<x/>y", 200000) + "</row>", "", "", 2000000, "read"},
        {"formatted empty cells at the cell limit", "<row r=\"1\"/>" + Repeat("<row><c s=\"1\"/></row>", 200000), "",
         bold, 200000, "read"},
        {"numbers at the cell limit", Repeat("<row><c><v>1</v></c></row>", 200000), "", "", 200000, "read"},
        {"short texts at the cell limit", Repeat("<row><c t=\"inlineStr\"><is><t>x</t></is></c></row>", 200000), "", "",
         200000, "read"},
    };
    for (const Worst& worst : cases) {
        double perByte = 0;
        const std::string outcome = Read(worst, perByte);
        EXPECT_NE(outcome.find(worst.outcome), std::string::npos) << worst.what << ": " << outcome;
        EXPECT_LE(perByte, kBound) << worst.what;
    }
}

}  // namespace
}  // namespace kalvo::embedded
