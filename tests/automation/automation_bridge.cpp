/*
 * Bridges the embedded stub's calls into the loaded DLL's automation exports: host objects become
 * the test server's IDispatch objects and runtime Variants become VARIANTs on the way in, and
 * by-reference arguments and results are converted back on the way out. All state lives in the one
 * file-level Active record, filled by the AutomationBridge constructor and reset by its
 * destructor, because plain C function pointers carry no context. RegisterHostCallbackBridge
 * records each project's form services and hands the DLL templated wrappers over them, so each
 * project slot keeps its own functions. KalvoInvokeBridge counts nesting so the after-call check
 * runs only when the outermost call returns, and it defers a form's Terminate until the server
 * sees the form's last release. The DLL's MessageBoxW import is patched so the embedded host's
 * scripted dialogs answer it.
 */
#include "automation_bridge.h"

#include <windows.h>

#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "automation/values.h"
#include "base/library.h"
#include "embedded/host.h"
#include "runtime/error.h"
#include "runtime/variant.h"

namespace kalvo::testing {

namespace {

// Two macro projects at most (the program workbook and a copy), each with
// its own form services.
constexpr size_t kProjects = 2;

// The single bridge's state, reached by every function below.
struct Active {
    TestServer* server = nullptr;
    embedded::EmbeddedHost* host = nullptr;
    AutomationExports exports;
    // The embedded stubs' functions, by project and type.
    std::array<std::array<void*, 6>, kProjects> services{};
    int depth = 0;  // the stub's calls under way
    // Run when depth drops back to zero.
    std::function<void()> afterCall;
    std::function<void(std::string_view)> at;
};
// Value-initialised, so server stays null until a bridge is constructed.
Active active;

// Dereferences without a check, so it is valid only between the bridge's constructor and
// destructor.
TestServer& Server() { return *active.server; }

void At(std::string_view point) {
    if (active.at) active.at(point);
}

// The embedded object a service gave, handed on as a new reference.
int32_t HandOn(int32_t status, void* given, IDispatch** result) {
    *result = Server().Of(static_cast<rt::Object*>(given));
    // The caller gets a reference of its own to release; a null object stays null, and the status
    // passes through unchanged.
    if (*result != nullptr) (*result)->AddRef();
    return status;
}

// The automation contract's services, over the embedded stub's of project P.
template <size_t P>
int32_t KALVO_CALL LoadedFormsService(IDispatch** result) {
    At("LoadedForms");
    // Project P's slot, recorded by RegisterHostCallbackBridge; it must be filled before the DLL
    // calls this wrapper.
    auto fn = reinterpret_cast<int32_t(KALVO_CALL*)(void**)>(active.services[P][kalvo::kServiceLoadedForms]);
    void* forms = nullptr;
    const int32_t status = fn(&forms);
    return HandOn(status, forms, result);
}

template <size_t P>
int32_t KALVO_CALL UnloadFormService(IDispatch* form) {
    At("UnloadForm");
    auto fn = reinterpret_cast<int32_t(KALVO_CALL*)(void*)>(active.services[P][kalvo::kServiceUnloadForm]);
    // An rt::Error from FromDispatch or the service comes back as its number instead of
    // propagating into the DLL.
    try {
        return fn(Server().FromDispatch(form));
    } catch (const rt::Error& e) {
        return e.Number();
    }
}

template <size_t P>
int32_t KALVO_CALL CreateObjectService(int32_t classNumber, IDispatch** result) {
    // No At point here, matching the points AutomationBridge::At lists.
    auto fn = reinterpret_cast<int32_t(KALVO_CALL*)(int32_t, void**)>(active.services[P][kalvo::kServiceCreateObject]);
    void* created = nullptr;
    const int32_t status = fn(classNumber, &created);
    return HandOn(status, created, result);
}

// Typed as the header has them, so a service of another shape does not build.
template <size_t P>
void* Handed(uint32_t type) {
    if (type == kalvo::kServiceLoadedForms) return reinterpret_cast<void*>(KalvoLoadedFormsFn{&LoadedFormsService<P>});
    if (type == kalvo::kServiceUnloadForm) return reinterpret_cast<void*>(KalvoUnloadFormFn{&UnloadFormService<P>});
    if (type == kalvo::kServiceCreateObject)
        return reinterpret_cast<void*>(KalvoCreateObjectFn{&CreateObjectService<P>});
    // Types without a wrapper give null, and the caller then passes the stub's own function on.
    return nullptr;
}

// The embedded contract's functions, over the DLL's.
int32_t KALVO_CALL SetThisWorkbookBridge(void* workbook) {
    return active.exports.SetThisWorkbook(Server().Of(static_cast<rt::Object*>(workbook)));
}
void KALVO_CALL TearDownBridge() { active.exports.TearDown(); }
uint32_t KALVO_CALL RegisterHostObjectBridge(uint32_t kind, void* object) {
    return active.exports.RegisterHostObject(kind, Server().Of(static_cast<rt::Object*>(object)));
}
uint32_t KALVO_CALL RegisterHostCallbackBridge(uint32_t type, void* function) {
    void* handed = function;
    // Only types within the six slots are tracked; any higher type goes to the DLL as given.
    if (type < active.services[0].size()) {
        // A project's own functions: the one that gave this function before,
        // else the first that gave none of its type.
        size_t project = 0;
        // Example: if project 0 holds A for this type, a second A stays at project 0, while B
        // moves on to project 1. A third function C also stops at the last project and overwrites
        // B.
        while (project + 1 < kProjects && active.services[project][type] != nullptr &&
               active.services[project][type] != function)
            ++project;
        active.services[project][type] = function;
        if (void* ours = project == 0 ? Handed<0>(type) : Handed<1>(type)) handed = ours;
    }
    return active.exports.RegisterHostCallback(type, handed);
}

// VariantClear frees whatever the VARIANT owned (a BSTR, interface references) once it has been
// converted.
rt::Variant Taken(VARIANT& value) {
    rt::Variant out = automation::FromVariant(value, Server());
    VariantClear(&value);
    return out;
}

void KALVO_CALL GetRuntimeFolderBridge(KalvoVariant* folder) {
    VARIANT value;
    // VT_EMPTY to start, so clearing it is harmless if the DLL leaves it untouched.
    VariantInit(&value);
    active.exports.GetRuntimeFolder(&value);
    *AsRuntimeVariant(folder) = Taken(value);
}

int32_t KALVO_CALL RuntimeNotifyBridge(int32_t code, void* first, void* second, void* third, int32_t flag) {
    auto of = [](void* o) { return Server().Of(static_cast<rt::Object*>(o)); };
    return active.exports.RuntimeNotify(code, of(first), of(second), of(third), flag);
}

// The caller's three values are not passed on; the DLL receives null for each, and only the status
// is filled.
int32_t KALVO_CALL RuntimeQueryBridge(int16_t* status, const KalvoVariant*, const KalvoVariant*, const KalvoVariant*) {
    return active.exports.RuntimeQuery(status, nullptr, nullptr, nullptr);
}

// The embedded host raises a form's Terminate as it unloads the form; the
// platform runs it once the form's last reference has gone, and its
// code-behind hands the DLL the dying form (Me).
int32_t TerminateAtLastRelease(std::string name, void* form) {
    // The form has to be the server's ServerObject so that it can take a callback at its last
    // release.
    auto* object = static_cast<ServerObject*>(Server().Of(static_cast<rt::Object*>(form)));
    // The lambda owns the name, since the caller's string is gone by the time the callback runs.
    object->EndAtLastRelease([object, name = std::move(name)] {
        At(name);
        // A reference is held across the invoke, so the dying object stays alive while Terminate
        // runs.
        object->AddRef();
        const int32_t status = active.exports.KalvoInvoke(name.c_str(), object, nullptr, 0, nullptr);
        object->Release();
        // Recorded for AutomatedProgram's destructor, which treats kEntryFailed here as an escaped
        // error.
        Server().terminated.push_back({name, status});
    });
    // Completed at once, although Terminate has not run yet.
    return kEntryCompleted;
}

bool IsTerminate(std::string_view name) {
    constexpr std::string_view kTerminate = ".UserForm_Terminate";
    // Needs a nonempty prefix: "fmIRol.UserForm_Terminate" matches, but ".UserForm_Terminate"
    // alone does not.
    return name.size() > kTerminate.size() && name.substr(name.size() - kTerminate.size()) == kTerminate;
}

int32_t KALVO_CALL KalvoInvokeBridge(const char* name, void* form, KalvoVariant* args, int32_t argc,
                                     KalvoVariant* result) {
    // A deferred Terminate counts toward neither depth nor afterCall.
    if (form != nullptr && IsTerminate(name)) return TerminateAtLastRelease(name, form);
    At(name);
    // The guard's destructor runs on every return; when a nested invoke returns, depth is still
    // above zero, so the check waits for the outermost call.
    struct Depth {
        Depth() { ++active.depth; }
        ~Depth() {
            if (--active.depth == 0 && active.afterCall) active.afterCall();
        }
    } depth;
    rt::Variant* values = AsRuntimeVariant(args);
    // One VARIANT per argument, converted into a vector the DLL can write through.
    std::vector<VARIANT> passed(static_cast<size_t>(argc));
    for (int32_t i = 0; i < argc; ++i) automation::ToVariant(values[i], passed[static_cast<size_t>(i)], Server());
    VARIANT value;
    VariantInit(&value);
    const int32_t status = active.exports.KalvoInvoke(name, Server().Of(static_cast<rt::Object*>(form)), passed.data(),
                                                      argc, result != nullptr ? &value : nullptr);
    // Every argument is copied back so that by-reference changes, such as a Cancel flag, reach the
    // caller; Taken clears each VARIANT.
    for (int32_t i = 0; i < argc; ++i) values[i] = Taken(passed[static_cast<size_t>(i)]);
    if (result != nullptr) *AsRuntimeVariant(result) = Taken(value);
    return status;
}

std::string Utf8(const wchar_t* text) {
    // Null text becomes an empty string, and the BSTR round trip reuses automation's UTF-8
    // conversion.
    BSTR wide = SysAllocString(text == nullptr ? L"" : text);
    std::string out = automation::Utf8FromBstr(wide);
    SysFreeString(wide);
    return out;
}

// The DLL's message boxes, answered by the embedded host's scripted dialogs.
int WINAPI ScriptedMessageBox(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
    // With no host, 0 answers as a box that failed to show.
    if (active.host == nullptr) return 0;
    At("MessageBox");
    try {
        return active.host->Ui().MsgBox(Utf8(text), static_cast<int32_t>(type), Utf8(caption));
    } catch (...) {
        return 0;  // no answer: the DLL raises its own error
    }
}

// Points the module's import of dll!function at the replacement.
bool PatchImport(HMODULE module, const char* dll, const char* function, void* replacement) {
    // Walks the module's PE import table: each descriptor names a DLL, its OriginalFirstThunk
    // lists the imported names, and FirstThunk holds the parallel slots the loader filled with
    // addresses.
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name != 0;
         ++entry) {
        // Case-insensitive, since an import table may spell the DLL's name in any case.
        if (_stricmp(reinterpret_cast<char*>(base + entry->Name), dll) != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // Imports by ordinal have no name to compare and are skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<char*>(byName->Name), function) != 0) continue;
            DWORD old = 0;
            // The slot may be read-only once loaded, so protection is lifted for this one pointer
            // and then restored.
            VirtualProtect(&slots->u1.Function, sizeof(void*), PAGE_READWRITE, &old);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof(void*), old, &old);
            return true;
        }
    }
    // False when the function is not imported by name; the constructor turns that into an error.
    return false;
}

