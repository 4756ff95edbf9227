// No output replaces an input or another output, however the two paths are
// spelled: refused before any work with exit status 2, or, for the PDF whose
// name is made at Finish, refused there unwritten. No output touches a file
// the user did not name. Outputs through links land in the files the links
// name; several outputs replace their files only when all are complete, and
// an interrupt while they do waits until they have. An output that names no
// file is refused before the run.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "cli/files.h"
#include "cli_fixture.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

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
        // The folder may ignore case: names not there yet that differ only in it.
        {"new names differing in case", File("Out.xlsx"), File("out.xlsx"),
         "--save is the same file as --pdf " + File("out.xlsx")},
    };
    for (const Case& c : cases) {
        const CliResult r = Boq({.backup = backup, .save = c.save, .pdf = c.pdf});
        EXPECT_EQ(r.code, 2) << c.what << "\n" << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(Bytes(backup), "the only copy") << c.what;
        EXPECT_FALSE(Exists("same.xlsx") || Exists("real/out.x") || Exists("later.pdf") || Exists("Out.xlsx") ||
                     Exists("out.xlsx"))
            << c.what;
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

// An output that names no file to write (a folder, a FIFO, a loop of
// symbolic links, a name longer than the folder takes) is refused before
// the run, the links left as they are.
TEST_F(OutputsTest, AnOutputThatIsNoFileIsRefusedBeforeTheRun) {
    fs::create_directory(File("folder"));
    ASSERT_EQ(mkfifo(File("pipe").c_str(), 0600), 0);
    fs::create_symlink("loop-b", File("loop-a"));
    fs::create_symlink("loop-a", File("loop-b"));
    fs::create_symlink("self", File("self"));
    struct Case {
        std::string save;
        std::string reason;
    };
    const Case cases[] = {
        {File("folder"), "not a file"},
        {File("pipe"), "not a file"},
        {File("loop-a"), "a loop of symbolic links"},
        {File("self"), "a loop of symbolic links"},
        {File("loop-b/out.xlsx"), "a loop of symbolic links"},
        {File(std::string(300, 'n') + ".xlsx"), "file name too long"},
    };
    for (const Case& c : cases) {
        const CliResult r = RunText("form fmChePla\n", {.save = c.save});
        EXPECT_EQ(r.code, 1) << c.save;
        EXPECT_THAT(r.err, HasSubstr(c.save + ": cannot write here: " + c.reason + "\n")) << c.save;
        EXPECT_EQ(r.out, "") << c.save;
    }
    for (const char* link : {"loop-a", "loop-b", "self"}) EXPECT_TRUE(fs::is_symlink(fs::symlink_status(File(link))));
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

// Where a file is there, case counts: the folder tells the two apart.
TEST(SameFile, CaseCountsOnlyForNamesNotThereYet) {
    const fs::path folder = fs::temp_directory_path() / ("kalvo-case-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream((folder / "Kept.xlsx").string()) << "x";
    const bool ignoresCase = fs::exists(folder / "kept.xlsx");
    EXPECT_TRUE(cli::SameFile((folder / "new.pdf").string(), (folder / "NEW.PDF").string()));
    EXPECT_EQ(cli::SameFile((folder / "Kept.xlsx").string(), (folder / "kept.xlsx").string()), ignoresCase);
    EXPECT_FALSE(cli::SameFile((folder / "a.pdf").string(), (folder / "b.pdf").string()));
    fs::remove_all(folder);
}

// The shed's backup, made by `kalvo run` into the test's folder.
class BoqPdfTest : public CliTest {
protected:
    void SetUp() override {
        fs::create_directory(File("out"));
        CliResult r = Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = File("out/shed.xlsx")});
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string here = fs::current_path().string();
        fs::current_path(File(""));
        r = Run({.script = KALVO_EXAMPLES_DIR "/shed-backup.kalvo", .workbook = "out/shed.xlsx"});
        fs::current_path(here);
        ASSERT_EQ(r.code, 0) << r.err << r.out;
        fs::create_directory(File("pdf"));
    }

    std::vector<std::string> PdfFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(File("pdf"))) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// `boq --pdf` writes the PDF under the name given and nothing else in its
// folder: a file there of the name the program makes (its message shows
// it) is neither made nor, when there, replaced.
TEST_F(BoqPdfTest, ThePdfGoesStraightToItsNameAndNothingElseIsTouched) {
    const cli::BoqOptions options{.backup = File("out/shed-backup.xlsx"), .pdf = File("pdf/bill.pdf")};
    CliResult r = Boq(options);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("PDF written: " + File("pdf/bill.pdf") + "\n"));
    EXPECT_EQ(PdfFolder(), std::vector<std::string>{"bill.pdf"});
    std::smatch named;
    ASSERT_TRUE(std::regex_search(r.out, named, std::regex("PDF created successfully:\n  .*/(.*\\.pdf)\n"))) << r.out;
    const std::string programPdf = named[1];
    ASSERT_NE(programPdf, "bill.pdf");

    Write("pdf/" + programPdf, "an earlier run's PDF");
    fs::remove(File("pdf/bill.pdf"));
    r = Boq(options);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Read("pdf/" + programPdf), "an earlier run's PDF");
    std::vector<std::string> expected{"bill.pdf", programPdf};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(PdfFolder(), expected);
    EXPECT_EQ(Read("pdf/bill.pdf").rfind("%PDF-", 0), 0u);
}

