// The kalvo executable opens the .xlsx writing library, and the crypto
// library it brings along, only in a command that writes a workbook: the
// others are spared loading and starting them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kalvo::testing
