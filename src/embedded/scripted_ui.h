// The scripted user interface: tests and the command line queue the answers
// the user would give, and read the log of every message box shown.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ui.h"

namespace kalvo::embedded {

struct MessageRecord {
    std::string prompt;
    int32_t style = 0;
    std::optional<std::string> title;  // nullopt: shown with the host's own caption
    int32_t answer = 0;
    bool defaulted = false;  // no answer was queued: the default button's answer
};

class ScriptedUi : public host::UserInterface {
public:
    int32_t MsgBox(std::string_view prompt, int32_t style, std::optional<std::string_view> title) override;
    std::optional<std::string> SaveAsFileName(const host::FileRequest& request) override;
    std::optional<std::vector<std::string>> PickFiles(const host::FileRequest& request) override;

    // The next message box takes this answer (rt::vbOK, rt::vbYes ...). An
    // answer that is not one of the box's buttons is a fault of the script
    // and throws std::logic_error when the box is shown.
    void QueueAnswer(int32_t answer) { answers_.push_back(answer); }
    // The next save-as dialog returns this path; nullopt is Cancel.
    void QueueSaveAsName(std::optional<std::string> path) { saveAsNames_.push_back(std::move(path)); }
    // The next file picker returns these paths; nullopt is Cancel.
    void QueuePick(std::optional<std::vector<std::string>> paths) { picks_.push_back(std::move(paths)); }
    // The next `count` message boxes fail to show: each raises rt::Error with
    // `errorNumber`, consumes no answer and is not logged.
    void FailNextMessageBoxes(int count, int32_t errorNumber = 1004);
    // The answer a box takes when none is queued, where it is one of the
    // box's buttons (else the default button's); still logged as defaulted.
    void SetFallbackAnswer(std::optional<int32_t> answer) { fallback_ = answer; }
    // Told of every box as it is answered, before the library sees the answer.
    std::function<void(const MessageRecord&)> onMessage;

    const std::vector<MessageRecord>& Messages() const { return messages_; }
    const std::vector<host::FileRequest>& SaveAsRequests() const { return saveAsRequests_; }
    const std::vector<host::FileRequest>& PickRequests() const { return pickRequests_; }
    size_t QueuedAnswers() const { return answers_.size(); }
    void ClearLog();

private:
    std::deque<int32_t> answers_;
    std::deque<std::optional<std::string>> saveAsNames_;
    std::deque<std::optional<std::vector<std::string>>> picks_;
    std::optional<int32_t> fallback_;
    int failuresLeft_ = 0;
    int32_t failureNumber_ = 1004;
    std::vector<MessageRecord> messages_;
    std::vector<host::FileRequest> saveAsRequests_;
    std::vector<host::FileRequest> pickRequests_;
};

}  // namespace kalvo::embedded