// Runs of one structure in one minute, at once, in one folder: each writes
// its own PDF whole, the same bytes as a run alone.
TEST_F(BoqPdfTest, ParallelRunsEachWriteTheirOwnPdf) {
    const std::string kalvo = "'" KALVO_BINARY "' boq --now 2026-12-13T14:05 out/shed-backup.xlsx --pdf ";
    ASSERT_EQ(Shell(kalvo + "pdf/alone.pdf").code, 0);
    constexpr int kRuns = 6;
    std::string line;
    for (int i = 0; i < kRuns; ++i)
        line += "(" + kalvo + "pdf/" + std::to_string(i) + ".pdf >/dev/null 2>err" + std::to_string(i) + ".txt; echo $? >code" +
                std::to_string(i) + ".txt) & ";
    ASSERT_EQ(Shell("(" + line + "wait)").code, 0);
    const std::string alone = Read("pdf/alone.pdf");
    ASSERT_FALSE(alone.empty());
    for (int i = 0; i < kRuns; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(Read("code" + n + ".txt"), "0\n") << Read("err" + n + ".txt");
        EXPECT_TRUE(Read("pdf/" + n + ".pdf") == alone) << n;
    }
    EXPECT_EQ(PdfFolder().size(), kRuns + 1u);
}

// A PDF that cannot be written at Finish (here a disk that fills) is named
// as the user gave it, with the reason; no other file is left behind.
TEST_F(BoqPdfTest, AFailedPdfIsNamedWithItsReason) {
    if (mount("tmpfs", File("pdf").c_str(), "tmpfs", 0, "size=4k") != 0) GTEST_SKIP() << "cannot mount a small disk here";
    const CliResult r = Boq({.backup = File("out/shed-backup.xlsx"), .pdf = File("pdf/bill.pdf")});
    const std::vector<std::string> left = PdfFolder();
    umount2(File("pdf").c_str(), MNT_DETACH);
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("kalvo: " + File("pdf/bill.pdf") + ": no PDF was written: Error: The file '" +
                                 File("pdf/bill.pdf") + "' cannot be written: No space left on device."));
    EXPECT_TRUE(left.empty());
}

bool IsLink(const std::string& path) { return fs::is_symlink(fs::symlink_status(path)); }

