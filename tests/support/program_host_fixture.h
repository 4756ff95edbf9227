// What every test of the program behind a host shares: the embedded host,
// the workbook's stub on the linked library, a scripted user and the guard
// that fails a test for an error escaping an entry point; the procedures run
// through the stub, and the forms as the user sees them. The fixtures below
// it add the workbook (a small one, or the default one opened as the user
// opens it). Header-only.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/form_registry.h"
#include "base/library.h"
#include "embedded/host.h"
#include "embedded/scripted_ui.h"
#include "embedded/scripted_user.h"
#include "embedded/stub/stub.h"
#include "entry/exports.h"
#include "host/forms.h"
#include "runtime/variant.h"
#include "support/bound_handlers.h"
#include "support/escape_guard.h"

namespace kalvo::testing {

class ProgramHostFixture : public ::testing::Test {
protected:
    // Every handler bound on a form must name one of its controls; the
    // library's slots and states end with the host.
    ~ProgramHostFixture() override {
        EXPECT_THAT(UnboundHandlers(Lib().registry, host.Forms()), ::testing::IsEmpty());
        stub.Detach();
        ReleaseAllForms(Lib());
        Lib().formStates.clear();
    }

    Library& Lib() { return TheLibrary(); }
    ProgramState& State() { return Lib().state; }

    // Runs with the arguments given (by reference ones written back).
    int32_t RunWith(std::string_view name, std::vector<rt::Variant>& args, host::Form* form = nullptr) {
        return stub.Invoke(name, form, args);
    }
    // Runs a procedure through the stub; fails the test unless it completed.
    void Run(std::string_view name, std::vector<rt::Variant> args = {}, host::Form* form = nullptr) {
        EXPECT_EQ(RunWith(name, args, form), kEntryCompleted) << name;
    }
    // A Function's value through the stub.
    rt::Variant Call(std::string_view name, std::vector<rt::Variant> args = {}) {
        return stub.Call(name, std::move(args));
    }
    // The loaded form of that name (exact), nullptr when none.
    host::Form* Loaded(std::string_view name) { return host.Forms().FindLoaded(name); }
    // ShowInputForm(name, "").
    host::Form& Show(std::string_view name) {
        Run("ShowInputForm", {std::string(name), std::string()});
        host::Form* form = Loaded(name);
        if (form == nullptr) throw std::logic_error("form not shown: " + std::string(name));
        return *form;
    }
    std::vector<std::string> VisibleForms() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < host.Forms().Count(); ++i) {
            host::Form& form = host.Forms().Item(i);
            if (form.Visible()) names.push_back(form.Name());
        }
        return names;
    }
    // Every message box shown so far, in order.
    const std::vector<embedded::MessageRecord>& Messages() { return host.Ui().Messages(); }

    embedded::EmbeddedHost host;
    embedded::WorkbookStub stub{host, LinkedKalvoApi()};
    embedded::ScriptedUser user{host.Forms()};
    // Every error that escapes an entry point fails the test unless expected.
    EscapedErrorGuard escapes{TheLibrary()};
};

}  // namespace kalvo::testing
