// The library bound through the stub to a workbook holding FormData and the
// catalogue sheets, with the designs of the forms and the row handlers that
// they bind (typing into a row recalculates it). Every test also checks that
// no error escaped and that every bound handler names a real control.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "embedded/workbook.h"
#include "host/forms.h"
#include "runtime/variant.h"
#include "support/program_host_fixture.h"

namespace kalvo::testing {

struct CatalogueRow {
    const char* name;
    rt::Variant weight;
};

class WeightsFixture : public ProgramHostFixture {
protected:
    WeightsFixture();

    // Loads the form and shows it (the scripted user needs it visible).
    host::Form& Open(std::string_view formName);
    std::string Text(host::Form& form, const std::string& control) { return form.Controls(control).Text(); }
    void Set(host::Form& form, const std::string& control, std::string_view text) {
        form.Controls(control).SetText(text);
    }
    // A block of a rolled catalogue sheet: row 1 the catalogue, sections from row 4.
    void RolledBlock(std::string_view sheet, int32_t column, const char* catalogue,
                     const std::vector<CatalogueRow>& rows);
    // Items of a WeiNonRolSec column from row 3.
    void Items(int32_t column, const std::vector<CatalogueRow>& rows);
    void Cell(std::string_view sheet, int32_t row, int32_t column, const rt::Variant& value);

    embedded::EmbeddedWorkbook& workbook;
};

}  // namespace kalvo::testing
