// The default workbook built in a fresh embedded host.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "embedded/host.h"
#include "embedded/workbook.h"
#include "runtime/convert.h"
#include "template/default_workbook.h"

namespace kalvo::testing {

// Each test gets a new embedded host with the default workbook built in it.
class DefaultWorkbookTest : public ::testing::Test {
protected:
    embedded::EmbeddedWorksheet& Sheet(std::string_view name) { return book.Sheet(name); }
    const rt::Variant& Cell(std::string_view sheet, int32_t row, int32_t column) {
        return book.Sheet(sheet).Data().Get(row, column);
    }
    std::string Text(std::string_view sheet, int32_t row, int32_t column) {
        return rt::CStr(Cell(sheet, row, column));
    }

    embedded::EmbeddedHost host;
    // The host is declared above the book, so it is already constructed when BuildDefaultWorkbook
    // receives it.
    embedded::EmbeddedWorkbook& book = tmpl::BuildDefaultWorkbook(host);
};

}  // namespace kalvo::testing
