// Text rules the .xlsx format imposes, shared by the writer and the reader:
// the "_xHHHH_" escapes, UTF-8 checks, error values written as formulas,
// number formats and cell references.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "embedded/cell_store.h"

namespace kalvo::embedded::xlsx {

// The longest text a cell holds, as the cells count it.
using embedded::kMaxCellText;

// What a text takes in a saved workbook's markup, at most: a control
// character other than a tab or a line break, an underscore (which may
// begin an escape) or a character markup escapes counts as its escape does.
inline uint64_t SavedTextBytes(std::string_view text) {
    uint64_t bytes = text.size();
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == '_') bytes += 6;
        else if (c == '&' || c == '<' || c == '>' || c == '"') bytes += 5;
    }
    return bytes;
}

bool IsValidUtf8(std::string_view text);
size_t CodePointCount(std::string_view utf8);

// A text as the file stores it: a literal "_xHHHH_" becomes "_x005F_xHHHH_",
// and characters XML cannot carry (controls other than tab and line feed,
// U+FFFE, U+FFFF) become "_xHHHH_".
std::string EscapeText(std::string_view utf8);
// A name (of a control, a picture) as an attribute can carry it: names
// have no escape of their own, so the characters XML cannot carry and bytes
// that are not UTF-8 are left out.
std::string XmlName(std::string_view utf8);
// False when EscapeText would return the text unchanged (the common case).
bool NeedsEscape(std::string_view utf8);
// The reverse, for every text read from a file.
std::string UnescapeText(std::string_view stored);

// The formula a cell with an error value is saved as (without "="), and the
// error value a saved formula or cached error text stands for.
std::optional<std::string_view> ErrorFormula(int32_t code);
std::optional<std::string_view> ErrorText(int32_t code);  // "#N/A"
std::optional<int32_t> ErrorFromFormula(std::string_view formula);
std::optional<int32_t> ErrorFromText(std::string_view text);

// The format code of a built-in number format id ("" when unknown).
std::string_view BuiltinNumberFormat(int32_t id);
// True when a number format shows a date or a time.
bool IsDateFormat(std::string_view format);
// What a Date in a General cell is saved with.
inline constexpr std::string_view kDateFormat = "yyyy-mm-dd hh:mm:ss";

// "B8" -> row 8, column 2; nullopt unless both lie inside the sheet.
struct CellRef {
    int32_t row;
    int32_t column;
};
std::optional<CellRef> ParseCellRef(std::string_view ref);
std::string CellName(int32_t row, int32_t column);

// The page header as the file stores it: "&L" and the left part, "&R" and
// the right part, each part keeping its own codes (&P, &N, && for "&");
// empty when both parts are. Characters XML cannot carry and pictures'
// places (&G) are left out, and the left part is cut short, code by code,
// where the whole would pass the 255 characters the format allows.
std::string HeaderCodes(std::string_view left, std::string_view right);
// The reverse: the left and right parts of a stored header; a centre part
// is left out.
struct HeaderParts {
    std::string left;
    std::string right;
};
HeaderParts SplitHeaderCodes(std::string_view stored);

// Column widths: the file keeps whole pixels of a 7-pixel digit.
double StoredWidthToCharacters(double stored);

}  // namespace kalvo::embedded::xlsx
