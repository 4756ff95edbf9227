#include "cli/tables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <utility>

#include "embedded/cell_address.h"
#include "embedded/sheet_data.h"
#include "embedded/workbook.h"
#include "runtime/convert.h"
#include "runtime/per_shared_text.h"
#include "runtime/strings.h"
#include "runtime/worksheet.h"
#include "template/template_layout.h"

namespace kalvo::cli {

namespace {

constexpr std::string_view kSummarySheet = "Out_Sheet1";

size_t Width(const std::string& text) { return static_cast<size_t>(rt::Len(text)); }

// A cell's text is cut after this many characters: no terminal shows more
// on a line, and one long cell would pad every line of its column.
constexpr size_t kShownCharacters = 120;

// One character of UTF-8 text; length 0 where the bytes are not UTF-8.
struct Utf8Character {
    uint32_t code = 0;
    size_t length = 0;
};

Utf8Character DecodeAt(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4                                  ? 4
                                                                                          : 0;
    if (length == 0 || at + length > text.size()) return {};
    uint32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Over-long forms, surrogates and codes beyond Unicode are no characters.
    constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
    return {code, length};
}

bool IsControl(uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// The format characters (general category Cf of Unicode 16.0, which adds
// none to 15.1): each changes how the text around it shows, or hides it,
// without being seen itself. Sorted, first and last of each run; the last
// run is the whole block of tag characters, of which 0xE0001 and
// 0xE0020-0xE007F are format characters.
constexpr std::pair<uint32_t, uint32_t> kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE007F},
};

// A character a terminal would show as nothing, or that changes what it
// shows around it: the controls (Cc), the format characters (Cf), the line
// and paragraph separators (Zl, Zp) and the whole block of tag characters.
bool IsInvisible(uint32_t code) {
    if (IsControl(code) || code == 0x2028 || code == 0x2029) return true;
    const auto* after = std::upper_bound(std::begin(kFormatCharacters), std::end(kFormatCharacters), code,
                                         [](uint32_t c, const auto& run) { return c < run.first; });
    return after != std::begin(kFormatCharacters) && code <= std::prev(after)->second;
}

// A text as one line, cut after kShownCharacters characters: line breaks
// as " / ", every invisible character or stray byte escaped as
// EscapeControls escapes it. Only what is shown is built; the rest of the
// text is counted, to say how long the whole line is.
class ShownLine {
public:
    // Adds one piece of the line: `characters` characters, ASCII unless it
    // is a single character.
    void Add(std::string_view piece, size_t characters) {
        if (count_ < kShownCharacters)
            shown_.append(characters == 1 ? piece : piece.substr(0, kShownCharacters - count_));
        count_ += characters;
    }
    std::string Take() {
        if (count_ <= kShownCharacters) return std::move(shown_);
        return std::move(shown_) + " ... (cut after " + std::to_string(kShownCharacters) + " of " +
               std::to_string(count_) + " characters)";
    }

private:
    std::string shown_;
    size_t count_ = 0;
};

// Each piece of the text as a terminal may show it: a character as it is
// (one character), or the escape of an invisible character or of a byte
// that is not UTF-8 ("<U+202E>", "<0xFF>": ASCII); with joinLines, a line
// break (CR LF, CR or LF) as " / ". piece(text, characters).
template <class Piece>
void ShownPieces(std::string_view text, bool joinLines, Piece&& piece) {
    for (size_t at = 0; at < text.size();) {
        if (joinLines && (text[at] == '\r' || text[at] == '\n')) {
            at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
            piece(" / ", 3);
            continue;
        }
        const Utf8Character character = DecodeAt(text, at);
        if (character.length == 0) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "<0x%02X>", static_cast<unsigned>(static_cast<unsigned char>(text[at])));
            piece(byte, 6);
            ++at;
            continue;
        }
        if (IsInvisible(character.code)) {
            const std::string escaped = "<" + CodeName(character.code) + ">";
            piece(escaped, escaped.size());
        } else {
            piece(text.substr(at, character.length), 1);
        }
        at += character.length;
    }
}

std::string OneLine(std::string_view text) {
    ShownLine line;
    ShownPieces(text, true, [&](std::string_view piece, size_t characters) { line.Add(piece, characters); });
    return line.Take();
}

// The output sheets hold their weights as text with thousands separators
// ("6,417.7"); those line up to the right as the plain numbers do.
bool LooksNumeric(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789.,-+E") == std::string::npos &&
           text.find_first_of("0123456789") != std::string::npos;
}

// A cell or control value as one line of text; an error value as the sheet
// shows it ("#N/A").
std::string CellText(const rt::Variant& value) {
    if (value.IsError()) {
        const auto shown = rt::ErrorValueText(value.AsError().code);
        return shown ? std::string(*shown) : "Error " + std::to_string(value.AsError().code);
    }
    if (value.IsNull()) return "Null";
    if (value.IsString()) return OneLine(value.AsString());
    return OneLine(rt::CStr(value));
}

