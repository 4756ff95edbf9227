/*
 * Reads embedded CSV text into records and grids. CsvReader walks the text one field at a time,
 * handling quoted fields with doubled quotes and line breaks, and reports malformed input as
 * DataFileError with the file name and line. ForEachCsvRecord drives it record by record;
 * ParseCsvRecords keeps raw texts, while ParseCsvGrid types unquoted fields through TypedField
 * into a one-based, row-major Grid that WriteGrid puts on a worksheet in one call.
 */
#include "template/csv_grid.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "runtime/convert.h"
#include "template/embedded_data.h"

namespace kalvo::tmpl {

Grid::Grid(int32_t rows, int32_t columns) { Resize(rows, columns); }

const rt::Variant& Grid::At(int32_t row, int32_t column) const {
    static const rt::Variant kEmpty;
    // Reading outside the grid gives a shared Empty rather than failing.
    if (row < 1 || column < 1 || row > rows_ || column > columns_) return kEmpty;
    return cells_[static_cast<size_t>(row - 1) * columns_ + (column - 1)];
}

void Grid::Set(int32_t row, int32_t column, rt::Variant value) {
    if (row < 1 || column < 1) throw std::out_of_range("grid cell before row 1 or column 1");
    // Setting past the edge grows the grid to fit; it never shrinks it.
    if (row > rows_ || column > columns_) Resize(std::max(row, rows_), std::max(column, columns_));
    cells_[static_cast<size_t>(row - 1) * columns_ + (column - 1)] = std::move(value);
}

void Grid::Resize(int32_t rows, int32_t columns) {
    if (rows == rows_ && columns == columns_) return;
    std::vector<rt::Variant> cells(static_cast<size_t>(rows) * columns);
    for (int32_t r = 1; r <= std::min(rows, rows_); ++r)
        for (int32_t c = 1; c <= std::min(columns, columns_); ++c)
            cells[static_cast<size_t>(r - 1) * columns + (c - 1)] =
                std::move(cells_[static_cast<size_t>(r - 1) * columns_ + (c - 1)]);
    cells_ = std::move(cells);
    rows_ = rows;
    columns_ = columns;
}

rt::Array Grid::ToArray() const {
    rt::Array array(1, rows_, 1, columns_);
    for (int32_t r = 1; r <= rows_; ++r)
        for (int32_t c = 1; c <= columns_; ++c) array.At(r, c) = At(r, c);
    return array;
}

rt::Variant TypedField(std::string_view text) {
    if (text.empty()) return {};
    if (text == "TRUE") return true;
    if (text == "FALSE") return false;
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, number);
    // A number only when CStr prints it back as exactly the same text, so any text that would
    // print differently, such as one with a leading zero, stays a string.
    if (ec == std::errc() && stop == end && std::isfinite(number) && rt::CStr(number) == text) return number;
    return std::string(text);
}

namespace {

// Walks CSV text record by record; each record is a list of raw fields.
class CsvReader {
public:
    CsvReader(std::string_view text, std::string_view name) : text_(text), name_(name) {}

    bool AtEnd() const { return pos_ >= text_.size(); }

    // Reads the next record into `fields`, reusing their room.
    void NextRecord(std::vector<CsvField>& fields) {
        size_t count = 0;
        while (true) {
            // Field slots are reused across records and only the first count are kept.
            if (count == fields.size()) fields.emplace_back();
            NextField(fields[count++]);
            // Text ending straight after a comma still yields a final empty field: "a," gives two
            // fields.
            if (AtEnd()) break;
            const char c = text_[pos_];
            if (c == ',') {
                ++pos_;
                continue;
            }
            // NextField stops at a line end only for "\n" or "\r\n", so a '\r' here is always
            // followed by '\n'.
            pos_ += (c == '\r') ? 2 : 1;  // "\r\n" or "\n"
            ++line_;
            break;
        }
        fields.resize(count);
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        throw DataFileError(std::string(name_) + ", line " + std::to_string(line_) + ": " + what);
    }

