/*
 * Binds the default workbook, built on the fixture's host, to the library through its stub, and
 * gives tests ways to write the input store and read the results back. The constructor registers
 * the forms' designs and empties what the library holds of forms, form states and escaped errors
 * before attaching, so each test starts from the bare workbook. Setters write FormData cells,
 * either directly or through the forms' store blocks. Finish then runs the program as a user
 * would, by showing fmChePla and clicking cmdFinish.
 */
#include "boq/boq_fixture.h"

#include "base/form_registry.h"
#include "base/table_index.h"
#include "embedded/forms_runtime.h"
#include "host/application.h"
#include "runtime/convert.h"
#include "store/block.h"
#include "store/store_contract.h"
#include "support/program_designs.h"
#include "support/stored_rows.h"
#include "template/default_workbook.h"

namespace kalvo::testing {

BoqFixture::BoqFixture() : workbook(tmpl::BuildDefaultWorkbook(host)) {
    RegisterProgramDesigns(host.Forms());
    // These are released and cleared before Attach, so no form, form state or error already held
    // by the library reaches this test; Attach must return 1.
    ReleaseAllForms(Lib());
    Lib().formStates.clear();
    Lib().lastEscapedError.reset();
    EXPECT_EQ(stub.Attach(workbook), 1);
    host.Application().SetScreenUpdating(true);
}

std::string BoqFixture::Text(std::string_view sheet, int32_t row, int32_t column) {
    return rt::CStr(workbook.Sheet(sheet).Data().Get(row, column));
}

std::vector<std::string> BoqFixture::Master1Row(int32_t row) {
    return {Text("Master1", row, 13), Text("Master1", row, 16), Text("Master1", row, 18)};
}

std::vector<std::string> BoqFixture::Master2Row(int32_t row) {
    return {Text("Master2", row, 6), Text("Master2", row, 9), Text("Master2", row, 11)};
}

// An ASSERT here ends only this helper, not the calling test; the streamed table and control name
// the cell that was not found.
void BoqFixture::SetRow(TableIndex table, std::string_view control, int32_t row, const rt::Variant& value) {
    ASSERT_TRUE(SetStoredRowValue(Lib(), workbook.Sheet("FormData"), table, control, row, value))
        << table << " " << control;
}

void BoqFixture::SetWeight(TableIndex table, int32_t row, const rt::Variant& weight, const rt::Variant& sst,
                           const rt::Variant& size) {
    // TableIndex values start at 1, so table 1 reads MemberTables()[0]; an Empty SST or size
    // leaves that cell as it was.
    const MemberTable& member = MemberTables()[static_cast<size_t>(table) - 1];
    SetRow(table, member.weightPrefix, row, weight);
    if (!sst.IsEmpty()) SetRow(table, member.sstPrefix, row, sst);
    if (!size.IsEmpty()) SetRow(table, member.sizePrefix, row, size);
}

void BoqFixture::SetSplitUp(bool on) { workbook.Sheet("FormData").Data().Set(8, 2, on); }

void BoqFixture::SetPdf(bool on) {
    // The cell the chequered-plate block keeps chkPdf in, below the table's
    // rows as the globals count them.
    InitGlobals(Lib());
    // Only the first block with a pdf cell is written; if no block has one, the test fails.
    for (const StoreBlock& block : FindFormBlocks(Lib(), "fmChePla")) {
        if (!block.pdfCell) continue;
        workbook.Sheet("FormData").Data().Set(PdfCellRow(Lib(), block), block.column, on);
        return;
    }
    FAIL() << "no block keeps chkPdf";
}

void BoqFixture::SetStructureName(const std::string& name) { workbook.Sheet("FormData").Data().Set(6, 1, name); }

void BoqFixture::Finish() {
    // The call passes fmChePla and an empty second argument. The form must still be loaded after
    // ShowInputForm returns, or cmdFinish cannot be clicked.
    std::vector<rt::Variant> args{std::string("fmChePla"), std::string()};
    ASSERT_EQ(stub.Invoke("ShowInputForm", nullptr, args), kEntryCompleted);
    host::Form* form = host.Forms().FindLoaded("fmChePla");
    ASSERT_NE(form, nullptr);
    user.Click(*form, "cmdFinish");
}

std::vector<std::string> BoqFixture::SheetNames() {
    std::vector<std::string> names;
    for (int32_t i = 1; i <= workbook.Sheets().Count(); ++i) names.push_back(workbook.Sheets().Item(i).Name());
    return names;
}

std::vector<std::string> BoqFixture::VisibleSheets() {
    std::vector<std::string> names;
    for (int32_t i = 1; i <= workbook.Sheets().Count(); ++i) {
        host::Worksheet& sheet = workbook.Sheets().Item(i);
        if (sheet.Visible() == host::xlSheetVisible) names.push_back(sheet.Name());
    }
    return names;
}

}  // namespace kalvo::testing
