// The services the application's object model does not carry: the
// language's message box, the file dialogs through the application's own,
// and the monitor and screen queries of the windowing system.
#include <windows.h>

#include "automation/wrappers.h"
#include "base/message_texts.h"
#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo::automation {

namespace {

// Reads the application's Hwnd property and turns the number into a window handle. Any runtime
// error while reading gives nullptr, so callers show a window without an owner instead of failing.
HWND WindowOf(AutomationHost& host, IDispatch* application) {
    try {
        return reinterpret_cast<HWND>(
            static_cast<intptr_t>(rt::CLng(host.Late().Get(application, "Application", "Hwnd"))));
    } catch (const rt::Error&) {
        return nullptr;
    }
}

// "Description (*.xlsx),*.xlsx" pairs, as GetSaveAsFilename takes them.
std::string FilterText(const std::vector<host::FileFilter>& filters) {
    std::string text;
    for (const host::FileFilter& f : filters) {
        if (!text.empty()) text += ',';
        // Each filter adds its description and pattern, then the pattern alone. {"Text", "*.txt"}
        // gives "Text (*.txt),*.txt", and a second filter follows after a comma.
        text += f.description + " (" + f.extensions + ")," + f.extensions;
    }
    return text;
}

// Shows message boxes through the windowing system and file choices through the application's own
// dialogs, owned by the application's window when it can be found.
class MessageBoxUserInterface final : public host::UserInterface {
public:
    MessageBoxUserInterface(AutomationHost& host, IDispatch* application) : host_(host), application_(application) {}

    int32_t MsgBox(std::string_view prompt, int32_t style, std::optional<std::string_view> title) override {
        // Without a title, the application's Name property is read and used as the caption.
        const std::wstring caption = WideFromUtf8(title ? *title : rt::CStr(Late("Name")));
        // The language's style and answer numbers are the message box's own.
        const int answer = MessageBoxW(WindowOf(host_, application_), WideFromUtf8(prompt).c_str(), caption.c_str(),
                                       static_cast<UINT>(style));
        // MessageBoxW returns 0 only when it fails, so that case is raised instead of returned as
        // an answer.
        if (answer == 0) throw rt::Error(rt::errInvalidCall, "The message box cannot be shown");
        return answer;
    }

    std::optional<std::string> SaveAsFileName(const host::FileRequest& request) override {
        // The three options are passed by name, so their order here does not bind the call.
        const NamedArgument named[] = {{"InitialFileName", request.initialFileName},
                                       {"FileFilter", FilterText(request.filters)},
                                       {"Title", request.title}};
        const rt::Variant chosen = host_.Late().Call(application_, "Application", "GetSaveAsFilename", {}, named);
        // Any result that is not text counts as no file chosen.
        if (!chosen.IsString()) return std::nullopt;
        return chosen.AsString();
    }

    std::optional<std::vector<std::string>> PickFiles(const host::FileRequest& request) override {
        constexpr int32_t kFilePicker = 3;
        const rt::Variant kind = kFilePicker;
        // The dialog is kept as the bare object, not a wrapper, so its members are set and read by
        // name below.
        DispatchPtr dialog = host_.Late().GetDispatch(application_, "Application", "FileDialog", {&kind, 1});
        LateBinding& late = host_.Late();
        late.Put(dialog.Get(), "FileDialog", "Title", request.title);
        late.Put(dialog.Get(), "FileDialog", "AllowMultiSelect", request.allowMultiSelect);
        // Show returning 0 counts as cancelled.
        if (rt::CLng(late.Call(dialog.Get(), "FileDialog", "Show")) == 0) return std::nullopt;
        DispatchPtr items = late.GetDispatch(dialog.Get(), "FileDialog", "SelectedItems");
        std::vector<std::string> files;
        const int32_t count = rt::CLng(late.Get(items.Get(), "FileDialogSelectedItems", "Count"));
        // Reads SelectedItems from 1 to Count through its default member, one text per item.
        for (int32_t i = 1; i <= count; ++i) {
            const rt::Variant index = i;
            files.push_back(rt::CStr(late.Get(items.Get(), "FileDialogSelectedItems", "", {&index, 1})));
        }
        // An empty selection is reported the same way as a cancelled dialog.
        if (files.empty()) return std::nullopt;
        return files;
    }

private:
    rt::Variant Late(std::string_view member) { return host_.Late().Get(application_, "Application", member); }

