// The same bytes read again give a copy of the image read before: it must
// be the image a fresh read gives, and neither copy may see the other's
// writes.
#include <gtest/gtest.h>

#include <string>

#include "embedded/io/xlsx_reader.h"
#include "runtime/error.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using rt::Variant;

TEST(XlsxReadAgain, ASecondReadIsAFreshImageThatSharesNoWrites) {
    const std::string zip = testing::MakeZip(testing::MinimalWorkbookParts(
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>text</t></is></c></row>"));
    WorkbookImage first = xlsx::ReadWorkbookBytes(zip, "again.xlsx");
    first.sheets[0].data.Set(1, 1, Variant("written"));
    first.sheets[0].data.SetFormat({1, 2, 1, 2}, CellFormat{.bold = true});
    first.sheets[0].data.SetRowHeight(1, 30);

    WorkbookImage second = xlsx::ReadWorkbookBytes(zip, "again.xlsx");
    EXPECT_EQ(second.sheets[0].data.Get(1, 1), Variant(1.0));
    EXPECT_FALSE(second.sheets[0].data.FormatAt(1, 2).bold);
    EXPECT_FALSE(second.sheets[0].data.RowHeight(1));
    EXPECT_NE(second.sheets[0].data.Stamp(), first.sheets[0].data.Stamp());

    second.sheets[0].data.Set(1, 2, Variant("second"));
    EXPECT_EQ(first.sheets[0].data.Get(1, 2), Variant("text"));
    EXPECT_EQ(first.sheets[0].data.Get(1, 1), Variant("written"));

    // Other bytes, even refused ones, in between change nothing.
    EXPECT_THROW(xlsx::ReadWorkbookBytes("PK not a zip", "bad.xlsx"), rt::Error);
    EXPECT_EQ(testing::ReadOutcome(zip, true), testing::ReadOutcome(zip, false));
    const WorkbookImage third = xlsx::ReadWorkbookBytes(zip, "again.xlsx");
    EXPECT_EQ(third.sheets[0].data.Get(1, 1), Variant(1.0));
    EXPECT_EQ(third.sheets[0].data.Get(1, 2), Variant("text"));
}

TEST(XlsxReadAgain, LimitsAreReadWithTheBytes) {
    const std::string zip = testing::MakeZip(
        testing::MinimalWorkbookParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>"));
    EXPECT_NO_THROW(xlsx::ReadWorkbookBytes(zip, "limits.xlsx"));
    xlsx::ReadLimits oneCell;
    oneCell.maxCells = 1;
    EXPECT_THROW(xlsx::ReadWorkbookBytes(zip, "limits.xlsx", oneCell), rt::Error);
    EXPECT_NO_THROW(xlsx::ReadWorkbookBytes(zip, "limits.xlsx"));
}

}  // namespace
}  // namespace kalvo::embedded
