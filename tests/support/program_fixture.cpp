#include "support/program_fixture.h"

#include "embedded/forms_runtime.h"
#include "host/application.h"
#include "support/program_designs.h"

#include "base/form_registry.h"

namespace kalvo::testing {

const std::vector<std::string>& ProgramSheetNames() {
    static const std::vector<std::string> kNames{
        "Kalvo",   "Master1", "Master2", "Master3",      "FormData",    "ProInf_Default",
        "Default", "WeiIRol", "WeiTee",  "WeiEquAngHR",  "WeiUneAngHR", "WeiChaHR",
        "WeiSHS",  "WeiRHS",  "WeiCHS",  "WeiNonRolSec", "WeiTri",
    };
    return kNames;
}

void AddProgramSheets(embedded::EmbeddedWorkbook& workbook) {
    bool first = true;
    for (const std::string& name : ProgramSheetNames()) {
        workbook.AddSheet(name, first ? host::xlSheetVisible : host::xlSheetHidden);
        first = false;
    }
}

namespace {

embedded::EmbeddedWorkbook& NewProgramWorkbook(embedded::EmbeddedHost& host) {
    auto& workbook = dynamic_cast<embedded::EmbeddedWorkbook&>(host.Workbooks().Add(std::nullopt));
    // Workbooks.Add gives one sheet; the program's own sheets replace it.
    const std::string first = workbook.SheetAt(1).Name();
    AddProgramSheets(workbook);
    workbook.SheetAt(2).SetVisible(host::xlSheetVisible);
    workbook.Sheet("Kalvo").Activate();
    host.Application().SetDisplayAlerts(false);
    workbook.Sheet(first).Delete();
    host.Application().SetDisplayAlerts(true);
    return workbook;
}

}  // namespace

ProgramFixture::ProgramFixture() : workbook(NewProgramWorkbook(host)) {
    RegisterProgramDesigns(host.Forms());
    // Slots of an earlier test's host mean nothing here.
    ReleaseAllForms(Lib());
    Lib().formStates.clear();
    Lib().lastEscapedError.reset();
    EXPECT_EQ(stub.Attach(workbook), 1);
    host.Application().SetScreenUpdating(true);
}

}  // namespace kalvo::testing