    AutomationHost& host_;
    IDispatch* application_;  // the application's wrapper holds it
};

// Resolves a function by name at run time. An already loaded module is used; otherwise the module
// is loaded and stays loaded. Gives nullptr when either the module or the function is missing.
template <class Fn>
Fn Bound(const wchar_t* module, const char* name) {
    HMODULE handle = GetModuleHandleW(module);
    if (handle == nullptr) handle = LoadLibraryW(module);
    return handle == nullptr ? nullptr : reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

class SystemDisplay final : public host::Display {
public:
    SystemDisplay(AutomationHost& host, IDispatch* application) : host_(host), application_(application) {}

    std::optional<host::PixelRect> MonitorWorkArea() const override {
        using MonitorFromWindowFn = HMONITOR(WINAPI*)(HWND, DWORD);
        using GetMonitorInfoFn = BOOL(WINAPI*)(HMONITOR, MONITORINFO*);
        // Resolved on the first call and reused afterwards. A missing function makes the area
        // unavailable rather than raising an error.
        static const auto monitorFromWindow = Bound<MonitorFromWindowFn>(L"user32.dll", "MonitorFromWindow");
        static const auto getMonitorInfo = Bound<GetMonitorInfoFn>(L"user32.dll", "GetMonitorInfoW");
        if (monitorFromWindow == nullptr || getMonitorInfo == nullptr) return std::nullopt;
        HMONITOR monitor = monitorFromWindow(WindowOf(host_, application_), MONITOR_DEFAULTTONEAREST);
        MONITORINFO info{};
        // GetMonitorInfoW needs cbSize set before the call.
        info.cbSize = sizeof info;
        if (monitor == nullptr || !getMonitorInfo(monitor, &info)) return std::nullopt;
        // Gives the work area as its four edges, not as width and height.
        return host::PixelRect{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    }
    int32_t PixelsPerInchX() const override { return PixelsPerInch(LOGPIXELSX); }
    int32_t PixelsPerInchY() const override { return PixelsPerInch(LOGPIXELSY); }

private:
    // Reads one device capability of the whole screen. 0 means no answer: a function is missing or
    // the screen's device context cannot be had.
    static int32_t PixelsPerInch(int index) {
        using GetDCFn = HDC(WINAPI*)(HWND);
        using ReleaseDCFn = int(WINAPI*)(HWND, HDC);
        using GetDeviceCapsFn = int(WINAPI*)(HDC, int);
        static const auto getDC = Bound<GetDCFn>(L"user32.dll", "GetDC");
        static const auto releaseDC = Bound<ReleaseDCFn>(L"user32.dll", "ReleaseDC");
        static const auto getDeviceCaps = Bound<GetDeviceCapsFn>(L"gdi32.dll", "GetDeviceCaps");
        if (getDC == nullptr || releaseDC == nullptr || getDeviceCaps == nullptr) return 0;
        HDC screen = getDC(nullptr);
        if (screen == nullptr) return 0;
        const int value = getDeviceCaps(screen, index);
        // The screen's device context is given back right after the one reading.
        releaseDC(nullptr, screen);
        return value;
    }

    AutomationHost& host_;
    IDispatch* application_;
};

}  // namespace

std::unique_ptr<host::UserInterface> MakeUserInterface(AutomationHost& host, IDispatch* application) {
    return std::make_unique<MessageBoxUserInterface>(host, application);
}

std::unique_ptr<host::Display> MakeDisplay(AutomationHost& host, IDispatch* application) {
    return std::make_unique<SystemDisplay>(host, application);
}

// Reports an error that left a procedure. noexcept and the outer catch keep any failure during the
// report from escaping.
void ShowEscapedError(AutomationHost& host, rt::Object* application, const rt::Error& error,
                      std::string_view procedure) noexcept {
    try {
        HWND owner = nullptr;
        try {
            // ToDispatch throws for an object that is not the host's own; that only leaves the box
            // without an owner.
            if (application != nullptr) owner = WindowOf(host, host.ToDispatch(application));
        } catch (const rt::Error&) {
            // Not one of the host's objects: the box has no owner.
        }
        // Error 9 in procedure Main with description D reads "Run-time error '9' in Main:", then a
        // blank line, then D.
        const std::string prompt = "Run-time error '" + std::to_string(error.Number()) + "' in " +
                                   std::string(procedure) + ":\n\n" + error.Description();
        MessageBoxW(owner, WideFromUtf8(prompt).c_str(), WideFromUtf8(texts::kProgramTitle).c_str(),
                    MB_OK | MB_ICONERROR);
    } catch (...) {
        // Nothing more can be told.
    }
}

}  // namespace kalvo::automation
