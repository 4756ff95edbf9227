// Other programs read our files with the same values: SheetJS (node) and
// LibreOffice (headless CSV export). Each skips, saying why, where its tool
// is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "embedded/cell_address.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/io/xlsx_text.h"
#include "runtime/convert.h"
#include "runtime/datetime.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using rt::Variant;
using testing::TempFolder;

// Runs a command; its standard output, or nullopt when it failed.
std::optional<std::string> RunCommand(const std::string& command) {
    // Runs the command through the shell and reads its output in 4096-byte chunks until fread
    // returns 0.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // A nonzero status from pclose discards whatever output was read, so callers get either the
    // whole output of a successful run or nothing.
    if (pclose(pipe) != 0) return std::nullopt;
    return out;
}

// Only the exit status matters here. The output of "command -v" is silenced, so an empty string is
// returned when the command exists.
bool HasCommand(const std::string& name) { return RunCommand("command -v " + name + " >/dev/null 2>&1").has_value(); }

// Single quotes keep a path with spaces as one shell word.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The sample every reader gets: three visibilities, every kind of value.
WorkbookImage Sample() {
    // Column A of "Values" gets one value per row, column B one error code per row, and each
    // hidden sheet holds one cell.
    WorkbookImage image;
    image.sheets = {{"Hidden first", host::xlSheetHidden, {}},
                    {"Values", host::xlSheetVisible, {}},
                    {"Very hidden", host::xlSheetVeryHidden, {}}};
    image.sheets[0].data.Set(1, 1, Variant("hidden"));
    SheetData& data = image.sheets[1].data;
    // Spaces at the ends, CRLF, escape-like text, multibyte UTF-8 and numbers that are not exact
    // in binary, each in a row of its own.
    const Variant values[] = {Variant(" a "), Variant("a\r\nb"), Variant("_x0041_"),
                              Variant("\xC3\xA9\xE2\x80\x93\xF0\x9F\x98\x80"), Variant("1/2"), Variant(22.4),
                              Variant(268.8), Variant(1E+15), Variant(0.1 + 0.2), Variant(1.0 / 3), Variant(-7.25),
                              Variant(true), Variant(false), Variant(rt::Date{45291.5})};
    int32_t row = 1;
    for (const auto& value : values) data.Set(row++, 1, value);
    const int32_t errors[] = {2000, 2007, 2015, 2023, 2029, 2036, 2042};
    row = 1;
    for (int32_t code : errors) data.Set(row++, 2, rt::ErrorValue{code});
    image.sheets[2].data.Set(2, 3, 5.0);
    return image;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

// getline drops a trailing empty field, so one is added back. For example, "C\t0\tA1\tn\t2\t"
// yields 6 fields, the last one empty, and an empty line yields none.
std::vector<std::string> Split(const std::string& line, char by) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, by);) fields.push_back(field);
    if (!line.empty() && line.back() == by) fields.emplace_back();
    return fields;
}

// What SheetJS should report for one of our cells: type, value and formula.
std::vector<std::string> SheetJsExpected(const Variant& value) {
    switch (value.Type()) {
        case rt::VarType::String: return {"s", JsonString(value.AsString()), ""};
        case rt::VarType::Boolean: return {"b", value.AsBool() ? "true" : "false", ""};
        case rt::VarType::Error:
            return {"s", JsonString(std::string(*xlsx::ErrorText(value.AsError().code))),
                    JsonString(std::string(*xlsx::ErrorFormula(value.AsError().code)))};
        case rt::VarType::Date: return {"n", rt::CStr(value.AsDate().serial), ""};
        default: return {"n", rt::CStr(value), ""};
    }
}

TEST(XlsxIndependentReaders, SheetJsReadsOurValues) {
    const std::string script = std::string(KALVO_SHEETJS_DIR) + "/read.js";
    if (!HasCommand("node")) GTEST_SKIP() << "node is not installed";
    if (!std::filesystem::exists(std::string(KALVO_SHEETJS_DIR) + "/node_modules/xlsx"))
        GTEST_SKIP() << "SheetJS is not installed (npm ci in tests/embedded/io/sheetjs)";
    TempFolder folder;
    XlsxPersistence files;
    files.Write(folder.File("sample.xlsx"), Sample());
    const WorkbookImage ours = files.Read(folder.File("sample.xlsx"));
    const auto out = RunCommand("node " + Quoted(script) + " " + Quoted(folder.File("sample.xlsx")));
    ASSERT_TRUE(out) << "node failed";
    std::vector<std::string> sheets;
    std::map<std::pair<size_t, std::string>, std::vector<std::string>> cells;
    std::stringstream lines(*out);
    for (std::string line; std::getline(lines, line);) {
        const auto f = Split(line, '\t');
        // Lines "S name visibility" list the sheets and lines "C sheet address type value formula"
        // list the cells. Other lines are ignored. Cells are keyed by sheet index and address.
        if (f.size() == 3 && f[0] == "S") sheets.push_back(f[1] + "/" + f[2]);
        if (f.size() == 6 && f[0] == "C") cells[{std::stoul(f[1]), f[2]}] = {f[3], f[4], f[5]};
    }
    // Names come JSON-quoted. The visibility flag is 1 for both hidden kinds and 0 for the visible
    // sheet.
    EXPECT_EQ(sheets, (std::vector<std::string>{"\"Hidden first\"/1", "\"Values\"/0", "\"Very hidden\"/1"}));
    size_t count = 0;
    for (size_t s = 0; s < ours.sheets.size(); ++s) {
        // Compares against what our own reader reads back from the file, not against Sample(), so
        // every cell we would read must be one SheetJS reports.
        ours.sheets[s].data.ForEachCell([&](int32_t row, int32_t column, const rt::Variant& value) {
            ++count;
            const std::string address = xlsx::CellName(row, column);
            const auto it = cells.find({s, address});
            ASSERT_NE(it, cells.end()) << ours.sheets[s].name << "!" << address;
            std::vector<std::string> got = it->second;
            // Doubles are first compared exactly as parsed numbers. The text is then respelled
            // through CStr, so a different spelling of the same number does not fail the triple.
            if (got[0] == "n" && value.Type() == rt::VarType::Double) {
                EXPECT_EQ(std::stod(got[1]), value.AsDouble()) << ours.sheets[s].name << "!" << address;
            }
            if (got[0] == "n") got[1] = rt::CStr(std::stod(got[1]));
            EXPECT_EQ(got, SheetJsExpected(value)) << ours.sheets[s].name << "!" << address;
        });
    }
    // Every cell of ours was found, so equal sizes mean SheetJS reported no cell we lack.
    EXPECT_EQ(cells.size(), count);
}

