// Fails a test for every error that escaped a procedure through its entry
// point while the guard lived, unless the test said it expects one. The entry
// point swallows such an error (the workbook only sees a status), so without
// this a flow that silently broke half-way would still pass.
//
//   testing::EscapedErrorGuard escapes(TheLibrary());   // or (stub) for a loaded library
//   ... drive the flow ...
//   escapes.Expect(9);        // the next escape, error 9, is intended
//   ... the step that fails ...
//   // the destructor reports what was not expected, and expectations not met
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/library.h"
#include "base/registry.h"
#include "embedded/stub/stub.h"
#include "runtime/error.h"

namespace kalvo::testing {

class EscapedErrorGuard {
public:
    // Watches every entry point of the linked library, however it is reached.
    explicit EscapedErrorGuard(Library& lib) : lib_(&lib), previousLib_(lib.onEscapedError) {
        lib.onEscapedError = [this](std::string_view entry, const rt::Error& e) {
            Record(entry, e.Number(), e.Description());
            if (previousLib_) previousLib_(entry, e);
        };
    }
    // Watches the invokes of a stub (the loaded shared library, whose
    // Library is out of reach): the error number is then unknown (0).
    explicit EscapedErrorGuard(embedded::WorkbookStub& stub) : stub_(&stub), previousStub_(stub.onInvoke) {
        stub.onInvoke = [this](std::string_view entry, int32_t status) {
            if (status == kEntryFailed) Record(entry, 0, "");
            if (previousStub_) previousStub_(entry, status);
        };
    }
    EscapedErrorGuard(const EscapedErrorGuard&) = delete;
    EscapedErrorGuard& operator=(const EscapedErrorGuard&) = delete;
    ~EscapedErrorGuard() {
        Verify();
        if (lib_ != nullptr) lib_->onEscapedError = previousLib_;
        if (stub_ != nullptr) stub_->onInvoke = previousStub_;
    }

    // One escape with this error number (0: any number) is intended; the
    // escapes are matched in order.
    void Expect(int32_t number = 0) { expected_.push_back(number); }

    // Reports every escape not expected and every expectation not met, then
    // starts afresh.
    void Verify() {
        size_t next = 0;
        for (const Escape& e : escapes_) {
            if (next < expected_.size() && (expected_[next] == 0 || expected_[next] == e.number)) {
                ++next;
                continue;
            }
            ADD_FAILURE() << "an error escaped " << e.entry << ": " << e.number << " " << e.description;
        }
        for (; next < expected_.size(); ++next)
            ADD_FAILURE() << "expected an escaped error " << expected_[next] << "; none came";
        escapes_.clear();
        expected_.clear();
    }

    // How many escaped since the guard started or last verified.
    size_t Count() const { return escapes_.size(); }

private:
    struct Escape {
        std::string entry;
        int32_t number;
        std::string description;
    };
    void Record(std::string_view entry, int32_t number, std::string description) {
        escapes_.push_back({std::string(entry), number, std::move(description)});
    }

    Library* lib_ = nullptr;
    std::function<void(std::string_view, const rt::Error&)> previousLib_;
    embedded::WorkbookStub* stub_ = nullptr;
    std::function<void(std::string_view, int32_t)> previousStub_;
    std::vector<Escape> escapes_;
    std::vector<int32_t> expected_;
};

}  // namespace kalvo::testing
