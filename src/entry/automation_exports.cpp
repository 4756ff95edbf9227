// The Windows DLLs' exports: the automation contract of contract/kalvocore.h.
// Objects arrive as IDispatch* and cross into the library as the automation
// host's wrappers, held while the library needs them; values arrive as
// VARIANTs and cross as the runtime's Variants, by-reference arguments that
// the procedure changed written back after the call.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "automation/automation_host.h"
#include "automation/values.h"
#include "base/library.h"
#include "base/registry.h"
#include "contract/kalvocore.h"
#include "entry/boundary.h"
#include "host/application.h"
#include "runtime/convert.h"
#include "runtime/variant.h"

namespace kalvo {

namespace {

automation::AutomationHost& Host() {
    static automation::AutomationHost host;
    return host;
}

rt::Object* AsObject(IDispatch* object) { return Host().FromDispatch(object); }

// What the library keeps between calls, for the host to keep too.
class LibraryKeeper final : public automation::ObjectKeeper {
public:
    bool Holds(const rt::Object& object) const override {
        return !ProcessLibraryEnded() && HoldsHostObject(TheLibrary(), object);
    }
    void Forget(const rt::Object& object) override {
        if (!ProcessLibraryEnded()) ForgetHostObject(TheLibrary(), object);
    }
};

// Every exported call borrows what it is given: once the outermost has
// returned, the host lets go of what the library does not keep; a form's
// Terminate, and a call made while the host lets go, keep nothing of their
// own past their return.
class HostCall {
public:
    explicit HostCall(bool endsForm = false) : call_(Host().Enter(endsForm)) {}
    ~HostCall() {
        try {
            Host().Leave(keeper_, call_);
        } catch (...) {
        }
    }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

private:
    LibraryKeeper keeper_;
    automation::AutomationHost::Call call_;
};

// The VARIANT's old content is released before the new one goes in.
void Store(const rt::Variant& value, VARIANT* out) {
    VariantClear(out);
    automation::ToVariant(value, *out, Host());
}

// Trailing missing arguments are not passed: the procedure sees them as
// omitted.
size_t PassedCount(const VARIANT* args, size_t count) {
    while (count > 0 && args[count - 1].vt == VT_ERROR && args[count - 1].scode == automation::kMissingArgument)
        --count;
    return count;
}

// A form event's name after "<form>.", "" for any other procedure.
std::string_view FormEvent(std::string_view name) {
    const size_t dot = name.find('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool IsTerminate(std::string_view name) { return FormEvent(name) == "UserForm_Terminate"; }

// The form events after which the platform is done with the form: a
// QueryClose not cancelled (the unload follows it) and the Terminate.
bool EndsForm(std::string_view name, std::span<const rt::Variant> args) {
    if (IsTerminate(name)) return true;
    if (FormEvent(name) != "UserForm_QueryClose" || args.empty()) return false;
    try {
        return !rt::CBool(args.front());
    } catch (const rt::Error&) {
        return false;
    }
}

int32_t InvokeWithVariants(const char* name, IDispatch* form, VARIANT* args, int32_t argc, VARIANT* result) {
    Library& lib = TheLibrary();
    const size_t count = PassedCount(args, static_cast<size_t>(argc));
    std::vector<rt::Variant> values;
    values.reserve(count);
    // An argument the runtime cannot take, or a result the caller's VARIANT
    // cannot, ends the call as an escaped error would (KalvoInvoke's catch).
    for (size_t i = 0; i < count; ++i) values.push_back(automation::FromVariant(args[i], Host()));
    rt::Object* own = form == nullptr ? nullptr : AsObject(form);
    const std::vector<rt::Variant> given = values;
    rt::Variant value;
    const int32_t status = kalvo::Invoke(lib, name, own, values, result != nullptr ? &value : nullptr);
    if (own != nullptr && EndsForm(name, values)) Host().Unloading(*own);
    // Only what the procedure changed goes back; a value the caller's
    // argument cannot take leaves it as it was.
    for (size_t i = 0; i < count; ++i)
        if (!(values[i] == given[i])) automation::WriteBack(values[i], args[i], Host());
    if (result != nullptr) Store(value, result);
    return status;
}

// The error that ended the call, told to the user: the library's own
// escaped-error report in the spreadsheet process.
void ShowFailure(const Library& lib, std::string_view procedure, const rt::Error& error) {
    automation::ShowEscapedError(Host(), lib.application, error, procedure);
}

}  // namespace

// A value handed to the runtime's query: converted, or null when none came.
class QueryValue {
public:
    explicit QueryValue(const VARIANT* value) : given_(value != nullptr) {
        if (given_) value_ = automation::FromVariant(*value, Host());
    }
    const rt::Variant* Get() const { return given_ ? &value_ : nullptr; }

private:
    bool given_;
    rt::Variant value_;
};

}  // namespace kalvo

// Nothing may unwind into the host: each function ends every failure here.
extern "C" {

KALVO_EXPORT int32_t KALVO_CALL SetThisWorkbook(IDispatch* workbook) {
    const kalvo::HostCall call;
    try {
        kalvo::Library& lib = kalvo::TheLibrary();
        try {
            lib.lastEscapedError.reset();
            const int32_t status = kalvo::SetThisWorkbook(lib, kalvo::AsObject(workbook));
            // A workbook refused: its status, or the error initialisation
            // raised. Another workbook's hold has been told in the program's
            // own box; a host lost under a running call is no failure to show.
            if (workbook != nullptr && status != 1 && status != kalvo::kBoundToAnotherWorkbook && !kalvo::Host().Lost())
                kalvo::ShowFailure(
                    lib, "SetThisWorkbook",
                    lib.lastEscapedError.value_or(kalvo::rt::Error(status != 0 ? status : kalvo::errInternal)));
            return status;
        } catch (...) {
            if (!kalvo::Host().Lost()) kalvo::ShowFailure(lib, "SetThisWorkbook", kalvo::EscapedError());
            return 0;
        }
    } catch (...) {
        return 0;
    }
}

KALVO_EXPORT void KALVO_CALL TearDown(void) {
    // From inside a call (a service, a message box, an event it raised): the
    // program's state goes now, the host's objects when that call returns.
    const bool underway = kalvo::Host().InCall();
    const kalvo::HostCall call;
    try {
        kalvo::Library& lib = kalvo::TheLibrary();
        kalvo::TearDown(lib);
        if (underway) {
            kalvo::Host().LoseHostAfterCalls();
            return;
        }
        // The forms' private variables are kept by wrapper; the wrappers go now.
        lib.formStates.clear();
        kalvo::Host().Release();
    } catch (...) {
    }
}

KALVO_EXPORT uint32_t KALVO_CALL RegisterHostObject(uint32_t kind, IDispatch* object) {
    const kalvo::HostCall call;
    try {
        return kalvo::RegisterHostObject(kalvo::TheLibrary(), kind, kalvo::AsObject(object));
    } catch (...) {
        return kind;
    }
}

KALVO_EXPORT uint32_t KALVO_CALL RegisterHostCallback(uint32_t type, void* function) {
    try {
        if (type == kalvo::kServiceUnloadForm) kalvo::Host().SetUnloadService(function);
        return kalvo::RegisterHostCallback(kalvo::TheLibrary(), type, function, kalvo::Host().ServiceCalls());
    } catch (...) {
        return type;
    }
}

KALVO_EXPORT void KALVO_CALL GetRuntimeFolder(VARIANT* folder) {
    if (folder == nullptr) return;
    try {
        kalvo::Store(kalvo::GetRuntimeFolder(kalvo::TheLibrary()), folder);
    } catch (...) {
        VariantClear(folder);
    }
}

KALVO_EXPORT int32_t KALVO_CALL RuntimeNotify(int32_t code, IDispatch* first, IDispatch* second, IDispatch* third,
                                              int32_t flag) {
    const kalvo::HostCall call;
    try {
        kalvo::TheLibrary().runtime.Notify(code, first, second, third, flag);
    } catch (...) {
    }
    return 0;
}

KALVO_EXPORT int32_t KALVO_CALL RuntimeQuery(int16_t* status, const VARIANT* first, const VARIANT* second,
                                             const VARIANT* third) {
    if (status != nullptr && *status != 0) return *status;
    const kalvo::HostCall call;
    try {
        const kalvo::QueryValue a(first), b(second), c(third);
        return kalvo::TheLibrary().runtime.Query(a.Get(), b.Get(), c.Get());
    } catch (...) {
        return 0;
    }
}

KALVO_EXPORT int32_t KALVO_CALL KalvoInvoke(const char* name, IDispatch* form, VARIANT* args, int32_t argc,
                                            VARIANT* result) {
    if (name == nullptr || argc < 0 || (argc > 0 && args == nullptr)) return kalvo::kEntryUnknown;
    const kalvo::HostCall call(kalvo::IsTerminate(name));
    try {
        kalvo::Library& lib = kalvo::TheLibrary();
        int32_t status = kalvo::kEntryFailed;
        try {
            status = kalvo::InvokeWithVariants(name, form, args, argc, result);
        } catch (...) {
            lib.lastEscapedError = kalvo::EscapedError();
        }
        // Shown here once: a call nested in this one has shown its own. A
        // call the library was torn down under ends without a word.
        if (status == kalvo::kEntryFailed && lib.lastEscapedError && !kalvo::Host().Lost())
            kalvo::ShowFailure(lib, name, *lib.lastEscapedError);
        return status;
    } catch (...) {
        return kalvo::kEntryFailed;
    }
}

}  // extern "C"
