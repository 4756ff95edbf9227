#include "cli/tables.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "embedded/cell_address.h"
#include "embedded/sheet_data.h"
#include "embedded/workbook.h"
#include "runtime/convert.h"
#include "runtime/strings.h"
#include "runtime/worksheet.h"
#include "template/template_layout.h"

namespace kalvo::cli {

namespace {

constexpr std::string_view kSummarySheet = "Out_Sheet1";

size_t Width(const std::string& text) { return static_cast<size_t>(rt::Len(text)); }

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
    std::string text = rt::CStr(value);
    for (size_t at = 0; (at = text.find_first_of("\r\n", at)) != std::string::npos;)
        text.replace(at, text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1, " / ");
    return text;
}

bool CarriesWeight(const std::string& kilograms) {
    if (kilograms.empty() || kilograms == "-") return false;
    return !(rt::IsNumeric(kilograms) && rt::CDbl(kilograms) == 0.0);
}

}  // namespace

void PrintTable(std::ostream& out, const TextTable& rows) {
    std::vector<size_t> widths;
    for (const auto& row : rows) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        std::string line;
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& cell = rows[r][c];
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

TextTable UsedRangeTable(const embedded::SheetData& data) {
    int32_t lastRow = 0;
    int32_t firstRow = 0;
    for (const auto& [column, cells] : data.Columns()) {
        for (const auto& [row, value] : cells) {
            if (value.IsEmpty()) continue;
            lastRow = std::max(lastRow, row);
            firstRow = firstRow == 0 ? row : std::min(firstRow, row);
        }
    }
    int32_t firstColumn = 0;
    int32_t lastColumn = 0;
    for (const auto& [column, cells] : data.Columns()) {
        const bool any = std::any_of(cells.begin(), cells.end(), [](const auto& c) { return !c.second.IsEmpty(); });
        if (!any) continue;
        firstColumn = firstColumn == 0 ? column : firstColumn;
        lastColumn = column;
    }
    TextTable table;
    if (lastRow == 0) return table;
    std::vector<std::string> heading{""};
    for (int32_t c = firstColumn; c <= lastColumn; ++c) heading.push_back(embedded::ColumnLetters(c));
    table.push_back(std::move(heading));
    for (int32_t r = firstRow; r <= lastRow; ++r) {
        std::vector<std::string> row{std::to_string(r)};
        for (int32_t c = firstColumn; c <= lastColumn; ++c) row.push_back(CellText(data.Get(r, c)));
        table.push_back(std::move(row));
    }
    return table;
}

TextTable ControlsTable(const embedded::SheetData& data) {
    TextTable table{{"Control", "Value"}};
    for (const embedded::EmbeddedOleObject& control : data.Controls())
        table.push_back({control.Name(), CellText(control.Value())});
    return table;
}

}  // namespace kalvo::cli
