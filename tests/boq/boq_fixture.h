// The default workbook bound to the library through its stub, with the
// forms' designs and their store blocks; the input
// store is filled as a saved workbook holds it, and Finish is clicked on
// fmChePla.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/table_index.h"
#include "embedded/workbook.h"
#include "runtime/variant.h"
#include "support/program_host_fixture.h"

namespace kalvo::testing {

class BoqFixture : public ProgramHostFixture {
protected:
    BoqFixture();

    embedded::EmbeddedWorksheet& Sheet(std::string_view name) { return workbook.Sheet(name); }
    std::string Text(std::string_view sheet, int32_t row, int32_t column);
    // The three result texts of a master row: kg, tonnes, percent.
    std::vector<std::string> Master1Row(int32_t row);
    std::vector<std::string> Master2Row(int32_t row);

    // The input store, cell by cell through the forms' blocks.
    void SetRow(TableIndex table, std::string_view control, int32_t row, const rt::Variant& value);
    // A row's weight (and, when given, its SST and size).
    void SetWeight(TableIndex table, int32_t row, const rt::Variant& weight, const rt::Variant& sst = {},
                   const rt::Variant& size = {});
    void SetSplitUp(bool on);
    void SetPdf(bool on);
    void SetStructureName(const std::string& name);

    // Shows fmChePla and clicks Finish; the answers queued before are used.
    void Finish();
    std::vector<std::string> SheetNames();
    std::vector<std::string> VisibleSheets();

    embedded::EmbeddedWorkbook& workbook;
};

}  // namespace kalvo::testing
