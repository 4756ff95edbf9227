#include "cli/session.h"

#include <charconv>
#include <ctime>
#include <ostream>

#include "base/form_registry.h"
#include "base/library.h"
#include "cli/files.h"
#include "cli/tables.h"
#include "embedded/forms_runtime.h"
#include "entry/exports.h"
#include "runtime/datetime.h"
#include "runtime/msgbox.h"
#include "template/default_workbook.h"
#include "workbook/navigation.h"

namespace kalvo::cli {

namespace {

constexpr double kSecondsPerAction = 2.0;

void Indent(std::ostream& out, std::string_view text) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        out << "  " << text.substr(start, end - start) << "\n";
        start = end + 1;
    }
}

}  // namespace

std::string AnswerName(int32_t answer) {
    switch (answer) {
    case rt::vbOK: return "OK";
    case rt::vbCancel: return "Cancel";
    case rt::vbAbort: return "Abort";
    case rt::vbRetry: return "Retry";
    case rt::vbIgnore: return "Ignore";
    case rt::vbYes: return "Yes";
    case rt::vbNo: return "No";
    default: return std::to_string(answer);
    }
}

std::optional<int32_t> AnswerCode(std::string_view name) {
    if (name == "ok") return rt::vbOK;
    if (name == "cancel") return rt::vbCancel;
    if (name == "yes") return rt::vbYes;
    if (name == "no") return rt::vbNo;
    return std::nullopt;
}

std::string PromptText(std::string_view prompt) {
    std::string text;
    for (size_t i = 0; i < prompt.size(); ++i) {
        if (prompt[i] == '\r') {
            if (i + 1 < prompt.size() && prompt[i + 1] == '\n') continue;
            text += '\n';
        } else {
            text += prompt[i];
        }
    }
    return text;
}

rt::Date LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return rt::Date{rt::DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).serial +
                    rt::TimeSerial(local.tm_hour, local.tm_min, local.tm_sec).serial};
}

std::optional<rt::Date> ParseClock(std::string_view text) {
    // yyyy-mm-ddThh:mm[:ss], a blank allowed for the T.
    int parts[6] = {0, 0, 0, 0, 0, 0};
    const char separators[] = {'-', '-', 'T', ':', ':'};
    size_t at = 0;
    int count = 0;
    for (; count < 6; ++count) {
        auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), parts[count]);
        if (ec != std::errc()) return std::nullopt;
        at = static_cast<size_t>(end - text.data());
        if (at == text.size()) break;
        if (count == 5) return std::nullopt;
        const char c = text[at];
        if (c != separators[count] && !(count == 2 && c == ' ')) return std::nullopt;
        ++at;
    }
    if (count < 4 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31 || parts[3] > 23 || parts[4] > 59 ||
        parts[5] > 59)
        return std::nullopt;
    return rt::Date{rt::DateSerial(parts[0], parts[1], parts[2]).serial +
                    rt::TimeSerial(parts[3], parts[4], parts[5]).serial};
}

Session::Session(SessionOptions options)
    : options_(std::move(options)),
      stub_(host_, options_.api ? *options_.api : LinkedKalvoApi()),
      user_(host_.Forms()) {
    if (auto files = MakeFilePersistence()) host_.SetPersistence(std::move(files));
    InstallPdfRenderer(
        host_, [this](const embedded::ExportRecord& record) { return ExportPath(record); }, options_.outputs);
    host_.Clock().Set(options_.start ? *options_.start : LocalNow());
    host_.Ui().SetFallbackAnswer(options_.fallbackAnswer);
    host_.Ui().onMessage = [this](const embedded::MessageRecord& message) { PrintMessage(message); };
    // A person takes a moment between two actions: 1-second timers run.
    host_.SetAfterUserAction([this] {
        host_.Clock().AdvanceSeconds(kSecondsPerAction);
        host_.RunDueTimers();
    });
    stub_.onInvoke = [this](std::string_view entry, int32_t) { Progress(entry); };
    Library& lib = TheLibrary();
    // Form slots of an earlier session in this process mean nothing here.
    ReleaseAllForms(lib);
    lib.formStates.clear();
    lib.lastEscapedError.reset();
    lib.onEscapedError = [this](std::string_view entry, const rt::Error& error) {
        escaped_.push_back({std::string(entry), error});
    };
    if (options_.prepareHost) options_.prepareHost(host_);
}

