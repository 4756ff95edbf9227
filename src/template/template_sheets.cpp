/*
 * Builds the template sheets of the default workbook. Each builder writes its sheet's embedded CSV
 * from A1, then lays column widths, row heights, formats and merges over it. The summaries and the
 * main sheet also get their embedded objects, and these and the size-wise list record a template
 * origin. Look names a cell's role, and Style turns it into a CellFormat. kBuilders pairs each
 * sheet name with its data file and builder, and BuildTemplateSheet dispatches on the sheet's
 * name.
 */
#include "template/template_sheets.h"

#include <array>
#include <initializer_list>
#include <string>

#include "base/table_index.h"
#include "embedded/cell_address.h"
#include "embedded/worksheet.h"
#include "template/csv_grid.h"
#include "template/sheet_objects.h"
#include "template/template_layout.h"

namespace kalvo::tmpl {

namespace {

using embedded::CellFormat;
using embedded::SheetData;
using host::CellArea;

constexpr const char* kFont = "Liberation Sans";
constexpr int32_t kHeadingFill = 0xD9D9D9;   // light grey
constexpr double kRowHeight = 12.75;         // the font's own line
constexpr double kControlRowHeight = 15.75;  // rows an embedded control sits on
constexpr double kTitleRowHeight = 21.0;

enum class Look {
    Plain,
    Title,
    Subtitle,
    Section,
    Heading,
    Text,
    Number,
    Result,
    TotalText,
    TotalResult,
    Input,
    Caption
};

// Every look starts from kFont at 10 points. Title, Subtitle and Section change only size and
// weight, while the table looks add borders on all sides. Text and Input give the same format and
// differ only in the role they name.
CellFormat Style(Look look) {
    CellFormat f;
    f.fontName = kFont;
    f.fontSize = 10.0;
    switch (look) {
    case Look::Plain: break;
    case Look::Title:
        f.bold = true;
        f.fontSize = 14.0;
        break;
    case Look::Subtitle: f.fontSize = 11.0; break;
    case Look::Section:
        f.bold = true;
        f.fontSize = 11.0;
        break;
    case Look::Heading:
        f.bold = true;
        f.fillColor = kHeadingFill;
        f.borders = embedded::kBorderAll;
        f.horizontalAlignment = embedded::xlCenter;
        break;
    case Look::Text: f.borders = embedded::kBorderAll; break;
    case Look::Number:
        f.borders = embedded::kBorderAll;
        f.horizontalAlignment = embedded::xlCenter;
        break;
    case Look::Result:
        f.borders = embedded::kBorderAll;
        f.horizontalAlignment = embedded::xlRight;
        break;
    case Look::TotalText:
        f.bold = true;
        f.borders = embedded::kBorderAll;
        break;
    case Look::TotalResult:
        f.bold = true;
        f.borders = embedded::kBorderAll;
        f.horizontalAlignment = embedded::xlRight;
        break;
    case Look::Input: f.borders = embedded::kBorderAll; break;
    case Look::Caption: f.horizontalAlignment = embedded::xlRight; break;
    }
    return f;
}

CellArea Area(int32_t top, int32_t left, int32_t bottom, int32_t right) { return {top, left, bottom, right}; }
// For example, RowSpan(44, {6, 18}) is the one-row area F44:R44.
CellArea RowSpan(int32_t row, Span span) { return {row, span.first, row, span.last}; }

void Apply(SheetData& data, const CellArea& area, Look look) { data.SetFormat(area, Style(look)); }

// Formats and merges one span of a row; a span of one column is not merged.
void SpanCell(SheetData& data, int32_t row, Span span, Look look) {
    Apply(data, RowSpan(row, span), look);
    if (span.last > span.first) data.Merge(RowSpan(row, span));
}

void SetColumnWidths(SheetData& data, std::initializer_list<double> widths) {
    int32_t column = 1;
    for (double width : widths) data.SetColumnWidth(column++, width);
}

void SetRowHeights(SheetData& data, int32_t first, int32_t last, double points) {
    for (int32_t row = first; row <= last; ++row) data.SetRowHeight(row, points);
}

// The data file is looked up by the sheet's own name, which for every caller here is a kBuilders
// entry; a missing file throws DataFileError.
void LoadText(embedded::EmbeddedWorksheet& sheet) { WriteGrid(sheet, LoadDataGrid(DataFileOf(sheet.Name()))); }

// The result table: headings in row 4, the item rows and the total row.
void FormatResultTable(SheetData& data, const SummaryLayout& layout) {
    const Span number{1, 1};
    // Row 4 holds the headings and rows 5 to total - 1 the items; for Master1, with 37 items, the
    // total lands on row 42.
    const int32_t total = layout.TotalRow();
    for (int32_t row = 4; row <= total; ++row) {
        const bool heading = row == 4;
        const bool isTotal = row == total;
        SpanCell(data, row, number, heading ? Look::Heading : (isTotal ? Look::TotalText : Look::Number));
        SpanCell(data, row, layout.label, heading ? Look::Heading : (isTotal ? Look::TotalText : Look::Text));
        for (const Span& result : layout.results)
            SpanCell(data, row, result, heading ? Look::Heading : (isTotal ? Look::TotalResult : Look::Result));
    }
}

// The project table below the results: labelled rows for the nine project
// boxes, the revision rows under their column headings, the sheet numbers.
void FormatProjectTable(SheetData& data, const SummaryLayout& layout) {
    // The section row is formatted from A to the last result column but not merged, so Master1's
    // project heading covers A44:R44.
    Apply(data, RowSpan(layout.projectRow, {1, layout.LastColumn()}), Look::Section);
    for (int32_t i = 0; i < static_cast<int32_t>(kProjectBoxes.size()); ++i) {
        SpanCell(data, layout.ProjectBoxRow(i), layout.projectLabel, Look::Text);
        SpanCell(data, layout.ProjectBoxRow(i), layout.projectValue, Look::Input);
    }
    // For Master1 the nine box rows are 45 to 53 (projectRow 44 + 1 + index 0 to 8).
    SetRowHeights(data, layout.ProjectBoxRow(0), layout.ProjectBoxRow(8), kControlRowHeight);
    Apply(data, RowSpan(layout.RevisionHeadingRow(), {1, layout.LastColumn()}), Look::Section);
    // Each revision span gets a heading cell on the columns row and an input cell on each revision
    // row; for Master1 these are row 56 and rows 57 to 59.
    for (const Span& span : layout.revision) {
        SpanCell(data, layout.RevisionColumnsRow(), span, Look::Heading);
        for (int32_t n = 1; n <= kRevisionRows; ++n) SpanCell(data, layout.RevisionRow(n), span, Look::Input);
    }
    SetRowHeights(data, layout.RevisionRow(1), layout.RevisionRow(kRevisionRows), kControlRowHeight);
    // For Master1 this is row 61, with the captions in O and Q right-aligned beside the inputs in
    // P and R.
    const int32_t row = layout.SheetNumberRow();
    const auto& cols = layout.sheetNumbers;
    Apply(data, Area(row, cols[0], row, cols[0]), Look::Caption);
    Apply(data, Area(row, cols[1], row, cols[1]), Look::Input);
    Apply(data, Area(row, cols[2], row, cols[2]), Look::Caption);
    Apply(data, Area(row, cols[3], row, cols[3]), Look::Input);
    data.SetRowHeight(row, kControlRowHeight);
}

void BuildSummary(embedded::EmbeddedWorksheet& sheet, const SummaryLayout& layout) {
    SheetData& data = sheet.Data();
    LoadText(sheet);
    int32_t column = 1;
    for (double width : layout.columnWidths) data.SetColumnWidth(column++, width);
    const int32_t lastRow = layout.SheetNumberRow();
    // Plain covers A1 to the last column of the sheet-number row (A1:R61 for Master1) before the
    // narrower looks are laid over parts of it.
    Apply(data, Area(1, 1, lastRow, layout.LastColumn()), Look::Plain);
    SetRowHeights(data, 1, lastRow, kRowHeight);
    // This comes after the row-wide heights, which would otherwise give row 1 the plain 12.75.
    // FormatProjectTable also runs after them, so its control rows keep 15.75.
    data.SetRowHeight(1, kTitleRowHeight);
    // Titles run up to the logo, which covers the right of rows 1 to 3.
    SpanCell(data, 1, {1, layout.logo.first - 1}, Look::Title);
    // For Master1 the logo starts at column 16, so rows 1 and 2 merge A to O.
    SpanCell(data, 2, {1, layout.logo.first - 1}, Look::Subtitle);
    FormatResultTable(data, layout);
    FormatProjectTable(data, layout);
    // The logo's frame is placed through SheetX and SheetY on this sheet's data, so the objects
    // come after the widths and heights are set.
    AddTemplateObjects(layout.sheet, data);
    // TemplateOriginOf reads this back, so a copy of the sheet under another name is still given
    // this template's objects.
    data.SetTemplateOrigin(std::string(layout.sheet));
    // The print area is A1 to R61 for Master1 and A1 to K54 for Master2.
    data.PageSetup().SetPrintArea(embedded::FormatAddress(layout.PrintedCells()));
}

void BuildMaster1(embedded::EmbeddedWorksheet& sheet) {
    const SummaryLayout& layout = Master1Layout();
    BuildSummary(sheet, layout);
    // Row k + 4 belongs to table k: its number and its classification.
    for (const MemberTable& table : MemberTables()) {
        // Because they are written after BuildSummary, these values replace whatever the data file
        // put in the same cells.
        const int32_t row = layout.FirstItemRow() + table.index - 1;
        sheet.Data().Set(row, 1, rt::Variant(static_cast<double>(table.index)));
        sheet.Data().Set(row, layout.label.first, rt::Variant(std::string(table.label)));
    }
}

void BuildMaster2(embedded::EmbeddedWorksheet& sheet) { BuildSummary(sheet, Master2Layout()); }

// The most lines the size-wise list can have: one per input row, the
// tapered tables twice (flange and web).
int32_t MostSizeLines() {
    int32_t lines = 0;
    for (const MemberTable& table : MemberTables())
        lines += table.rowCount * (table.reader == RowReader::WeightBox ? 1 : 2);
    return lines;
}

// The size-wise list, ruled as the summaries are: the lines are written as
// values only, so every row a list can reach is formatted here, the weights
// right-aligned under their heading.
void BuildMaster3(embedded::EmbeddedWorksheet& sheet) {
    SheetData& data = sheet.Data();
    LoadText(sheet);
    SetColumnWidths(data, {6.0, 40.0, 28.0, 22.0, 14.0});
    Apply(data, Area(1, 1, 1, 5), Look::Heading);
    // A right-aligned copy of the heading look, set after the row's heading so that only E1
    // differs.
    CellFormat weightHeading = Style(Look::Heading);
    weightHeading.horizontalAlignment = embedded::xlRight;
    data.SetFormat(Area(1, 5, 1, 5), weightHeading);
    data.SetRowHeight(1, kControlRowHeight);
    // Row 1 is the heading, so with 26 possible lines rows 2 to 27 are formatted.
    const int32_t lastRow = 1 + MostSizeLines();
    Apply(data, Area(2, 1, lastRow, 1), Look::Number);
    Apply(data, Area(2, 2, lastRow, 4), Look::Text);
    Apply(data, Area(2, 5, lastRow, 5), Look::Result);
    // No objects or print area are added here; the origin lets TemplateOriginOf map a copy back to
    // Master3, whose sheets keep no controls when read.
    data.SetTemplateOrigin(std::string(kSizeTemplate));
}

void BuildMainSheet(embedded::EmbeddedWorksheet& sheet) {
    SheetData& data = sheet.Data();
    LoadText(sheet);
    SetColumnWidths(data, {110.0});
    Apply(data, Area(1, 1, 6, 1), Look::Plain);
    CellFormat name = Style(Look::Title);
    name.fontSize = 24.0;
    data.SetFormat(Area(1, 1, 1, 1), name);
    Apply(data, Area(2, 1, 2, 1), Look::Section);
    data.SetRowHeight(1, 30.0);
    // Row 6, the button's anchor row, is made taller to hold the button.
    data.SetRowHeight(kMainButtonAnchor.top, 24.0);
    AddTemplateObjects(kMainSheet, data);
    data.SetTemplateOrigin(std::string(kMainSheet));
}

void BuildFormData(embedded::EmbeddedWorksheet& sheet) { LoadText(sheet); }

// ProInf_Default and Default: headings in rows 1 and 2 over their columns.
// Default keeps three regions of two value columns each, followed by a
// column naming the control and property of every row.
void BuildDefaultsSheet(embedded::EmbeddedWorksheet& sheet, std::initializer_list<double> widths) {
    SheetData& data = sheet.Data();
    LoadText(sheet);
    SetColumnWidths(data, widths);
    // The heading band spans as many columns as widths are given: A1:C2 on ProInf_Default and
    // A1:I2 on Default.
    const auto lastColumn = static_cast<int32_t>(widths.size());
    Apply(data, Area(1, 1, 2, lastColumn), Look::Section);
}

void BuildProInfDefault(embedded::EmbeddedWorksheet& sheet) { BuildDefaultsSheet(sheet, {16.0, 16.0, 44.0}); }
void BuildDefault(embedded::EmbeddedWorksheet& sheet) {
    BuildDefaultsSheet(sheet, {16.0, 16.0, 30.0, 16.0, 16.0, 30.0, 16.0, 16.0, 30.0});
}

// One template sheet: its name, its CSV path under the embedded data folder, and the function that
// builds it.
struct SheetBuilder {
    std::string_view sheet;
    std::string_view dataFile;
    void (*build)(embedded::EmbeddedWorksheet&);
};

constexpr std::array<SheetBuilder, 7> kBuilders{{
    {"Kalvo", "Kalvo.csv", &BuildMainSheet},
    {"Master1", "Master1.csv", &BuildMaster1},
    {"Master2", "Master2.csv", &BuildMaster2},
    {"Master3", "Master3.csv", &BuildMaster3},
    {"FormData", "FormData.csv", &BuildFormData},
    {"ProInf_Default", "ProInf_Default.csv", &BuildProInfDefault},
    {"Default", "Default.csv", &BuildDefault},
}};

const SheetBuilder* FindBuilder(std::string_view sheetName) {
    for (const SheetBuilder& builder : kBuilders)
        if (builder.sheet == sheetName) return &builder;
    return nullptr;
}

}  // namespace

std::string_view DataFileOf(std::string_view sheetName) {
    const SheetBuilder* builder = FindBuilder(sheetName);
    return builder ? builder->dataFile : std::string_view{};
}

bool BuildTemplateSheet(embedded::EmbeddedWorksheet& sheet) {
    const SheetBuilder* builder = FindBuilder(sheet.Name());
    if (builder == nullptr) return false;
    builder->build(sheet);
    return true;
}

}  // namespace kalvo::tmpl
