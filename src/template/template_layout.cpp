#include "template/template_layout.h"

namespace kalvo::tmpl {

namespace {

// Columns A to R: number, item label over B:L, kg over M:O, tonnes over
// P:Q, percent in R; portrait A4 takes the whole width. Column A is wide
// enough for the "Issued" heading, O for the "Sheet" caption.
const SummaryLayout kMaster1{
    .sheet = "Master1",
    .itemCount = 37,
    .label = {2, 12},
    .results = {{{13, 15}, {16, 17}, {18, 18}}},
    .columnWidths = {7.0, 3.5, 3.5, 3.5, 3.5, 3.5, 3.5, 3.5, 3.5, 3.5, 3.5, 3.5, 4.5, 4.5, 6.0, 5.0, 5.0, 9.0},
    .logo = {16, 18},
    .projectRow = 44,
    .projectLabel = {1, 5},
    .projectValue = {6, 18},
    .revision = {{{1, 1}, {2, 3}, {4, 7}, {8, 10}, {11, 14}, {15, 18}}},
    .sheetNumbers = {15, 16, 17, 18},
};

// Columns A to K: number, category over B:E, kg over F:H, tonnes over I:J,
// percent in K; column A as wide as Master1's.
const SummaryLayout kMaster2{
    .sheet = "Master2",
    .itemCount = 30,
    .label = {2, 5},
    .results = {{{6, 8}, {9, 10}, {11, 11}}},
    .columnWidths = {7.0, 8.0, 8.0, 8.0, 8.0, 6.0, 6.0, 6.0, 6.0, 6.0, 10.0},
    .logo = {9, 11},
    .projectRow = 37,
    .projectLabel = {1, 3},
    .projectValue = {4, 11},
    .revision = {{{1, 1}, {2, 2}, {3, 4}, {5, 6}, {7, 9}, {10, 11}}},
    .sheetNumbers = {8, 9, 10, 11},
};

host::CellArea Cell(int32_t row, int32_t column) { return {row, column, row, column}; }

}  // namespace

const SummaryLayout& Master1Layout() { return kMaster1; }
const SummaryLayout& Master2Layout() { return kMaster2; }

const SummaryLayout* SummaryLayoutOf(std::string_view templateName) {
    for (const SummaryLayout* layout : {&kMaster1, &kMaster2})
        if (layout->sheet == templateName) return layout;
    return nullptr;
}

std::vector<AnchoredControl> SummaryControls(const SummaryLayout& layout) {
    std::vector<AnchoredControl> controls;
    for (size_t i = 0; i < kProjectBoxes.size(); ++i) {
        const int32_t row = layout.ProjectBoxRow(static_cast<int32_t>(i));
        controls.push_back({std::string(kProjectBoxes[i]), false, Cell(row, layout.projectValue.first)});
    }
    for (int32_t n = 1; n <= kRevisionRows; ++n) {
        for (size_t j = 0; j < kRevisionFields.size(); ++j) {
            const std::string name = std::string(kRevisionFields[j]) + std::to_string(n);
            controls.push_back({name, j == 0, Cell(layout.RevisionRow(n), layout.revision[j].first)});
        }
    }
    controls.push_back({"txtSheNum", false, Cell(layout.SheetNumberRow(), layout.sheetNumbers[1])});
    controls.push_back({"txtTotSheNum", false, Cell(layout.SheetNumberRow(), layout.sheetNumbers[3])});
    return controls;
}

}  // namespace kalvo::tmpl
