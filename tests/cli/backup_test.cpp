// Backups on disk: the shed's backup written by `kalvo run` through the last
// form's backup button (examples/shed-backup.kalvo), and `kalvo boq` on it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli_fixture.h"
#include "embedded/io/xlsx_persistence.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;

using BackupTest = CliTest;

// The examples name their files relative to the folder kalvo runs in.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path before_;
};

// The backup example on the saved shed, then `kalvo boq` on that backup:
// the shed's expected bill again, the PDF and the workbook written.
TEST_F(BackupTest, BoqOnABackupWrittenByRun) {
    InFolder here(File(""));
    std::filesystem::create_directory("out");
    CliResult r = Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = "out/shed.xlsx"});
    ASSERT_EQ(r.code, 0) << r.err;
    r = Run({.script = KALVO_EXAMPLES_DIR "/shed-backup.kalvo", .workbook = "out/shed.xlsx"});
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    ASSERT_TRUE(Exists("out/shed-backup.xlsx"));

    r = Boq({.backup = "out/shed-backup.xlsx", .save = "out/boq.xlsx", .pdf = "out/boq.pdf"});
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_THAT(r.out, HasSubstr("The saved Kalvo input data has been successfully retrieved."));
    EXPECT_THAT(r.out, HasSubstr("Kalvo calculated!"));
    const std::string expected = ExpectedTable(KALVO_EXAMPLES_DIR "/shed.expected.txt");
    EXPECT_THAT(r.out, HasSubstr("Bill of quantities of out/shed-backup.xlsx\n\n" + expected));
    EXPECT_THAT(r.out, HasSubstr("PDF written: out/boq.pdf"));
    EXPECT_TRUE(Exists("out/boq.pdf"));
    EXPECT_TRUE(Exists("out/boq.xlsx"));
}

TEST_F(BackupTest, AWorkbookWithoutTheDataSheetIsNoBackup) {
    embedded::WorkbookImage image;
    image.sheets.push_back({"Data", -1, {}});
    image.sheets.back().data.Set(1, 1, rt::Variant("not a backup"));
    embedded::XlsxPersistence().Write(File("other.xlsx"), image);
    const CliResult r = Boq({.backup = File("other.xlsx"), .save = File("out.xlsx")});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("other.xlsx: not a Kalvo backup: the workbook has no sheet named 'FormData'"));
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(Exists("out.xlsx"));
}

}  // namespace
}  // namespace kalvo::testing
