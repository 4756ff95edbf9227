// The program's workbook opened in a host of its own, its stub reaching the
// built DLL through the automation contract only: the fixture of the DLL's
// tests under wine.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "automation_bridge.h"
#include "base/library.h"
#include "base/registry.h"
#include "embedded/application.h"
#include "embedded/form.h"
#include "embedded/host.h"
#include "embedded/scripted_user.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "support/bound_handlers.h"
#include "template/default_workbook.h"
#include "test_server.h"

namespace kalvo {

inline const std::filesystem::path kBuiltDll{KALVO_SHARED_LIBRARY_PATH};

// Both platform rules for a form's end, as a test parameter.
inline auto BothFormEnds() { return ::testing::Values(testing::FormEnd::Freed, testing::FormEnd::KeptWhileHeld); }
// A test name of a (case with a name, FormEnd) parameter: "<case>_<rule>".
template <class Info>
std::string CaseAndFormEnd(const Info& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::string(testing::NameOf(std::get<1>(info.param)));
}

// Every invoke's status is kept: an error escaping an entry point shows as
// kEntryFailed, a form's Terminate (run when the DLL lets go of the form)
// included.
struct AutomatedProgram {
    // formEnd: what the server does with a form whose Terminate has returned;
    // open: whether the program's workbook is opened now (else Open()).
    explicit AutomatedProgram(testing::FormEnd formEnd = testing::FormEnd::Freed, bool open = true) {
        server.formEnd = formEnd;
        tmpl::RegisterFormDesigns(host);
        stub.onInvoke = [this](std::string_view name, int32_t status) {
            if (status == kEntryFailed) failed.emplace_back(name);
        };
        if (open) Open();
    }
    void Open() {
        book = &tmpl::OpenProgramWorkbook(host, stub);
        for (int32_t row : {1, 3, 4}) book->Sheet("FormData").Cells(row, 2).SetValue("European");
    }
    ~AutomatedProgram() {
        for (const testing::TestServer::Terminated& t : server.terminated)
            if (t.status == kEntryFailed) failed.push_back(t.entry);
        EXPECT_THAT(failed, ::testing::IsEmpty()) << "an error escaped these entry points";
        EXPECT_THAT(testing::UnboundHandlers(TheLibrary().registry, host.Forms()), ::testing::IsEmpty());
        EXPECT_THAT(unneeded, ::testing::IsEmpty()) << "the DLL held these after a call";
    }
    host::Form& Show(const std::string& name) {
        std::vector<rt::Variant> args{name, std::string()};
        EXPECT_EQ(stub.Invoke("ShowInputForm", nullptr, args), kEntryCompleted);
        host::Form* form = host.Forms().FindLoaded(name);
        if (form == nullptr) throw std::logic_error("form not shown: " + name);
        return *form;
    }
    // A form loaded now, by name.
    host::Form& Loaded(std::string_view name) {
        host::Form* form = host.Forms().FindLoaded(name);
        if (form == nullptr) throw std::logic_error("form not loaded: " + std::string(name));
        return *form;
    }
    // Row 1 of fmIRol typed as a user does: IPE-200, 6 m, 2 off, 5 % extra.
    std::string TypeIRolRow() {
        host::Form& form = Show("fmIRol");
        user.Select(form, "cmbIRolPro1", "IPE");
        user.Select(form, "cmbIRolSec1", "IPE-200");
        user.Type(form, "txtIRolLen1", "6");
        user.Type(form, "txtIRolNum1", "2");
        user.Type(form, "txtIRolExt1", "5");
        return form.Controls("txtIRolWei1").Text();
    }

    // What the DLL references now beyond what it needs between calls: the
    // workbook, the application and the loaded forms, one reference each
    // (and no Range left alive).
    std::vector<std::string> UnneededReferences() {
        std::vector<std::string> out;
        for (const testing::ServerObject* object : server.Referenced()) {
            const rt::Object* held = object->Embedded();
            auto* form = dynamic_cast<const embedded::EmbeddedForm*>(held);
            const bool needed = held == book || held == &host.Application() || (form != nullptr && form->Loaded());
            if (!needed || object->References() != 1)
                out.push_back(object->TypeName() + " x" + std::to_string(object->References()));
        }
        if (server.liveTransients != 0) out.push_back(std::to_string(server.liveTransients) + " values");
        return out;
    }
    // From now on, after every call of the stub into the DLL.
    void CheckReferencesAfterEachCall() {
        bridge.AfterEachCall([this] {
            for (std::string& held : UnneededReferences()) unneeded.push_back(std::move(held));
        });
    }

    embedded::EmbeddedHost host;
    testing::TestServer server;
    testing::AutomationBridge bridge{kBuiltDll, server, &host};
    embedded::WorkbookStub stub{host, bridge.Api()};
    embedded::ScriptedUser user{host.Forms()};
    embedded::EmbeddedWorkbook* book = nullptr;
    std::vector<std::string> failed;
    std::vector<std::string> unneeded;
};

}  // namespace kalvo
