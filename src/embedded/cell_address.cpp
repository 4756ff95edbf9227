/*
 * Reads and writes A1-style addresses. ParseCell reads one cell: an optional $, letters taken as a
 * base-26 column, another optional $, then decimal row digits, with both numbers bounded by the
 * sheet size as they are read. ParseAddress splits at the first colon into one or two cells, and
 * ParseAreas splits at commas. ColumnLetters and FormatAddress turn numbers back into text.
 */
#include "embedded/cell_address.h"

#include "embedded/names.h"

namespace kalvo::embedded {

namespace {

struct CellRef {
    int32_t row;
    int32_t column;
};

std::optional<CellRef> ParseCell(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    int64_t column = 0;
    const size_t lettersStart = i;
    // ASCII letters and digits only, whatever the process locale calls a letter.
    while (i < text.size() && LowerAscii(text[i]) >= 'a' && LowerAscii(text[i]) <= 'z') {
        // "CV" gives 3*26 + 22 = 100.
        column = column * 26 + (LowerAscii(text[i]) - 'a' + 1);
        // Checked at each letter, so a long run of letters stops before the number can overflow.
        if (column > host::kSheetColumns) return std::nullopt;
        ++i;
    }
    if (i == lettersStart) return std::nullopt;
    if (i < text.size() && text[i] == '$') ++i;
    int64_t row = 0;
    const size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        row = row * 10 + (text[i] - '0');
        // Checked at each digit, so a long run of digits stops before the number can overflow.
        if (row > host::kSheetRows) return std::nullopt;
        ++i;
    }
    // Rejects a missing row, anything after the digits such as a space, and row 0: "A0" and "A1 "
    // both fail.
    if (i == digitsStart || i != text.size() || row < 1) return std::nullopt;
    return CellRef{static_cast<int32_t>(row), static_cast<int32_t>(column)};
}

}  // namespace

std::string ColumnLetters(int32_t column) {
    std::string letters;
    while (column > 0) {
        // Subtracting 1 first makes the letters run 1 to 26 with no zero: 27 gives rest 0 ("A")
        // and leaves 1, which gives another "A", so "AA". Zero or a negative column gives "".
        const int32_t rest = (column - 1) % 26;
        letters.insert(letters.begin(), static_cast<char>('A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

std::optional<host::CellArea> ParseAddress(std::string_view address) {
    const size_t colon = address.find(':');
    const auto first = ParseCell(address.substr(0, colon));
    if (!first) return std::nullopt;
    if (colon == std::string_view::npos) return host::CellArea{first->row, first->column, first->row, first->column};
    // A second colon stays in this part and makes it fail, as in "A1:B2:C3".
    const auto second = ParseCell(address.substr(colon + 1));
    if (!second) return std::nullopt;
    return host::CellArea::Spanning(first->row, first->column, second->row, second->column);
}

std::optional<std::vector<host::CellArea>> ParseAreas(std::string_view addresses) {
    std::vector<host::CellArea> areas;
    for (size_t start = 0;;) {
        const size_t comma = addresses.find(',', start);
        const auto area =
            ParseAddress(addresses.substr(start, comma == std::string_view::npos ? comma : comma - start));
        // An empty piece, such as one left by a trailing comma, has no letters and makes the whole
        // list fail.
        if (!area) return std::nullopt;
        areas.push_back(*area);
        if (comma == std::string_view::npos) return areas;
        start = comma + 1;
    }
}

std::string FormatAddress(const host::CellArea& area) {
    std::string text = ColumnLetters(area.left) + std::to_string(area.top);
    // Top-left first, so a single cell gives "A1" and a block gives "A1:E40".
    if (area.RowCount() > 1 || area.ColumnCount() > 1)
        text += ":" + ColumnLetters(area.right) + std::to_string(area.bottom);
    return text;
}

}  // namespace kalvo::embedded
