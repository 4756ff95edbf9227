// Dates: serial days since 1899-12-30, formatting and the clock.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/variant.h"

namespace kalvo::rt {

// True when a serial is a date the platform can show: split to the second,
// as every date function and format splits it, it lies within the years 100
// to 9999 (a time that rounds past 9999-12-31 23:59:59 does not).
bool IsShownDate(double serial);
Date DateSerial(int year, int month, int day);
Date TimeSerial(int hour, int minute, int second);
// "00:00:01", "13:05", "1:05 PM" -> fraction of a day; a date with a time
// ("2026-12-13 13:05") gives its time; anything else raises 13.
Date TimeValue(std::string_view text);

// Parts of a date.
int Year(Date d);
int Month(Date d);
int Day(Date d);
int Hour(Date d);
int Minute(Date d);
int Second(Date d);

// Date patterns: yyyy yy mmmm mmm mm m dd d hh h nn (minutes) ss, "mm"
// after h/hh means minutes, AM/PM; any other character is copied; text in
// double quotes or after a backslash is literal.
std::string Format(Date d, std::string_view pattern);
// A Variant: a Date, a number or a text that reads as a number or a date
// formats as a date; other text is returned as is; Empty and Null give "".
std::string Format(const Variant& v, std::string_view pattern);

// Date arithmetic in days, as the language does it on the serials
// (Now + TimeValue("00:00:01")); a result outside years 100..9999 raises 6.
Date operator+(Date d, double days);
Date operator+(double days, Date d);
Date operator+(Date a, Date b);
Date operator-(Date d, double days);
double operator-(Date a, Date b);  // days between

// The clock. The host may set its own (a scripted clock); by default the
// system's local time.
using ClockFn = std::function<Date()>;
void SetClock(ClockFn clock);  // empty function restores the system clock
Date Now();
Date Today();

}  // namespace kalvo::rt