template <class Fn>
void Resolve(HMODULE module, const char* name, Fn& target) {
    // Passes through void* to convert FARPROC to the typed export pointer.
    target = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (target == nullptr) throw std::runtime_error(std::string("missing export ") + name);
}

}  // namespace

AutomationBridge::AutomationBridge(const std::filesystem::path& dll, TestServer& server, embedded::EmbeddedHost* host) {
    // The wide path lets folders with non-ASCII names load.
    HMODULE module = LoadLibraryW(dll.c_str());
    if (module == nullptr) throw std::runtime_error("cannot load " + dll.string());
    module_ = module;
    Resolve(module, "SetThisWorkbook", exports_.SetThisWorkbook);
    Resolve(module, "TearDown", exports_.TearDown);
    Resolve(module, "RegisterHostObject", exports_.RegisterHostObject);
    Resolve(module, "RegisterHostCallback", exports_.RegisterHostCallback);
    Resolve(module, "GetRuntimeFolder", exports_.GetRuntimeFolder);
    Resolve(module, "RuntimeNotify", exports_.RuntimeNotify);
    Resolve(module, "RuntimeQuery", exports_.RuntimeQuery);
    Resolve(module, "KalvoInvoke", exports_.KalvoInvoke);
    // Patched before any DLL call could show a message box.
    if (!PatchImport(module, "user32.dll", "MessageBoxW", reinterpret_cast<void*>(&ScriptedMessageBox)))
        throw std::runtime_error("the DLL imports no MessageBoxW");
    // Replaces any earlier bridge's state wholesale, hence one bridge at a time; the service slots
    // start empty.
    active = Active{&server, host, exports_, {}, 0, {}, {}};
}

