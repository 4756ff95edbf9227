// String functions. Positions and lengths count code points of UTF-8 text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kalvo::rt {

std::string Trim(std::string_view s);  // spaces only
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Left(std::string_view s, int64_t length);  // negative length raises 5
std::string Right(std::string_view s, int64_t length);
std::string Mid(std::string_view s, int64_t start);  // 1-based; start < 1 raises 5
std::string Mid(std::string_view s, int64_t start, int64_t length);
int64_t Len(std::string_view s);
// 1-based position of what in s from start, 0 when absent; start < 1 raises 5.
// An empty what is found at start while start <= Len(s) + 1; an empty s gives 0.
int64_t InStr(std::string_view s, std::string_view what);
int64_t InStr(int64_t start, std::string_view s, std::string_view what);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
std::string Space(int64_t count);  // above the Long range raises 6
std::string Replace(std::string_view s, std::string_view find, std::string_view with);
// Bytes of the UTF-8 character starting at s[i] (i < s.size()): a stray or
// truncated sequence counts as one byte, so malformed text still has a
// length. Everything that walks text by characters uses this.
size_t Utf8SequenceLength(std::string_view s, size_t i);
// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t c);
// An ASCII digit, whatever the locale.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Empty or a lone "0": how a cleared key box reads.
constexpr bool IsZeroOrEmpty(std::string_view text) { return text.empty() || text == "0"; }
// Like with ? * # [list] [!list], case-sensitive (binary compare).
bool Like(std::string_view s, std::string_view pattern);

}  // namespace kalvo::rt
