// The workbook's stub as the spreadsheet process runs it, for tests: loads
// the DLL by path and speaks its automation contract (IDispatch objects of
// the test server, VARIANT values), while the embedded host and its stub
// above it keep theirs. Api() is the embedded contract's table over the
// DLL's exports: each call turns the host's objects into the test server's
// IDispatch objects and the runtime's Variants into VARIANTs, and the
// by-reference arguments and results back. The form services the stub
// registers are handed on as functions of the automation contract, and the
// DLL's message boxes go to the embedded host's scripted dialogs. Each of
// up to two macro projects (the program workbook's and a copy's) has form
// services of its own. A form's
// Terminate, which the embedded host raises at its unload, runs when the
// DLL has let go of the form, as on the platform.
//
// One bridge at a time (C function pointers carry no state).
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "contract/kalvocore.h"
#include "entry/exports.h"
#include "test_server.h"

namespace kalvo::embedded {
class EmbeddedHost;
}

namespace kalvo::testing {

// The DLL's exports, typed as the public header declares them.
struct AutomationExports {
    decltype(&::SetThisWorkbook) SetThisWorkbook = nullptr;
    decltype(&::TearDown) TearDown = nullptr;
    decltype(&::RegisterHostObject) RegisterHostObject = nullptr;
    decltype(&::RegisterHostCallback) RegisterHostCallback = nullptr;
    decltype(&::GetRuntimeFolder) GetRuntimeFolder = nullptr;
    decltype(&::RuntimeNotify) RuntimeNotify = nullptr;
    decltype(&::RuntimeQuery) RuntimeQuery = nullptr;
    decltype(&::KalvoInvoke) KalvoInvoke = nullptr;
};

class AutomationBridge {
public:
    // Throws std::runtime_error when the DLL cannot be loaded or lacks an export.
    AutomationBridge(const std::filesystem::path& dll, TestServer& server, embedded::EmbeddedHost* host);
    // Tears down whatever is still bound, as the workbook's close does, and
    // frees the DLL (which stays in the process: it pins itself).
    ~AutomationBridge();
    AutomationBridge(const AutomationBridge&) = delete;
    AutomationBridge& operator=(const AutomationBridge&) = delete;

    const AutomationExports& Exports() const { return exports_; }
    // The host whose dialogs answer the DLL's message boxes.
    void ServeHost(embedded::EmbeddedHost& host);
    // Run each time an outermost call of the stub into the DLL has returned.
    void AfterEachCall(std::function<void()> check);
    // Run at each point where the host's code runs inside a call of the DLL,
    // before it goes on: "LoadedForms" and "UnloadForm" (the form services),
    // "MessageBox" (the DLL's message box), and the name of every procedure
    // the stub calls (a form's Terminate as the platform runs it).
    void At(std::function<void(std::string_view point)> action);
    // The embedded contract over the exports.
    KalvoApi Api() const;

private:
    void* module_ = nullptr;
    AutomationExports exports_;
};

}  // namespace kalvo::testing