void AutomationBridge::ServeHost(embedded::EmbeddedHost& host) { active.host = &host; }

void AutomationBridge::AfterEachCall(std::function<void()> check) { active.afterCall = std::move(check); }

void AutomationBridge::At(std::function<void(std::string_view point)> action) { active.at = std::move(action); }

AutomationBridge::~AutomationBridge() {
    // TearDown runs before FreeLibrary, while the exports are still callable.
    exports_.TearDown();
    FreeLibrary(static_cast<HMODULE>(module_));
    // Reset so that Server() no longer points at the destroyed server.
    active = Active{};
}

// Each entry is a bridge function above rather than the DLL's export, so every call is converted.
KalvoApi AutomationBridge::Api() const {
    KalvoApi api;
    api.SetThisWorkbook = &SetThisWorkbookBridge;
    api.TearDown = &TearDownBridge;
    api.RegisterHostObject = &RegisterHostObjectBridge;
    api.RegisterHostCallback = &RegisterHostCallbackBridge;
    api.GetRuntimeFolder = &GetRuntimeFolderBridge;
    api.RuntimeNotify = &RuntimeNotifyBridge;
    api.RuntimeQuery = &RuntimeQueryBridge;
    api.KalvoInvoke = &KalvoInvokeBridge;
    return api;
}

}  // namespace kalvo::testing
