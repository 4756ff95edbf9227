// No output replaces an input or another output, however the two paths are
// spelled: refused before any work with exit status 2, or, for the PDF whose
// name is made at Finish, refused there unwritten.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "cli_fixture.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using OutputsTest = CliTest;

TEST_F(OutputsTest, BoqRefusesAnOutputThatIsAnInputOrTheOtherOutput) {
    // Junk for a backup: the refusal comes before the backup is even read.
    const std::string backup = Write("b.xlsx", "the only copy");
    fs::create_directory(File("real"));
    fs::create_directory_symlink(File("real"), File("alias"));
    fs::create_symlink(File("b.xlsx"), File("link.pdf"));
    fs::create_hard_link(File("b.xlsx"), File("hard.xlsx"));
    fs::create_symlink(File("later.pdf"), File("dangling.xlsx"));
    struct Case {
        const char* what;
        std::string save;
        std::string pdf;
        std::string message;
    };
    const Case cases[] = {
        {"pdf over the backup", "", backup, "--pdf is the same file as BACKUP " + backup},
        {"save over the backup", backup, "", "--save is the same file as BACKUP " + backup},
        {"through ./ and ..", "", File("real/.././b.xlsx"), "--pdf is the same file as BACKUP"},
        {"through a link", "", File("link.pdf"), "--pdf is the same file as BACKUP"},
        {"through a hard link", File("hard.xlsx"), "", "--save is the same file as BACKUP"},
        {"both outputs one new file", File("same.xlsx"), File("./same.xlsx"),
         "--save is the same file as --pdf " + File("./same.xlsx") + ": two outputs cannot share a file"},
        {"a folder through its link", File("alias/out.x"), File("real/out.x"), "--save is the same file as --pdf"},
        {"a link to a file not there yet", File("dangling.xlsx"), File("later.pdf"), "--save is the same file as --pdf"},
    };
    for (const Case& c : cases) {
        const CliResult r = Boq({.backup = backup, .save = c.save, .pdf = c.pdf});
        EXPECT_EQ(r.code, 2) << c.what << "\n" << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(Bytes(backup), "the only copy") << c.what;
        EXPECT_FALSE(Exists("same.xlsx") || Exists("real/out.x") || Exists("later.pdf")) << c.what;
    }
}

TEST_F(OutputsTest, RunRefusesToSaveOverItsScriptOrWorkbook) {
    const std::string script = Write("s.kalvo", "# nothing\n");
    const std::string workbook = Write("w.xlsx", "not read");
    CliResult r = Run({.script = script, .save = File("./s.kalvo")});
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr("--save is the same file as SCRIPT " + script));
    r = Run({.script = script, .workbook = workbook, .save = workbook});
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr("--save is the same file as --workbook " + workbook));
    EXPECT_EQ(Bytes(script), "# nothing\n");
    EXPECT_EQ(Bytes(workbook), "not read");
}

// The PDF's name comes from the structure's name at Finish: a first run
// shows it; a second run asked to save the workbook under that name meets
// its own PDF there and writes neither.
TEST_F(OutputsTest, RunRefusesAtFinishAPdfOverTheSavedWorkbook) {
    CliResult r = Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = File("shed.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err;
    std::smatch written;
    ASSERT_TRUE(std::regex_search(r.out, written, std::regex("PDF written: (.*\\.pdf)\n"))) << r.out;
    const std::string pdf = written[1];
    Write(fs::path(pdf).filename().string(), "kept");

    r = Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = pdf});
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_THAT(r.err, HasSubstr("the PDF " + pdf + " is the same file as --save " + pdf + ": it was not written"));
    EXPECT_THAT(r.err, HasSubstr("shed.kalvo:"));  // the line of the Finish click
    EXPECT_EQ(Bytes(pdf), "kept");
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("Workbook saved")));
}

}  // namespace
}  // namespace kalvo::testing
