// Serial-date arithmetic shared by the date functions and the conversions.
// Internal to the runtime.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/variant.h"

namespace kalvo::rt::detail {

// A serial split the platform's way: the whole part (toward zero) is the day,
// the fraction's magnitude is the time of day, so -1.25 is 1899-12-29 06:00.
// Times round to the nearest second. Outside years 100..9999 raises 6.
struct DateParts {
    int64_t dayNumber = 0;   // days since 1899-12-30
    int32_t secondOfDay = 0;
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
    int weekday = 0;         // 1 Sunday .. 7 Saturday
};

DateParts SplitSerial(double serial);
// The same, nullopt where SplitSerial raises 6.
std::optional<DateParts> SplitSerialWithin(double serial);
// The inverse: a day number and a time of day in seconds.
double JoinSerial(int64_t dayNumber, double secondOfDay);
// Day number of a calendar date (month 1..12, day 1..31 not checked).
int64_t DayNumberOf(int64_t year, int month, int day);

// The fixed text form of a date: "2026-12-13 14:05:00", "2026-12-13" when
// there is no time, "14:05:00" when there is no date (day 0).
std::string DateText(Date d);
// "yyyy-mm-dd", "yyyy-mm-dd h:mm[:ss]" or a time TimeValue accepts.
std::optional<Date> ParseDateText(std::string_view text);
// "h:mm[:ss]" with an optional AM/PM: seconds of the day.
std::optional<int32_t> ParseTimeText(std::string_view text);

}  // namespace kalvo::rt::detail
