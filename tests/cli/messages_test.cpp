// What kalvo says when a file or a script line is not what it takes: the
// reason, once, on one line, and never a raw control character.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli_fixture.h"
#include "embedded/io/xlsx_persistence.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

using MessagesTest = CliTest;

// A FIFO would block the read for ever; a device is no workbook either.
TEST_F(MessagesTest, AFifoOrADeviceIsNotARegularFile) {
    ASSERT_EQ(mkfifo(File("pipe").c_str(), 0600), 0);
    const std::string script = Write("s.kalvo", "form fmChePla\n");
    for (const std::string& file : {File("pipe"), std::string("/dev/null")}) {
        CliResult r = Show(file);
        EXPECT_EQ(r.code, 1) << file;
        EXPECT_THAT(r.err, HasSubstr(file + ": is not a regular file\n"));
        r = Run({.script = file});
        EXPECT_THAT(r.err, HasSubstr(file + ": is not a regular file\n"));
        r = Run({.script = script, .workbook = file});
        EXPECT_THAT(r.err, HasSubstr(file + ": is not a regular file\n"));
        r = Boq({.backup = file});
        EXPECT_THAT(r.err, HasSubstr(file + ": is not a regular file\n"));
        EXPECT_THAT(r.err, Not(HasSubstr("could not be found")));
    }
}

TEST_F(MessagesTest, AScriptWithAByteOrderMarkPlays) {
    const CliResult r = RunText("\xEF\xBB\xBF# saved by Notepad\nform fmChePla\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

// A second byte-order mark is a character of the first line: the error
// names it, seen.
TEST_F(MessagesTest, ADoubledByteOrderMarkShowsInTheError) {
    const CliResult r = RunText(
        "\xEF\xBB\xBF\xEF\xBB\xBF"
        "answer ok\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("test.kalvo:1: unknown action \"<U+FEFF>answer\"\n"));
    EXPECT_EQ(r.err.find("\xEF\xBB\xBF"), std::string::npos);
}

// `kalvo show` prints a sheet's name and its cells with every invisible
// character as its code, a cell's line breaks as " / ".
TEST_F(MessagesTest, ShowPrintsInvisibleCharactersAsCodes) {
    embedded::WorkbookImage image;
    image.sheets.push_back({"Plan\xE2\x80\x8F", host::xlSheetVisible, {}});
    image.sheets.back().data.Set(1, 1,
                                 rt::Variant("a\xC2\xAD"
                                             "b\xE2\x81\xA0"
                                             "c\xF3\xA0\x81\x81\xE2\x80\xA9"
                                             "d\ne"));
    embedded::XlsxPersistence().Write(File("w.xlsx"), image);
    CliResult r = Show(File("w.xlsx"));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Plan<U+200F>"));
    r = Show(File("w.xlsx"), "Plan\xE2\x80\x8F");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("a<U+00AD>b<U+2060>c<U+E0041><U+2029>d / e"));
}

TEST_F(MessagesTest, AControlCharacterInAScriptLineIsNamedByItsCode) {
    struct Case {
        std::string line;
        std::string code;
    };
    const Case cases[] = {{"form fmProInf\x07", "U+0007"},
                          {"type txtName \"\x1b[2J\"", "U+001B"},
                          {"expect-message \"a\xc2\x9b" "b\"", "U+009B"},
                          {"# \x7f in a comment", "U+007F"}};
    for (const Case& c : cases) {
        const CliResult r = RunText("form fmProInf\n" + c.line + "\n");
        EXPECT_EQ(r.code, 1) << c.code;
        EXPECT_THAT(r.err, HasSubstr("test.kalvo:2: a control character (" + c.code + ") in the line")) << c.code;
        EXPECT_EQ(r.err.find_first_of("\x07\x1b\x7f"), std::string::npos) << c.code;
        EXPECT_EQ(r.err.find("\xc2\x9b"), std::string::npos) << c.code;
    }
}

