#include <gtest/gtest.h>

#include <limits>

#include "runtime/error.h"
#include "runtime/msgbox.h"
#include "runtime/variant.h"
#include "support/error_number.h"

namespace kalvo::rt {
namespace {

using kalvo::testing::ErrorNumberOf;

TEST(RtVariant, KindsAndAccessors) {
    const struct {
        Variant value;
        VarType type;
    } cases[] = {
        {Variant(), VarType::Empty},           {Variant(Null), VarType::Null},
        {Variant(true), VarType::Boolean},     {Variant(int16_t{1}), VarType::Integer},
        {Variant(int32_t{1}), VarType::Long},  {Variant(1.0), VarType::Double},
        {Variant(Date{1.0}), VarType::Date},   {Variant("a"), VarType::String},
        {Variant(ErrorValue{xlErrNA}), VarType::Error}, {Variant::Nothing(), VarType::Object},
        {Variant(Array(1, 1)), VarType::Array},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.Type(), c.type) << DebugString(c.value);
    EXPECT_EQ(Variant(int32_t{5}).AsLong(), 5);
    EXPECT_EQ(ErrorNumberOf([] { Variant(int16_t{5}).AsLong(); }), errTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Variant("5").AsDouble(); }), errTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([] { Variant().AsArray(); }), errTypeMismatch);
    EXPECT_NE(Variant(int16_t{1}), Variant(int32_t{1}));  // identity includes the kind
}

TEST(RtArray, BoundsAndSubscripts) {
    Array a(2, 4);
    EXPECT_EQ(a.Dimensions(), 1);
    EXPECT_EQ(a.LBound(), 2);
    EXPECT_EQ(a.UBound(), 4);
    EXPECT_EQ(a.Size(), 3u);
    a.At(4) = "last";
    EXPECT_EQ(a.At(4), Variant("last"));
    for (int32_t bad : {1, 5}) EXPECT_EQ(ErrorNumberOf([&] { a.At(bad); }), errSubscript) << bad;
    EXPECT_EQ(ErrorNumberOf([&] { a.At(2, 1); }), errSubscript);
    EXPECT_EQ(ErrorNumberOf([&] { a.LBound(2); }), errSubscript);

    Array block(1, 3, 1, 2);
    EXPECT_EQ(block.Size(), 6u);
    EXPECT_EQ(block.UBound(2), 2);
    block.At(3, 2) = 7.0;
    EXPECT_EQ(block.At(3, 2), Variant(7.0));
    EXPECT_EQ(block.At(3, 1), Variant());
    EXPECT_EQ(ErrorNumberOf([&] { block.At(4, 1); }), errSubscript);
    EXPECT_EQ(ErrorNumberOf([&] { block.At(1, 0); }), errSubscript);
    EXPECT_EQ(ErrorNumberOf([&] { block.At(1); }), errSubscript);
    EXPECT_EQ(ErrorNumberOf([] { Array(3, 1); }), errSubscript);
    EXPECT_EQ(Array(1, 0).Size(), 0u);
}

// Bounds whose size would overflow (or wrap on a 32-bit build) raise 7
// instead of giving a short buffer that a later write runs past.
TEST(RtArray, HostileSizesRaiseOutOfMemory) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(ErrorNumberOf([] { Array(0, kMax, 0, kMax); }), errOutOfMemory);  // 2^31 x 2^31
    EXPECT_EQ(ErrorNumberOf([] { Array(kMin, kMax); }), errOutOfMemory);        // 2^32: 0 on 32 bits
    EXPECT_EQ(ErrorNumberOf([] { Array(1, 65536, 1, 65536); }), errOutOfMemory);
    EXPECT_EQ(ErrorNumberOf([] { Array(1, 0, 0, kMax); }), 0);  // no rows: nothing to hold
    Array fine(1, 500, 1, 40);
    fine.At(500, 40) = 1.0;
    EXPECT_EQ(fine.Size(), 20000u);
}

TEST(RtArray, CopiesDeepInsideVariants) {
    Variant original(Array(1, 2));
    Variant copy = original;
    copy.AsArray().At(1) = 5.0;
    EXPECT_EQ(original.AsArray().At(1), Variant());
    EXPECT_NE(original, copy);
    original.AsArray().At(1) = 5.0;
    EXPECT_EQ(original, copy);
}

