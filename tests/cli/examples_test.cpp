// The examples play as written, and what they save opens again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli_fixture.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;

using ExamplesTest = CliTest;

TEST_F(ExamplesTest, TheShedPlaysAndItsWorkbookOpensAgain) {
    CliResult r = Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = File("shed.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(r.out, HasSubstr("Open application with the data last saved?\n  -> No\n"));
    r = RunText("answer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer yes\n"
                "form fmChePla\n",
                {.workbook = File("shed.xlsx")});
    EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
}  // namespace kalvo::testing
