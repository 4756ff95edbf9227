// Writes through a temporary beside the target: unique per writer, removed
// on every failure and on SIGINT or SIGTERM, renamed only when complete (in
// a batch, when all of the batch's files are), through links to the file
// they name, keeping the replaced file's owner and mode.
#include "embedded/io/temporary_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace kalvo::embedded {
namespace {

namespace fs = std::filesystem;

class TemporaryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("kalvo_tmpfile_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        target = (folder / "out.pdf").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        return names;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path folder;
    std::string target;
};

TEST_F(TemporaryFileTest, ParallelWritersOfOneTargetAllSucceed) {
    constexpr int kWriters = 8;
    std::vector<std::string> errors(kWriters);
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            try {
                TemporaryFile temporary{target};
                Write(temporary.Path(), std::string(100000, static_cast<char>('a' + w)));
                temporary.Commit();
            } catch (const std::exception& e) {
                errors[static_cast<size_t>(w)] = e.what();
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (const std::string& error : errors) EXPECT_EQ(error, "");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.pdf"});
    // One writer's whole file, never a mix.
    const std::string text = Read(target);
    ASSERT_EQ(text.size(), 100000u);
    EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos);
}

TEST_F(TemporaryFileTest, NameIsUniqueInTheTargetFolderAndKeepsTheOldPermissions) {
    Write(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    TemporaryFile first{target};
    TemporaryFile second{target};
    EXPECT_NE(first.Path(), second.Path());
    for (const TemporaryFile* t : {&first, &second}) {
        const fs::path path{t->Path()};
        EXPECT_EQ(path.parent_path(), folder);
        EXPECT_EQ(path.filename().string().rfind("out.pdf.", 0), 0u) << path;
        EXPECT_EQ(path.extension(), ".part");
        EXPECT_EQ(fs::status(path).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
}

// A new file is as private as the user's umask makes new files; a file
// replaced keeps its own mode whatever the umask.
TEST_F(TemporaryFileTest, NewFileTakesTheUmaskAndAReplacedOneKeepsItsMode) {
    const mode_t saved = umask(0);
    for (const auto& [mask, mode] : {std::pair{mode_t{077}, 0600u}, std::pair{mode_t{022}, 0644u}}) {
        SCOPED_TRACE(mask);
        umask(mask);
        fs::remove(target);
        for (int time = 0; time < 2; ++time) {  // made, then replaced
            TemporaryFile temporary{target};
            Write(temporary.Path(), "pdf");
            temporary.Commit();
            struct stat made {};
            ASSERT_EQ(stat(target.c_str(), &made), 0);
            EXPECT_EQ(made.st_mode & 07777, mode) << time;
        }
    }
    chmod(target.c_str(), 0640);
    umask(077);
    TemporaryFile temporary{target};
    Write(temporary.Path(), "again");
    temporary.Commit();
    umask(saved);
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The temporary adds 12 bytes to the name: a name the folder just takes
// is still written, through a temporary of a shortened name.
TEST_F(TemporaryFileTest, LongestNamesAreWritten) {
    const long most = pathconf(folder.c_str(), _PC_NAME_MAX);
    ASSERT_GT(most, 20);
    const std::string ascii = (folder / std::string(static_cast<size_t>(most) - 5, 'n')).string() + ".xlsx";
    // Two-byte letters: the shortened name still ends on a whole one.
    const std::string accented = (folder / "").string() + [&] {
        std::string name;
        while (name.size() + 2 <= static_cast<size_t>(most) - 4) name += "\xC3\xA9";
        return name + ".pdf";
    }();
    for (const std::string& path : {ascii, accented}) {
        TemporaryFile temporary{path};
        const std::string name = fs::path(temporary.Path()).filename().string();
        EXPECT_LE(name.size(), static_cast<size_t>(most));
        EXPECT_EQ(name.substr(name.size() - 5), ".part");
        const std::string stem = name.substr(0, name.size() - 12);
        EXPECT_EQ(fs::path(path).filename().string().rfind(stem, 0), 0u) << name;
        if (path == accented) {
            EXPECT_EQ(stem.size() % 2, 0u) << name;
        }
        Write(temporary.Path(), "long");
        temporary.Commit();
        EXPECT_EQ(Read(path), "long");
    }
    EXPECT_EQ(Names().size(), 2u);
}

// A target the folder could never take is refused when the temporary is
// made, not when it would be renamed into place: a name past the folder's
// longest in bytes (three-byte letters pass it sooner than their count
// says), a path past the longest path, a NUL that would end the name early,
// and no file name at all. Nothing is made.
TEST_F(TemporaryFileTest, ATargetTheFolderCannotTakeIsRefusedBeforeAnythingIsMade) {
    const auto most = static_cast<size_t>(pathconf(folder.c_str(), _PC_NAME_MAX));
    ASSERT_GT(most, 20u);
    std::string threeByte;
    while (threeByte.size() + 3 <= most) threeByte += "\xE6\xA3\x9A";  // fits: under `most` bytes
    const std::string deep = (folder / "").string() + std::string(PATH_MAX, 'p');
    const struct {
        const char* what;
        std::string path;
        int error;
    } cases[] = {
        {"the longest name", (folder / std::string(most, 'n')).string(), 0},
        {"a byte past it", (folder / std::string(most + 1, 'n')).string(), ENAMETOOLONG},
        {"three-byte letters that fit", (folder / threeByte).string(), 0},
        {"one three-byte letter more", (folder / (threeByte + "\xE6\xA3\x9A")).string(), ENAMETOOLONG},
        {"a path past the longest", deep, ENAMETOOLONG},
        {"a NUL in the name", (folder / "a").string() + std::string(1, '\0') + "b.pdf", EINVAL},
        {"no file name", (folder / "").string(), EISDIR},
        {"the folder's own name", (folder / ".").string(), EISDIR},
        {"the parent", (folder / "..").string(), EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RefusedTarget(c.path), c.error);
        if (c.error == 0) continue;
        try {
            TemporaryFile temporary{c.path};
            ADD_FAILURE() << "made " << temporary.Path();
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code().value(), c.error);
        }
        EXPECT_TRUE(Names().empty());
    }
}

// In a sticky folder (as /tmp) a user may write another user's file but
// not replace it: the reason says so, before the temporary is made. Needs
// root to act as two users.
TEST_F(TemporaryFileTest, StickyFolderRefusalSaysWhy) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    Write(target, "root's");
    chmod(target.c_str(), 0666);
    chmod(folder.c_str(), 01777);
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipe_ends[0]);
        std::string what = "no refusal";
        std::string stage;
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        try {
            TemporaryFile temporary{target};
            stage = "once the temporary was made: ";
            Write(temporary.Path(), "nobody's");
            temporary.Commit();
        } catch (const std::system_error& e) {
            what = stage + e.what();
        }
        if (write(pipe_ends[1], what.data(), what.size()) < 0) _exit(3);
        _exit(0);
    }
    close(pipe_ends[1]);
    std::string what;
    char buffer[256];
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) what.append(buffer, static_cast<size_t>(got));
    close(pipe_ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(what,
              "the file belongs to another user, and its folder lets only a file's owner replace it: "
              "Operation not permitted");
    EXPECT_EQ(Read(target), "root's");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.pdf"});
}

TEST_F(TemporaryFileTest, NoTemporaryLeftAfterAFailure) {
    Write(target, "old");
    {  // abandoned: an error while writing
        TemporaryFile temporary{target};
        Write(temporary.Path(), "half");
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"out.pdf"});
    EXPECT_EQ(Read(target), "old");