TEST(RtDebugString, NamesKindAndValue) {
    EXPECT_EQ(DebugString(Variant()), "Empty");
    EXPECT_EQ(DebugString(Variant(0.1 + 0.2)), "Double(0.30000000000000004)");
    EXPECT_EQ(DebugString(Variant("a\"b")), "String(\"a\"\"b\")");
    EXPECT_EQ(DebugString(Variant(ErrorValue{xlErrNA})), "Error(2042)");
    EXPECT_EQ(DebugString(Variant(Date{0.5})), "Date(12:00:00 = 0.5)");
    EXPECT_EQ(DebugString(Variant(Date{1e10})), "Date(10000000000)");  // out of range: no error
    Array a(1, 2);
    a.At(2) = int16_t{3};
    EXPECT_EQ(DebugString(Variant(a)), "Array(1 To 2){Empty, Integer(3)}");
}

TEST(RtError, CarriesStandardDescriptions) {
    const struct {
        int32_t number;
        const char* text;
    } cases[] = {
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {91, "Object variable or With block variable not set"},
        {94, "Invalid use of Null"},
        {424, "Object required"},
        {438, "Object doesn't support this property or method"},
        {1004, "Application-defined or object-defined error"},
        {vbObjectError + 513, "Application-defined or object-defined error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultDescription(c.number), c.text);
        EXPECT_EQ(Error(c.number).Description(), c.text);
    }
    EXPECT_EQ(Error(1004, "Own").Description(), "Own");
}

class RtErrTest : public ::testing::Test {
protected:
    void SetUp() override { Err().Clear(); }
};

TEST_F(RtErrTest, StepRecordsAndSwallows) {
    int after = 0;
    EXPECT_FALSE(Step([] { throw Error(errDivByZero); }));
    EXPECT_TRUE(Step([&] { after = 1; }));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Err().Number(), errDivByZero);  // a later good step leaves Err alone
    EXPECT_EQ(Err().Description(), "Division by zero");
    Err().Clear();
    EXPECT_EQ(Err().Number(), 0);
    EXPECT_EQ(Err().Description(), "");
}

TEST_F(RtErrTest, TestOrMetCountsAFailingTestAsMet) {
    EXPECT_TRUE(TestOrMet([]() -> bool { throw Error(errTypeMismatch); }));
    EXPECT_EQ(Err().Number(), errTypeMismatch);
    EXPECT_FALSE(TestOrMet([] { return false; }));
}

TEST_F(RtErrTest, RaiseThrowsAndRecords) {
    EXPECT_EQ(ErrorNumberOf([] { Err().Raise(vbObjectError + 1, "Unknown table"); }), vbObjectError + 1);
    EXPECT_EQ(Err().Description(), "Unknown table");
    EXPECT_EQ(ErrorNumberOf([] { Err().Raise(errOverflow); }), errOverflow);
    EXPECT_EQ(Err().Description(), "Overflow");
}

// The numbers travel to the host and into the message log: pin them.
TEST(RtMsgBox, StyleAndAnswerCodes) {
    const struct {
        int32_t constant, number;
    } cases[] = {
        {kStyleInfo, 64},         {kStyleExcl, 48},         {kStyleCrit, 16},
        {kStyleOkCancelInfo, 65}, {kStyleOkCancelExcl, 49}, {kStyleOkCancelCrit, 17},
        {kStyleYesNoCancelQuest, 35}, {kStyleYesNoQuest, 36}, {kStyleYesNoExclDefaultNo, 308},
        {vbOK, 1},                {vbCancel, 2},            {vbYes, 6},               {vbNo, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(c.constant, c.number);
}

TEST(RtMsgBox, DefaultAnswerFollowsTheDefaultButton) {
    const struct {
        int32_t style;
        int32_t answer;
    } cases[] = {
        {vbOKOnly, vbOK},          {kStyleInfo, vbOK},        {kStyleOkCancelExcl, vbOK},
        {2, vbAbort},              {kStyleYesNoCancelQuest, vbYes}, {kStyleYesNoQuest, vbYes},
        {5, vbRetry},              {kStyleYesNoExclDefaultNo, vbNo}, {1 + 256, vbCancel},
        {3 + 512, vbCancel},       {2 + 512, vbIgnore},       {4 + 512, vbYes},
        {0 + 256, vbOK},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultAnswer(c.style), c.answer) << c.style;
}

}  // namespace
}  // namespace kalvo::rt
