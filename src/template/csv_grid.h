// The one loader of the data files: CSV text to a grid of cell values, and a
// grid into a worksheet.
//
// Cell typing (so that lists and lookups see the text the file shows):
// a quoted field is a String; an unquoted field whose text equals CStr of its
// number is a Double ("12", "22.4"); unquoted TRUE and FALSE are Booleans; an
// empty field is Empty; any other text is a String ("0.50", "IPE-200").
// Quoting follows RFC 4180: a quoted field may hold commas, doubled quotes and
// line breaks. Lines end in "\n" or "\r\n".
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/worksheet.h"
#include "runtime/variant.h"

namespace kalvo::tmpl {

// A data file that cannot be read: names the file and the line.
class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A rectangular block of values; rows and columns count from 1. Reading
// outside the block gives Empty; writing outside it grows the block.
class Grid {
public:
    Grid() = default;
    Grid(int32_t rows, int32_t columns);

    int32_t Rows() const { return rows_; }
    int32_t Columns() const { return columns_; }
    const rt::Variant& At(int32_t row, int32_t column) const;
    void Set(int32_t row, int32_t column, rt::Variant value);
    void Resize(int32_t rows, int32_t columns);

    // The block as a 2-D Array, 1-based rows x columns.
    rt::Array ToArray() const;

private:
    int32_t rows_ = 0;
    int32_t columns_ = 0;
    std::vector<rt::Variant> cells_;  // row-major
};

// One unquoted field typed as above.
rt::Variant TypedField(std::string_view text);

// Parses CSV text; rows shorter than the longest are padded with Empty.
// `name` appears in the error. Throws DataFileError for an unterminated
// quote or text around a quoted field.
Grid ParseCsvGrid(std::string_view text, std::string_view name);

// The records of CSV text with their fields as written (untyped), for files
// read by column name. Same quoting rules and errors.
std::vector<std::vector<std::string>> ParseCsvRecords(std::string_view text, std::string_view name);

// One field as written: its text without the quotes, and whether it had them.
struct CsvField {
    std::string text;
    bool quoted = false;
};

// Hands each record's fields to `onRecord` in turn, for a reader that keeps
// none of them: the fields are reused by the next record. Same quoting rules
// and errors.
void ForEachCsvRecord(std::string_view text, std::string_view name,
                      const std::function<void(const std::vector<CsvField>&)>& onRecord);

// An embedded data file's text; DataFileError when missing.
std::string_view RequiredDataFile(std::string_view relativePath);
// An embedded data file parsed as a grid; DataFileError when missing.
Grid LoadDataGrid(std::string_view relativePath);

// Writes the grid into the sheet with its top-left cell at (top, left), in
// one block write. An empty grid writes nothing.
void WriteGrid(host::Worksheet& sheet, const Grid& grid, int32_t top = 1, int32_t left = 1);

}  // namespace kalvo::tmpl
