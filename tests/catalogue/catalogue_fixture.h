// A library bound to an embedded workbook, with helpers to lay out small
// catalogue sheets cell by cell.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "base/library.h"
#include "embedded/host.h"
#include "embedded/workbook.h"
#include "embedded/worksheet.h"
#include "entry/boundary.h"
#include "runtime/variant.h"

namespace kalvo::testing {

// One cell to write: row, column, value.
struct CellValue {
    int32_t row;
    int32_t column;
    rt::Variant value;
};

// Each test gets a fresh embedded host. Its new workbook is registered with the library both as
// the host workbook object and as ThisWorkbook. The destructor tears the library down before the
// members are destroyed.
class CatalogueFixture : public ::testing::Test {
protected:
    CatalogueFixture() {
        // dynamic_cast to a reference throws std::bad_cast if Add returns anything but an embedded
        // workbook.
        workbook = &dynamic_cast<embedded::EmbeddedWorkbook&>(host.Workbooks().Add(std::nullopt));
        RegisterHostObject(lib, kHostObjectWorkbook, workbook);
        SetThisWorkbook(lib, workbook);
    }
    ~CatalogueFixture() override { kalvo::TearDown(lib); }

    // Finds a sheet by name or adds it hidden, so repeated calls with one name reuse one sheet.
    embedded::EmbeddedWorksheet& Sheet(std::string_view name) {
        if (embedded::EmbeddedWorksheet* sheet = workbook->FindSheet(name)) return *sheet;
        return workbook->AddSheet(name, host::xlSheetHidden);
    }
    // Writes cells in list order, so a later entry for the same cell wins.
    embedded::EmbeddedWorksheet& Fill(std::string_view name, std::initializer_list<CellValue> cells) {
        embedded::EmbeddedWorksheet& sheet = Sheet(name);
        for (const CellValue& c : cells) sheet.Cells(c.row, c.column).SetValue(c.value);
        return sheet;
    }

    static rt::Variant NA() { return rt::ErrorValue{rt::xlErrNA}; }

    embedded::EmbeddedHost host;
    embedded::EmbeddedWorkbook* workbook = nullptr;
    Library lib;
};

}  // namespace kalvo::testing
