// Backups on disk: a backup written by `kalvo run` through the last form's
// backup button, and `kalvo boq` on it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/script.h"
#include "cli_fixture.h"
#include "embedded/io/xlsx_persistence.h"
#include "entry/library.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;

using BackupTest = CliTest;

// The round needs the backup and retrieve buttons and the Finish run.
bool RoundBuilt() {
    const Registry& registry = TheLibrary().registry;
    return registry.Find("fmProInf.cmdRetrieveBackup_Click") != nullptr &&
           registry.Find("fmChePla.cmdSaveBackup_Click") != nullptr &&
           registry.Find("fmChePla.cmdFinish_Click") != nullptr;
}

TEST_F(BackupTest, BoqOnABackupWrittenByRun) {
    if (!RoundBuilt()) GTEST_SKIP() << "the setup, plate and bill-of-quantities forms are not in this build";
    CliResult r = RunText("form fmChePla\n"
                          "save-as " + cli::QuoteWord(File("backup.xlsx")) + "\n"
                          "click cmdSaveBackup\n"
                          "expect-message \"The Kalvo input data has been successfully saved.\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    r = Boq({.backup = File("backup.xlsx"), .save = File("boq.xlsx")});
    EXPECT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_THAT(r.out, HasSubstr("The saved Kalvo input data has been successfully retrieved."));
    EXPECT_THAT(r.out, HasSubstr("Kalvo calculated!"));
    EXPECT_THAT(r.out, HasSubstr("Total"));
    EXPECT_TRUE(Exists("boq.xlsx"));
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
