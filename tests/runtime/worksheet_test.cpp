#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "runtime/convert.h"
#include "runtime/worksheet.h"
#include "support/error_number.h"

namespace kalvo::rt {
namespace {

using kalvo::testing::ErrorNumberOf;

constexpr double kMaxDouble = std::numeric_limits<double>::max();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(RtCeiling, RoundsUpOnTheFifteenDigitQuotient) {
    const struct {
        double x, s, expected;
    } cases[] = {
        {1.11, 0.01, 1.11},   {0.07, 0.01, 0.07},         {78.54, 0.01, 78.54},  {1.111, 0.01, 1.12},
        {-2.345, 0.01, -2.34}, {16.5, 1, 17},             {9.8 * 4.5 * 3, 0.01, 132.3},
        {5.0, 0, 0},          {0.226, 0.01, 0.23},        {1.808, 0.01, 1.81},   {1.408, 0.01, 1.41},
        {0.1 + 0.2, 0.1, 0.3}, {-0.004, 0.01, 0},         {16, 1, 16},           {1.9166666666666667, 1, 2},
        {2.5, -1, 3},         {1234.5678, 0.001, 1234.568},
        // A quotient beyond the double range: x is already a multiple of s.
        {1e307, 0.01, 1e307}, {-1e307, 1e-10, -1e307},    {kMaxDouble, 0.5, kMaxDouble},
    };
    for (const auto& c : cases) {
        double got = wsf::Ceiling(c.x, c.s);
        EXPECT_EQ(got, c.expected) << c.x << " / " << c.s;
        EXPECT_FALSE(std::signbit(got) && got == 0) << "no negative zero for " << c.x;
    }
}

TEST(RtCeiling, NonFiniteArgumentsAreRefused) {
    for (double bad : {kInfinity, -kInfinity, kNaN}) {
        EXPECT_EQ(ErrorNumberOf([&] { wsf::Ceiling(bad, 0.01); }), errHostRefused) << bad;
        EXPECT_EQ(ErrorNumberOf([&] { wsf::Ceiling(1.0, bad); }), errHostRefused) << bad;
    }
}

TEST(RtCeiling, ResultPrintsAsTheDecimal) {
    // Products of the row calculators: the shown text is the rounded figure.
    for (int cents = 1; cents < 20000; ++cents) {
        double x = cents / 100.0;
        ASSERT_EQ(wsf::Ceiling(x, 0.01), x) << x;
        ASSERT_EQ(CStr(wsf::Ceiling(x * 3 / 3, 0.01)), CStr(x)) << x;
    }
}

TEST(RtPi, IsTheDoubleNearestPi) { EXPECT_EQ(CStr(wsf::Pi()), "3.14159265358979"); }

TEST(RtMax, IgnoresTextAndEmpty) {
    EXPECT_EQ(wsf::Max({Variant(3.0), Variant("99"), Variant(), Variant(int16_t{7})}), 7.0);
    EXPECT_EQ(wsf::Max({Variant(-3.0), Variant(-1.5)}), -1.5);
    EXPECT_EQ(wsf::Max({Variant("a"), Variant()}), 0.0);
    EXPECT_EQ(wsf::Max({}), 0.0);
    Array block(1, 2, 1, 2);
    block.At(1, 1) = 4.0;
    block.At(2, 2) = "100";
    block.At(1, 2) = true;
    EXPECT_EQ(wsf::Max({Variant(block), Variant(2.0)}), 4.0);
    EXPECT_EQ(ErrorNumberOf([] { wsf::Max({Variant(1.0), Variant(ErrorValue{xlErrNA})}); }), errHostRefused);
}

TEST(RtFixed, RoundsTheDecimalFormHalfAwayFromZero) {
    const struct {
        double x;
        int decimals;
        bool noCommas;
        const char* expected;
    } cases[] = {
        {1234.567, 2, false, "1,234.57"},  {-0.005, 2, false, "-0.01"},     {2.675, 2, false, "2.68"},
        {1234.567, 0, false, "1,235"},     {1234.567, 2, true, "1234.57"},  {0.0, 2, false, "0.00"},
        {-0.001, 2, false, "0.00"},        {999.995, 2, false, "1,000.00"}, {1234567.891, 1, false, "1,234,567.9"},
        {1234.567, -2, false, "1,200"},    {49.0, -2, false, "0"},          {0.5, 0, false, "1"},
        {-2.5, 0, false, "-3"},            {123.0, 4, false, "123.0000"},   {0.000123, 5, false, "0.00012"},
        {1e20, 0, false, "100,000,000,000,000,000,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(wsf::Fixed(c.x, c.decimals, c.noCommas), c.expected) << c.x;
}

TEST(RtFixed, DecimalsAsADoubleAreTruncated) {
    const struct {
        double x, decimals;
        const char* expected;
    } cases[] = {
        {2500.04, 1.0, "2,500.0"}, {1.26, 1.9, "1.3"}, {1234.5, -1.9, "1,230"},
        {1234.5, -2.5, "1,200"},   {1e-5, -1e300, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(wsf::Fixed(c.x, c.decimals), c.expected) << c.x << " / " << c.decimals;
    EXPECT_EQ(wsf::Fixed(1e-5, INT_MIN), "0");  // far left of a tiny number: no overflow
    EXPECT_EQ(ErrorNumberOf([] { wsf::Fixed(1.0, 128.0); }), errHostRefused);
    EXPECT_EQ(ErrorNumberOf([] { wsf::Fixed(1.0, 127.5); }), 0);
    for (double bad : {kInfinity, kNaN}) {
        EXPECT_EQ(ErrorNumberOf([&] { wsf::Fixed(bad, 2); }), errHostRefused) << bad;
        EXPECT_EQ(ErrorNumberOf([&] { wsf::Fixed(1.0, bad); }), errHostRefused) << bad;
    }
}

TEST(RtMatch, FindsTextFormsIgnoringCase) {
    Array list(0, 3);
    list.At(0) = "ISMB 100";
    list.At(1) = Variant(ErrorValue{xlErrNA});
    list.At(2) = 200.0;
    list.At(3) = "ismb 300";
    EXPECT_EQ(wsf::Match("ismb 100", list), Variant(int32_t{1}));
    EXPECT_EQ(wsf::Match("ISMB 300", list), Variant(int32_t{4}));
    EXPECT_EQ(wsf::Match(Variant(int32_t{200}), list), Variant(int32_t{3}));
    EXPECT_EQ(wsf::Match("200", list), Variant(int32_t{3}));
    EXPECT_EQ(wsf::Match("ISMB*", list), Variant(ErrorValue{xlErrNA}));
    EXPECT_EQ(wsf::Match("#N/A", list), Variant(ErrorValue{xlErrNA}));
    EXPECT_EQ(wsf::Match(Variant(ErrorValue{xlErrValue}), list), Variant(ErrorValue{xlErrValue}));
}

TEST(RtMatch, WalksOneRowOrOneColumnBlocks) {
    Array column(1, 3, 1, 1);
    column.At(3, 1) = "x";
    EXPECT_EQ(wsf::Match("X", column), Variant(int32_t{3}));
    Array row(1, 1, 1, 3);
    row.At(1, 2) = "x";
    EXPECT_EQ(wsf::Match("x", row), Variant(int32_t{2}));
    // Blank cells between the blocks of a catalogue row never match, not even a
    // blank profile.
    Array blocks(1, 1, 1, 4);
    blocks.At(1, 1) = "ISMB";
    blocks.At(1, 3) = "";
    blocks.At(1, 4) = "ISMC";
    for (const Variant& blank : {Variant(), Variant("")})
        EXPECT_EQ(wsf::Match(blank, blocks), Variant(ErrorValue{xlErrNA})) << DebugString(blank);
    EXPECT_EQ(wsf::Match("ismc", blocks), Variant(int32_t{4}));
    Array square(1, 2, 1, 2);
    square.At(1, 1) = "x";
    EXPECT_EQ(wsf::Match("x", square), Variant(ErrorValue{xlErrNA}));
}

}  // namespace
}  // namespace kalvo::rt
