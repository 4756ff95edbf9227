#include "embedded/scripted_ui.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/error.h"
#include "runtime/msgbox.h"

namespace kalvo::embedded {

namespace {

bool IsButtonOf(int32_t answer, int32_t style) {
    using namespace rt;
    switch (ButtonsOf(style)) {
        case vbOKOnly: return answer == vbOK;
        case vbOKCancel: return answer == vbOK || answer == vbCancel;
        case 2: return answer == vbAbort || answer == vbRetry || answer == vbIgnore;
        case vbYesNoCancel: return answer == vbYes || answer == vbNo || answer == vbCancel;
        case vbYesNo: return answer == vbYes || answer == vbNo;
        case 5: return answer == vbRetry || answer == vbCancel;
        default: return false;
    }
}

}  // namespace

int32_t ScriptedUi::MsgBox(std::string_view prompt, int32_t style, std::optional<std::string_view> title) {
    if (failuresLeft_ > 0) {
        --failuresLeft_;
        throw rt::Error(failureNumber_, "The message box could not be shown.");
    }
    MessageRecord record{std::string(prompt), style,
                         title ? std::optional<std::string>(std::string(*title)) : std::nullopt, 0, false};
    if (answers_.empty()) {
        record.answer = fallback_ && IsButtonOf(*fallback_, style) ? *fallback_ : rt::DefaultAnswer(style);
        record.defaulted = true;
    } else {
        record.answer = answers_.front();
        answers_.pop_front();
        if (!IsButtonOf(record.answer, style))
            throw std::logic_error("scripted answer " + std::to_string(record.answer) +
                                   " is not a button of message box style " + std::to_string(style) + ": " +
                                   record.prompt);
    }
    messages_.push_back(record);
    if (onMessage) onMessage(messages_.back());
    return record.answer;
}

std::optional<std::string> ScriptedUi::SaveAsFileName(const host::FileRequest& request) {
    saveAsRequests_.push_back(request);
    if (saveAsNames_.empty()) return std::nullopt;
    auto name = std::move(saveAsNames_.front());
    saveAsNames_.pop_front();
    return name;
}

std::optional<std::vector<std::string>> ScriptedUi::PickFiles(const host::FileRequest& request) {
    pickRequests_.push_back(request);
    if (picks_.empty()) return std::nullopt;
    auto pick = std::move(picks_.front());
    picks_.pop_front();
    if (pick && pick->empty()) return std::nullopt;
    return pick;
}

void ScriptedUi::FailNextMessageBoxes(int count, int32_t errorNumber) {
    failuresLeft_ = std::max(count, 0);
    failureNumber_ = errorNumber;
}

void ScriptedUi::ClearLog() {
    messages_.clear();
    saveAsRequests_.clear();
    pickRequests_.clear();
}

}  // namespace kalvo::embedded
