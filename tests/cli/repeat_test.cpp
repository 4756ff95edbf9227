// A run on a fixed clock repeats exactly: the same script writes the same
// workbook and PDF, byte for byte (their dates come from the clock).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "cli_fixture.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Every file of the folder by name, with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

using RepeatTest = CliTest;

TEST_F(RepeatTest, TwoRunsOfTheShedOnTheSameClockWriteTheSameBytes) {
    const fs::path out = File("out");
    std::map<std::string, std::string> first;
    for (int run = 0; run < 2; ++run) {
        fs::remove_all(out);
        fs::create_directories(out);
        const CliResult r = Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = (out / "shed.xlsx").string()});
        ASSERT_EQ(r.code, 0) << r.err << r.out;
        const auto files = FilesIn(out);
        ASSERT_EQ(files.size(), 2u);  // the workbook and the PDF
        for (const auto& [name, bytes] : files) {
            if (!name.ends_with(".pdf")) continue;
            const size_t date = bytes.find("/CreationDate (");
            ASSERT_NE(date, std::string::npos);
            EXPECT_THAT(bytes.substr(date, 30), HasSubstr("20261213"));  // the clock's day
        }
        if (run == 0) {
            first = files;
            // A date taken from the wall clock would differ in the second run.
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
            continue;
        }
        for (const auto& [name, bytes] : files) {
            ASSERT_TRUE(first.count(name)) << name;
            EXPECT_TRUE(first[name] == bytes) << name << " differs between the runs";
        }
    }
}

}  // namespace
}  // namespace kalvo::testing
