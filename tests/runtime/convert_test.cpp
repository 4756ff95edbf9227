/*
 * Checks the runtime's conversions between variants, text and numbers against the language's
 * rules. CStr prints Doubles with 15 significant digits and switches to E notation below 0.0001
 * and from 1E+15 up. The strict conversions CDbl, CInt, CLng, CBool, CDate and Int raise numbered
 * errors on text that is no number, while Val reads only a leading number. Errors are caught
 * through ErrorNumberOf, which gives the raised number, or 0 when nothing raised. One comma rule
 * is checked across every conversion at once, and a seeded random round trip checks that CStr and
 * CDbl agree to 15 digits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "runtime/convert.h"
#include "runtime/datetime.h"
#include "support/error_number.h"

namespace kalvo::rt {
namespace {

using kalvo::testing::ErrorNumberOf;

// Pairs a value with the exact text CStr must give; a braced Double, bool or string literal
// becomes the Variant field through an implicit constructor.
struct CStrCase {
    Variant value;
    const char* expected;
};

TEST(RtCStr, PrintsValuesAsTheLanguageDoes) {
    // Doubles round to 15 significant digits before printing, so 0.1 + 0.2 shows as 0.3, 2/3 ends
    // in 7 and -0.0 loses its sign. A Date prints the date alone when its fraction is zero and the
    // time alone when its whole part is zero. Before the epoch, the whole part -1 of -1.25 names
    // 1899-12-29 while the fraction 0.25 still reads forward as 06:00.
    const CStrCase cases[] = {
        {0.1 + 0.2, "0.3"},
        {415.0, "415"},
        {-415.25, "-415.25"},
        {-0.0, "0"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e15, "1.5E+15"},
        {-2.5e20, "-2.5E+20"},
        {1e100, "1E+100"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {-1.5e-7, "-1.5E-07"},
        {9.8 * 4.5 * 3, "132.3"},
        {999999999999999.4, "999999999999999"},
        {999999999999999.9, "1E+15"},  // rounds up to 16 digits: E notation
        {0.000099999999999999999, "0.0001"},
        {0.00009999999999999, "9.999999999999E-05"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {true, "True"},
        {false, "False"},
        {Variant(), ""},
        {Variant(int16_t{-32768}), "-32768"},
        {Variant(int32_t{2147483647}), "2147483647"},
        {"text", "text"},
        {Date{46369.0}, "2026-12-13"},
        {Date{46369.0 + (14 * 60 + 5) / 1440.0}, "2026-12-13 14:05:00"},
        {Date{(14 * 60 + 5) / 1440.0}, "14:05:00"},
        {Date{0.0}, "00:00:00"},
        {Date{-1.25}, "1899-12-29 06:00:00"},
    };
    // DebugString names the value's kind in a failure, since values of different kinds can print
    // alike.
    for (const CStrCase& c : cases) EXPECT_EQ(CStr(c.value), c.expected) << DebugString(c.value);
}

TEST(RtCStr, RaisesForValuesWithoutText) {
    // Error values, Nothing and arrays have no text form and raise a type mismatch, while Null
    // raises its own invalid-use error.
    EXPECT_EQ(ErrorNumberOf([] { CStr(Variant(ErrorValue{xlErrNA})); }), errTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { CStr(Variant(Null)); }), errInvalidNull);
    EXPECT_EQ(ErrorNumberOf([] { CStr(Variant::Nothing()); }), errTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { CStr(Variant(Array(1, 2))); }), errTypeMismatch);
    // The language has no infinities or NaNs: one left by C++ arithmetic overflows.
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        // Checked through both the double overload and a Variant, so each path rejects the value.
        EXPECT_EQ(ErrorNumberOf([&] { CStr(bad); }), errOverflow) << bad;
        EXPECT_EQ(ErrorNumberOf([&] { CStr(Variant(bad)); }), errOverflow) << bad;
    }
}

// Pairs a value with the Double that the strict conversions must return for it.
struct NumberCase {
    Variant value;
    double expected;
};

TEST(RtCDbl, ConvertsNumericTextAndValues) {
    // Blanks around the text and thousands commas are dropped, and D works as an exponent letter
    // like E. &H and &O read hex and octal, &HFFFF reads as the signed 16-bit value -1 while
    // &H10000 is 65536. A blank may follow the sign, True and False read as -1 and 0 in any case,
    // and 1e-400 underflows to zero rather than raising.
    const NumberCase cases[] = {
        {" 1,234.5 ", 1234.5}, {"12", 12.0},     {"-3.5", -3.5},    {"+.5", 0.5},    {"1e3", 1000.0},
        {"1.5E-2", 0.015},     {"2D2", 200.0},   {"&H1F", 31.0},    {"&HFFFF", -1.0}, {"&H10000", 65536.0},
        {"&O17", 15.0},        {"- 5", -5.0},    {"True", -1.0},    {"false", 0.0},  {Variant(), 0.0},
        {true, -1.0},          {false, 0.0},     {Variant(int16_t{7}), 7.0},        {Date{2.5}, 2.5},
        {"1e-400", 0.0},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(CDbl(c.value), c.expected) << DebugString(c.value);
}

TEST(RtCDbl, RaisesForTextThatIsNotANumber) {
    // Trailing letters, empty or blank text, a currency sign, a second point, a bare exponent,
    // point or sign, a comma outside a thousands group and an inner blank all make the text no
    // number.
    const char* const notNumbers[] = {"12abc", "", "  ", "abc", "$1", "1.2.3", "1e", ".", "-", "1,", ",1", "1 2"};
    for (const char* text : notNumbers)
        EXPECT_EQ(ErrorNumberOf([&] { CDbl(text); }), errTypeMismatch) << text;
    EXPECT_EQ(ErrorNumberOf([] { CDbl(Variant(Null)); }), errInvalidNull);
    EXPECT_EQ(ErrorNumberOf([] { CDbl(Variant(ErrorValue{xlErrValue})); }), errTypeMismatch);
    // Unlike the underflow to zero above, a magnitude past the Double range raises an overflow.
    EXPECT_EQ(ErrorNumberOf([] { CDbl("1e400"); }), errOverflow);
}

// One row for CInt or CLng: raises holds the expected error number, or 0 when the conversion must
// succeed.
struct IntegerCase {
    Variant value;
    int32_t expected;  // 0 with raises set when an error is expected
    int32_t raises;
};

TEST(RtCInt, RoundsHalfToEvenWithinSixteenBits) {
    // Halves round to the even neighbour before the range check, so 32766.5 gives 32766 and
    // -32768.5 gives -32768, both in range. 32767.5 rounds to 32768 and -32768.6 to -32769, and
    // both overflow, as do NaN and infinity; Empty reads as 0.
    const IntegerCase cases[] = {
        {"2.5", 2, 0},     {"3.5", 4, 0},      {-2.5, -2, 0},      {-3.5, -4, 0},     {2.4999, 2, 0},
        {0.5, 0, 0},       {1.5, 2, 0},        {-0.5, 0, 0},       {-1.5, -2, 0},     {-0.0, 0, 0},
        {32766.5, 32766, 0}, {-32768.5, -32768, 0}, {" 12.5 ", 12, 0}, {"1,5", 0, errTypeMismatch},
        {std::numeric_limits<double>::quiet_NaN(), 0, errOverflow},
        {std::numeric_limits<double>::infinity(), 0, errOverflow},
        {32767.0, 32767, 0}, {-32768.4, -32768, 0}, {32767.5, 0, errOverflow}, {"40000", 0, errOverflow},
        {-32768.6, 0, errOverflow}, {true, -1, 0}, {Variant(), 0, 0}, {"abc", 0, errTypeMismatch},
        {Variant(Null), 0, errInvalidNull},
    };
    for (const IntegerCase& c : cases) {
        // Stays 0 when the call raises, which is why every failing row expects 0.
        int32_t got = 0;
        EXPECT_EQ(ErrorNumberOf([&] { got = CInt(c.value); }), c.raises) << DebugString(c.value);
        EXPECT_EQ(got, c.expected) << DebugString(c.value);
    }
}

TEST(RtCLng, RoundsHalfToEvenWithinThirtyTwoBits) {
    // The same half-to-even rule at 32 bits: -2147483648.5 rounds to the even -2147483648 and
    // fits, while 2147483647.5 rounds to 2147483648 and overflows. The minimum is written as
    // -2147483647 - 1 because 2147483648 alone is no int literal.
    const IntegerCase cases[] = {
        {"40000", 40000, 0},        {0.5, 0, 0},       {1.5, 2, 0},      {-1.5, -2, 0},
        {2.5, 2, 0},                {-0.5, 0, 0},      {32767.5, 32768, 0},
        {-2147483648.5, -2147483647 - 1, 0}, {-2147483648.6, 0, errOverflow},
        {2147483647.4, 2147483647, 0}, {-2147483648.0, -2147483647 - 1, 0},
        {2147483647.5, 0, errOverflow}, {-2147483649.0, 0, errOverflow}, {"1,000,000", 1000000, 0},
    };
    for (const IntegerCase& c : cases) {
        int32_t got = 0;
        EXPECT_EQ(ErrorNumberOf([&] { got = CLng(c.value); }), c.raises) << DebugString(c.value);
        EXPECT_EQ(got, c.expected) << DebugString(c.value);
    }
}

TEST(RtCBool, AcceptsWordsAndNumbers) {
    struct Case {
        Variant value;
        bool expected;
    };
    // Any nonzero number is True, including -0.5 and the text 2 inside blanks; words other than
    // True and False, and empty text, raise a type mismatch.
    const Case cases[] = {
        {"True", true}, {"false", false}, {"TRUE", true}, {Variant(), false}, {"0", false},
        {" 2 ", true},  {0.0, false},     {-0.5, true},   {Variant(int32_t{3}), true},
    };
    for (const Case& c : cases) EXPECT_EQ(CBool(c.value), c.expected) << DebugString(c.value);
    EXPECT_EQ(ErrorNumberOf([] { CBool("yes"); }), errTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { CBool(""); }), errTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { CBool(Variant(Null)); }), errInvalidNull);
}

TEST(RtCDate, ConvertsSerialsAndIsoText) {
    // A serial passes through unchanged; ISO text gives the day serial plus the time fraction, and
    // a time alone gives just the fraction. An impossible day raises a type mismatch, while a
    // serial beyond the date range overflows.
    EXPECT_EQ(CDate(46369.5).serial, 46369.5);
    EXPECT_EQ(CDate("2026-12-13").serial, 46369.0);
    EXPECT_EQ(CDate("2026-12-13 12:00").serial, 46369.5);
    EXPECT_EQ(CDate("06:00:00").serial, 0.25);
    EXPECT_EQ(ErrorNumberOf([] { CDate("2026-02-30"); }), errTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { CDate("soon"); }), errTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { CDate(1e10); }), errOverflow);
}

TEST(RtVal, ReadsTheLeadingNumber) {
    // Val stops at the first character that cannot continue the number and returns 0 when none
    // leads, yet skips blanks, tabs and newlines, so " 1 6" reads 16. A comma off the thousands
    // rule, as in 1,5, makes the whole reading 0 rather than stopping at 1, and a second sign or a
    // bare &H also reads 0.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"12abc", 12.0}, {" 1 6", 16.0}, {"abc", 0.0},   {"1.5e2x", 150.0}, {"&H1F", 31.0},
        {"-3.7", -3.7},  {"1,000", 1000.0}, {"", 0.0},      {"1e", 1.0},       {"--5", 0.0},
        {"12.5 ", 12.5}, {"1,5", 0.0},   {"- 2", -2.0},  {"&H", 0.0},       {"1e-400", 0.0},
        {".5.5", 0.5},   {"\t7\n", 7.0}, {"&HFFFF", -1.0}, {"&o10", 8.0},   {"1.2.3", 1.2},
    };
    for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.expected) << c.text;
    // Val also takes a Variant and a std::string, and Null raises there as in the strict
    // conversions.
    EXPECT_EQ(Val(Variant(2.5)), 2.5);
    EXPECT_EQ(Val(std::string("42 m")), 42.0);
    EXPECT_EQ(ErrorNumberOf([] { Val(Variant(Null)); }), errInvalidNull);
}

TEST(RtIntFix, FloorAndTruncateKeepingTheKind) {
    // Int floors and Fix truncates, so they differ only for negatives. The result keeps the
    // argument's kind: Integer, Long and Date stay as they are, text becomes a Double, True
    // becomes Integer -1, Empty becomes Integer 0, and Null passes through.
    EXPECT_EQ(Int(-2.5), -3.0);
    EXPECT_EQ(Fix(-2.5), -2.0);
    EXPECT_EQ(Int(Variant(2.7)), Variant(2.0));
    EXPECT_EQ(Fix(Variant(-2.7)), Variant(-2.0));
    EXPECT_EQ(Int(Variant(int16_t{5})), Variant(int16_t{5}));
    EXPECT_EQ(Int(Variant(int32_t{5})), Variant(int32_t{5}));
    EXPECT_EQ(Int(Variant("-1.5")), Variant(-2.0));
    EXPECT_EQ(Int(Variant(true)), Variant(int16_t{-1}));
    EXPECT_EQ(Int(Variant()), Variant(int16_t{0}));
    EXPECT_EQ(Int(Variant(Date{46369.75})), Variant(Date{46369.0}));
    EXPECT_TRUE(Int(Variant(Null)).IsNull());
    EXPECT_EQ(ErrorNumberOf([] { Fix(Variant(ErrorValue{xlErrNA})); }), errTypeMismatch);
}

TEST(RtIsNumeric, NumbersAndNumericText) {
    // Empty counts as numeric but empty text does not; Null, errors and Nothing are not numeric.
    const struct {
        Variant value;
        bool expected;
    } cases[] = {
        {"1e3", true},   {"", false},      {" 12 ", true}, {"12abc", false}, {Variant(), true},
        {"$1", false},   {"1,234.5", true}, {"&H1F", true}, {3.0, true},     {true, true},
        {Variant(Null), false}, {Variant(ErrorValue{xlErrNA}), false}, {Variant::Nothing(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNumeric(c.value), c.expected) << DebugString(c.value);
}

// One rule for a comma in every conversion: it separates thousands in the
// whole part, or the text is no number, never a different number.
struct CommaCase {
    const char* text;
    std::optional<double> number;  // what the strict conversions read; nullopt: no number
    double val;                    // what Val reads
};

TEST(RtCommas, OneRuleInEveryConversion) {
    // A comma must follow one to three leading digits, not starting with 0, and be followed by
    // exactly three digits before the next comma, point, exponent or end, so 2,50, 0,250, 1234,567
    // and 1,2345 break it. Where a comma breaks the rule Val reads 0, not the digits before it.
    // Val still stops 1,250abc at the letter, and reads 1, 250 as 1250 because it skips the blank
    // that the strict conversions reject.
    const CommaCase cases[] = {
        {"2,5", std::nullopt, 0.0},          {"1,250", 1250.0, 1250.0},
        {"1,250,000", 1250000.0, 1250000.0}, {"12,500.5", 12500.5, 12500.5},
        {"1,2,3", std::nullopt, 0.0},        {",5", std::nullopt, 0.0},
        {"5,", std::nullopt, 0.0},           {"2,50", std::nullopt, 0.0},
        {"abc", std::nullopt, 0.0},          {"0,250", std::nullopt, 0.0},
        {"-1,250", -1250.0, -1250.0},        {" 999,999 ", 999999.0, 999999.0},
        {"1,250e3", 1250000.0, 1250000.0},   {"1234,567", std::nullopt, 0.0},
        {"1,2345", std::nullopt, 0.0},       {"1,,250", std::nullopt, 0.0},
        {"2.5,3", std::nullopt, 0.0},        {"1.250,5", std::nullopt, 0.0},
        {"1,250abc", std::nullopt, 1250.0},  {"2,5abc", std::nullopt, 0.0},
        {"12abc,5", std::nullopt, 12.0},     {"1, 250", std::nullopt, 1250.0},
    };
    for (const CommaCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Variant text(c.text);
        // Read both from the char pointer and from a Variant holding the same text, so both
        // overloads keep the rule.
        EXPECT_EQ(Val(c.text), c.val);
        EXPECT_EQ(Val(text), c.val);
        EXPECT_EQ(IsNumeric(text), c.number.has_value());
        // Text that is no number: the strict conversions raise a type mismatch.
        const int32_t raises = c.number ? 0 : errTypeMismatch;
        // Each result starts at 0 so that a raising call leaves the value the row expects.
        double d = 0.0;
        EXPECT_EQ(ErrorNumberOf([&] { d = CDbl(text); }), raises);
        EXPECT_EQ(d, c.number.value_or(0.0));
        int32_t l = 0;
        EXPECT_EQ(ErrorNumberOf([&] { l = CLng(text); }), raises);
        // std::nearbyint in the default rounding mode rounds halves to even like CLng, so 12,500.5
        // expects 12500.
        EXPECT_EQ(l, std::nearbyint(c.number.value_or(0.0)));
        // CInt holds only 16 bits, so the 999,999 row and larger rows must overflow even though
        // their text is a number.
        const bool fitsInteger = !c.number || std::fabs(*c.number) <= 32767.0;
        int16_t i = 0;
        EXPECT_EQ(ErrorNumberOf([&] { i = CInt(text); }), fitsInteger ? raises : errOverflow);
        EXPECT_EQ(i, fitsInteger ? std::nearbyint(c.number.value_or(0.0)) : 0.0);
        bool b = false;
        EXPECT_EQ(ErrorNumberOf([&] { b = CBool(text); }), raises);
        EXPECT_EQ(b, c.number.value_or(0.0) != 0.0);
        Variant floor;
        EXPECT_EQ(ErrorNumberOf([&] { floor = Int(text); }), raises);
        // Int on numeric text returns the floor as a Double, compared as a Variant of that Double.
        if (c.number) {
            EXPECT_EQ(floor, Variant(std::floor(*c.number)));
        }
        // Text that reads as a number formats as that day; other text as it is.
        EXPECT_EQ(Format(text, "yyyy-mm-dd"), c.number ? Format(Date{*c.number}, "yyyy-mm-dd") : c.text);
    }
}

// A text that is no number only because of a comma, which the rows keep as
// typed and never weigh: the commas are what stands between it and a number.
TEST(RtCommas, NumberButForAComma) {
    // True only for text that the comma rule rejects but that reads as a number once its commas
    // are dropped, as 2,5 or 1,,250. 1,250 is already a number, and 2,5abc, 1, 250 or abc,5 are
    // still no number without their commas.
    const struct {
        const char* text;
        bool butForComma;
    } cases[] = {
        {"2,5", true},    {"0,250", true}, {"2,", true},     {",5", true},     {"1,2,3", true},
        {"12,5", true},   {" 2,5 ", true}, {"2.5,3", true},  {"1,,250", true}, {"-2,5", true},
        {"1,250", false}, {"2.5", false},  {"12abc", false}, {"abc", false},   {"2,5abc", false},
        {"", false},      {",", false},    {"abc,5", false}, {"1e400", false}, {"1, 250", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNumberButForComma(c.text), c.butForComma) << c.text;
}

TEST(RtSameText, ComparesTextFormsExactly) {
    // Compares CStr forms exactly, case and blanks included. A value without a text form, such as
    // an error, Null or Nothing, never matches, not even another equal error value.
    EXPECT_TRUE(SameText(Variant(12.0), "12"));
    EXPECT_TRUE(SameText(Variant(int32_t{12}), std::string("12")));
    EXPECT_FALSE(SameText(Variant("abc"), "ABC"));
    EXPECT_FALSE(SameText(Variant(" abc"), "abc"));
    EXPECT_TRUE(SameText(Variant(), ""));
    EXPECT_TRUE(SameText(Variant(true), "True"));
    EXPECT_FALSE(SameText(Variant(ErrorValue{xlErrNA}), "#N/A"));
    EXPECT_FALSE(SameText(Variant(ErrorValue{xlErrNA}), ""));
    EXPECT_FALSE(SameText(Variant(Null), ""));
    EXPECT_FALSE(SameText(Variant::Nothing(), ""));
    EXPECT_TRUE(SameText(Variant(0.1 + 0.2), Variant("0.3")));
    EXPECT_FALSE(SameText(Variant(ErrorValue{xlErrNA}), Variant(ErrorValue{xlErrNA})));
}

TEST(RtTypeQueries, ReportKinds) {
    EXPECT_TRUE(IsEmpty(Variant()));
    EXPECT_TRUE(IsNull(Variant(Null)));
    EXPECT_TRUE(IsError(Variant(ErrorValue{xlErrValue})));
    EXPECT_TRUE(IsObject(Variant::Nothing()));
    EXPECT_TRUE(IsArray(Variant(Array(0, 1))));
    EXPECT_EQ(VarTypeOf(Variant("x")), VarType::String);
}

// Converting the text form back gives the Double rounded to 15 significant
// digits, and printing that again gives the same text.
void ExpectRoundTrip(double x) {
    std::string text = CStr(x);
    char expected[40];
    // %.14e gives one digit before the point and 14 after, that is 15 significant digits, and
    // strtod turns that back into the Double that CDbl must return.
    std::snprintf(expected, sizeof expected, "%.14e", x);
    EXPECT_EQ(CDbl(text), std::strtod(expected, nullptr)) << text;
    // Printing the read-back Double again must give the same text, so the 15-digit rounding is
    // stable.
    EXPECT_EQ(CStr(CDbl(text)), text);
}

TEST(RtCStrCDbl, RoundTripKeepsFifteenDigits) {
    // A fixed seed keeps the random values the same on every run.
    std::mt19937_64 gen(20261213);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    std::uniform_int_distribution<int64_t> whole(-999999999999999, 999999999999999);
    // exponent % 31 keeps the powers between 1e-30 and 1e30, around both E-notation thresholds.
    // The next loop spans up to 1e300 either way, and the third uses whole numbers of up to 15
    // digits.
    for (int i = 0; i < 4000; ++i) ExpectRoundTrip(mantissa(gen) * std::pow(10.0, exponent(gen) % 31));
    for (int i = 0; i < 2000; ++i) ExpectRoundTrip(mantissa(gen) * std::pow(10.0, exponent(gen)));
    for (int i = 0; i < 1000; ++i) ExpectRoundTrip(static_cast<double>(whole(gen)));
    // Edges include both E-notation thresholds, a value just below 0.0001, and the smallest normal
    // and smallest subnormal Double.
    const double edges[] = {0.0, -0.0, 1e15, 1e15 - 1, 0.0001, 0.000099999999999999, 1e-5,
                            std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min()};
    for (double x : edges) ExpectRoundTrip(x);
}

}  // namespace
}  // namespace kalvo::rt
