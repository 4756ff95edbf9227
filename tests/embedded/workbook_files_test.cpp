// The host rules that files bring in: names a file cannot hold, one open
// workbook per file name, pictures keeping their bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "embedded/host.h"
#include "runtime/error.h"

namespace kalvo::embedded {
namespace {

// Runs the action and returns the number of the rt::Error it throws, or 0 when it returns
// normally; any other exception passes out of the helper uncaught.
int32_t ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const rt::Error& e) {
        return e.Number();
    }
    return 0;
}

class WorkbookFilesTest : public ::testing::Test {
protected:
    // The initializer takes a reference into the host's workbook collection, which works only
    // because host is declared before book and so is built first.
    WorkbookFilesTest() : book(host.Workbooks().Create("Kalvo.xlsm", "/work")) {
        book.AddSheet("Kalvo");
        // The fixture's workbook holds a visible sheet Kalvo at position 1 and a hidden sheet
        // Master2.
        book.AddSheet("Master2", host::xlSheetHidden);
        host.Application().SetDisplayAlerts(false);
    }

    EmbeddedHost host;
    EmbeddedWorkbook& book;
};

TEST_F(WorkbookFilesTest, ASheetNameMayNotStartOrEndWithAnApostrophe) {
    // Each name starts or ends with an apostrophe; both adding a sheet and renaming one must be
    // refused.
    for (const char* name : {"'Out", "Out'", "'"}) {
        EXPECT_EQ(ErrorNumberOf([&] { book.AddSheet(name); }), rt::errHostRefused) << name;
        EXPECT_EQ(ErrorNumberOf([&] { book.Sheet("Kalvo").SetName(name); }), rt::errHostRefused) << name;
    }
    // The refused renames leave the old name, while an apostrophe inside a name ("It's mine") is
    // accepted.
    EXPECT_EQ(book.Sheet("Kalvo").Name(), "Kalvo");
    book.Sheet("Kalvo").SetName("It's mine");
    EXPECT_EQ(book.SheetAt(1).Name(), "It's mine");
}

TEST_F(WorkbookFilesTest, SaveAsOntoAnotherOpenWorkbooksNameIsRefused) {
    // The new workbook has not been saved, so it still has the name Book1.
    auto& backup = host.Workbooks().Add(host::xlWBATWorksheet);
    // The file count is taken first so the test can show that a refused SaveAs writes no file.
    const size_t filesBefore = static_cast<InMemoryPersistence&>(host.Persistence()).FileCount();
    // The second target differs in folder and letter case from the open Kalvo.xlsm and is still
    // refused.
    for (const char* target : {"/work/Kalvo.xlsm", "/elsewhere/kalvo.XLSM"})
        EXPECT_EQ(ErrorNumberOf([&] { backup.SaveAs(target, std::nullopt); }), rt::errHostRefused) << target;
    EXPECT_EQ(static_cast<InMemoryPersistence&>(host.Persistence()).FileCount(), filesBefore);
    EXPECT_EQ(backup.Name(), "Book1");
    // Its own name is no conflict.
    book.SaveAs("/work/Kalvo.xlsm", std::nullopt);
    EXPECT_EQ(book.FullName(), "/work/Kalvo.xlsm");
}

TEST_F(WorkbookFilesTest, APictureKeepsItsBytes) {
    const auto path = std::filesystem::temp_directory_path() / "kalvo-workbook-files-logo.gif";
    const std::string bytes = "GIF89a\x01\x00\x01\x00 rest";
    // Writes the bytes to a temporary file so that the shape can load them.
    std::ofstream(path, std::ios::binary) << bytes;
    EmbeddedShape& frame = book.Sheet("Kalvo").AddShape("Logo", 0, 0, 10, 10);
    frame.Fill().UserPicture(path.string());
    EXPECT_EQ(frame.FillState().PictureFile(), path.string());
    // The fill holds a copy of the file's bytes as well as its path.
    EXPECT_EQ(frame.FillState().PictureBytes(), std::vector<unsigned char>(bytes.begin(), bytes.end()));
    // Once the file is gone, loading it again is refused.
    std::filesystem::remove(path);
    EXPECT_EQ(ErrorNumberOf([&] { frame.Fill().UserPicture(path.string()); }), rt::errHostRefused);
    EXPECT_EQ(frame.FillState().PictureBytes().size(), bytes.size());  // a failed load keeps the picture
}

}  // namespace
}  // namespace kalvo::embedded