// The same, each text a file held once made into its line once, however
// many cells show it.
class CellTexts {
public:
    std::string Of(const rt::Variant& value) {
        if (!value.IsString()) return CellText(value);
        return lines_.Of(value, [](const std::string& text) { return OneLine(text); });
    }

private:
    rt::PerSharedText<std::string> lines_;
};

bool CarriesWeight(const std::string& kilograms) {
    if (kilograms.empty() || kilograms == "-") return false;
    return !(rt::IsNumeric(kilograms) && rt::CDbl(kilograms) == 0.0);
}

}  // namespace

std::string CodeName(uint32_t code) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

std::optional<uint32_t> ControlAt(std::string_view text, size_t at) {
    const Utf8Character character = DecodeAt(text, at);
    if (character.length > 0 && IsControl(character.code)) return character.code;
    return std::nullopt;
}

std::string EscapeControls(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    ShownPieces(text, false, [&](std::string_view piece, size_t) { escaped += piece; });
    return escaped;
}

std::string EscapeLines(std::string_view text) {
    std::string escaped;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        escaped += EscapeControls(text.substr(start, end - start));
        if (end < text.size()) escaped += '\n';
        start = end + 1;
    }
    return escaped;
}

namespace {

// Prints rows as columns padded to their widest cell, rowAt(r) giving row
// r; rows are made twice (once for the widths) rather than held.
template <class RowAt>
void PrintRows(std::ostream& out, size_t rowCount, RowAt&& rowAt) {
    std::vector<size_t> widths;
    for (size_t r = 0; r < rowCount; ++r) {
        const auto& row = rowAt(r);
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
    }
    for (size_t r = 0; r < rowCount; ++r) {
        const auto& row = rowAt(r);
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            const std::string& cell = row[c];
            const std::string pad(widths[c] - Width(cell), ' ');
            if (c > 0) line += "  ";
            line += r > 0 && LooksNumeric(cell) ? pad + cell : cell + pad;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << "\n";
        if (r == 0) {
            size_t total = 0;
            for (size_t w : widths) total += w;
            out << std::string(total + 2 * (widths.empty() ? 0 : widths.size() - 1), '-') << "\n";
        }
    }
}

}  // namespace

void PrintTable(std::ostream& out, const TextTable& rows) {
    PrintRows(out, rows.size(), [&](size_t r) -> const std::vector<std::string>& { return rows[r]; });
}

std::optional<std::vector<BoqRow>> ReadBillOfQuantities(embedded::EmbeddedWorkbook& book) {
    embedded::EmbeddedWorksheet* sheet = book.FindSheet(kSummarySheet);
    if (sheet == nullptr) return std::nullopt;
    const tmpl::SummaryLayout& layout = tmpl::Master1Layout();
    const embedded::SheetData& data = sheet->Data();
    constexpr int32_t kFirstRow = 5;
    const int32_t totalRow = kFirstRow + layout.itemCount;
    std::vector<BoqRow> rows;
    for (int32_t row = kFirstRow; row <= totalRow; ++row) {
        BoqRow item{CellText(data.Get(row, 1)), CellText(data.Get(row, layout.label.first)),
                    CellText(data.Get(row, layout.results[0].first)), CellText(data.Get(row, layout.results[1].first))};
        if (row == totalRow || CarriesWeight(item.kilograms)) rows.push_back(std::move(item));
    }
    return rows;
}

void PrintBillOfQuantities(std::ostream& out, const std::vector<BoqRow>& rows) {
    TextTable table{{"No.", "Classification", "Weight (kg)", "Weight (t)"}};
    for (const BoqRow& row : rows) table.push_back({row.number, row.classification, row.kilograms, row.tonnes});
    PrintTable(out, table);
}

std::string BillOfQuantitiesText(const std::vector<BoqRow>& rows) {
    std::ostringstream text;
    PrintBillOfQuantities(text, rows);
    return text.str();
}

