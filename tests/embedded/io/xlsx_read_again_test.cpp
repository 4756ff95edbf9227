// Persistences that share their reads: the same bytes read again give the
// image read before, once; a third read parses anew. It must be the image a fresh read gives, neither
// copy may see the other's writes, and other bytes are always read afresh.
#include <gtest/gtest.h>

#include <string>

#include "embedded/io/xlsx_persistence.h"
#include "runtime/error.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using rt::Variant;

std::string OneRow(const std::string& cells) {
    return testing::MakeZip(testing::MinimalWorkbookParts("<row r=\"1\">" + cells + "</row>"));
}

TEST(XlsxReadAgain, ASecondReadIsAFreshImageThatSharesNoWrites) {
    testing::TempFolder folder;
    const std::string path = folder.File("again.xlsx");
    testing::WriteBytes(path, OneRow("<c r=\"A1\"><v>1</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>text</t></is></c>"));
    int restored = 0;
    const auto restorer = [&](WorkbookImage& image) {
        ++restored;
        image.sheets[0].data.SetTemplateOrigin("restored");
    };
    XlsxPersistence checking(restorer, XlsxPersistence::Reads::Shared);
    XlsxPersistence opening(restorer, XlsxPersistence::Reads::Shared);

    WorkbookImage first = checking.Read(path);
    first.sheets[0].data.Set(1, 1, Variant("written"));
    CellFormat bold;
    bold.bold = true;
    first.sheets[0].data.SetFormat({1, 2, 1, 2}, bold);
    first.sheets[0].data.SetRowHeight(1, 30);
    first.sheets[0].data.SetTemplateOrigin("changed");

    WorkbookImage second = opening.Read(path);
    EXPECT_EQ(restored, 2);  // every read is restored, a shared one too
    EXPECT_EQ(second.sheets[0].data.TemplateOrigin(), "restored");
    EXPECT_EQ(second.fileFormat, first.fileFormat);
    EXPECT_EQ(second.sheets[0].data.Get(1, 1), Variant(1.0));
    EXPECT_FALSE(second.sheets[0].data.FormatAt(1, 2).bold);
    EXPECT_FALSE(second.sheets[0].data.RowHeight(1));
    EXPECT_NE(second.sheets[0].data.Stamp(), first.sheets[0].data.Stamp());
    second.sheets[0].data.Set(1, 2, Variant("second"));
    EXPECT_EQ(first.sheets[0].data.Get(1, 2), Variant("text"));
    EXPECT_EQ(first.sheets[0].data.Get(1, 1), Variant("written"));

    // A refused file in between changes nothing; the same bytes still read
    // as they are.
    testing::WriteBytes(folder.File("bad.xlsx"), "PK not a zip");
    EXPECT_THROW(opening.Read(folder.File("bad.xlsx")), rt::Error);
    const WorkbookImage third = opening.Read(path);
    EXPECT_EQ(third.sheets[0].data.Get(1, 1), Variant(1.0));
    EXPECT_EQ(third.sheets[0].data.Get(1, 2), Variant("text"));
}

TEST(XlsxReadAgain, ChangedBytesAreReadAfresh) {
    testing::TempFolder folder;
    const std::string path = folder.File("changed.xlsx");
    XlsxPersistence files({}, XlsxPersistence::Reads::Shared);
    testing::WriteBytes(path, OneRow("<c r=\"A1\"><v>1</v></c>"));
    EXPECT_EQ(files.Read(path).sheets[0].data.Get(1, 1), Variant(1.0));
    testing::WriteBytes(path, OneRow("<c r=\"A1\"><v>2</v></c>"));
    EXPECT_EQ(files.Read(path).sheets[0].data.Get(1, 1), Variant(2.0));
    testing::WriteBytes(path, OneRow("<c r=\"A1\"><v>bad</v></c>"));
    EXPECT_THROW(files.Read(path), rt::Error);
}

}  // namespace
}  // namespace kalvo::embedded
