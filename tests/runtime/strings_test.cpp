#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/strings.h"
#include "support/error_number.h"

namespace kalvo::rt {
namespace {

using kalvo::testing::ErrorNumberOf;

// "–" (en dash, 3 bytes) and "é" (2 bytes) are one character each.
constexpr const char* kMixed = "a–bé";

TEST(RtTrim, RemovesSpacesOnly) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
}

TEST(RtSubstrings, CountCharactersNotBytes) {
    EXPECT_EQ(Len(kMixed), 4);
    EXPECT_EQ(Len("–"), 1);
    EXPECT_EQ(Len(""), 0);
    EXPECT_EQ(Left(kMixed, 2), "a–");
    EXPECT_EQ(Left(kMixed, 10), kMixed);
    EXPECT_EQ(Left(kMixed, 0), "");
    EXPECT_EQ(Right(kMixed, 2), "bé");
    EXPECT_EQ(Right(kMixed, 9), kMixed);
    EXPECT_EQ(Mid(kMixed, 2), "–bé");
    EXPECT_EQ(Mid(kMixed, 2, 2), "–b");
    EXPECT_EQ(Mid(kMixed, 9), "");
    EXPECT_EQ(Mid(kMixed, 3, 100), "bé");
}

TEST(RtSubstrings, RejectBadArguments) {
    EXPECT_EQ(ErrorNumberOf([] { Left("abc", -1); }), errInvalidCall);
    EXPECT_EQ(ErrorNumberOf([] { Right("abc", -1); }), errInvalidCall);
    EXPECT_EQ(ErrorNumberOf([] { Mid("abc", 0); }), errInvalidCall);
    EXPECT_EQ(ErrorNumberOf([] { Mid("abc", 1, -1); }), errInvalidCall);
    EXPECT_EQ(ErrorNumberOf([] { Space(-1); }), errInvalidCall);
    EXPECT_EQ(ErrorNumberOf([] { InStr(0, "abc", "a"); }), errInvalidCall);
}

TEST(RtInStr, FindsCharacterPositions) {
    const struct {
        int64_t start;
        const char* s;
        const char* what;
        int64_t expected;
    } cases[] = {
        {1, "abcabc", "c", 3}, {4, "abcabc", "c", 6}, {1, "abc", "d", 0}, {1, kMixed, "b", 3},
        {3, kMixed, "é", 4},   {1, "abc", "", 1},     {3, "abc", "", 3},  {4, "abc", "", 4},
        {5, "abc", "", 0},     {5, kMixed, "", 5},    {6, kMixed, "", 0}, {1, "", "", 0},
        {2, "", "", 0},        {5, "abc", "a", 0},    {4, "abc", "c", 0}, {1, "abc", "C", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(InStr(c.start, c.s, c.what), c.expected) << c.s << " / " << c.what;
    EXPECT_EQ(InStr("x–y", "y"), 3);
}

TEST(RtSubstrings, HugeLengthsStopAtTheEnds) {
    constexpr int64_t kHuge = INT64_MAX;
    EXPECT_EQ(Left(kMixed, kHuge), kMixed);
    EXPECT_EQ(Right(kMixed, kHuge), kMixed);
    EXPECT_EQ(Mid(kMixed, 2, kHuge), "–bé");
    EXPECT_EQ(Mid(kMixed, kHuge), "");
    EXPECT_EQ(Mid(kMixed, kHuge, kHuge), "");
    EXPECT_EQ(InStr(kHuge, kMixed, "a"), 0);
    EXPECT_EQ(InStr(kHuge, kMixed, ""), 0);
    EXPECT_EQ(ErrorNumberOf([] { Space(kHuge); }), errOverflow);
}

// Malformed UTF-8 (truncated, stray continuation, invalid lead bytes): each
// stray byte is one character, nothing reads past the end.
TEST(RtSubstrings, MalformedTextCountsStrayBytes) {
    const struct {
        std::string text;
        int64_t length;
        std::string left1, right1;
    } cases[] = {
        {"\xE2\x80", 2, "\xE2", "\x80"},  // en dash cut short
        {"a\x80"
         "b",
         3, "a", "b"},                                      // stray continuation
        {"\xC3", 1, "\xC3", "\xC3"},                        // lead byte at the end
        {"\xFF\xFEx", 3, "\xFF", "x"},                      // bytes that never lead
        {"\xF0\x9F\x98\x80!", 2, "\xF0\x9F\x98\x80", "!"},  // a valid 4-byte sequence
        {"\xE2\x80"
         "a",
         3, "\xE2", "a"},  // sequence broken by ASCII
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Len(c.text), c.length) << c.text;
        EXPECT_EQ(Left(c.text, 1), c.left1) << c.text;
        EXPECT_EQ(Right(c.text, 1), c.right1) << c.text;
        EXPECT_EQ(Left(c.text, c.length - 1) + Mid(c.text, c.length), c.text);
        EXPECT_EQ(Mid(c.text, 2, c.length), Right(c.text, c.length - 1)) << c.text;
        EXPECT_EQ(InStr(c.text, c.right1), c.length) << c.text;
        EXPECT_TRUE(Like(c.text, "*")) << c.text;
        EXPECT_EQ(Len(UCase(c.text)), c.length) << c.text;
    }
    EXPECT_EQ(UCase("\xE9t\xE9"), "\xE9T\xE9");  // Latin-1 bytes pass through
}

TEST(RtCase, MapsAsciiAndLatinLetters) {
    EXPECT_EQ(UCase("abc–xyzé1"), "ABC–XYZÉ1");
    EXPECT_EQ(LCase("ABC–XYZÉ1"), "abc–xyzé1");
    EXPECT_EQ(UCase("×÷ß"), "×÷ß");
}

TEST(RtSpaceReplace, BuildText) {
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(Space(0), "");
    EXPECT_EQ(Replace("a-b-c", "-", "–"), "a–b–c");
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abc", "abc", ""), "");
}

TEST(RtCharacterTests, DigitsAndClearedKeys) {
    for (char c : std::string_view("0123456789")) EXPECT_TRUE(IsDigit(c)) << c;
    for (char c : std::string_view("/:a \xD9")) EXPECT_FALSE(IsDigit(c)) << c;
    // A cleared key box reads "" or "0"; anything else, untrimmed, is a key.
    const struct {
        const char* text;
        bool cleared;
    } cases[] = {{"", true}, {"0", true}, {" 0", false}, {"00", false}, {"0.0", false}, {"O", false}, {"1", false}};
    for (const auto& c : cases) EXPECT_EQ(IsZeroOrEmpty(c.text), c.cleared) << '"' << c.text << '"';
}

TEST(RtLike, MatchesPatterns) {
    const struct {
        const char* s;
        const char* pattern;
        bool expected;
    } cases[] = {
        {"ISMB 200", "ISMB*", true},
        {"ISMB 200", "ismb*", false},
        {"a1", "?#", true},
        {"ab", "?#", false},
        {"–", "?", true},
        {"abc", "a*c", true},
        {"abcd", "a*c", false},
        {"", "*", true},
        {"", "?", false},
        {"b", "[a-c]", true},
        {"d", "[a-c]", false},
        {"d", "[!a-c]", true},
        {"-", "[a-]", true},
        {"*", "[*]", true},
        {"a*b", "a[*]b", true},
        {"aXbXc", "*X*X*", true},
        {"12", "##", true},
        {"123", "##", false},
        {"ab", "a[]b", true},
        {"mississippi", "*sip*", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Like(c.s, c.pattern), c.expected) << c.s << " Like " << c.pattern;
    EXPECT_EQ(ErrorNumberOf([] { Like("a", "[a"); }), errInvalidPattern);
    EXPECT_EQ(ErrorNumberOf([] { Like("a", "[z-a]"); }), errInvalidPattern);
}

}  // namespace
}  // namespace kalvo::rt