Session::~Session() {
    Library& lib = TheLibrary();
    lib.onEscapedError = nullptr;
    host_.Ui().onMessage = nullptr;
    stub_.onInvoke = nullptr;
    if (stub_.Attached()) stub_.Detach();
    ReleaseAllForms(lib);
    lib.formStates.clear();
}

void Session::OpenDefault(const std::string& folder) {
    embedded::EmbeddedWorkbook& book = tmpl::BuildDefaultWorkbook(host_, tmpl::kDefaultWorkbookName, folder);
    stub_.Carry(book);
    host_.Workbooks().RaiseOpen(book);
}

void Session::OpenFile(const std::string& path) {
    tmpl::RegisterFormDesigns(host_);
    stub_.CarryFile(path);
    host_.Application().Workbooks().Open(path, false);
}

void Session::StoreFormOnScreen() {
    if (!stub_.Attached()) return;
    embedded::FormsRuntime& forms = host_.Forms();
    for (int32_t i = 0; i < forms.Count(); ++i) {
        host::Form& form = forms.Item(i);
        if (!form.Visible()) continue;
        std::vector<rt::Variant> args{rt::Variant(form.Name())};
        stub_.Invoke("SaveFormData", nullptr, args);
        return;
    }
}

void Session::SaveCopy(const std::string& path) {
    if (Program() == nullptr) throw rt::Error(rt::errObjectRequired, "no workbook is open");
    StoreFormOnScreen();
    const auto write = [&] { host_.Persistence().Write(path, Program()->Image()); };
    if (options_.outputs != nullptr) options_.outputs->Collect(write);
    else write();
}

std::vector<EscapedError> Session::TakeEscapedErrors() {
    std::vector<EscapedError> taken;
    taken.swap(escaped_);
    return taken;
}

std::optional<std::string> Session::TakeRefusedExport() {
    std::optional<std::string> taken;
    taken.swap(refusedExport_);
    return taken;
}

// The PDF's name is made at Finish from the structure's name (unless the
// command names it): only then can it be told whether it would replace one
// of the command's files.
std::string Session::ExportPath(const embedded::ExportRecord& record) {
    const std::string& pdf = options_.pdfPath.empty() ? record.options.fileName : options_.pdfPath;
    const NamedFile* file = SameFileAs(pdf, options_.keepApart);
    if (file == nullptr) return pdf;
    refusedExport_ =
        "the PDF " + pdf + " is the same file as " + file->argument + " " + file->path + ": it was not written";
    throw rt::Error(rt::errHostRefused, "The PDF would replace " + file->path + ".");
}

void Session::SetFinishing(bool finishing) {
    finishing_ = finishing;
    if (!finishing && options_.progress && options_.err != nullptr) *options_.err << "kalvo: Finish done\n";
}

void Session::PrintMessage(const embedded::MessageRecord& message) const {
    if (options_.out == nullptr) return;
    std::ostream& out = *options_.out;
    out << "message box";
    if (message.title) out << " \"" << EscapeControls(*message.title) << "\"";
    out << ":\n";
    Indent(out, EscapeLines(PromptText(message.prompt)));
    out << "  -> " << AnswerName(message.answer) << (message.defaulted ? " (no answer given: default)" : "") << "\n";
}

void Session::Progress(std::string_view entry) const {
    if (!finishing_ || !options_.progress || options_.err == nullptr) return;
    constexpr std::string_view kInitialize = ".UserForm_Initialize";
    if (entry.size() <= kInitialize.size() || entry.substr(entry.size() - kInitialize.size()) != kInitialize) return;
    const std::string_view form = entry.substr(0, entry.size() - kInitialize.size());
    const std::string_view title = TitleOf(form);
    *options_.err << "kalvo: reading " << (title.empty() ? form : title) << "\n";
}

}  // namespace kalvo::cli
