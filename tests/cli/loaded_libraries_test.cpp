// The kalvo executable opens the .xlsx writing library, and the crypto
// library it brings along, only in a command that writes a workbook: the
// others are spared loading and starting them, and one that cannot load it
// fails its save with the reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_fixture.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(CliTest, OnlyACommandThatWritesAWorkbookOpensTheWriter) {
    const CliResult made = Shell("LD_DEBUG=files '" KALVO_BINARY "' new plan.xlsx");
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_THAT(made.err, HasSubstr("file=libxlsxwriter"));
    EXPECT_TRUE(Exists("plan.xlsx"));

    const CliResult shown = Shell("LD_DEBUG=files '" KALVO_BINARY "' show plan.xlsx");
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_THAT(shown.err, HasSubstr("file=libc.so"));  // LD_DEBUG did report
    for (const char* library : {"libxlsxwriter", "libcrypto"})
        EXPECT_THAT(shown.err, Not(HasSubstr(library))) << library;
}

// The save fails with the loader's reason, and leaves no file behind.
TEST_F(CliTest, AWriterThatCannotBeLoadedFailsTheSaveWithTheReason) {
    const CliResult made = Shell("LD_DEBUG=files '" KALVO_BINARY "' new plan.xlsx");
    ASSERT_EQ(made.code, 0) << made.err;
    const size_t at = made.err.find("file=libxlsxwriter");
    ASSERT_NE(at, std::string::npos);
    const size_t name = at + 5;
    const std::string soname = made.err.substr(name, made.err.find_first_of(" \t\n", name) - name);

    // Found first on the library path: the loader tries it and gives up.
    std::filesystem::create_directory(File("lib"));
    Write("lib/" + soname, "not a library");
    const CliResult r = Shell("LD_LIBRARY_PATH='" + File("lib") + "' '" KALVO_BINARY "' new other.xlsx");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("The file could not be written: " + soname + " cannot be loaded ("));
    EXPECT_FALSE(Exists("other.xlsx"));
}

}  // namespace
}  // namespace kalvo::testing
