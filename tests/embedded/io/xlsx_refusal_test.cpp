// Values a file cannot hold are refused before anything is written: the
// earlier file stays byte-identical and no temporary file is left.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "embedded/host.h"
#include "embedded/io/xlsx_persistence.h"
#include "runtime/error.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using rt::Variant;
using testing::TempFolder;

// One case: a label for failure messages, the value put in a cell, and a piece of text the error's
// description must contain.
struct Refusal {
    const char* what;
    Variant value;
    const char* reason;
};

// Each bad value goes to row 12, column 3 of FormData, so the error must name FormData!C12 and
// also carry the case's reason.
TEST(XlsxRefusals, ValuesAFileCannotHoldAreRefusedNamingTheCell) {
    const Refusal cases[] = {
        {"NaN", Variant(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {"infinity", Variant(-std::numeric_limits<double>::infinity()), "too large"},
        {"error code 1234", Variant(rt::ErrorValue{1234}), "error code 1234"},
        {"invalid UTF-8", Variant(std::string("ab\xC3(")), "UTF-8"},
        {"a date before 1899-12-30", Variant(rt::Date{-1}), "date"},
    };
    TempFolder folder;
    const std::string target = folder.File("book.xlsx");
    XlsxPersistence files;
    WorkbookImage image;
    // The first, good write fixes the bytes that every refused write after it must leave
    // unchanged.
    image.sheets.push_back({"FormData", host::xlSheetVisible, {}});
    image.sheets[0].data.Set(1, 1, Variant("earlier"));
    files.Write(target, image);
    const std::string before = testing::ReadBytes(target);
    for (const auto& c : cases) {
        // A fresh copy of the good image for each case, so each write carries only that case's bad
        // cell.
        WorkbookImage bad = image;
        bad.sheets[0].data.Set(12, 3, c.value);
        try {
            files.Write(target, bad);
            // Reached only when Write returned normally; the file checks below still run for the
            // case.
            ADD_FAILURE() << c.what << " was saved";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), rt::errHostRefused) << c.what;
            EXPECT_NE(e.Description().find("FormData!C12"), std::string::npos) << c.what << ": " << e.Description();
            EXPECT_NE(e.Description().find(c.reason), std::string::npos) << c.what << ": " << e.Description();
        }
        // Checked after every case whether or not the write threw, so one case cannot hide behind
        // a later one.
        EXPECT_EQ(testing::ReadBytes(target), before) << c.what;
        // The target must be the folder's only entry, so no temporary file is left beside it.
        EXPECT_EQ(folder.Listing(), std::vector<std::string>{"book.xlsx"}) << c.what;
    }
}

TEST(XlsxRefusals, WorkbooksAFileCannotHoldAreRefused) {
    TempFolder folder;
    XlsxPersistence files;
    // Every case targets the same b.xlsx, and the empty listing at the end shows that none of the
    // writes created it.
    const auto refused = [&](WorkbookImage image, const char* what) {
        EXPECT_THROW(files.Write(folder.File("b.xlsx"), image), rt::Error) << what;
    };
    refused(WorkbookImage{}, "no sheets");
    WorkbookImage hidden;
    hidden.sheets.push_back({"Only", host::xlSheetHidden, {}});
    refused(hidden, "no visible sheet");
    WorkbookImage twins;
    // Two names differing only in letter case are refused as one name.
    twins.sheets = {{"Data", -1, {}}, {"DATA", -1, {}}};
    refused(twins, "two sheets of one name");
    WorkbookImage quoted;
    quoted.sheets.push_back({"'Data", -1, {}});
    refused(quoted, "a leading apostrophe");
    WorkbookImage overlapping;
    overlapping.sheets.push_back({"Data", -1, {}});
    // The two areas share the cell at row 2, column 2.
    overlapping.sheets[0].data.Merge({1, 1, 2, 2});
    overlapping.sheets[0].data.Merge({2, 2, 3, 3});
    refused(overlapping, "overlapping merged areas");
    EXPECT_TRUE(folder.Listing().empty());
}

TEST(XlsxRefusals, AMissingFolderLeavesNoFile) {
    TempFolder folder;
    XlsxPersistence files;
    WorkbookImage image;
    image.sheets.push_back({"Data", -1, {}});
    try {
        // The subfolder "missing" is never created, so the system's own message must reach the
        // error's description.
        files.Write(folder.File("missing/b.xlsx"), image);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::errHostRefused);
        EXPECT_NE(e.Description().find("No such file or directory"), std::string::npos) << e.Description();
    }
    EXPECT_TRUE(folder.Listing().empty());
}

TEST(XlsxRefusals, ASaveOverAnExistingFileReplacesIt) {
    TempFolder folder;
    XlsxPersistence files;
    const std::string target = folder.File("b.xlsx");
    // The existing file holds plain text rather than a workbook; reading the new value back and
    // finding one entry shows it was replaced, not written beside.
    testing::WriteBytes(target, "old contents");
    WorkbookImage image;
    image.sheets.push_back({"FormData", -1, {}});
    image.sheets[0].data.Set(1, 1, Variant("new"));
    files.Write(target, image);
    EXPECT_EQ(files.Read(target).sheets[0].data.Get(1, 1), Variant("new"));
    EXPECT_EQ(folder.Listing(), std::vector<std::string>{"b.xlsx"});
}

// Through the host: a refused SaveAs keeps the workbook's name and the file.
TEST(XlsxRefusals, ARefusedSaveAsChangesNothing) {
    TempFolder folder;
    EmbeddedHost host;
    host.SetPersistence(std::make_unique<XlsxPersistence>());
    host.Application().SetDisplayAlerts(false);
    EmbeddedWorkbook& book = host.Workbooks().Create("Book1");
    // The same invalid text as the table case above, so SaveAs must be refused.
    book.AddSheet("FormData").Data().Set(1, 1, Variant(std::string("ab\xC3(")));
    EXPECT_THROW(book.SaveAs(folder.File("b.xlsx"), host::xlOpenXMLWorkbook), rt::Error);
    // The name stays the one given at Create; it does not take the path passed to SaveAs.
    EXPECT_EQ(book.FullName(), "Book1");
    EXPECT_TRUE(folder.Listing().empty());
}

}  // namespace
}  // namespace kalvo::embedded