    // The rename refused: a folder stands at the target.
    fs::remove(target);
    fs::create_directory(target);
    fs::create_directory(fs::path(target) / "inside");
    try {
        TemporaryFile temporary{target};
        Write(temporary.Path(), "new");
        temporary.Commit();
        ADD_FAILURE() << "committed over a folder";
    } catch (const std::system_error& e) {
        EXPECT_NE(e.code().value(), 0);
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"out.pdf"});

    // No folder at all: nothing is made.
    EXPECT_THROW(TemporaryFile((folder / "gone" / "out.pdf").string()), std::system_error);
}

// Writes `text` into target through a temporary, committed.
void WriteThrough(const std::string& target, const std::string& text) {
    TemporaryFile temporary{target};
    std::ofstream(temporary.Path(), std::ios::binary) << text;
    temporary.Commit();
}

// A process ended by SIGINT or SIGTERM while writing removes its temporary,
// and those a batch holds complete, and still ends by that signal.
TEST_F(TemporaryFileTest, SignalRemovesTheTemporary) {
    const std::string other = (folder / "out.xlsx").string();
    for (const bool batched : {false, true}) {
        for (int signal : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(testing::Message() << signal << (batched ? " batched" : ""));
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                OutputBatch batch;
                const OutputBatch::Collecting collecting(batched ? &batch : nullptr);
                if (batched) WriteThrough(other, "held");
                TemporaryFile temporary{target};
                Write(temporary.Path(), "half");
                if (batched) temporary.Commit();
                raise(signal);
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), signal);
            EXPECT_TRUE(Names().empty());
        }
    }
}