namespace {

// A table as wide as the sheet's used columns and as long as its used rows
// takes their product; beyond this many entries the cells are listed.
constexpr size_t kMostTableEntries = 250000;
// Nor may its padding make it more than this many bytes and this many
// times the list's.
constexpr size_t kMostTableBytes = size_t{1} << 20;
constexpr size_t kMostTableToList = 4;
// The ranges of empty rows or columns named one by one; the rest are counted.
constexpr size_t kNamedGaps = 8;

struct Cell {
    int32_t row;
    int32_t column;
    const rt::Variant* value;
};

// The cells that hold something, by row and then by column.
std::vector<Cell> FilledCells(const embedded::SheetData& data) {
    std::vector<Cell> cells;
    data.ForEachCell([&](int32_t row, int32_t column, const rt::Variant& value) {
        if (!value.IsEmpty()) cells.push_back({row, column, &value});
    });
    std::sort(cells.begin(), cells.end(),
              [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    return cells;
}

std::vector<int32_t> Distinct(std::vector<int32_t> numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

size_t IndexOf(const std::vector<int32_t>& sorted, int32_t number) {
    return static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), number) - sorted.begin());
}

// "2-9, 12" for the numbers between the first and last of `used` that are
// not in it; "" when there are none.
std::string Gaps(const std::vector<int32_t>& used, const std::function<std::string(int32_t)>& name) {
    std::string text;
    size_t count = 0;
    for (size_t i = 1; i < used.size(); ++i) {
        const int32_t from = used[i - 1] + 1;
        const int32_t to = used[i] - 1;
        if (from > to) continue;
        if (++count <= kNamedGaps)
            text += (text.empty() ? "" : ", ") + name(from) + (from == to ? "" : "-" + name(to));
    }
    if (count > kNamedGaps) text += ", ... (" + std::to_string(count) + " ranges)";
    return text;
}

std::string RowName(int32_t row) { return std::to_string(row); }
std::string ColumnName(int32_t column) { return embedded::ColumnLetters(column); }

// "" when the cells make a table in proportion to what they hold, else why
// they are listed instead: the table's size is the product of its rows and
// its columns' widths, the list's the sum of the cells.
std::string WhyNoTable(const std::vector<Cell>& cells, const std::vector<std::string>& texts,
                       const std::vector<int32_t>& rows, const std::vector<int32_t>& columns) {
    if (rows.size() > kMostTableEntries / columns.size()) return "too many for a table";
    std::vector<size_t> widths(columns.size(), 0);
    size_t listBytes = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        size_t& width = widths[IndexOf(columns, cells[i].column)];
        width = std::max(width, Width(texts[i]));
        listBytes += texts[i].size() + 12;
    }
    size_t lineBytes = RowName(rows.back()).size();
    for (size_t width : widths) lineBytes += width + 2;
    const size_t tableBytes = lineBytes * rows.size();
    if (tableBytes > std::max(kMostTableBytes, kMostTableToList * listBytes)) return "too wide for a table";
    return {};
}

}  // namespace

void PrintUsedRange(std::ostream& out, const embedded::SheetData& data) {
    const std::vector<Cell> cells = FilledCells(data);
    if (cells.empty()) return;
    std::vector<int32_t> rows;
    std::vector<int32_t> columns;
    std::vector<std::string> texts;
    CellTexts shown;
    for (const Cell& cell : cells) {
        rows.push_back(cell.row);
        columns.push_back(cell.column);
        texts.push_back(shown.Of(*cell.value));
    }
    rows = Distinct(std::move(rows));
    columns = Distinct(std::move(columns));
    if (const std::string why = WhyNoTable(cells, texts, rows, columns); !why.empty()) {
        out << "(" << rows.size() << " rows by " << columns.size() << " columns hold values, " << why
            << ": the cells one a line)\n";
        // One line a cell, each made as it is printed.
        std::array<std::string, 2> line;
        PrintRows(out, cells.size() + 1, [&](size_t r) -> const std::array<std::string, 2>& {
            if (r == 0) return line = {"Cell", "Value"};
            line[0] = ColumnName(cells[r - 1].column) + RowName(cells[r - 1].row);
            line[1] = texts[r - 1];
            return line;
        });
        return;
    }
    TextTable table{{""}};
    for (int32_t column : columns) table[0].push_back(ColumnName(column));
    for (int32_t row : rows) {
        table.emplace_back(columns.size() + 1);
        table.back()[0] = RowName(row);
    }
    for (size_t i = 0; i < cells.size(); ++i)
        table[1 + IndexOf(rows, cells[i].row)][1 + IndexOf(columns, cells[i].column)] = std::move(texts[i]);
    PrintTable(out, table);
    const std::string emptyRows = Gaps(rows, RowName);
    const std::string emptyColumns = Gaps(columns, ColumnName);
    if (!emptyRows.empty()) out << "(empty rows not shown: " << emptyRows << ")\n";
    if (!emptyColumns.empty()) out << "(empty columns not shown: " << emptyColumns << ")\n";
}

TextTable ControlsTable(const embedded::SheetData& data) {
    TextTable table{{"Control", "Value"}};
    for (const embedded::EmbeddedOleObject& control : data.Controls())
        table.push_back({EscapeControls(control.Name()), CellText(control.Value())});
    return table;
}

}  // namespace kalvo::cli
