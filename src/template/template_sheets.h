// The content of the default workbook's own sheets: the main sheet, the
// three bill-of-quantities templates, the input store and the two default
// sheets. Static text comes from the sheet's data file (data/<sheet>.csv);
// the item labels of Master1 from the member-table list; formats, merges,
// widths and heights from the layouts.
#pragma once

#include <string_view>

namespace kalvo::embedded {
class EmbeddedWorksheet;
}

namespace kalvo::tmpl {

// Fills a freshly added sheet of the given name; false when the name is not
// one of these seven (a catalogue sheet, say), which is then left as it is.
[[nodiscard]] bool BuildTemplateSheet(embedded::EmbeddedWorksheet& sheet);

// The data file of a sheet, "Master1.csv"; empty for a sheet without one.
std::string_view DataFileOf(std::string_view sheetName);

}  // namespace kalvo::tmpl
