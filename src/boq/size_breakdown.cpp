// The size-wise output sheet (the copy of Master3).
#include "boq/size_breakdown.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/form_registry.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "boq/bill_writes.h"
#include "boq/boq_run.h"
#include "host/application.h"
#include "host/forms.h"
#include "host/workbook.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"
#include "workbook/navigation.h"
#include "workbook/output_sheets.h"
#include "workbook/show_forms.h"

namespace kalvo {

namespace {

// No member table has more rows.
constexpr int16_t kMaxRows = 30;

std::vector<const MemberTable*> TablesOf(std::string_view formName) {
    std::vector<const MemberTable*> tables;
    for (const MemberTable& table : MemberTables()) {
        if (table.form == formName) tables.push_back(&table);
    }
    return tables;
}

// The description by form name and part: a form whose tables share one
// suffix appends it for any part; otherwise each part has its own, and
// any other part none.
std::string DescribeSizeOf(std::string_view formName, int16_t part, const std::string& size) {
    const std::vector<const MemberTable*> tables = TablesOf(formName);
    if (tables.empty()) return size;
    bool shared = true;
    for (const MemberTable* table : tables) shared = shared && table->sizeSuffix == tables.front()->sizeSuffix;
    if (shared) return size + std::string(tables.front()->sizeSuffix);
    for (const MemberTable* table : tables) {
        if (table->part == part) return size + std::string(table->sizeSuffix);
    }
    return size;
}

// The row weight of a tapered component from the shared arrays (0 for any
// other form). A row the summary counts as weighing nothing (its weight box
// blank, say because a plate overflowed) adds nothing here either, so the
// two lists always agree.
double ComponentWeight(Library& lib, std::string_view formName, int16_t component, int16_t row) {
    for (const MemberTable& table : MemberTables()) {
        const TaperedArrays* arrays = TaperedArraysOf(table.reader);
        if (arrays == nullptr || table.form != formName) continue;
        if ((lib.state.*arrays->wei)[row] == 0.0) return 0.0;
        const auto field = component == 1 ? arrays->flangeWeight : arrays->webWeight;
        return (lib.state.*field)[row];
    }
    return 0.0;
}

struct SizeLine {
    std::string size;
    double weight = 0.0;
    std::string description;
};

// The rows' sizes and weights, merged by exact text in order of first use.
std::vector<SizeLine> ReadSizeLines(Library& lib, const std::string& formName, int16_t component, int16_t rows,
                                    const std::string& sizePrefix, const std::string& weightPrefix) {
    std::vector<SizeLine> lines;
    for (int16_t r = 1; r <= rows; ++r) {
        const std::string row = std::to_string(r);
        host::Form* form = FindLoadedForm(lib, formName);
        if (form == nullptr) continue;
        std::string size;
        double weight = 0.0;
        rt::Step([&] { size = rt::CStr(form->Controls(sizePrefix + row).Value()); });
        rt::Step([&] {
            weight = component == 0 ? rt::CDbl(form->Controls(weightPrefix + row).Value())
                                    : ComponentWeight(lib, formName, component, r);
        });
        if (rt::Trim(size).empty()) continue;
        SizeLine* same = nullptr;
        for (SizeLine& line : lines) {
            if (line.size == size) {
                same = &line;
                break;
            }
        }
        if (same != nullptr) same->weight += weight;
        else lines.push_back({size, weight, {}});
    }
    return lines;
}

// One block with its form already known (the run looks it up once per block).
void WriteSizeBlock(Library& lib, const std::string& formName, int16_t part, int16_t component,
                    const std::string& groupLabel, const std::string& itemLabel, int16_t rowCount,
                    const std::string& sheetName) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { PrepareInputForm(lib, formName, std::string()); });
    std::string sizePrefix;
    std::string weightPrefix;
    std::string name = formName;
    rt::Step([&] { GetSizeWeightControls(lib, part, component, name, sizePrefix, weightPrefix); });
    const int16_t rows = rowCount < kMaxRows ? rowCount : kMaxRows;
    std::vector<SizeLine> lines = ReadSizeLines(lib, formName, component, rows, sizePrefix, weightPrefix);
    for (SizeLine& line : lines) line.description = DescribeSizeOf(formName, part, line.size);
    ProgramState& s = lib.state;
    host::Worksheet* sheet = nullptr;
    rt::Step([&] { sheet = &lib.ThisWorkbook().Worksheets().Item(sheetName); });
    for (size_t k = 1; k <= lines.size() && sheet != nullptr; ++k) {
        const SizeLine& line = lines[k - 1];
        const int32_t serial = s.intOutRow + static_cast<int32_t>(k);
        double decimals = 1;
        const std::array<rt::Variant, kSizeListColumns> cells{rt::Variant(static_cast<int16_t>(serial)),
                                                              line.description, itemLabel, groupLabel,
                                                              FormatFixed(lib, line.weight, decimals)};
        for (int32_t column = 1; column <= kSizeListColumns; ++column) {
            rt::Step([&] { sheet->Cells(serial + 1, column).SetValue(cells[static_cast<size_t>(column - 1)]); });
        }
    }
    s.intOutRow = static_cast<int16_t>(s.intOutRow + static_cast<int16_t>(lines.size()));
}

