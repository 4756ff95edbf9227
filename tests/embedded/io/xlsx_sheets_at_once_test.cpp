// Workbooks of several sheets, which the reader reads side by side: what it
// gives must be what reading them one after the other gives, down to which
// fault is reported when more than one sheet is bad, and the limits hold
// over all the sheets together.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "embedded/io/xlsx_reader.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using testing::MakeZip;
using testing::ReadOutcome;
using testing::SetPart;
using testing::ZipPart;

const std::string kSheetRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A sheet "S<n>" per entry: its sheetData, or nullptr for a sheet whose part
// is missing. sharedStrings as MinimalWorkbookParts takes them.
std::vector<ZipPart> SeveralSheets(const std::vector<const char*>& sheetData, const std::string& sharedStrings = "",
                                   const std::vector<std::string>& names = {}) {
    std::vector<ZipPart> parts = testing::MinimalWorkbookParts("", sharedStrings);
    std::string list;
    std::string rels =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    SetPart(parts, "xl/worksheets/sheet1.xml", nullptr);
    for (size_t i = 0; i < sheetData.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string name = i < names.size() ? names[i] : "S" + n;
        list += "<sheet name=\"" + name + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "0\"/>";
        rels += "<Relationship Id=\"rId" + n + "0\" Type=\"" + kSheetRel + "worksheet\" Target=\"worksheets/sheet" + n +
                ".xml\"/>";
        if (sheetData[i])
            parts.push_back({"xl/worksheets/sheet" + n + ".xml",
                             "<?xml version=\"1.0\"?><worksheet "
                             "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
                                 std::string(sheetData[i]) + "</sheetData></worksheet>"});
    }
    if (!sharedStrings.empty())
        rels += "<Relationship Id=\"rId2\" Type=\"" + kSheetRel + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    rels += "</Relationships>";
    const std::string workbook =
        "<?xml version=\"1.0\"?><workbook "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
        kSheetRel.substr(0, kSheetRel.size() - 1) + "\"><sheets>" + list + "</sheets></workbook>";
    SetPart(parts, "xl/workbook.xml", workbook.c_str());
    SetPart(parts, "xl/_rels/workbook.xml.rels", rels.c_str());
    return parts;
}

