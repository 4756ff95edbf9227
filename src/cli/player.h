// Plays a session script on a Session: each line is one action of the
// person at the desk or an answer queued for the next dialog.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "cli/script.h"
#include "cli/session.h"

namespace kalvo::embedded {
class EmbeddedControl;
class EmbeddedForm;
}  // namespace kalvo::embedded

namespace kalvo::cli {

class Player {
public:
    explicit Player(Session& session) : session_(session) {}

    // Queues the answer, pick and save-as lines that come before any other
    // action (the opening's pages and question take them); returns the
    // index of the first line left to play.
    size_t QueueOpening(const std::vector<ScriptLine>& lines);
    // Plays lines[from ...]; ScriptError with the line that failed. An
    // error escaping the program's entry points fails the line too.
    void Play(const std::vector<ScriptLine>& lines, size_t from = 0);
    // Plays one line.
    void Do(const ScriptLine& line);

    // ScriptError for the first error that escaped the program's entry
    // points since the last check (the opening's, after an open).
    void CheckEscaped(int line);

    // Answers and file names queued by the script and not taken.
    size_t UnusedAnswers() const;

private:
    friend const std::vector<ScriptAction>& ScriptActions();

    embedded::EmbeddedForm& Current(const ScriptLine& line);
    embedded::EmbeddedControl& ControlOf(const ScriptLine& line);

    void Form(const ScriptLine& line);
    void Choose(const ScriptLine& line);
    void Type(const ScriptLine& line);
    void Paste(const ScriptLine& line);
    void Tick(const ScriptLine& line);
    void Untick(const ScriptLine& line);
    void Option(const ScriptLine& line);
    void Click(const ScriptLine& line);
    void Page(const ScriptLine& line);
    void Close(const ScriptLine& line);
    void Tab(const ScriptLine& line);
    void SheetButton(const ScriptLine& line);
    void Answer(const ScriptLine& line);
    void Pick(const ScriptLine& line);
    void CancelPick(const ScriptLine& line);
    void SaveAs(const ScriptLine& line);
    void CancelSaveAs(const ScriptLine& line);
    void Wait(const ScriptLine& line);
    void Expect(const ScriptLine& line);
    void ExpectCell(const ScriptLine& line);
    void ExpectMessage(const ScriptLine& line);

    // ScriptError naming the answer line when a message box was given an
    // answer that is none of its buttons.
    void CheckAnswers();

    struct QueuedAnswer {
        int line;
        std::string answer;
    };

    Session& session_;
    std::string form_;
    size_t messagesChecked_ = 0;
    std::deque<QueuedAnswer> answers_;  // queued and not yet taken, in order
    size_t messagesAnswered_ = 0;       // the messages looked at for the answers they took
};

// The text a control shows: a box's text, a tick box's or option's
// True/False, a label's or button's caption, a multi-page's page number.
std::string ShownText(embedded::EmbeddedControl& control);

}  // namespace kalvo::cli