// A name that is a symbolic link writes the file the link names, in that
// file's folder, there or not (through a chain of links, relative or
// absolute); the links stay and nothing else is made.
TEST_F(TemporaryFileTest, ALinkWritesTheFileItNamesAndStays) {
    fs::create_directory(folder / "real");
    Write((folder / "real" / "r.xlsx").string(), "old");
    fs::create_symlink("real/r.xlsx", folder / "to-file.xlsx");
    fs::create_symlink(folder / "to-file.xlsx", folder / "chain.xlsx");
    fs::create_symlink("real/new.pdf", folder / "dangling.pdf");
    struct Case {
        const char* link;
        const char* file;
    };
    for (const Case& c : {Case{"to-file.xlsx", "real/r.xlsx"}, Case{"chain.xlsx", "real/r.xlsx"},
                          Case{"dangling.pdf", "real/new.pdf"}}) {
        SCOPED_TRACE(c.link);
        WriteThrough((folder / c.link).string(), c.link);
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / c.link)));
        EXPECT_EQ(Read((folder / c.file).string()), c.link);
    }
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"chain.xlsx", "dangling.pdf", "real", "to-file.xlsx"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "real"), fs::directory_iterator()), 2);

    // A loop of links is no file.
    fs::create_symlink("loop-b", folder / "loop-a");
    fs::create_symlink("loop-a", folder / "loop-b");
    EXPECT_THROW(TemporaryFile((folder / "loop-a").string()), std::system_error);
}

// A replaced file keeps its owner, group and mode (set-id bits included)
// where the process may give them: root here gives any.
TEST_F(TemporaryFileTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    Write(target, "old");
    ASSERT_EQ(chown(target.c_str(), 4321, 8765), 0);
    ASSERT_EQ(chmod(target.c_str(), 02640), 0);
    fs::create_symlink("out.pdf", folder / "link.pdf");
    WriteThrough((folder / "link.pdf").string(), "new");
    struct stat now {};
    ASSERT_EQ(stat(target.c_str(), &now), 0);
    EXPECT_EQ(now.st_uid, 4321u);
    EXPECT_EQ(now.st_gid, 8765u);
    EXPECT_EQ(now.st_mode & 07777, 02640u);
    EXPECT_EQ(Read(target), "new");
}

// A batch's files wait, complete, until it commits them all; a batch that
// ends uncommitted leaves every target as it was and no temporary behind.
// A second file for one target replaces the first.
TEST_F(TemporaryFileTest, ABatchPutsItsFilesInPlaceTogetherOrNotAtAll) {
    const std::string other = (folder / "out.xlsx").string();
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        Write(target, "old pdf");
        fs::remove(other);
        {
            OutputBatch batch;
            {
                const OutputBatch::Collecting collecting(&batch);
                WriteThrough(target, "first pdf");
                WriteThrough(target, "new pdf");
                WriteThrough(other, "new xlsx");
            }
            EXPECT_EQ(Read(target), "old pdf");
            EXPECT_FALSE(fs::exists(other));
            EXPECT_EQ(Names().size(), 3u);  // the old file and two temporaries
            if (commit) batch.Commit();
        }
        EXPECT_EQ(Read(target), commit ? "new pdf" : "old pdf");
        EXPECT_EQ(fs::exists(other), commit);
        EXPECT_EQ(Names().size(), commit ? 2u : 1u);
    }
    // Outside a batch's scope files go in place at once.
    OutputBatch batch;
    {
        const OutputBatch::Collecting none(nullptr);
        WriteThrough(target, "at once");
    }
    EXPECT_EQ(Read(target), "at once");
}

// A file of the batch that cannot be put in place (its folder made read
// only after it was written) is named, and no file of the batch is.
TEST_F(TemporaryFileTest, ABatchThatCannotPlaceOneFilePlacesNone) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a file system";
    fs::create_directory(folder / "ro");
    if (mount("tmpfs", (folder / "ro").c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount here";
    const std::string locked = (folder / "ro" / "out.xlsx").string();
    Write(locked, "old xlsx");
    Write(target, "old pdf");
    {
        OutputBatch batch;
        {
            const OutputBatch::Collecting collecting(&batch);
            WriteThrough(target, "new pdf");
            WriteThrough(locked, "new xlsx");
        }
        ASSERT_EQ(mount("tmpfs", (folder / "ro").c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
        try {
            batch.Commit();
            ADD_FAILURE() << "committed into a read-only folder";
        } catch (const OutputBatch::NotPlaced& e) {
            EXPECT_EQ(e.target, locked);
            EXPECT_EQ(e.code().value(), EROFS);
        }
        // Writable again before the batch ends, so that it can remove its temporaries.
        mount("tmpfs", (folder / "ro").c_str(), "tmpfs", MS_REMOUNT, nullptr);
    }
    const std::string kept = Read(locked);
    const size_t left =
        static_cast<size_t>(std::distance(fs::directory_iterator(folder / "ro"), fs::directory_iterator()));
    umount2((folder / "ro").c_str(), MNT_DETACH);
    EXPECT_EQ(Read(target), "old pdf");
    EXPECT_EQ(kept, "old xlsx");
    EXPECT_EQ(left, 1u);
}

}  // namespace
}  // namespace kalvo::embedded