    bool AtLineEnd(size_t at) const {
        // A lone '\r' is not a line end; NextField then meets it and fails.
        return at >= text_.size() || text_[at] == '\n' || (text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n');
    }

    void NextField(CsvField& field) {
        field.text.clear();
        field.quoted = !AtEnd() && text_[pos_] == '"';
        if (field.quoted) {
            QuotedField(field.text);
            return;
        }
        const size_t start = pos_;
        while (!AtEnd() && text_[pos_] != ',' && !AtLineEnd(pos_)) {
            const char c = text_[pos_++];
            if (c == '"') Fail("quote inside an unquoted field");
            if (c == '\r') Fail("carriage return without line feed");
        }
        field.text.assign(text_.substr(start, pos_ - start));
    }

    void QuotedField(std::string& text) {
        ++pos_;
        while (true) {
            if (AtEnd()) Fail("quoted field not closed");
            const char c = text_[pos_++];
            if (c == '"') {
                if (!AtEnd() && text_[pos_] == '"') {
                    text += '"';
                    ++pos_;
                    continue;
                }
                // A doubled quote inside stands for one quote; anything but a comma or line end
                // after the closing quote fails.
                if (!AtEnd() && text_[pos_] != ',' && !AtLineEnd(pos_)) Fail("text after a closing quote");
                return;
            }
            // Line breaks inside a quoted field stay in the text and advance the line count used
            // in messages.
            if (c == '\n') ++line_;
            text += c;
        }
    }

    std::string_view text_;
    std::string_view name_;
    size_t pos_ = 0;
    int line_ = 1;
};

std::vector<std::vector<CsvField>> ReadAll(std::string_view text, std::string_view name) {
    std::vector<std::vector<CsvField>> records;
    ForEachCsvRecord(text, name, [&](const std::vector<CsvField>& fields) { records.push_back(fields); });
    return records;
}

}  // namespace

void ForEachCsvRecord(std::string_view text, std::string_view name,
                      const std::function<void(const std::vector<CsvField>&)>& onRecord) {
    CsvReader reader(text, name);
    std::vector<CsvField> fields;
    // A final line break leaves no empty record at the end, since the reader is then at the end of
    // the text.
    while (!reader.AtEnd()) {
        reader.NextRecord(fields);
        onRecord(fields);
    }
}

Grid ParseCsvGrid(std::string_view text, std::string_view name) {
    const auto records = ReadAll(text, name);
    size_t columns = 0;
    // The widest record sets the width; shorter records leave their missing cells Empty.
    for (const auto& record : records) columns = std::max(columns, record.size());
    Grid grid(static_cast<int32_t>(records.size()), static_cast<int32_t>(columns));
    for (size_t r = 0; r < records.size(); ++r) {
        for (size_t c = 0; c < records[r].size(); ++c) {
            const CsvField& field = records[r][c];
            grid.Set(static_cast<int32_t>(r + 1), static_cast<int32_t>(c + 1),
                     field.quoted ? rt::Variant(field.text) : TypedField(field.text));
        }
    }
    return grid;
}

std::vector<std::vector<std::string>> ParseCsvRecords(std::string_view text, std::string_view name) {
    std::vector<std::vector<std::string>> out;
    ForEachCsvRecord(text, name, [&](const std::vector<CsvField>& record) {
        std::vector<std::string>& fields = out.emplace_back();
        fields.reserve(record.size());
        // Quoting is dropped; only the raw text of each field is kept.
        for (const CsvField& field : record) fields.push_back(field.text);
    });
    return out;
}

std::string_view RequiredDataFile(std::string_view relativePath) {
    const auto text = DataFile(relativePath);
    if (!text) throw DataFileError("no embedded data file " + std::string(relativePath));
    return *text;
}

Grid LoadDataGrid(std::string_view relativePath) { return ParseCsvGrid(RequiredDataFile(relativePath), relativePath); }

void WriteGrid(host::Worksheet& sheet, const Grid& grid, int32_t top, int32_t left) {
    // An empty grid would give an area whose bottom lies above its top, so nothing is written.
    if (grid.Rows() == 0 || grid.Columns() == 0) return;
    const host::CellArea area{top, left, top + grid.Rows() - 1, left + grid.Columns() - 1};
    sheet.SetValue(area, rt::Variant(grid.ToArray()));
}

}  // namespace kalvo::tmpl
