// The control names the library derives or still spells by hand, checked
// against the form designs without running a form: the member tables'
// fields row by row, the bill of quantities' prefixes, every store cell and
// every bound form event.
#include <gtest/gtest.h>

#include <string>

#include "base/library.h"
#include "base/member_schema.h"
#include "base/registry.h"
#include "base/table_index.h"
#include "host/form_classes.h"
#include "store/store_contract.h"
#include "support/form_designs.h"

namespace kalvo::testing {
namespace {

// Whether the form's design has the control (frames searched too).
bool HasControl(std::string_view form, std::string_view control) {
    const host::FormDesign design = ModuleOf(form).design();
    return FindDesign(design.controls, control) != nullptr;
}

TEST(ControlNames, EveryFieldOfEveryMemberTableIsInItsFormRowByRow) {
    for (const schema::MemberSchema& table : schema::kMemberSchemas) {
        const host::FormDesign design = ModuleOf(table.form).design();
        for (const std::string& stem : schema::ControlStems(table.index)) {
            for (int16_t row = 1; row <= RowCountOf(table.index); ++row) {
                const std::string name = stem + std::to_string(row);
                EXPECT_NE(FindDesign(design.controls, name), nullptr) << table.form << " " << name;
            }
        }
    }
}

TEST(ControlNames, TheBillOfQuantitiesPrefixesNameRowsOfTheirForms) {
    for (const MemberTable& table : MemberTables()) {
        for (std::string_view prefix : {table.weightPrefix, table.sstPrefix, table.sizePrefix, table.webSizePrefix}) {
            if (prefix.empty()) continue;
            for (int16_t row : {int16_t{1}, table.rowCount}) {
                EXPECT_TRUE(HasControl(table.form, std::string(prefix) + std::to_string(row)))
                    << table.form << " " << prefix << row;
            }
        }
    }
}

TEST(ControlNames, EveryStoreCellAndEveryBoundFormEventNamesARealControl) {
    Library lib;
    InitGlobals(lib);
    for (const host::FormClass& form : host::kFormClasses) {
        for (const StoreBlock& block : FindFormBlocks(lib, form.name)) {
            for (const BlockCell& cell : CellsOf(lib, block)) {
                EXPECT_TRUE(HasControl(block.form, cell.control)) << block.form << " " << cell.control;
            }
        }
    }
    // "<form>.<control>_<event>"; the form's own events are UserForm_...
    for (const auto& [name, entry] : lib.registry.Entries()) {
        if (entry.kind != EntryKind::FormEvent) continue;
        const size_t dot = name.find('.');
        const size_t underscore = name.rfind('_');
        ASSERT_TRUE(dot != std::string::npos && underscore != std::string::npos && underscore > dot) << name;
        const std::string form = name.substr(0, dot);
        const std::string control = name.substr(dot + 1, underscore - dot - 1);
        if (control == "UserForm") continue;
        EXPECT_TRUE(HasControl(form, control)) << name;
    }
}

}  // namespace
}  // namespace kalvo::testing
