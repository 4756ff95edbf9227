// The program workbook with its real form modules, opened through the
// workbook's stub, and helpers to lay out small catalogue sheets in place of
// the shipped data.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/library.h"
#include "catalogue/catalogue_fixture.h"
#include "embedded/workbook.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "support/program_workbook_fixture.h"

namespace kalvo::testing {

class CatalogueFormsFixture : public ProgramWorkbookFixture {
protected:
    CatalogueFormsFixture() {
        host.Application().SetScreenUpdating(true);
        Lib().state.blnLoading = false;
        Lib().state.blnEventsOn = false;
        Lib().lastEscapedError.reset();
    }

    // A form loaded (its UserForm_Initialize runs), not shown.
    host::Form& Load(std::string_view name) { return host.Forms().Add(name); }
    // The sheet emptied of its shipped data, once per test, so that only
    // what the test lays out is there.
    embedded::EmbeddedWorksheet& Blank(std::string_view name) {
        embedded::EmbeddedWorksheet& sheet = Sheet(name);
        if (blanked_.insert(std::string(name)).second) {
            std::vector<std::pair<int32_t, int32_t>> cells;
            sheet.Data().ForEachCell(
                [&](int32_t row, int32_t column, const rt::Variant&) { cells.emplace_back(row, column); });
            for (const auto& [row, column] : cells) sheet.Cells(row, column).SetValue(rt::Variant());
        }
        return sheet;
    }
    embedded::EmbeddedWorksheet& Fill(std::string_view name, std::initializer_list<CellValue> cells) {
        embedded::EmbeddedWorksheet& sheet = Blank(name);
        for (const CellValue& c : cells) sheet.Cells(c.row, c.column).SetValue(c.value);
        return sheet;
    }
    // The program without that catalogue sheet.
    void Remove(std::string_view name) { book.DeleteSheet(Sheet(name)); }
    void Choose(int32_t family, rt::Variant catalogue) { Sheet("FormData").Cells(family, 2).SetValue(catalogue); }
    bool ScreenUpdating() { return host.Application().ScreenUpdating(); }
    int32_t Invoke(std::string_view name, std::vector<rt::Variant> args) { return stub.Invoke(name, nullptr, args); }

    static std::vector<std::string> Items(host::Control& box) {
        std::vector<std::string> items;
        for (int32_t i = 0; i < box.ListCount(); ++i) items.push_back(rt::CStr(box.List(i)));
        return items;
    }
    static std::vector<std::string> Items(host::Form& form, const std::string& box) {
        return Items(form.Controls(box));
    }

private:
    std::set<std::string> blanked_;
};

using Texts = std::vector<std::string>;

}  // namespace kalvo::testing