// RFC 4180 rows: quoted fields may hold separators, quotes and line breaks.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    // Starts with one empty row. A doubled quote inside quotes yields one quote, a CR outside
    // quotes is dropped, and an LF outside quotes ends the row. For example, `a,"b""c"` followed
    // by CRLF parses to one row of "a" and b"c.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
        } else if (c != '\r') {
            field += c;
        }
    }
    // A trailing newline leaves an empty row with no pending text, which is dropped. "a," at the
    // end gives the row "a" and "".
    if (!field.empty() || !rows.back().empty()) rows.back().push_back(field);
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// What LibreOffice shows for one of our cells, "as shown": texts keep their
// line breaks as LF, numbers to 15 significant digits.
std::string ShownByLibreOffice(const Variant& value) {
    switch (value.Type()) {
        case rt::VarType::String: {
            std::string text = value.AsString();
            // Each CRLF loses its CR, so "a\r\nb" becomes "a\nb".
            for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
            return text;
        }
        case rt::VarType::Boolean: return value.AsBool() ? "TRUE" : "FALSE";
        case rt::VarType::Error: return std::string(*xlsx::ErrorText(value.AsError().code));
        case rt::VarType::Date: return rt::Format(value.AsDate(), xlsx::kDateFormat);
        default: return rt::CStr(value);
    }
}

// One conversion of the whole sample (every sheet, LibreOffice 7.2+), in a
// profile of its own, bounded in time.
TEST(XlsxIndependentReaders, LibreOfficeReadsOurValues) {
    if (!HasCommand("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    TempFolder folder;
    XlsxPersistence files;
    files.Write(folder.File("sample.xlsx"), Sample());
    const WorkbookImage ours = files.Read(folder.File("sample.xlsx"));
    const std::string filter = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1";
    // The timeout bounds the run at 300 seconds. The profile lives in the temp folder, and stderr
    // is merged so failures show LibreOffice's messages.
    const auto out = RunCommand("timeout 300 soffice --headless -env:UserInstallation=file://" + folder.File("profile") +
                                " --convert-to " + Quoted(filter) + " --outdir " + Quoted(folder.File("csv")) + " " +
                                Quoted(folder.File("sample.xlsx")) + " 2>&1");
    ASSERT_TRUE(out) << "soffice failed or timed out";
    for (const auto& sheet : ours.sheets) {
        // One CSV is expected per sheet, named after the input file and the sheet.
        const std::string csvPath = folder.File("csv/sample-" + sheet.name + ".csv");
        ASSERT_TRUE(std::filesystem::exists(csvPath)) << *out;
        const auto rows = ParseCsv(testing::ReadBytes(csvPath));
        size_t filled = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                // CSV rows and columns count from 0, while Get counts from 1.
                const Variant& value = sheet.data.Get(static_cast<int32_t>(r + 1), static_cast<int32_t>(c + 1));
                std::string shown = rows[r][c];
                // A number's shown text is respelled through CStr, so it is compared by value, to
                // the digits LibreOffice shows.
                if (value.Type() == rt::VarType::Double) shown = rt::CStr(std::stod(shown));
                EXPECT_EQ(shown, value.IsEmpty() ? "" : ShownByLibreOffice(value))
                    << sheet.name << "!" << xlsx::CellName(static_cast<int32_t>(r + 1), static_cast<int32_t>(c + 1));
                filled += value.IsEmpty() ? 0 : 1;
            }
        }
        // filled counts our non-empty cells inside the exported grid. Equality with CellCount
        // means none of our cells lies outside what LibreOffice wrote.
        EXPECT_EQ(filled, sheet.data.CellCount()) << sheet.name;
    }
}

}  // namespace
}  // namespace kalvo::embedded
