/*
 * Checks the runtime's date serials, where a Date holds a Double of days since 1899-12-30 with the
 * time as the day's fraction. It covers building serials with DateSerial and TimeSerial, parsing
 * times, splitting serials into parts, date arithmetic, Format patterns and the settable clock
 * behind Now and Today. A serial is shown only between year 100 and the last second of 9999;
 * outside that range CStr and Format overflow.
 */
#include <gtest/gtest.h>

#include "runtime/convert.h"
#include "runtime/datetime.h"
#include "support/error_number.h"

namespace kalvo::rt {
namespace {

using kalvo::testing::ErrorNumberOf;

// 2026-12-13 14:05:09, a Sunday.
const Date kStamp = Date{DateSerial(2026, 12, 13).serial + TimeSerial(14, 5, 9).serial};

TEST(RtDateSerial, CountsDaysFromTheEpoch) {
    // Months and days out of range roll over: month 13 is January of the next year, month 0 the
    // December before, and day 0 the last day of the previous month. 2025-02-29 becomes March 1,
    // the two-digit years 24 and 99 land in 2024 and 1999 while 100 stays year 100, and 1900-01-01
    // is 2 because 1900 has no February 29.
    const struct {
        int y, m, d;
        double serial;
    } cases[] = {
        {1899, 12, 30, 0},   {1900, 1, 1, 2},     {2026, 12, 13, 46369}, {2026, 13, 1, 46388},
        {2026, 0, 1, 45992}, {2026, 3, 0, 46081}, {2026, 1, 32, 46054},  {2026, 1, -1, 46021},
        {24, 2, 29, 45351},  {99, 1, 1, 36161},   {1899, 12, 29, -1},    {2024, 2, 29, 45351},
        {100, 1, 1, -657434}, {9999, 12, 31, 2958465}, {2025, 2, 29, 45717},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateSerial(c.y, c.m, c.d).serial, c.serial) << c.y << "-" << c.m << "-" << c.d;
    // Years past 9999 or below 0 raise an invalid call rather than rolling over.
    for (int year : {10000, -1, 99999})
        EXPECT_EQ(ErrorNumberOf([&] { DateSerial(year, 1, 1); }), errInvalidCall) << year;
}

TEST(RtTimeSerial, IsAFractionOfADay) {
    EXPECT_EQ(TimeSerial(0, 0, 1).serial, 1.0 / 86400);
    EXPECT_EQ(TimeSerial(12, 0, 0).serial, 0.5);
    // Minutes and hours past their range carry into hours and days.
    EXPECT_EQ(TimeSerial(0, 90, 0).serial, 1.5 / 24);
    EXPECT_EQ(TimeSerial(25, 0, 0).serial, 1.0 + 1.0 / 24);
    // An hour before the epoch: the day before, 23:00, in the platform's form.
    EXPECT_EQ(CStr(Variant(TimeSerial(-1, 0, 0))), "1899-12-29 23:00:00");
}

TEST(RtTimeValue, ParsesClockTimes) {
    // With AM or PM, 1 PM maps to 13 and 12 am to midnight, and a date before the time is parsed
    // and dropped. Hour 24, minute 60, PM after hour 13 and a fourth field are all rejected.
    EXPECT_EQ(TimeValue("00:00:01").serial, 1.0 / 86400);
    EXPECT_EQ(TimeValue("13:05").serial, TimeSerial(13, 5, 0).serial);
    EXPECT_EQ(TimeValue("1:05 PM").serial, TimeSerial(13, 5, 0).serial);
    EXPECT_EQ(TimeValue("12:00 am").serial, 0.0);
    EXPECT_EQ(TimeValue("2026-12-13 13:05").serial, TimeSerial(13, 5, 0).serial);  // the date is dropped
    for (const char* bad : {"", "24:00", "12:60", "abc", "13:00 PM", "1:2:3:4"})
        EXPECT_EQ(ErrorNumberOf([&] { TimeValue(bad); }), errTypeMismatch) << bad;
}

TEST(RtDateParts, SplitSerials) {
    EXPECT_EQ(Year(kStamp), 2026);
    EXPECT_EQ(Month(kStamp), 12);
    EXPECT_EQ(Day(kStamp), 13);
    EXPECT_EQ(Hour(kStamp), 14);
    EXPECT_EQ(Minute(kStamp), 5);
    EXPECT_EQ(Second(kStamp), 9);
    // Before the epoch the fraction is a positive time of the day named by the whole part.
    const Date before{-2.75};
    EXPECT_EQ(Day(before), 28);
    EXPECT_EQ(Hour(before), 18);
    // A time a hair short of midnight rounds into the next day.
    const Date almost{46369.0 + 0.9999999};
    EXPECT_EQ(Day(almost), 14);
    EXPECT_EQ(Hour(almost), 0);
    // The last second of 9999 is a date; rounding past it is not.
    EXPECT_EQ(CStr(Variant(Date{2958465.99998})), "9999-12-31 23:59:58");
    EXPECT_TRUE(IsShownDate(2958465.99998));
    // 2958465.9999999 rounds to midnight in year 10000, 2958466.0 is that midnight, and -657435.0
    // is the day before year 100 begins.
    for (double serial : {2958465.9999999, 2958466.0, -657435.0}) {
        EXPECT_FALSE(IsShownDate(serial)) << serial;
        EXPECT_EQ(ErrorNumberOf([&] { CStr(Variant(Date{serial})); }), errOverflow) << serial;
        EXPECT_EQ(ErrorNumberOf([&] { Format(Date{serial}, "yyyy"); }), errOverflow) << serial;
    }
}

TEST(RtDateArithmetic, CountsInDays) {
    // A Date plus a Date or a number stays a Date in either order, and the difference of two dates
    // counts days. Results past the date range overflow in both directions.
    EXPECT_EQ(kStamp + TimeValue("00:00:01"), Date{kStamp.serial + 1.0 / 86400});
    EXPECT_EQ(Format(kStamp + TimeValue("00:00:01"), "hh:mm:ss"), "14:05:10");
    EXPECT_EQ(Format(kStamp + 1, "yyyy-mm-dd"), "2026-12-14");
    EXPECT_EQ(Format(19.0 + kStamp, "yyyy-mm-dd"), "2027-01-01");
    EXPECT_EQ(Format(kStamp - 13, "yyyy-mm-dd"), "2026-11-30");
    EXPECT_EQ(DateSerial(2027, 1, 1) - DateSerial(2026, 1, 1), 365.0);
    EXPECT_EQ(DateSerial(1899, 12, 29) + 1, DateSerial(1899, 12, 30));
    EXPECT_EQ(ErrorNumberOf([] { DateSerial(9999, 12, 31) + 1; }), errOverflow);
    EXPECT_EQ(ErrorNumberOf([] { DateSerial(100, 1, 1) - 1; }), errOverflow);
}

TEST(RtFormat, DatePatterns) {
    // Pattern letters are case-insensitive. mm means minutes after an hour or before seconds and
    // months otherwise, and nn means minutes. AM/PM switches to a 12-hour clock and keeps the case
    // written, while quoted text and backslashed characters print literally.
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"_yyyy-mm-dd_hhmm", "_2026-12-13_1405"},
        {"dd.mm.yyyy", "13.12.2026"},
        {"dd-mmm-yyyy", "13-Dec-2026"},
        {"mmmm d, yyyy", "December 13, 2026"},
        {"hh:mm:ss", "14:05:09"},
        {"h:nn AM/PM", "2:05 PM"},
        {"h:mm am/pm", "2:05 pm"},
        {"mm:ss", "05:09"},
        {"m/d/yy", "12/13/26"},
        {"dddd, ddd", "Sunday, Sun"},
        {"\"Rev \"yyyy", "Rev 2026"},
        {"\\d\\a\\y d", "day 13"},
        {"YYYY-MM-DD", "2026-12-13"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(kStamp, c.pattern), c.expected) << c.pattern;
}

TEST(RtFormat, Variants) {
    // A Double or an Integer formats as the date of its serial, so Integer 1 is 1899-12-31. Text
    // formats as a date only if it reads as a number or an ISO date; other text, such as the
    // dotted date, comes back unchanged.
    EXPECT_EQ(Format(Variant(kStamp), "yyyy"), "2026");
    EXPECT_EQ(Format(Variant(46369.0), "dd.mm.yyyy"), "13.12.2026");
    EXPECT_EQ(Format(Variant("as is"), "yyyy"), "as is");
    EXPECT_EQ(Format(Variant(), "yyyy"), "");
    // Text that reads as a number or a date is formatted as that date.
    EXPECT_EQ(Format(Variant("46369"), "dd.mm.yyyy"), "13.12.2026");
    EXPECT_EQ(Format(Variant(" 46369.5 "), "hh:mm"), "12:00");
    EXPECT_EQ(Format(Variant("2026-12-13 14:05"), "_yyyy-mm-dd_hhmm"), "_2026-12-13_1405");
    EXPECT_EQ(Format(Variant("13.12.2026"), "yyyy"), "13.12.2026");
    EXPECT_EQ(Format(Variant(int32_t{1}), "yyyy-mm-dd"), "1899-12-31");
    EXPECT_EQ(ErrorNumberOf([] { Format(Variant(1e10), "yyyy"); }), errOverflow);
}

class RtClockTest : public ::testing::Test {
protected:
    // Puts back the real clock even when a test fails midway, so no later test sees the fixed one.
    void TearDown() override { SetClock({}); }
};

TEST_F(RtClockTest, NowUsesTheSetClock) {
    // Today drops the time from the set clock's moment.
    SetClock([] { return kStamp; });
    EXPECT_EQ(Now(), kStamp);
    EXPECT_EQ(Today(), DateSerial(2026, 12, 13));
    // An empty clock goes back to the system time, checked only as later than 2020.
    SetClock({});
    EXPECT_GT(Now().serial, DateSerial(2020, 1, 1).serial);
}

}  // namespace
}  // namespace kalvo::rt
