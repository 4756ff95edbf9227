/*
 * Tests for the script layer that drives the CLI. SplitWords turns one line into words, honouring
 * quotes and escapes, and ParseScript keeps each line's action, arguments and line number,
 * dropping comments and blank lines. Bad lines must throw a ScriptError that names the line and
 * the fault. The remaining tests check that every registered action has help text and a handler,
 * that QuoteWord round-trips through SplitWords, how ParseClock reads local times, and that
 * PromptText normalises line breaks.
 */
#include "cli/script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/session.h"
#include "runtime/datetime.h"

namespace kalvo::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs of blanks and tabs separate words, a quoted word keeps its inner blanks, an empty quoted
// string still counts as a word, and a trailing carriage return is dropped.
TEST(ScriptWords, QuotesEscapesAndBlanks) {
    EXPECT_THAT(SplitWords("  type  txtLen1\t\"12 500\"  ", 1), ElementsAre("type", "txtLen1", "12 500"));
    EXPECT_THAT(SplitWords(R"(paste txtRem1 "say \"hi\"\\now\nthen")", 1),
                ElementsAre("paste", "txtRem1", "say \"hi\"\\now\nthen"));
    EXPECT_THAT(SplitWords(R"(type txtRem1 "")", 1), ElementsAre("type", "txtRem1", ""));
    EXPECT_THAT(SplitWords("choose cmbLis \"Trim & Flashing\"\r", 1),
                ElementsAre("choose", "cmbLis", "Trim & Flashing"));
}

TEST(ScriptParse, CommentsBlankLinesAndLineNumbers) {
    const auto lines = ParseScript(
        "# a shed\n\nform fmIRol   # the rolled I-sections\n"
        "type txtIRolRem1 \"bay #1\"\nanswer ok\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, 3);
    EXPECT_EQ(lines[0].action, "form");
    EXPECT_THAT(lines[0].args, ElementsAre("fmIRol"));
    EXPECT_EQ(lines[1].line, 4);
    EXPECT_THAT(lines[1].args, ElementsAre("txtIRolRem1", "bay #1"));
    EXPECT_EQ(lines[2].line, 5);
}

struct BadLine {
    const char* text;
    int line;
    const char* why;
};

TEST(ScriptParse, BadLinesNameTheLineAndTheFault) {
    const BadLine cases[] = {
        {"form fmIRol\nfly away", 2, "unknown action \"fly\""},
        {"type txtLen1", 1, "wrong number of arguments: type CONTROL \"text\""},
        {"close now", 1, "wrong number of arguments: close"},
        {"\n\ntype txtLen1 \"12", 3, "string not closed"},
        {"type txtLen1 \"12\"x", 1, "a blank must follow"},
        {"type txtLen1 ab\"c", 1, "a \" inside a word"},
        {"type txtLen1 \"a\\tb\"", 1, "unknown escape \\t"},
        {"answer maybe", 1, "answer takes yes, no, ok or cancel"},
        {"page mpgRows two", 1, "page takes a page number"},
        {"page mpgRows -1", 1, "page takes a page number"},
        {"wait soon", 1, "wait takes a number of seconds"},
        {"expect-cell A1 \"x\"", 1, "expect-cell takes SHEET!CELL"},
    };
    for (const BadLine& c : cases) {
        try {
            ParseScript(c.text);
            // Reached only when a bad text parsed without throwing.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.text;
            EXPECT_THAT(e.what(), HasSubstr(c.why)) << c.text;
        }
    }
}

TEST(ScriptParse, EveryActionHasItsHelpAndItsHandlerAndQuotingRoundTrips) {
    for (const ScriptAction& action : ScriptActions()) {
        EXPECT_FALSE(action.help.empty()) << action.name;
        EXPECT_NE(action.handler, nullptr) << action.name;
    }
    // Each word, whether empty, quoted, backslashed, multi-line or starting with #, must come back
    // as exactly one word after "x".
    for (const std::string word : {"plain", "two words", "", "q\"uote", "back\\slash", "line\nbreak", "#x"})
        EXPECT_THAT(SplitWords("x " + QuoteWord(word), 1), ElementsAre("x", word)) << word;
}

TEST(ScriptClock, LocalTimesAndRefusals) {
    const auto t = ParseClock("2026-12-13T14:05");
    ASSERT_TRUE(t);
    EXPECT_EQ(rt::Year(*t), 2026);
    EXPECT_EQ(rt::Hour(*t), 14);
    EXPECT_EQ(rt::Minute(*t), 5);
    // Either T or a blank may separate date and time, and seconds are optional.
    EXPECT_TRUE(ParseClock("2026-12-13 14:05:30"));
    // Refused: a date with no time, month 13, hour 25, trailing characters and free text.
    for (const char* bad : {"", "2026-12-13", "2026-13-01T10:00", "2026-12-13T25:00", "2026-12-13T10:00x", "noon"})
        EXPECT_FALSE(ParseClock(bad)) << bad;
}

// CRLF pairs and lone CRs each become a single \n.
TEST(ScriptPrompt, LineBreaksBecomeNewlines) { EXPECT_EQ(PromptText("a\r\nb\rc\nd"), "a\nb\nc\nd"); }

}  // namespace
}  // namespace kalvo::cli
