// The assembly forms on the default workbook, opened as the user opens it,
// driven through the stub and the scripted user. FormData names European
// catalogues for I-sections, angles and channels and British ones for tees
// and hollow sections.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "embedded/scripted_ui.h"
#include "support/program_workbook_fixture.h"

namespace kalvo::testing {

class AssemblyFixture : public ProgramWorkbookFixture {
protected:
    AssemblyFixture() {
        for (int32_t row : {1, 3, 4}) SetFormData(row, 2, std::string("European"));
        for (int32_t row : {2, 5, 6, 7}) SetFormData(row, 2, std::string("British"));
        host.Ui().ClearLog();
    }

    rt::Variant DefaultCell(int32_t row, int32_t column) { return Sheet("Default").Cells(row, column).Value(); }
    static std::string Text(host::Form& form, std::string_view control) { return form.Controls(control).Text(); }
    static bool Enabled(host::Form& form, std::string_view control) { return form.Controls(control).Enabled(); }
    embedded::ScriptedUi& Ui() { return host.Ui(); }
};

}  // namespace kalvo::testing