// The item label of a table's block: tapered components are told apart.
std::string ItemLabel(const MemberTable& table, int16_t component) {
    if (component == 1) return std::string(table.label) + ": Flg.";
    if (component == 2) return std::string(table.label) + ": Web";
    return std::string(table.label);
}

// Each block the list can hold, in its order: one for every member table
// (component 0), one for each component of a tapered one (1, then 2). The
// list's writer and its count both walk them.
template <class Visit>
void ForEachSizeBlock(Visit visit) {
    for (const MemberTable& table : MemberTables()) {
        const bool tapered = TaperedArraysOf(table.reader) != nullptr;
        for (int16_t component = tapered ? 1 : 0; component <= (tapered ? 2 : 0); ++component) visit(table, component);
    }
}

}  // namespace

int32_t MostSizeLines() {
    int32_t lines = 0;
    ForEachSizeBlock([&](const MemberTable&, int16_t) { lines += kMaxRows; });
    return lines;
}

std::vector<BillWrite> BillWrites() {
    std::vector<BillWrite> writes;
    AppendMasterWrites(writes);
    // A line: its number, the size with its suffix (a size box holds what a
    // cell does, and so does the cell it goes to), the item and group
    // labels, the weight as FIXED shows it.
    uint64_t item = 0, group = 0;
    ForEachSizeBlock([&](const MemberTable& table, int16_t component) {
        item = std::max<uint64_t>(item, ItemLabel(table, component).size());
        group = std::max<uint64_t>(group, TitleOf(table.form).size());
    });
    const std::array<uint64_t, kSizeListColumns> text{0, kMostCellTextBytes, item, group, kMostFixedBytes};
    for (int32_t column = 1; column <= kSizeListColumns; ++column)
        writes.push_back({kSizeListTemplate,
                          false,
                          {2, column, 1 + MostSizeLines(), column},
                          text[static_cast<size_t>(column - 1)]});
    return writes;
}

void WriteSizeBreakdown(Library& lib, int16_t& part, int16_t& component, std::string& groupLabel,
                        std::string& itemLabel, int16_t& rowCount, std::string& sheetName) {
    LeaveScreenUpdatingOff(lib);
    std::string formName;
    rt::Step([&] { formName = FormNameFromCaption(lib, groupLabel); });
    WriteSizeBlock(lib, formName, part, component, groupLabel, itemLabel, rowCount, sheetName);
}

void GetSizeWeightControls(Library& lib, int16_t& part, int16_t& component, std::string& formName,
                           std::string& sizePrefix, std::string& weightPrefix) {
    LeaveScreenUpdatingOff(lib);
    host::Form* instance = nullptr;
    rt::Step([&] { instance = &lib.LoadedForms().Add(formName); });
    if (instance == nullptr) return;
    std::string name;
    rt::Step([&] { name = instance->Name(); });
    const std::vector<const MemberTable*> tables = TablesOf(name);
    if (tables.empty()) {
        sizePrefix.clear();
        weightPrefix.clear();
    } else if (TaperedArraysOf(tables.front()->reader) != nullptr) {
        if (component == 1) sizePrefix = tables.front()->sizePrefix;
        if (component == 2) sizePrefix = tables.front()->webSizePrefix;
        weightPrefix.clear();
    } else {
        for (const MemberTable* table : tables) {
            if (tables.size() == 1 || table->part == part) {
                sizePrefix = table->sizePrefix;
                weightPrefix = table->weightPrefix;
            }
        }
    }
    rt::Step([&] { UnloadFormIfLoaded(lib, instance); });
}

void DescribeSize(Library& lib, int16_t& part, std::string& groupLabel, std::string& size, std::string& description) {
    LeaveScreenUpdatingOff(lib);
    std::string formName;
    rt::Step([&] { formName = FormNameFromCaption(lib, groupLabel); });
    description = DescribeSizeOf(formName, part, size);
}

void WriteSizeBreakdownSheet(Library& lib) {
    ProgramState& s = lib.state;
    const std::string sheetName = s.blnSplitUp ? "Out_Sheet3" : "Out_Sheet2";
    rt::Step([&] {
        host::Worksheet& sheet = lib.ThisWorkbook().Worksheets().Item(sheetName);
        sheet.Range(sheet.Cells(2, 1), sheet.Cells(kSizeListClearedRow, kSizeListColumns)).SetValue(rt::Variant());
    });
    s.intOutRow = 0;
    // Each table in use is looked up once, at its first block.
    bool used = false;
    std::string group, formName;
    ForEachSizeBlock([&](const MemberTable& table, int16_t component) {
        if (component <= 1) {
            used = TableInUse(lib, table.index);
            if (!used) return;
            group = std::string(TitleOf(table.form));
            formName.clear();
            rt::Step([&] { formName = FormNameFromCaption(lib, group); });
        }
        if (used)
            WriteSizeBlock(lib, formName, table.part, component, group, ItemLabel(table, component), s.*table.rows,
                           sheetName);
    });
}

}  // namespace kalvo
