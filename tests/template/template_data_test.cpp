// The sheet data files: every sheet has its file, and its fields come typed
// as written (numbers, Booleans, text, empty cells).
#include <gtest/gtest.h>

#include <string>

#include "template/csv_grid.h"
#include "template/template_layout.h"
#include "template/template_sheets.h"

namespace kalvo::testing {
namespace {

using rt::Variant;

// Counts the default sheet slots that have a data file, skipping those with none, and requires
// exactly seven, each loading without throwing and with at least one row.
TEST(TemplateData, EverySheetFileLoads) {
    int files = 0;
    for (const tmpl::SheetSlot& slot : tmpl::kDefaultSheets) {
        const std::string_view file = tmpl::DataFileOf(slot.name);
        if (file.empty()) continue;
        ++files;
        tmpl::Grid grid;
        // If the load throws, grid stays default-built, so the row check below fails as well.
        EXPECT_NO_THROW(grid = tmpl::LoadDataGrid(file)) << file;
        EXPECT_GT(grid.Rows(), 0) << file;
    }
    EXPECT_EQ(files, 7);
}

// Grid coordinates are 1-based rows and columns, the same as the sheets: Master2's (5, 1) is the
// number 1 and its row 35 is "Total".
TEST(TemplateData, SheetFilesHoldTypedCells) {
    const tmpl::Grid master2 = tmpl::LoadDataGrid("Master2.csv");
    EXPECT_EQ(master2.At(5, 1), Variant(1.0));
    EXPECT_EQ(master2.At(5, 2), Variant("SST 1"));
    EXPECT_EQ(master2.At(35, 2), Variant("Total"));
    const tmpl::Grid formData = tmpl::LoadDataGrid("FormData.csv");
    EXPECT_EQ(formData.At(152, 39), Variant(false));
    // An empty field loads as an empty Variant, not as an empty string.
    EXPECT_TRUE(formData.At(2, 1).IsEmpty());
    const tmpl::Grid defaults = tmpl::LoadDataGrid("ProInf_Default.csv");
    EXPECT_EQ(defaults.At(19, 2), Variant(false));
    EXPECT_TRUE(defaults.At(4, 1).IsEmpty());
}

}  // namespace
}  // namespace kalvo::testing
