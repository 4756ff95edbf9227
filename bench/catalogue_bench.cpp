// Catalogue lookups and show-time list fills on the real catalogue data.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "base/library.h"
#include "base/table_index.h"
#include "catalogue/fixed_lists.h"
#include "catalogue/item_lists.h"
#include "catalogue/lookup.h"
#include "catalogue/profile_lists.h"
#include "embedded/forms_runtime.h"
#include "embedded/host.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "entry/exports.h"
#include "runtime/convert.h"
#include "template/catalogue_sheets.h"

namespace kalvo {
namespace {

struct Catalogue {
    // The workbook holds a Kalvo sheet, a hidden FormData with "Indian" in B1, and every catalogue
    // sheet written hidden. The library binds only after all sheets exist.
    Catalogue() : program(host.Workbooks().Create("Kalvo.xlsm", "/work/kalvo")) {
        program.AddSheet("Kalvo");
        program.AddSheet("FormData", host::xlSheetHidden).Cells(1, 2).SetValue("Indian");
        for (const std::string& name : tmpl::CatalogueSheetNames())
            tmpl::WriteCatalogueSheet(program.AddSheet(name, host::xlSheetHidden), name);
        if (stub.Attach(program) != 1) throw std::runtime_error("the library did not bind");
        // Globals are initialized after Attach, with the catalogue sheets already in place.
        InitGlobals(TheLibrary());
        // The worst case: the last section of the rightmost block of WeiIRol.
        embedded::EmbeddedWorksheet& sheet = program.Sheet("WeiIRol");
        // Headers sit every third column from 1 up to kRolledLookupLastBlockColumn, and empty ones
        // are skipped. The last filled block wins: if columns 1 and 4 have headers and 7 does not,
        // country comes from column 4.
        for (int32_t column = 1; column <= kRolledLookupLastBlockColumn; column += 3) {
            if (sheet.Cells(1, column).Value().IsEmpty()) continue;
            country = rt::CStr(sheet.Cells(1, column).Value());
            // Searching up from the sheet's last row finds the last filled row of that block,
            // whose section becomes the worst case.
            const int32_t last = sheet.Cells(host::kSheetRows, column).End(host::xlUp).Row();
            section = rt::CStr(sheet.Cells(last, column).Value());
        }
    }
    // Detaches the stub only; no forms are released here.
    ~Catalogue() { stub.Detach(); }
    embedded::EmbeddedHost host;
    embedded::EmbeddedWorkbook& program;
    embedded::WorkbookStub stub{host, LinkedKalvoApi()};
    std::string country;
    std::string section;
};

// The static is built on the first call and shared by every benchmark in this binary. Designs and
// forms that later benchmarks add stay on it.
Catalogue& Shared() {
    static Catalogue catalogue;
    return catalogue;
}

void BM_LookupRolledWorst(benchmark::State& state) {
    Catalogue& c = Shared();
    double weight = 0;
    for (auto _ : state) {
        // weight is reset each iteration so one lookup's result never carries into the next. The
        // label shows which country and section were timed.
        weight = 0;
        LookupRolledUnitWeight(TheLibrary(), c.country, c.section, "WeiIRol", weight);
        benchmark::DoNotOptimize(weight);
    }
    state.SetLabel(c.country + " / " + c.section);
}
BENCHMARK(BM_LookupRolledWorst);

void BM_ScanRolledWorst(benchmark::State& state) {
    Catalogue& c = Shared();
    double weight = 0;
    for (auto _ : state) {
        // Uses the same worst-case country and section as the lookup above, so the two times
        // compare directly.
        ScanRolledUnitWeight(TheLibrary(), c.country, c.section, "WeiIRol", weight);
        benchmark::DoNotOptimize(weight);
    }
}
BENCHMARK(BM_ScanRolledWorst);

void BM_LookupInColumn(benchmark::State& state) {
    // Called only so the catalogue workbook is built and attached; its country and section are not
    // used here.
    Shared();
    double weight = 0;
    for (auto _ : state) {
        LookupUnitWeightInColumn(TheLibrary(), "20", "WeiNonRolSec", 7, weight);
        benchmark::DoNotOptimize(weight);
    }
}
BENCHMARK(BM_LookupInColumn);

void BM_FillIRolProfiles(benchmark::State& state) {
    Catalogue& c = Shared();
    // fmIRol gets a table "IRol" of 30 rows, each with a "Pro" combo box. Only the fill is timed.
    c.host.Forms().RegisterDesign(embedded::FormDesign{
        "fmIRol", "fmIRol", 600, 400, embedded::Table("IRol", {{host::ControlKind::ComboBox, "Pro"}}, 30)});
    c.host.Forms().Add("fmIRol");
    std::string name = "fmIRol";
    for (auto _ : state) FillRolledProfileListsFor(TheLibrary(), name);
}
BENCHMARK(BM_FillIRolProfiles);

void BM_FillStaircaseLists(benchmark::State& state) {
    Catalogue& c = Shared();
    embedded::FormDesign design{"fmStaCas", "fmStaCas", 600, 400, {}};
    design.Add(embedded::ComboBox("cmbStringerProTyp")).Add(embedded::ComboBox("cmbBracingProTyp"));
    // Five combo columns over 20 rows, beside the two profile type boxes.
    design.Add(embedded::Table("StaCas",
                               {{host::ControlKind::ComboBox, "ID"},
                                {host::ControlKind::ComboBox, "FliID"},
                                {host::ControlKind::ComboBox, "FloTyp"},
                                {host::ControlKind::ComboBox, "GraSiz"},
                                {host::ControlKind::ComboBox, "CheThi"}},
                               20));
    c.host.Forms().RegisterDesign(design);
    c.host.Forms().Add("fmStaCas");
    std::string name = "fmStaCas";
    // The staircase fill and the non-rolled fill are timed together as one show-time cost.
    for (auto _ : state) {
        FillStaircaseListsFor(TheLibrary(), name);
        FillNonRolledListsFor(TheLibrary(), name);
    }
}
BENCHMARK(BM_FillStaircaseLists);

}  // namespace
}  // namespace kalvo

BENCHMARK_MAIN();
