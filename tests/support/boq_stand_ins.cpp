#include "support/boq_stand_ins.h"

#include <deque>
#include <string>
#include <vector>

#include "boq/bill_of_quantities.h"
#include "entry/entry_args.h"
#include "entry/library.h"
#include "forms/form_module.h"
#include "store/block.h"
#include "store/store_contract.h"

namespace kalvo::testing {

namespace {

constexpr std::string_view kTaperedFields[] = {"FlaWid", "FlaThi", "WebDepSta", "WebDepEnd", "WebThi",
                                               "Len",    "Num",    "Ext",       "Wei"};

// The row controls a stand-in keeps for a table, as prefixes.
std::vector<std::string> StandInStems(const MemberTable& table) {
    std::vector<std::string> stems;
    if (!table.webSizePrefix.empty()) {
        const std::string stem(table.weightPrefix.substr(3, table.weightPrefix.size() - 6));  // "ICol"
        for (std::string_view field : kTaperedFields) stems.push_back("txt" + stem + std::string(field));
    } else {
        stems.emplace_back(table.sizePrefix);
        stems.emplace_back(table.weightPrefix);
    }
    stems.emplace_back(table.sstPrefix);
    return stems;
}

void FinishClick(Library& lib, host::Form& form) { GenerateBillOfQuantities(lib, form); }

constexpr EntryDecl kFinishEntries[] = {
    FormHandler<&FinishClick>("fmChePla.cmdFinish_Click"),
};

host::ControlKind KindOf(std::string_view prefix) {
    return prefix.starts_with("cmb") ? host::ControlKind::ComboBox : host::ControlKind::TextBox;
}

}  // namespace

void AddStandInTableControls(host::FormDesign& design, std::string_view formName) {
    for (const MemberTable& table : MemberTables()) {
        if (table.form != formName) continue;
        for (int32_t row = 1; row <= table.rowCount; ++row) {
            for (const std::string& stem : StandInStems(table)) {
                const std::string name = stem + std::to_string(row);
                design.Add(KindOf(stem) == host::ControlKind::ComboBox ? host::ComboBox(name) : host::TextBox(name));
            }
        }
    }
    if (formName == "fmProInf") {
        for (const char* box : {"txtCliNam", "txtProNum", "txtDocNum", "txtProTit", "txtStrNam", "txtStrTyp",
                                "txtStrMem", "txtLocGri"}) {
            design.Add(host::TextBox(box));
        }
        for (int n = 1; n <= 3; ++n) {
            const std::string row = std::to_string(n);
            design.Add(host::CheckBox("chkYesNo" + row, "N"));
            for (const char* box : {"txtRevNum", "txtPreBy", "txtPreDat", "txtCheBy", "txtCheDat"}) {
                design.Add(host::TextBox(box + row));
            }
        }
    }
    if (formName == "fmChePla") {
        design.Add(host::CheckBox("chkPdf", "PDF")).Add(host::CommandButton("cmdFinish", "Finish"));
    }
}

void InstallStandInBlocks(Library& lib) {
    // Built once: blocks must outlive the library, which lives for the process.
    static std::deque<std::string> names;
    static std::deque<std::vector<StoreBlock>> blocksByForm;
    static bool built = false;
    if (!built) {
        built = true;
        for (const MemberTable& table : MemberTables()) {
            if (table.part == 1) blocksByForm.emplace_back();
            const std::string tag = "StandIn" + std::to_string(table.index);
            const std::string& save = names.emplace_back("Save" + tag);
            const std::string& load = names.emplace_back("Load" + tag);
            StoreBlock block = TableBlock(table.form, save, load, table.index, StandInStems(table));
            block.pdfCell = table.index == lngIdxChePla;
            blocksByForm.back().push_back(std::move(block));
        }
    }
    for (const std::vector<StoreBlock>& blocks : blocksByForm) {
        if (FindFormModule(lib, blocks.front().form) == nullptr && FindFormBlocks(lib, blocks.front().form).empty()) {
            AddFormBlocks(lib, blocks);
        }
    }
}

void BindStandInFinish(Library& lib) {
    if (lib.registry.Find(kFinishEntries[0].name) == nullptr) lib.registry.Add(kFinishEntries);
}

StoreCell StoredRowCell(Library& lib, TableIndex table, std::string_view control, int32_t row) {
    const MemberTable& member = MemberTables()[static_cast<size_t>(table) - 1];
    for (const StoreBlock& block : FindFormBlocks(lib, member.form)) {
        if (block.table != table) continue;
        for (size_t k = 0; k < block.stems.size(); ++k) {
            if (block.stems[k] == control) {
                return {CellRow(block, row, static_cast<int32_t>(k) + 1), block.column};
            }
        }
    }
    return {};
}

bool SetStoredRowValue(Library& lib, host::Worksheet& formData, TableIndex table, std::string_view control,
                       int32_t row, const rt::Variant& value) {
    const StoreCell cell = StoredRowCell(lib, table, control, row);
    if (cell.row == 0) return false;
    formData.Cells(cell.row, cell.column).SetValue(value);
    return true;
}

}  // namespace kalvo::testing
