/*
 * Splits, joins, formats and parses date serials. The whole part counts days from the epoch that
 * kEpochOffset measures, and the fraction's magnitude is the time of day, negative serials
 * included. Calendar fields come from a proleptic Gregorian conversion of days since 1970, run in
 * both directions. DateText writes yyyy-mm-dd, hh:mm:ss or both, and ParseDateText reads those
 * forms plus a 12-hour time with AM or PM.
 */
#include "runtime/date_parts.h"

#include <cmath>
#include <cstdio>

#include "runtime/error.h"
#include "runtime/strings.h"

namespace kalvo::rt::detail {
namespace {

constexpr int64_t kEpochOffset = 25569;  // 1970-01-01 minus 1899-12-30 in days
constexpr int64_t kFirstDay = -657434;   // 0100-01-01
constexpr int64_t kLastDay = 2958465;    // 9999-12-31

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March so that the leap day ends the year: January and February belong
    // to the previous year, and the era division rounds down for negative years.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Reads 1..maxDigits digits at s[i].
std::optional<int> ReadNumber(std::string_view s, size_t& i, size_t maxDigits) {
    size_t start = i;
    int v = 0;
    while (i < s.size() && IsDigit(s[i]) && i - start < maxDigits) v = v * 10 + (s[i++] - '0');
    if (i == start) return std::nullopt;
    return v;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

std::string_view TrimSpaces(std::string_view s) {
    // Only the space character is trimmed; a text made only of spaces becomes empty.
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

int64_t DayNumberOf(int64_t year, int month, int day) { return DaysFromCivil(year, month, day) + kEpochOffset; }

DateParts SplitSerial(double serial) {
    std::optional<DateParts> parts = SplitSerialWithin(serial);
    if (!parts) throw Error(errOverflow);
    return *parts;
}

std::optional<DateParts> SplitSerialWithin(double serial) {
    if (!std::isfinite(serial)) return std::nullopt;
    double whole = std::trunc(serial);
    if (whole < static_cast<double>(kFirstDay) || whole > static_cast<double>(kLastDay)) return std::nullopt;
    DateParts p;
    p.dayNumber = static_cast<int64_t>(whole);
    // The time is the rounded distance from the whole part, so -1.25 is day -1 at 06:00. A
    // fraction that rounds to a full day moves to the next day.
    int64_t seconds = std::llround(std::fabs(serial - whole) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++p.dayNumber;                                    // the next calendar day, whichever side of the epoch
        if (p.dayNumber > kLastDay) return std::nullopt;  // past 9999-12-31 23:59:59
    }
    p.secondOfDay = static_cast<int32_t>(seconds);
    CivilFromDays(p.dayNumber - kEpochOffset, p.year, p.month, p.day);
    p.hour = p.secondOfDay / 3600;
    p.minute = p.secondOfDay / 60 % 60;
    p.second = p.secondOfDay % 60;
    // 1899-12-30 was a Saturday.
    p.weekday = static_cast<int>(((p.dayNumber + 6) % 7 + 7) % 7) + 1;
    return p;
}

double JoinSerial(int64_t dayNumber, double secondOfDay) {
    double time = secondOfDay / 86400.0;
    double day = static_cast<double>(dayNumber);
    // Negative days subtract the time to match SplitSerial's magnitude rule: day -1 with 21600
    // seconds is -1.25.
    return dayNumber >= 0 ? day + time : day - time;
}

std::string DateText(Date d) {
    DateParts p = SplitSerial(d.serial);
    char buf[40];
    // Day 0 prints the time alone, even 00:00:00; any other day at midnight prints the date alone.
    if (p.dayNumber == 0) {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    } else if (p.secondOfDay == 0) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
    } else {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                      p.second);
    }
    return buf;
}

std::optional<int32_t> ParseTimeText(std::string_view text) {
    std::string_view s = TrimSpaces(text);
    size_t i = 0;
    auto hour = ReadNumber(s, i, 2);
    // Hour and minute take one or two digits each and the seconds are optional, so "9:5" is 09:05.
    if (!hour || i >= s.size() || s[i++] != ':') return std::nullopt;
    auto minute = ReadNumber(s, i, 2);
    if (!minute) return std::nullopt;
    int second = 0;
    if (i < s.size() && s[i] == ':') {
        ++i;
        auto sec = ReadNumber(s, i, 2);
        if (!sec) return std::nullopt;
        second = *sec;
    }
    std::string_view rest = TrimSpaces(s.substr(i));
    int h = *hour;
    if (!rest.empty()) {
        bool pm = EqualsNoCase(rest, "PM");
        // A suffix must be AM or PM in any case, after optional spaces, with an hour of 1 to 12.
        // So "12:30 AM" is 00:30 and "1:05 pm" is 13:05, and anything else after the time fails.
        if ((!pm && !EqualsNoCase(rest, "AM")) || h < 1 || h > 12) return std::nullopt;
        h = h % 12 + (pm ? 12 : 0);
    }
    if (h > 23 || *minute > 59 || second > 59) return std::nullopt;
    return h * 3600 + *minute * 60 + second;
}

std::optional<Date> ParseDateText(std::string_view text) {
    std::string_view s = TrimSpaces(text);
    if (auto t = ParseTimeText(s)) return Date{*t / 86400.0};
    size_t i = 0;
    auto year = ReadNumber(s, i, 4);
    if (!year || i >= s.size() || s[i++] != '-') return std::nullopt;
    auto month = ReadNumber(s, i, 2);
    if (!month || i >= s.size() || s[i++] != '-') return std::nullopt;
    auto day = ReadNumber(s, i, 2);
    // Years below 100 are refused, which together with the four-digit limit keeps the day within
    // the serial range.
    if (!day || *year < 100 || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
    int64_t dayNumber = DayNumberOf(*year, *month, *day);
    int checkYear = 0, checkMonth = 0, checkDay = 0;
    // Only the day is compared, because the month is already bounded to 1..12; an overflowing day
    // rolls into another month and so fails here.
    CivilFromDays(dayNumber - kEpochOffset, checkYear, checkMonth, checkDay);
    if (checkDay != *day) return std::nullopt;  // 2026-02-30 is not a date
    int32_t seconds = 0;
    if (i < s.size()) {
        if (s[i] != ' ') return std::nullopt;
        auto t = ParseTimeText(s.substr(i));
        if (!t) return std::nullopt;
        seconds = *t;
    }
    return Date{JoinSerial(dayNumber, seconds)};
}

}  // namespace kalvo::rt::detail