// `count` rows of one number each.
std::string NumberRows(int count) {
    std::string rows;
    for (int r = 1; r <= count; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" + std::to_string(r) +
                "</v></c></row>";
    return rows;
}

// A long sheet whose last row holds a bad number: the slowest to fail.
const std::string kSheetLongThenBad = NumberRows(3000) + "<row r=\"3001\"><c r=\"A3001\"><v>late</v></c></row>";
const char* const kSheetEarlyBad = "<row r=\"1\"><c r=\"A1\"><v>early</v></c></row>";
const char* const kSheetBadIndex = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>";
const char* const kSheetGood = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";

// What reading gives with the sheets read side by side, checked against
// what reading them one after the other gives.
std::string AtOnce(const std::string& zip, bool scan = true, xlsx::ReadLimits limits = {}) {
    xlsx::ReadLimits inOrder = limits;
    inOrder.sheetBytesPerThread = SIZE_MAX;
    limits.sheetBytesPerThread = 1;  // a thread for every sheet, up to the most there are
    const std::string outcome = ReadOutcome(zip, scan, limits);
    EXPECT_EQ(outcome, ReadOutcome(zip, scan, inOrder));
    return outcome;
}

struct BadSheets {
    const char* what;
    std::vector<const char*> sheets;
    const char* reason;  // the refusal's reason
};

TEST(XlsxSheetsAtOnce, TheFirstBadSheetInTheWorkbooksOrderIsTheOneReported) {
    const BadSheets cases[] = {
        {"a long sheet first, a short one after",
         {kSheetGood, kSheetLongThenBad.c_str(), kSheetEarlyBad, kSheetGood},
         "a cell holds 'late' as a number"},
        {"a short sheet first, a long one after",
         {kSheetEarlyBad, kSheetGood, kSheetLongThenBad.c_str()},
         "a cell holds 'early' as a number"},
        {"two kinds of fault",
         {kSheetGood, kSheetBadIndex, kSheetEarlyBad},
         "the shared string index '7' is out of range"},
        {"a bad sheet before a missing part",
         {kSheetGood, kSheetEarlyBad, nullptr},
         "a cell holds 'early' as a number"},
        {"a missing part before a bad sheet",
         {kSheetGood, nullptr, kSheetLongThenBad.c_str()},
         "the relationship target 'xl/worksheets/sheet2.xml' is missing"},
    };
    for (const BadSheets& c : cases) {
        const std::string zip = MakeZip(SeveralSheets(c.sheets));
        for (const bool scan : {true, false})
            EXPECT_EQ(AtOnce(zip, scan), "refused: 'outcome.xlsx' is damaged: " + std::string(c.reason))
                << c.what << (scan ? ", scanned" : ", parsed");
    }
}

TEST(XlsxSheetsAtOnce, ARepeatedNameAfterABadSheetLosesToIt) {
    const std::string zip = MakeZip(SeveralSheets({kSheetGood, kSheetEarlyBad, kSheetGood}, "", {"One", "Two", "ONE"}));
    EXPECT_EQ(AtOnce(zip), "refused: 'outcome.xlsx' is damaged: a cell holds 'early' as a number");
    const std::string named =
        MakeZip(SeveralSheets({kSheetGood, kSheetGood, kSheetEarlyBad}, "", {"One", "one", "Three"}));
    EXPECT_EQ(AtOnce(named), "refused: 'outcome.xlsx' is damaged: a sheet name is empty or repeated");
}

TEST(XlsxSheetsAtOnce, TheCellLimitCountsEverySheet) {
    const std::string six = NumberRows(6);
    struct CellLimit {
        const char* what;
        std::vector<const char*> sheets;
        size_t maxCells;
        const char* reason;  // the refusal after the file's name; nullptr: read
    };
    const CellLimit cases[] = {
        {"at the limit over three sheets", {six.c_str(), six.c_str(), six.c_str()}, 18, nullptr},
        {"one past it",
         {six.c_str(), six.c_str(), six.c_str()},
         17,
         "cannot be opened: the workbook has more than 17 cells"},
        {"past it before a bad sheet",
         {six.c_str(), six.c_str(), kSheetEarlyBad},
         10,
         "cannot be opened: the workbook has more than 10 cells"},
        {"a bad sheet before the limit",
         {kSheetEarlyBad, six.c_str(), six.c_str()},
         10,
         "is damaged: a cell holds 'early' as a number"},
    };
    for (const CellLimit& c : cases) {
        xlsx::ReadLimits limits;
        limits.maxCells = c.maxCells;
        const std::string outcome = AtOnce(MakeZip(SeveralSheets(c.sheets)), true, limits);
        if (c.reason) {
            EXPECT_EQ(outcome, "refused: 'outcome.xlsx' " + std::string(c.reason)) << c.what;
        } else {
            EXPECT_EQ(outcome.find("refused"), std::string::npos) << c.what << ": " << outcome;
        }
    }
}

TEST(XlsxSheetsAtOnce, SheetsReadSideBySideShareOneSharedString) {
    // One text about as long as the whole package, in a cell of two sheets
    // read side by side: each refers to the one text.
    const std::string items = "<si><t>" + std::string(30000, 'x') + "</t></si>";
    const char* const once = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    const std::string zip = MakeZip(SeveralSheets({once, kSheetGood, once}, items));
    EXPECT_EQ(AtOnce(zip).find("refused"), std::string::npos);
    xlsx::ReadLimits limits;
    limits.sheetBytesPerThread = 1;
    const WorkbookImage image = xlsx::ReadWorkbookBytes(zip, "shared.xlsx", limits);
    ASSERT_EQ(image.sheets.size(), 3u);
    const std::string& first = image.sheets[0].data.Get(1, 1).AsString();
    EXPECT_EQ(first, std::string(30000, 'x'));
    EXPECT_EQ(first.data(), image.sheets[2].data.Get(1, 1).AsString().data());
}

TEST(XlsxSheetsAtOnce, ManySheetsReadAsInOrderAndAsTheParsedTreeReadsThem) {
    std::vector<std::string> data;
    for (int i = 1; i <= 9; ++i)
        data.push_back(NumberRows(i * 150) + "<row r=\"2000\"><c r=\"C2000\" t=\"s\"><v>" + std::to_string(i % 2) +
                       "</v></c></row>");
    std::vector<const char*> sheets;
    for (const std::string& d : data) sheets.push_back(d.c_str());
    const std::string zip = MakeZip(SeveralSheets(sheets, "<si><t>even</t></si><si><t>odd</t></si>"));
    const std::string scanned = AtOnce(zip);
    EXPECT_EQ(scanned, AtOnce(zip, false));
    size_t at = 0;
    for (int i = 1; i <= 9; ++i) {  // in the workbook's order
        at = scanned.find("sheet S" + std::to_string(i) + " ", at);
        ASSERT_NE(at, std::string::npos) << i;
    }
}

// The trees of sheets parsed side by side draw on one budget: sheets whose
// trees fit it one at a time but not together are read one after the other,
// as in order; a sheet whose tree alone passes it is refused, naming it.
TEST(XlsxSheetsAtOnce, TreesParsedSideBySideShareOneBudget) {
    const std::string rows = NumberRows(3000);  // a tree of about 1.1 MB
    const std::string zip = MakeZip(SeveralSheets({rows.c_str(), rows.c_str(), rows.c_str(), rows.c_str()}));
    xlsx::ReadLimits limits;
    limits.treeBytesPerFileByte = 0;
    limits.treeFloorBytes = size_t{3} << 19;
    const std::string outcome = AtOnce(zip, false, limits);
    EXPECT_EQ(outcome, ReadOutcome(zip, true));
    limits.treeFloorBytes = size_t{1} << 20;
    EXPECT_NE(AtOnce(zip, false, limits).find("the part 'xl/worksheets/sheet1.xml' is too large to parse"),
              std::string::npos);
}

}  // namespace
}  // namespace kalvo::embedded