// What the player prints back (here a text the script expected, in its
// failure) never reorders the terminal's line nor writes bytes that are no
// UTF-8 to it.
TEST_F(MessagesTest, WhatThePlayerPrintsHasItsBidiControlsEscaped) {
    const CliResult r = RunText("form fmChePla\nexpect-cell Kalvo!A1 \"\xe2\x80\xae" "evil\xff\"\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("<U+202E>evil<0xFF>"));
    EXPECT_EQ(r.err.find("\xe2\x80\xae"), std::string::npos);
    EXPECT_EQ(r.err.find('\xff'), std::string::npos);
}

// Save Data Backup writes the inputs alone; the program cannot open in them.
TEST_F(MessagesTest, ADataBackupGivenAsTheWorkbookSaysSo) {
    embedded::WorkbookImage image;
    image.sheets.push_back({"FormData", host::xlSheetVisible, {}});
    image.sheets.back().data.Set(1, 1, rt::Variant("Project"));
    embedded::XlsxPersistence().Write(File("backup.xlsx"), image);
    const CliResult r = RunText("form fmChePla\n", {.workbook = File("backup.xlsx")});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr(File("backup.xlsx") + ": a data backup, not a program workbook: its bill of "
                                                       "quantities comes from kalvo boq " +
                                 File("backup.xlsx") + "\n"));
    EXPECT_THAT(r.err, Not(HasSubstr("Error 9")));
    EXPECT_EQ(r.out, "");
}

// The command itself, as a shell runs it.
class KalvoCommand : public CliTest {
protected:
    CliResult Kalvo(const std::string& arguments) { return Shell(arguments); }

    const std::string kalvo_ = KALVO_BINARY;
};

TEST_F(KalvoCommand, FileNamesBeginningWithADashGoAfterTwoDashes) {
    CliResult r = Kalvo(kalvo_ + " new -- -plan.xlsx");
    ASSERT_EQ(r.code, 0) << r.err;
    r = Kalvo(kalvo_ + " show -- -plan.xlsx");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("FormData"));
    r = Kalvo(kalvo_ + " --help");
    EXPECT_THAT(r.out, HasSubstr("A file name that begins with a dash goes after --"));
}

TEST_F(KalvoCommand, AnEmptyOutputNameIsAUsageError) {
    Write("s.kalvo", "form fmProInf\n");
    for (const char* arguments : {" run s.kalvo --save ''", " boq b.xlsx --pdf ''", " new ''"}) {
        Write("b.xlsx", "");
        const CliResult r = Kalvo(kalvo_ + arguments);
        EXPECT_EQ(r.code, 2) << arguments;
        EXPECT_THAT(r.err, HasSubstr("an empty file name")) << arguments;
    }
}

// A disk that fills up under the save: one line of kalvo's with the
// system's reason, and none of the writing library's own.
TEST_F(KalvoCommand, AFullDiskIsOneLineWithTheReason) {
    struct Case {
        const char* what;
        std::string command;
        std::string reason;
    };
    fs::create_directory(File("full"));
    const Case cases[] = {
        // The file size limit: a write fails with EFBIG (its signal ignored).
        {"size limit", "trap '' XFSZ; ulimit -f 16; " + kalvo_ + " new full/k.xlsx", "file too large"},
        // A full file system: a tiny tmpfs, where user namespaces allow one.
        {"full disk",
         "unshare -rm sh -c 'mount -t tmpfs -o size=32k tmpfs full && " + kalvo_ + " new full/k.xlsx'",
         "no space left on device"},
    };
    for (const Case& c : cases) {
        const CliResult r = Kalvo(c.command);
        if (r.err.find("unshare") != std::string::npos || r.err.find("mount") != std::string::npos) {
            std::cout << "skipped " << c.what << ": " << r.err;
            continue;
        }
        EXPECT_EQ(r.code, 1) << c.what << ": " << r.err;
        EXPECT_THAT(r.err, HasSubstr("kalvo: full/k.xlsx: ")) << c.what;
        EXPECT_THAT(r.err, HasSubstr(c.reason + ".\n")) << c.what;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
        EXPECT_THAT(r.err, Not(HasSubstr(".."))) << c.what;
        EXPECT_FALSE(Exists("full/k.xlsx")) << c.what;
    }
}

}  // namespace
}  // namespace kalvo::testing
