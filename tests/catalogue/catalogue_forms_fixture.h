// The process's library bound through the workbook's stub to a program
// workbook ("Kalvo", "FormData") whose stand-in forms carry the lists the
// catalogue fills.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_fixture.h"
#include "catalogue/catalogue_forms.h"
#include "embedded/forms_runtime.h"
#include "embedded/host.h"
#include "embedded/scripted_user.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "entry/library.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "workbook/table_index.h"

namespace kalvo::testing {

class CatalogueFormsFixture : public ::testing::Test {
protected:
    CatalogueFormsFixture() : program(host.Workbooks().Create("Kalvo.xlsm", "/work/kalvo")) {
        program.AddSheet("Kalvo");
        program.AddSheet("FormData", host::xlSheetHidden);
        for (embedded::FormDesign& design : CatalogueFormDesigns()) host.Forms().RegisterDesign(std::move(design));
        host.Application().SetScreenUpdating(true);
        EXPECT_EQ(stub.Attach(program), 1);
        InitGlobals(Lib());
        Lib().state.blnLoading = false;
        Lib().state.blnEventsOn = false;
        Lib().lastEscapedError.reset();
    }
    ~CatalogueFormsFixture() override {
        Lib().state.forms.ReleaseAll();
        stub.Detach();
    }

    Library& Lib() { return TheLibrary(); }
    host::Form& Load(std::string_view name) { return host.Forms().Add(name); }
    embedded::EmbeddedWorksheet& Sheet(std::string_view name) {
        if (embedded::EmbeddedWorksheet* sheet = program.FindSheet(name)) return *sheet;
        return program.AddSheet(name, host::xlSheetHidden);
    }
    embedded::EmbeddedWorksheet& Fill(std::string_view name, std::initializer_list<CellValue> cells) {
        embedded::EmbeddedWorksheet& sheet = Sheet(name);
        for (const CellValue& c : cells) sheet.Cells(c.row, c.column).SetValue(c.value);
        return sheet;
    }
    void Choose(int32_t family, rt::Variant catalogue) { Sheet("FormData").Cells(family, 2).SetValue(catalogue); }
    bool ScreenUpdating() { return host.Application().ScreenUpdating(); }
    int32_t Invoke(std::string_view name, std::vector<rt::Variant> args) { return stub.Invoke(name, nullptr, args); }

    static std::vector<std::string> Items(host::Control& box) {
        std::vector<std::string> items;
        for (int32_t i = 0; i < box.ListCount(); ++i) items.push_back(rt::CStr(box.List(i)));
        return items;
    }
    static std::vector<std::string> Items(host::Form& form, const std::string& box) { return Items(form.Controls(box)); }
    static std::string Text(host::Form& form, const std::string& box) { return form.Controls(box).Text(); }

    embedded::EmbeddedHost host;
    embedded::EmbeddedWorkbook& program;
    embedded::WorkbookStub stub{host, LinkedKalvoApi()};
    embedded::ScriptedUser user{host.Forms()};
};

using Texts = std::vector<std::string>;

}  // namespace kalvo::testing