// Outputs named through symbolic links are written into the files the links
// name, there or not, and the links stay; a replaced file keeps its owner,
// group and mode. The messages name the outputs as given.
TEST_F(BoqPdfTest, OutputsThroughLinksWriteTheFilesTheyName) {
    fs::create_directory(File("real"));
    Write("real/r.xlsx", "old");
    fs::create_symlink("real/r.xlsx", File("lx.xlsx"));
    fs::create_symlink(File("real/new.pdf"), File("pdf/lp.pdf"));
    fs::create_symlink("real/run.xlsx", File("lrun.xlsx"));
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(File("real/r.xlsx").c_str(), 4321, 8765), 0);
    }
    fs::permissions(File("real/r.xlsx"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    CliResult r = Boq({.backup = File("out/shed-backup.xlsx"), .save = File("lx.xlsx"), .pdf = File("pdf/lp.pdf")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("PDF written: " + File("pdf/lp.pdf") + "\nWorkbook saved: " + File("lx.xlsx") + "\n"));
    r = Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = File("lrun.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Workbook saved: " + File("lrun.xlsx") + "\n"));

    for (const char* link : {"lx.xlsx", "pdf/lp.pdf", "lrun.xlsx"}) EXPECT_TRUE(IsLink(File(link))) << link;
    EXPECT_EQ(Read("real/r.xlsx").rfind("PK", 0), 0u);
    EXPECT_EQ(Read("real/run.xlsx").rfind("PK", 0), 0u);
    EXPECT_EQ(Read("real/new.pdf").rfind("%PDF-", 0), 0u);
    EXPECT_EQ(Show(File("lx.xlsx"), "Out_Sheet1").code, 0);
    EXPECT_EQ(fs::status(File("real/r.xlsx")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat kept {};
    ASSERT_EQ(stat(File("real/r.xlsx").c_str(), &kept), 0);
    if (root) {
        EXPECT_EQ(std::pair(kept.st_uid, kept.st_gid), std::pair(uid_t{4321}, gid_t{8765}));
    }
    std::vector<std::string> real;
    for (const auto& entry : fs::directory_iterator(File("real"))) real.push_back(entry.path().filename().string());
    std::sort(real.begin(), real.end());
    EXPECT_EQ(real, (std::vector<std::string>{"new.pdf", "r.xlsx", "run.xlsx"}));
}

// Runs kalvo with args in folder, its output into out.txt and err.txt there,
// with `sent` delivered to it right after it renames its first output into
// place; its wait status.
int RunInterruptedAfterFirstRename(const std::string& folder, std::vector<std::string> args, int sent) {
    args.insert(args.begin(), KALVO_BINARY);
    const char* asan = std::getenv("ASAN_OPTIONS");
    // A preloaded library comes before the sanitizers' runtime, which then must not insist on being first.
    std::vector<std::string> environment{"LD_PRELOAD=" KALVO_SIGNAL_AFTER_RENAME,
                                         "KALVO_SIGNAL_AFTER_RENAME=" + std::to_string(sent),
                                         "ASAN_OPTIONS=verify_asan_link_order=0:" + std::string(asan ? asan : "")};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        if (!variable.starts_with("LD_PRELOAD=") && !variable.starts_with("ASAN_OPTIONS="))
            environment.push_back(*entry);
    }
    std::vector<char*> argv, envp;
    for (std::string& arg : args) argv.push_back(arg.data());
    for (std::string& variable : environment) envp.push_back(variable.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const std::string out = folder + "/out.txt", err = folder + "/err.txt";
    const pid_t child = fork();
    if (child == 0) {
        // The signals' default actions, unblocked, as in a process started from a terminal.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        if (chdir(folder.c_str()) != 0) _exit(126);
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return status;
}

// An interrupt that arrives while a command's outputs are put in place (here
// right after the PDF is) waits until all of them are: the process then ends
// by it, with the PDF and the saved workbook both new and no temporary left.
TEST_F(BoqPdfTest, AnInterruptBetweenTheRenamesLeavesBothOutputsNew) {
    for (const int sent : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sent);
        Write("pdf/bill.pdf", "old");
        Write("saved.xlsx", "old");
        const int status = RunInterruptedAfterFirstRename(
            File(""), {"boq", "out/shed-backup.xlsx", "--save", "saved.xlsx", "--pdf", "pdf/bill.pdf"}, sent);
        ASSERT_TRUE(WIFSIGNALED(status)) << status << " " << Read("err.txt");
        EXPECT_EQ(WTERMSIG(status), sent);
        EXPECT_EQ(Read("pdf/bill.pdf").rfind("%PDF-", 0), 0u);
        EXPECT_EQ(Read("saved.xlsx").rfind("PK", 0), 0u);
        EXPECT_EQ(PdfFolder(), std::vector<std::string>{"bill.pdf"});
        for (const auto& entry : fs::directory_iterator(File("")))
            EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
    }
}

// A disk too small for one output (here a folder of 8 KB that holds the old
// file): the run fails and nothing says the failed file was written. A save
// that fails when it is put in place leaves every named file as it was; a
// PDF that fails while it is exported is no output, so the save still lands.
TEST_F(BoqPdfTest, AFailedOutputIsNotWrittenAndAFailedPdfCostsNoOtherOutput) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small disk";
    fs::create_directory(File("tiny"));
    if (mount("tmpfs", File("tiny").c_str(), "tmpfs", 0, "size=8k") != 0)
        GTEST_SKIP() << "cannot mount a small disk here";
    struct Case {
        const char* what;
        std::string save;
        std::string pdf;
        bool saved;
    };
    const Case cases[] = {
        {"the PDF fails", File("pdf/old.xlsx"), File("tiny/old.pdf"), true},
        {"the save fails", File("tiny/old.xlsx"), File("pdf/old.pdf"), false},
    };
    std::vector<std::string> failures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& file : {c.save, c.pdf}) std::ofstream(file) << "old";
        const CliResult r = Boq({.backup = File("out/shed-backup.xlsx"), .save = c.save, .pdf = c.pdf});
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_THAT(r.err, HasSubstr("o space left on device"));
        EXPECT_THAT(r.out, Not(HasSubstr("PDF written")));
        EXPECT_EQ(r.out.find("Workbook saved") != std::string::npos, c.saved);
        EXPECT_EQ(Bytes(c.save).rfind("PK", 0) == 0, c.saved) << c.save;
        if (!c.saved) {
            EXPECT_EQ(Bytes(c.save), "old");
        }
        EXPECT_EQ(Bytes(c.pdf), "old") << c.pdf;
        EXPECT_EQ(PdfFolder().size(), 1u);
        fs::remove(c.save);
        fs::remove(c.pdf);
    }
    // `run` with the PDF box ticked: the PDF goes beside the default
    // workbook's folder, the save into the small disk.
    std::ofstream(File("tiny/shed.xlsx")) << "old";
    const CliResult r =
        Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = File("tiny/shed.xlsx"), .folder = File("pdf")});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_THAT(r.out, Not(HasSubstr("PDF written")));
    EXPECT_EQ(Bytes(File("tiny/shed.xlsx")), "old");
    EXPECT_TRUE(PdfFolder().empty());
    std::vector<std::string> tiny;
    for (const auto& entry : fs::directory_iterator(File("tiny"))) tiny.push_back(entry.path().filename().string());
    umount2(File("tiny").c_str(), MNT_DETACH);
    EXPECT_EQ(tiny, std::vector<std::string>{"shed.xlsx"});
}

}  // namespace
}  // namespace kalvo::testing
