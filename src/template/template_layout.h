// Where things sit on the default workbook's sheets: the result tables and
// the project tables of the two summary templates, and the cells each
// embedded control is anchored to. The sheet builders and the rebuilders of
// what a file cannot hold both read these tables, so the two never disagree.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/worksheet.h"

namespace kalvo::tmpl {

// The default workbook's sheet names, in workbook order, and which are shown.
struct SheetSlot {
    std::string_view name;
    bool visible;
};
inline constexpr std::array<SheetSlot, 17> kDefaultSheets{{
    {"Kalvo", true},         {"Master1", false},     {"Master2", false},   {"Master3", false},
    {"FormData", false},     {"ProInf_Default", false}, {"Default", false}, {"WeiIRol", false},
    {"WeiTee", false},       {"WeiEquAngHR", false}, {"WeiUneAngHR", false}, {"WeiChaHR", false},
    {"WeiSHS", false},       {"WeiRHS", false},      {"WeiCHS", false},    {"WeiNonRolSec", false},
    {"WeiTri", false},
}};

inline constexpr std::string_view kMainSheet = "Kalvo";
// The size-wise list's template, and how every sheet the PDF prints begins.
inline constexpr std::string_view kSizeTemplate = "Master3";
inline constexpr std::string_view kOutputPrefix = "Out";

// A run of columns, first to last.
struct Span {
    int32_t first;
    int32_t last;
};

// The nine project text boxes of a summary sheet, in the order of its rows.
inline constexpr std::array<std::string_view, 9> kProjectBoxes{
    "txtCliNam", "txtProNum", "txtDocNum", "txtProTit", "txtStrNam",
    "txtStrTyp", "txtStrMem", "txtLocGri", "txtMemDes",
};
// The controls of one revision row, left to right; the row number follows.
inline constexpr std::array<std::string_view, 6> kRevisionFields{
    "chkYesNo", "txtRevNum", "txtPreBy", "txtPreDat", "txtCheBy", "txtCheDat",
};
inline constexpr int32_t kRevisionRows = 3;

// A summary template: the result table (number, label, three result columns)
// and, below it, the project table carrying the embedded controls.
//
// Rows of the project table, counted from projectRow: the heading, the nine
// project rows, a gap, the revision heading, the column headings, the three
// revision rows, a gap and the sheet-number row.
struct SummaryLayout {
    std::string_view sheet;
    int32_t itemCount;                    // result rows 5 .. 4 + itemCount, then the total row
    Span label;                           // the item label; column A numbers the rows
    std::array<Span, 3> results;          // weight in kg, in tonnes, share in percent
    std::vector<double> columnWidths;     // A onwards, in characters
    Span logo;                            // picLogo covers these columns of rows 1 to 3
    int32_t projectRow;
    Span projectLabel;
    Span projectValue;
    std::array<Span, 6> revision;         // one per kRevisionFields
    std::array<int32_t, 4> sheetNumbers;  // "Sheet", txtSheNum, "of", txtTotSheNum

    int32_t FirstItemRow() const { return 5; }
    int32_t TotalRow() const { return FirstItemRow() + itemCount; }
    int32_t LastColumn() const { return results[2].last; }
    int32_t ProjectBoxRow(int32_t index) const { return projectRow + 1 + index; }  // index from 0
    int32_t RevisionHeadingRow() const { return projectRow + 11; }
    int32_t RevisionColumnsRow() const { return projectRow + 12; }
    int32_t RevisionRow(int32_t n) const { return projectRow + 12 + n; }  // n = 1 to 3
    int32_t SheetNumberRow() const { return projectRow + 17; }
    // What the sheet prints: both tables down to the sheet numbers, so a
    // stray cell elsewhere never widens the page.
    host::CellArea PrintedCells() const { return {1, 1, SheetNumberRow(), LastColumn()}; }
};

// Master1: the 37 member classifications; Master2: the 30 SST categories.
const SummaryLayout& Master1Layout();
const SummaryLayout& Master2Layout();
// The layout of a summary template by its name; nullptr for any other sheet.
const SummaryLayout* SummaryLayoutOf(std::string_view templateName);

// One embedded control of a summary template and the cell it sits on.
struct AnchoredControl {
    std::string name;
    bool checkBox;
    host::CellArea anchor;  // one cell
};
// The 29 controls: nine project boxes, three revision rows, the two sheet numbers.
std::vector<AnchoredControl> SummaryControls(const SummaryLayout& layout);

// Where the main sheet's button sits and what it runs.
inline constexpr std::string_view kMainButtonName = "btnShowForms";
inline constexpr std::string_view kMainButtonCaption = "Show the input forms";
inline constexpr std::string_view kMainButtonMacro = "ShowChequeredPlateForm";
inline constexpr host::CellArea kMainButtonAnchor{6, 1, 6, 1};

}  // namespace kalvo::tmpl
