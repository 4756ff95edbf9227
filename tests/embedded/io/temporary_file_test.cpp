// Writes through a temporary beside the target: unique per writer, removed
// on every failure and on SIGINT or SIGTERM, renamed only when complete.
#include "embedded/io/temporary_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A process ended by SIGINT or SIGTERM while writing removes its temporary
// and still ends by that signal.
TEST_F(TemporaryFileTest, SignalRemovesTheTemporary) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TemporaryFile temporary{target};
            Write(temporary.Path(), "half");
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

}  // namespace
}  // namespace kalvo::embedded
