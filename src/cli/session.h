// One run of the program on the embedded host, as a person at the desk has
// it: the program's workbook opened (the default one or a file) with the
// workbook's stub, .xlsx files on disk, the PDF renderer, a clock that moves
// at a person's pace, and every message box printed as it is answered.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/files.h"
#include "embedded/host.h"
#include "embedded/scripted_user.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "runtime/error.h"

namespace kalvo::cli {

struct SessionOptions {
    std::ostream* out = nullptr;  // message boxes, tables (stdout)
    std::ostream* err = nullptr;  // progress (stderr)
    // Progress lines of a Finish on `err` (when it is a terminal).
    bool progress = false;
    // The answer of a box that no line answered, when it is one of its buttons.
    std::optional<int32_t> fallbackAnswer;
    // The clock at the start; the local time now when absent.
    std::optional<rt::Date> start;
    // Run on the fresh host before the workbook is built or opened (tests
    // register stand-in form designs here).
    std::function<void(embedded::EmbeddedHost&)> prepareHost;
    // The files the program's PDF may not be written over (the command's
    // inputs and its other outputs): such an export is refused unwritten.
    std::vector<NamedFile> keepApart;
    // The library's functions the workbook's stub calls; absent: the ones
    // linked into this program.
    std::optional<KalvoApi> api;
    // The file the program's PDF is written into in place of the name the
    // program makes for it ("" for that name): nothing else is written.
    std::string pdfPath;
    // Where the command's outputs (the saved copy, the PDFs) wait until it
    // puts them in place; nullptr: each is put in place as it is written.
    CommandOutputs* outputs = nullptr;
};

struct EscapedError {
    std::string entry;
    rt::Error error;
};

class Session {
public:
    explicit Session(SessionOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Builds the default workbook as if opened from `folder` ("" for none:
    // a workbook never saved) and opens it: the stub binds in its Open
    // event, which then runs the program's Workbook_Open.
    void OpenDefault(const std::string& folder);
    // Opens a saved workbook the same way; rt::Error 1004 when the file is
    // not a workbook.
    void OpenFile(const std::string& path);

    // The program's own workbook; nullptr before an open.
    embedded::EmbeddedWorkbook* Program() const { return stub_.Carried(); }
    // Writes the program's workbook into an .xlsx file (a copy: the open
    // workbook keeps its name and folder). As closing the workbook would,
    // the form on screen first puts its inputs into the store.
    void SaveCopy(const std::string& path);
    // The first visible form in load order stores its inputs (SaveFormData).
    void StoreFormOnScreen();

    embedded::EmbeddedHost& Host() { return host_; }
    embedded::ScriptedUser& User() { return user_; }
    embedded::WorkbookStub& Stub() { return stub_; }
    // The message boxes shown so far.
    const std::vector<embedded::MessageRecord>& Messages() { return host_.Ui().Messages(); }
    // Errors that escaped an entry point since the last call.
    std::vector<EscapedError> TakeEscapedErrors();
    // Why the last export was refused (it named a file of keepApart), once;
    // nullopt when none was.
    std::optional<std::string> TakeRefusedExport();
    // Around a click of Finish: progress lines name each form read.
    void SetFinishing(bool finishing);

private:
    void PrintMessage(const embedded::MessageRecord& message) const;
    void Progress(std::string_view entry) const;
    std::string ExportPath(const embedded::ExportRecord& record);

    SessionOptions options_;
    embedded::EmbeddedHost host_;
    embedded::WorkbookStub stub_;
    embedded::ScriptedUser user_;
    std::vector<EscapedError> escaped_;
    bool finishing_ = false;
    std::optional<std::string> refusedExport_;
};

// The text an answer code stands for ("OK", "Yes" ...) and back.
std::string AnswerName(int32_t answer);
std::optional<int32_t> AnswerCode(std::string_view name);

// A prompt as printed and matched: line breaks as "\n".
std::string PromptText(std::string_view prompt);

// The local time now as the clock's Date.
rt::Date LocalNow();
// "2026-12-13T14:05" or "2026-12-13 14:05[:ss]"; nullopt when not a time.
std::optional<rt::Date> ParseClock(std::string_view text);

}  // namespace kalvo::cli
