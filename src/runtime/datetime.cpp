#include "runtime/datetime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "runtime/convert.h"
#include "runtime/date_parts.h"
#include "runtime/error.h"
#include "runtime/number_text.h"

namespace kalvo::rt {
namespace {

using detail::DateParts;
using detail::SplitSerial;

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

ClockFn& Clock() {
    static ClockFn clock;
    return clock;
}

Date SystemNow() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    int64_t day = detail::DayNumberOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    int seconds = local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
    return Date{detail::JoinSerial(day, seconds)};
}

// One piece of a date pattern: a field (letter run) or literal text.
struct Token {
    char field = 0;   // y m d h n s, 'a' for AM/PM, 0 for literal text
    size_t count = 0;
    std::string text;  // the literal, or the AM/PM spelling as written
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
    if (s.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(s[at + i]) != prefix[i]) return false;
    return true;
}

void AppendLiteral(std::vector<Token>& tokens, std::string_view text) {
    if (tokens.empty() || tokens.back().field != 0) tokens.push_back(Token{});
    tokens.back().text += text;
}

std::vector<Token> Tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < pattern.size()) {
        char c = Lower(pattern[i]);
        if (pattern[i] == '"') {
            size_t close = pattern.find('"', i + 1);
            if (close == std::string_view::npos) close = pattern.size();
            AppendLiteral(tokens, pattern.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (pattern[i] == '\\') {
            if (i + 1 < pattern.size()) AppendLiteral(tokens, pattern.substr(i + 1, 1));
            i += 2;
        } else if (StartsWithNoCase(pattern, i, "am/pm") || StartsWithNoCase(pattern, i, "a/p")) {
            size_t len = StartsWithNoCase(pattern, i, "am/pm") ? 5 : 3;
            tokens.push_back(Token{'a', len, std::string(pattern.substr(i, len))});
            i += len;
        } else if (std::string_view("ymdhns").find(c) != std::string_view::npos) {
            size_t j = i;
            while (j < pattern.size() && Lower(pattern[j]) == c) ++j;
            tokens.push_back(Token{c, j - i, {}});
            i = j;
        } else {
            AppendLiteral(tokens, pattern.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

// m and mm mean minutes right after an hour field or right before a seconds
// field (literals in between do not count), as in "hh:mm" and "_hhmm".
void ResolveMinutes(std::vector<Token>& tokens) {
    char previous = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.field == 0) continue;
        if (t.field == 'm' && t.count <= 2) {
            char next = 0;
            for (size_t j = i + 1; j < tokens.size() && next == 0; ++j) next = tokens[j].field;
            if (previous == 'h' || next == 's') t.field = 'n';
        }
        previous = t.field;
    }
}

std::string Number(int value, size_t width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", static_cast<int>(width), value);
    return buf;
}

std::string AmPm(const Token& t, int hour) {
    bool pm = hour >= 12;
    // The spelling's case decides the output's: "AM/PM" -> "PM", "am/pm" -> "pm".
    size_t pick = pm ? t.text.find('/') + 1 : 0;
    size_t len = t.count == 5 ? 2 : 1;
    return t.text.substr(pick, len);
}

std::string RenderField(const Token& t, const DateParts& p, bool twelveHour) {
    switch (t.field) {
    case 'y':
        if (t.count == 1) return std::to_string(p.dayNumber - detail::DayNumberOf(p.year, 1, 1) + 1);
        return t.count == 2 ? Number(p.year % 100, 2) : Number(p.year, 4);
    case 'm':
        if (t.count >= 4) return kMonthNames[p.month - 1];
        if (t.count == 3) return std::string(kMonthNames[p.month - 1]).substr(0, 3);
        return Number(p.month, t.count);
    case 'd':
        if (t.count >= 4) return kDayNames[p.weekday - 1];
        if (t.count == 3) return std::string(kDayNames[p.weekday - 1]).substr(0, 3);
        return Number(p.day, t.count);
    case 'h': {
        int hour = twelveHour ? (p.hour % 12 == 0 ? 12 : p.hour % 12) : p.hour;
        return Number(hour, std::min<size_t>(t.count, 2));
    }
    case 'n': return Number(p.minute, std::min<size_t>(t.count, 2));
    case 's': return Number(p.second, std::min<size_t>(t.count, 2));
    case 'a': return AmPm(t, p.hour);
    default: return t.text;
    }
}

// A serial outside the platform's date range overflows.
Date CheckedDate(double serial) {
    SplitSerial(serial);
    return Date{serial};
}

}  // namespace

bool IsShownDate(double serial) { return detail::SplitSerialWithin(serial).has_value(); }

Date DateSerial(int year, int month, int day) {
    // Two-digit years as the language reads them: 0-29 -> 2000s, 30-99 -> 1900s.
    int64_t y = year;
    if (y >= 0 && y <= 29) y += 2000;
    else if (y >= 30 && y <= 99) y += 1900;
    // Month and day overflow roll into the neighbouring years and months.
    int64_t monthIndex = y * 12 + (static_cast<int64_t>(month) - 1);
    int64_t rolledYear = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    int rolledMonth = static_cast<int>(monthIndex - rolledYear * 12) + 1;
    int64_t dayNumber = detail::DayNumberOf(rolledYear, rolledMonth, 1) + (static_cast<int64_t>(day) - 1);
    if (dayNumber < detail::DayNumberOf(100, 1, 1) || dayNumber > detail::DayNumberOf(9999, 12, 31))
        throw Error(errInvalidCall);
    return Date{detail::JoinSerial(dayNumber, 0)};
}

Date TimeSerial(int hour, int minute, int second) {
    int64_t total = static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
    int64_t day = total >= 0 ? total / 86400 : (total - 86399) / 86400;
    return Date{detail::JoinSerial(day, static_cast<double>(total - day * 86400))};
}

Date TimeValue(std::string_view text) {
    if (auto seconds = detail::ParseTimeText(text)) return Date{*seconds / 86400.0};
    // A text with a date as well gives only its time.
    if (auto date = detail::ParseDateText(text)) return Date{SplitSerial(date->serial).secondOfDay / 86400.0};
    throw Error(errTypeMismatch);
}

int Year(Date d) { return SplitSerial(d.serial).year; }
int Month(Date d) { return SplitSerial(d.serial).month; }
int Day(Date d) { return SplitSerial(d.serial).day; }
int Hour(Date d) { return SplitSerial(d.serial).hour; }
int Minute(Date d) { return SplitSerial(d.serial).minute; }
int Second(Date d) { return SplitSerial(d.serial).second; }

std::string Format(Date d, std::string_view pattern) {
    DateParts parts = SplitSerial(d.serial);
    std::vector<Token> tokens = Tokenize(pattern);
    ResolveMinutes(tokens);
    bool twelveHour = false;
    for (const Token& t : tokens) twelveHour = twelveHour || t.field == 'a';
    std::string out;
    for (const Token& t : tokens) out += RenderField(t, parts, twelveHour);
    return out;
}

std::string Format(const Variant& v, std::string_view pattern) {
    switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null: return "";
    case VarType::String: {
        // Text that reads as a number or a date is formatted as that date;
        // any other text comes back as it is.
        const std::string& text = v.AsString();
        detail::ParseResult number = detail::ParseNumber(text);
        if (number.status == detail::ParseStatus::Ok) return Format(Date{number.value}, pattern);
        if (auto date = detail::ParseDateText(text)) return Format(*date, pattern);
        return text;
    }
    case VarType::Date: return Format(v.AsDate(), pattern);
    default: return Format(Date{CDbl(v)}, pattern);
    }
}

Date operator+(Date d, double days) { return CheckedDate(d.serial + days); }
Date operator+(double days, Date d) { return CheckedDate(days + d.serial); }
Date operator+(Date a, Date b) { return CheckedDate(a.serial + b.serial); }
Date operator-(Date d, double days) { return CheckedDate(d.serial - days); }
double operator-(Date a, Date b) { return a.serial - b.serial; }

void SetClock(ClockFn clock) { Clock() = std::move(clock); }

Date Now() { return Clock() ? Clock()() : SystemNow(); }

Date Today() { return Date{detail::JoinSerial(SplitSerial(Now().serial).dayNumber, 0)}; }

}  // namespace kalvo::rt
