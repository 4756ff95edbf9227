#include "support/program_fixture.h"

#include "embedded/forms_runtime.h"
#include "entry/exports.h"
#include "host/application.h"
#include "support/bound_handlers.h"
#include "support/program_designs.h"

#include <gmock/gmock.h>
#include "base/form_registry.h"

namespace kalvo::testing {

const std::vector<std::string>& ProgramSheetNames() {
    static const std::vector<std::string> kNames{
        "Kalvo",   "Master1", "Master2",     "Master3",     "FormData", "ProInf_Default",
        "Default", "WeiIRol", "WeiTee",      "WeiEquAngHR", "WeiUneAngHR", "WeiChaHR",
        "WeiSHS",  "WeiRHS",  "WeiCHS",      "WeiNonRolSec", "WeiTri",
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

ProgramFixture::ProgramFixture()
    : workbook(NewProgramWorkbook(host)), stub(host, LinkedKalvoApi()), user(host.Forms()) {
    RegisterProgramDesigns(host.Forms());
    // Slots of an earlier test's host mean nothing here.
    ReleaseAllForms(Lib());
    Lib().formStates.clear();
    Lib().lastEscapedError.reset();
    EXPECT_EQ(stub.Attach(workbook), 1);
    host.Application().SetScreenUpdating(true);
}

ProgramFixture::~ProgramFixture() {
    EXPECT_THAT(UnboundHandlers(Lib().registry, host.Forms()), ::testing::IsEmpty());
    stub.Detach();
    ReleaseAllForms(Lib());
    Lib().formStates.clear();
}

int32_t ProgramFixture::RunWith(std::string_view name, std::vector<rt::Variant>& args, host::Form* form) {
    return stub.Invoke(name, form, args);
}

void ProgramFixture::Run(std::string_view name, std::vector<rt::Variant> args) {
    EXPECT_EQ(RunWith(name, args), kEntryCompleted) << name;
}

rt::Variant ProgramFixture::Call(std::string_view name, std::vector<rt::Variant> args) {
    return stub.Call(name, std::move(args));
}

host::Form* ProgramFixture::Loaded(std::string_view name) {
    return host.Forms().FindLoaded(name);
}

host::Form& ProgramFixture::Show(std::string_view name) {
    Run("ShowInputForm", {std::string(name), std::string()});
    host::Form* form = Loaded(name);
    if (form == nullptr) throw std::logic_error("form not shown: " + std::string(name));
    return *form;
}

std::vector<std::string> ProgramFixture::VisibleForms() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < host.Forms().Count(); ++i) {
        host::Form& form = host.Forms().Item(i);
        if (form.Visible()) names.push_back(form.Name());
    }
    return names;
}

}  // namespace kalvo::testing
