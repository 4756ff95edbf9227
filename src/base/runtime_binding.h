// The macro runtime as the library binds it. The runtime (src/runtime) is
// linked into the library, so there is no module to load: binding is the gate
// that the event entry points test, and the bind count stands for the
// reference count a separately loaded runtime would keep, so that TearDown's
// release loop ends exactly when every binding is released.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "contract/contract.h"
#include "runtime/variant.h"

namespace kalvo::host {
class Workbook;
}

namespace kalvo {

// Status values of RegisterWorkbook (SetThisWorkbook passes any other value
// than kRuntimeAccepted back to the host unchanged, without initialising).
inline constexpr int32_t kRuntimeAccepted = 0;       // a workbook, or Nothing: the runtime took it
inline constexpr int32_t kRuntimeNotAWorkbook = 13;  // the object is no workbook (type mismatch)
// Another workbook has the runtime and is still open: it keeps it.
inline constexpr int32_t kRuntimeOwnedElsewhere = kBoundToAnotherWorkbook;

class RuntimeBinding {
public:
    // Binds once more; false when the runtime cannot be had (only when a test
    // made it unavailable).
    [[nodiscard]] bool Bind();
    // One release of what Bind took; false when nothing is held.
    [[nodiscard]] bool Release();
    // Ends the binding, whatever is still held: TearDown releases at most a
    // bounded number of times, yet the library is not bound after it.
    void Unbind();
    bool IsBound() const { return bound_; }
    int32_t BindCount() const { return bindCount_; }

    // The runtime's registration of the host's workbook (Nothing allowed).
    // An accepted workbook owns the runtime until Nothing is registered, the
    // last release, or another workbook is registered after it is no longer
    // open (a call on it fails); while it is open, any other workbook is
    // refused (kRuntimeOwnedElsewhere) and the owner stays.
    [[nodiscard]] int32_t RegisterWorkbook(rt::Object* workbook);
    host::Workbook* Workbook() const { return workbook_; }
    // The owner's name while it is open; nothing once a call on it fails
    // (closed) or when there is none.
    std::optional<std::string> OpenOwnerName() const;

    // The close entry the runtime is told of at initialisation; the runtime
    // only keeps the name (it has no shutdown of its own to run it from).
    void RegisterCloseEntry(std::string name) { closeEntry_ = std::move(name); }
    const std::string& CloseEntry() const { return closeEntry_; }

    // The runtime's clean-up hooks of module teardown: the first clears the
    // Err object; the runtime provides no second one.
    void RunCleanupHooks();

    // The folder (with its closing separator) of the module the runtime was
    // loaded with, i.e. this library's; "" while not bound.
    std::string Folder() const;

    // What the two pass-through entry points hand on. Notify takes a code,
    // three objects and a flag and answers 0; Query takes three values and
    // answers 0: this runtime has nothing to report.
    int32_t Notify(int32_t code, void* first, void* second, void* third, int32_t flag);
    int32_t Query(const rt::Variant* first, const rt::Variant* second, const rt::Variant* third) const;

    // Test seams: a runtime that cannot be bound, or that refuses workbooks.
    void SimulateUnavailable(bool unavailable) { unavailable_ = unavailable; }
    void SimulateRegistrationStatus(int32_t status) { forcedStatus_ = status; }

private:
    int32_t bindCount_ = 0;
    bool bound_ = false;
    host::Workbook* workbook_ = nullptr;
    std::string closeEntry_;
    bool unavailable_ = false;
    int32_t forcedStatus_ = kRuntimeAccepted;
};

}  // namespace kalvo
