// A program workbook with the sheet FormData, the library bound to it
// through the workbook's stub, and helpers to reach the input store the way
// the workbook does: by entry-point name.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/library.h"
#include "base/registry.h"
#include "embedded/forms_runtime.h"
#include "embedded/host.h"
#include "embedded/scripted_user.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "embedded/worksheet.h"
#include "entry/exports.h"
#include "store/block.h"
#include "store/store_contract.h"
#include "support/bound_handlers.h"
#include "support/escape_guard.h"

namespace kalvo::rt {
// Variants in test failures as their values.
inline void PrintTo(const Variant& value, std::ostream* os) { *os << DebugString(value); }
}  // namespace kalvo::rt

namespace kalvo::testing {

class StoreFixture : public ::testing::Test {
protected:
    // "Kalvo.xlsm" in /work/kalvo with the sheets Kalvo, FormData and
    // WeiIRol; screen updating on; the process's library bound to it.
    StoreFixture() : StoreFixture("/work/kalvo") {}
    // The same with the program workbook in that folder ("": never saved).
    explicit StoreFixture(std::string folder);
    ~StoreFixture() override;

    // Runs the entry point; fails the test unless it completed.
    void Run(std::string_view name, std::vector<rt::Variant> args = {});
    // Runs it and returns its status (kEntryCompleted, kEntryFailed ...).
    int32_t Status(std::string_view name, std::vector<rt::Variant> args = {});

    // A new form of that class, loaded and held in its form slot.
    embedded::EmbeddedForm& Create(std::string_view className);
    // Makes a form table's blocks those of the dispatchers (for this test).
    void UseBlocks(std::span<const StoreBlock> blocks);

    host::Worksheet& Store() { return *program.FindSheet("FormData"); }
    rt::Variant Cell(std::string_view address) { return Store().Range(address).Value(); }
    void SetCell(std::string_view address, rt::Variant value) { Store().Range(address).SetValue(value); }
    rt::Variant Value(host::Form& form, std::string_view control) { return form.Controls(control).Value(); }
    Library& Lib() { return TheLibrary(); }
    ProgramState& State() { return TheLibrary().state; }
    // The message boxes shown so far: prompt, style, title.
    const std::vector<embedded::MessageRecord>& Messages() { return host.Ui().Messages(); }

    embedded::EmbeddedHost host;
    embedded::EmbeddedWorkbook& program;
    embedded::WorkbookStub stub{host, LinkedKalvoApi()};
    embedded::ScriptedUser user{host.Forms()};
    // Every escape through an entry point fails the test unless expected.
    EscapedErrorGuard escapes{TheLibrary()};
};

// The values of every control a form's blocks keep (Value, or Enabled for
// a stored enabled state), in the blocks' cell order; Null for a control
// the form lacks.
std::vector<rt::Variant> StoredControlValues(Library& lib, host::Form& form);

// The round trip every form's store must survive (its acceptance test):
// type rows as the user would, leave the form (SaveFormData), change the
// catalogue under it, clear the form, show it again (LoadFormData); every
// control then holds what it held when the form was left, and no error
// escaped an entry point. The steps are the caller's; the check is this.
struct StoreRoundTrip {
    std::function<void()> typeRows;
    std::function<void()> changeCatalogue;
    std::function<void()> clearForm;
    std::function<void(std::string_view entry, std::vector<rt::Variant>)> run;
};
void ExpectStoreRoundTrip(Library& lib, host::Form& form, const StoreRoundTrip& steps);

// --- inline definitions ----------------------------------------------------

inline StoreFixture::StoreFixture(std::string folder)
    : program(host.Workbooks().Create("Kalvo.xlsm", std::move(folder))) {
    program.AddSheet("Kalvo");
    program.AddSheet("FormData", host::xlSheetHidden);
    program.AddSheet("WeiIRol", host::xlSheetHidden);
    host.Application().SetScreenUpdating(true);
    EXPECT_EQ(stub.Attach(program), 1);
    TheLibrary().storeBlocks.clear();
    TheLibrary().lastEscapedError.reset();
}

inline StoreFixture::~StoreFixture() {
    escapes.Verify();
    EXPECT_TRUE(UnboundHandlers(TheLibrary().registry, host.Forms(), "fm").empty());
    TheLibrary().storeBlocks.clear();
    TheLibrary().state.forms.ReleaseAll();
    stub.Detach();
}

inline int32_t StoreFixture::Status(std::string_view name, std::vector<rt::Variant> args) {
    return stub.Invoke(name, nullptr, args);
}

inline void StoreFixture::Run(std::string_view name, std::vector<rt::Variant> args) {
    EXPECT_EQ(Status(name, std::move(args)), kEntryCompleted) << name;
}

inline embedded::EmbeddedForm& StoreFixture::Create(std::string_view className) {
    host::Form& form = host.Forms().Add(className);
    EXPECT_TRUE(TheLibrary().state.forms.Set(className, &form)) << className;
    return host.Forms().Embedded(form);
}

inline void StoreFixture::UseBlocks(std::span<const StoreBlock> blocks) { AddFormBlocks(TheLibrary(), blocks); }

inline std::vector<rt::Variant> StoredControlValues(Library& lib, host::Form& form) {
    std::vector<rt::Variant> values;
    for (const StoreBlock& block : FindFormBlocks(lib, form.Name())) {
        for (const BlockCell& cell : CellsOf(lib, block)) {
            rt::Variant value = rt::Null;  // a control the form lacks
            rt::Step([&] {
                host::Control& control = form.Controls(cell.control);
                value = cell.enabledState ? rt::Variant(control.Enabled()) : control.Value();
            });
            values.push_back(value);
        }
    }
    return values;
}

inline void ExpectStoreRoundTrip(Library& lib, host::Form& form, const StoreRoundTrip& steps) {
    lib.lastEscapedError.reset();
    steps.typeRows();
    const std::string name = form.Name();
    steps.run("SaveFormData", {name});
    const std::vector<rt::Variant> typed = StoredControlValues(lib, form);
    steps.changeCatalogue();
    steps.clearForm();
    steps.run("LoadFormData", {name});
    const std::vector<rt::Variant> loaded = StoredControlValues(lib, form);
    ASSERT_EQ(loaded.size(), typed.size());
    for (size_t i = 0; i < typed.size(); ++i) EXPECT_EQ(loaded[i], typed[i]) << "stored control " << i;
    EXPECT_FALSE(lib.lastEscapedError.has_value())
        << "escaped: " << (lib.lastEscapedError ? lib.lastEscapedError->Description() : "");
}

}  // namespace kalvo::testing
