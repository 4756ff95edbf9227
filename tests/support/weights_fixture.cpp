#include "support/weights_fixture.h"

#include "base/entry_args.h"
#include "base/program_state.h"
#include "embedded/forms_runtime.h"
#include "forms/form_module.h"

namespace kalvo::testing {

namespace {

const char* const kSheets[] = {"FormData", "WeiIRol", "WeiTee", "WeiEquAngHR",  "WeiUneAngHR", "WeiChaHR",
                               "WeiSHS",   "WeiRHS",  "WeiCHS", "WeiNonRolSec", "WeiTri"};

embedded::EmbeddedWorkbook& ProgramWorkbook(embedded::EmbeddedHost& host) {
    auto& workbook = dynamic_cast<embedded::EmbeddedWorkbook&>(host.Workbooks().Add(std::nullopt));
    for (const char* name : kSheets) workbook.AddSheet(name, host::xlSheetHidden);
    return workbook;
}

}  // namespace

WeightsFixture::WeightsFixture() : workbook(ProgramWorkbook(host)) {
    // Every form brings its own design and handlers.
    for (const FormModule* module : AllForms()) host.Forms().RegisterDesign(module->design());
    EXPECT_EQ(stub.Attach(workbook), 1);
    // The catalogue named for every section family.
    for (int32_t row = 1; row <= 7; ++row) Cell("FormData", row, 2, "EU");
    State().blnEventsOn = true;
}

host::Form& WeightsFixture::Open(std::string_view formName) {
    host::Form& form = host.Forms().Add(formName);
    form.Show(0);
    return form;
}

void WeightsFixture::Cell(std::string_view sheet, int32_t row, int32_t column, const rt::Variant& value) {
    workbook.Sheet(sheet).Cells(row, column).SetValue(value);
}

void WeightsFixture::RolledBlock(std::string_view sheet, int32_t column, const char* catalogue,
                                 const std::vector<CatalogueRow>& rows) {
    Cell(sheet, 1, column, catalogue);
    int32_t row = 4;
    for (const CatalogueRow& r : rows) {
        Cell(sheet, row, column, r.name);
        Cell(sheet, row++, column + 1, r.weight);
    }
}

void WeightsFixture::Items(int32_t column, const std::vector<CatalogueRow>& rows) {
    int32_t row = 3;
    for (const CatalogueRow& r : rows) {
        Cell("WeiNonRolSec", row, column, r.name);
        Cell("WeiNonRolSec", row++, column + 1, r.weight);
    }
}

}  // namespace kalvo::testing
