/*
 * Plays a parsed script on a Session by looking up each line's action in the ScriptActions table
 * and running its handler through Do. QueueOpening runs the leading lines that queue answers,
 * picks and save-as names before the workbook opens, and returns the index Play resumes from. Do
 * turns every handler failure into a ScriptError, then checks for errors that escaped the program,
 * answers no box fitted and refused exports. The player keeps the current form's name, the answers
 * it queued with their script lines, and two cursors into the session's messages: one for answer
 * checks, one for expect-message.
 */
#include "cli/player.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "cli/files.h"
#include "embedded/cell_address.h"
#include "embedded/control.h"
#include "embedded/form.h"
#include "embedded/forms_runtime.h"
#include "runtime/convert.h"

namespace kalvo::cli {

using embedded::EmbeddedControl;
using embedded::EmbeddedForm;
using host::ControlKind;

namespace {

// The exit status of a refused output, as of a usage error.
constexpr int kRefusedStatus = 2;

// Only actions flagged forNextDialog queue; an unknown action counts as not queueing, so the
// opening stops there and Do reports it.
bool IsQueueing(const ScriptLine& line) {
    const ScriptAction* action = FindScriptAction(line.action);
    return action != nullptr && action->forNextDialog;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Where a message text differs first, for the failure of an expectation.
std::string Mismatch(std::string_view expected, std::string_view shown) {
    return "expected " + QuoteWord(expected) + ", shown " + QuoteWord(shown);
}

}  // namespace

// The text expect compares: a text or combo box's text, a tick box's, option button's or
// multi-page's value as a string, and any other control's caption.
std::string ShownText(EmbeddedControl& control) {
    switch (control.Kind()) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox: return control.Text();
    case ControlKind::CheckBox:
    case ControlKind::OptionButton: return rt::CStr(control.Value());
    case ControlKind::MultiPage: return rt::CStr(control.Value());
    default: return control.Caption();
    }
}

const std::vector<ScriptAction>& ScriptActions() {
    using P = Player;
    using enum ArgumentRule;
    // Each entry gives the name, synopsis and help that ScriptHelp prints, the count of arguments
    // the handler reads from line.args, the handler, its argument rule, and whether it queues for
    // the next dialog.
    static const std::vector<ScriptAction> kActions{
        {"form", "NAME", "the form the next lines act on; it must be the one on screen", 1, &P::Form},
        {"choose", "CONTROL \"item\"", "pick an item of a combo box's list", 2, &P::Choose},
        {"type", "CONTROL \"text\"", "type over a box's text, key by key", 2, &P::Type},
        {"paste", "CONTROL \"text\"", "set a box's text in one write (any text, also on a combo box)", 2, &P::Paste},
        {"tick", "CONTROL", "tick a tick box", 1, &P::Tick},
        {"untick", "CONTROL", "untick a tick box", 1, &P::Untick},
        {"option", "CONTROL", "choose an option button", 1, &P::Option},
        {"click", "CONTROL", "press a command button", 1, &P::Click},
        {"page", "CONTROL N", "bring page N (from 0) of a multi-page control to the front", 2, &P::Page, PageNumber},
        {"close", "", "the form's close box", 0, &P::Close},
        {"tab", "SHEET", "click a visible sheet's tab", 1, &P::Tab},
        {"sheet-button", "NAME", "click a button on the active sheet", 1, &P::SheetButton},
        {"answer", "yes|no|ok|cancel", "the answer to the next message box", 1, &P::Answer, Answer, true},
        {"pick", "FILE", "the file the next file picker returns", 1, &P::Pick, Any, true},
        {"cancel-pick", "", "the next file picker is cancelled", 0, &P::CancelPick, Any, true},
        {"save-as", "FILE", "the name the next save-as dialog returns", 1, &P::SaveAs, Any, true},
        {"cancel-save-as", "", "the next save-as dialog is cancelled", 0, &P::CancelSaveAs, Any, true},
        {"wait", "SECONDS", "let the clock run (each action already takes 2 s)", 1, &P::Wait, Seconds},
        {"expect", "CONTROL \"text\"", "the control of the current form shows this text", 2, &P::Expect},
        {"expect-cell", "SHEET!A1 \"text\"", "the cell of the program's workbook shows this text", 2, &P::ExpectCell,
         CellAddress},
        {"expect-message", "\"text\"", "a message shown since the last expect-message begins with this text", 1,
         &P::ExpectMessage},
    };
    return kActions;
}

// Returns the index of the first non-queueing line: for "answer yes", "pick a.xlsx", "form Main"
// it runs two and returns 2, which Play takes as from.
size_t Player::QueueOpening(const std::vector<ScriptLine>& lines) {
    size_t i = 0;
    for (; i < lines.size() && IsQueueing(lines[i]); ++i) Do(lines[i]);
    return i;
}

void Player::Play(const std::vector<ScriptLine>& lines, size_t from) {
    for (size_t i = from; i < lines.size(); ++i) Do(lines[i]);
}

void Player::Do(const ScriptLine& line) {
    const ScriptAction* action = FindScriptAction(line.action);
    // An unknown action fails at once, before any check of the program's state.
    if (action == nullptr) throw ScriptError(line.line, "unknown action \"" + line.action + "\"");
    // An error that escaped the program is the cause of whatever the line
    // then ran into: it is reported first.
    std::optional<ScriptError> failure;
    // Every handler error becomes a ScriptError of this line; one already a ScriptError keeps its
    // own line and status, and rt::Error reads "Error N: description".
    try {
        (this->*action->handler)(line);
    } catch (const ScriptError& e) {
        failure = e;
    } catch (const embedded::UserActionError& e) {
        failure = ScriptError(line.line, e.what());
    } catch (const rt::Error& e) {
        failure = ScriptError(line.line, "Error " + std::to_string(e.Number()) + ": " + e.Description());
    } catch (const std::exception& e) {
        failure = ScriptError(line.line, e.what());
    }
    // Runs even when the handler failed: an escaped program error throws here first, then a
    // refused export with status 2, and only then the handler's own failure.
    CheckEscaped(line.line);
    if (auto refused = session_.TakeRefusedExport()) throw ScriptError(line.line, *refused, kRefusedStatus);
    if (failure) throw *failure;
}

void Player::CheckEscaped(int line) {
    CheckAnswers();
    // The loop throws on the first escaped error, so only that one is reported.
    for (const EscapedError& escaped : session_.TakeEscapedErrors())
        throw ScriptError(line, "the program failed in " + escaped.entry + ": Error " +
                                    std::to_string(escaped.error.Number()) + ": " + escaped.error.Description());
}

// A box given an answer that is none of its buttons refuses it unshown, and
// the program fails: each answer taken shows a box unless it did not fit.
void Player::CheckAnswers() {
    // Counts the boxes shown since the last check that were not answered by default, and the
    // answers the UI took: 3 queued with 1 left is 2 taken; one box shown and one defaulted is 1
    // shown, so answers_[1] is the misfit.
    const auto& messages = session_.Messages();
    size_t shown = 0;
    for (; messagesAnswered_ < messages.size(); ++messagesAnswered_)
        if (!messages[messagesAnswered_].defaulted) ++shown;
    const size_t left = session_.Host().Ui().QueuedAnswers();
    const size_t taken = answers_.size() > left ? answers_.size() - left : 0;
    const std::optional<QueuedAnswer> misfit =
        taken > shown ? std::optional<QueuedAnswer>(answers_[shown]) : std::nullopt;
    // Taken answers leave answers_ whether or not they fit, keeping its front in step with the
    // UI's queue.
    answers_.erase(answers_.begin(), answers_.begin() + static_cast<std::ptrdiff_t>(taken));
    if (misfit)
        throw ScriptError(misfit->line,
                          "answer " + misfit->answer + " is not a button of the message box that took it");
}

size_t Player::UnusedAnswers() const { return session_.Host().Ui().QueuedAnswers(); }

// Actions need the form on screen, whereas ControlOf needs it only loaded, so expect can read a
// hidden form's controls.
EmbeddedForm& Player::Current(const ScriptLine& line) {
    if (form_.empty()) throw ScriptError(line.line, "no form yet: a `form NAME` line must come first");
    EmbeddedForm* form = session_.Host().Forms().FindLoaded(form_);
    if (form == nullptr || !form->Visible()) throw ScriptError(line.line, "form " + form_ + " is not on screen");
    return *form;
}

EmbeddedControl& Player::ControlOf(const ScriptLine& line) {
    if (form_.empty()) throw ScriptError(line.line, "no form yet: a `form NAME` line must come first");
    EmbeddedForm* form = session_.Host().Forms().FindLoaded(form_);
    if (form == nullptr) throw ScriptError(line.line, "form " + form_ + " is not loaded");
    try {
        // Find throws rt::Error for a name the form lacks; the error then names the control and
        // the form.
        return form->Find(line.args[0]);
    } catch (const rt::Error&) {
        throw ScriptError(line.line, "no control " + line.args[0] + " on " + form_);
    }
}

void Player::Form(const ScriptLine& line) {
    const std::string& name = line.args[0];
    // An unknown design and a known form not on screen fail differently; the latter lists the
    // visible forms, and form_ changes only on success.
    if (!session_.Host().Forms().HasDesign(name)) throw ScriptError(line.line, "unknown form " + name);
    EmbeddedForm* form = session_.Host().Forms().FindLoaded(name);
    if (form == nullptr || !form->Visible()) {
        std::string shown;
        auto& forms = session_.Host().Forms();
        for (int32_t i = 0; i < forms.Count(); ++i)
            if (forms.Item(i).Visible()) shown += (shown.empty() ? "" : ", ") + forms.Item(i).Name();
        throw ScriptError(
            line.line, "form " + name + " is not on screen (on screen: " + (shown.empty() ? "no form" : shown) + ")");
    }
    form_ = name;
}

// An item not in the list: the error shows what the list holds, so the
// script's writer can correct the line.
void Player::Choose(const ScriptLine& line) {
    EmbeddedForm& form = Current(line);
    // Only a combo box lacking the item gets its list added; other errors are rethrown, and a
    // control that does not exist fails in ControlOf.
    try {
        session_.User().Select(form, line.args[0], line.args[1]);
    } catch (const embedded::UserActionError& e) {
        EmbeddedControl& box = ControlOf(line);
        if (box.Kind() != ControlKind::ComboBox || box.FindItem(line.args[1]) >= 0) throw;
        constexpr int32_t kShown = 12;
        std::string items;
        for (int32_t i = 0; i < box.ListCount() && i < kShown; ++i)
            items += (i == 0 ? "" : ", ") + QuoteWord(box.List(i).AsString());
        // At most 12 items are shown: a list of 20 shows 12, then ", ... (20 items)".
        if (box.ListCount() > kShown) items += ", ... (" + std::to_string(box.ListCount()) + " items)";
        throw ScriptError(
            line.line, std::string(e.what()) + (items.empty() ? " (the list is empty)" : " (the list: " + items + ")"));
    }
}
void Player::Type(const ScriptLine& line) { session_.User().Type(Current(line), line.args[0], line.args[1]); }
void Player::Paste(const ScriptLine& line) { session_.User().Paste(Current(line), line.args[0], line.args[1]); }
void Player::Tick(const ScriptLine& line) { session_.User().Tick(Current(line), line.args[0], true); }
void Player::Untick(const ScriptLine& line) { session_.User().Tick(Current(line), line.args[0], false); }
void Player::Option(const ScriptLine& line) { session_.User().Choose(Current(line), line.args[0]); }

void Player::Click(const ScriptLine& line) {
    EmbeddedForm& form = Current(line);
    EmbeddedControl& button = ControlOf(line);
    // Only a command button captioned Finish marks the session as finishing; any other click sets
    // it false.
    const bool finish = button.Kind() == ControlKind::CommandButton && button.Caption() == "Finish";
    session_.SetFinishing(finish);
    struct Done {
        Session& session;
        bool finish;
        // Clears the flag whether Click returns or throws, so a failed Finish leaves no later
        // click finishing.
        ~Done() {
            if (finish) session.SetFinishing(false);
        }
    } done{session_, finish};
    session_.User().Click(form, line.args[0]);
}

void Player::Page(const ScriptLine& line) {
    // Reads the page number in decimal; a text from_chars cannot read leaves 0.
    int32_t index = 0;
    std::from_chars(line.args[1].data(), line.args[1].data() + line.args[1].size(), index);
    session_.User().SelectPage(Current(line), line.args[0], index);
}

void Player::Close(const ScriptLine& line) { session_.User().Close(Current(line)); }

void Player::Tab(const ScriptLine& line) {
    // Sheets come from the program's workbook; having no workbook gives the same "no sheet" error
    // as a missing name.
    embedded::EmbeddedWorkbook* book = session_.Program();
    embedded::EmbeddedWorksheet* sheet = book != nullptr ? book->FindSheet(line.args[0]) : nullptr;
    if (sheet == nullptr) throw ScriptError(line.line, "no sheet " + line.args[0]);
    session_.User().ActivateSheet(*sheet);
}

void Player::SheetButton(const ScriptLine& line) {
    embedded::EmbeddedWorkbook* book = session_.Program();
    if (book == nullptr || book->ActiveSheet() == nullptr) throw ScriptError(line.line, "no sheet is active");
    session_.User().ClickSheetButton(*book->ActiveSheet(), line.args[0]);
}

void Player::Answer(const ScriptLine& line) {
    session_.Host().Ui().QueueAnswer(*AnswerCode(line.args[0]));
    // Keeps the script line with the answer, so CheckAnswers can name the line of an answer a box
    // refused.
    answers_.push_back({line.line, line.args[0]});
}

void Player::Pick(const ScriptLine& line) {
    // Made absolute when it is queued, from the current folder at that moment.
    session_.Host().Ui().QueuePick(std::vector<std::string>{AbsolutePath(line.args[0])});
}

void Player::CancelPick(const ScriptLine&) { session_.Host().Ui().QueuePick(std::nullopt); }

void Player::SaveAs(const ScriptLine& line) { session_.Host().Ui().QueueSaveAsName(AbsolutePath(line.args[0])); }

void Player::CancelSaveAs(const ScriptLine&) { session_.Host().Ui().QueueSaveAsName(std::nullopt); }

void Player::Wait(const ScriptLine& line) {
    double seconds = 0;
    std::from_chars(line.args[0].data(), line.args[0].data() + line.args[0].size(), seconds);
    // The clock moves first, then the timers now due run.
    session_.Host().Clock().AdvanceSeconds(seconds);
    session_.Host().RunDueTimers();
}

void Player::Expect(const ScriptLine& line) {
    const std::string shown = ShownText(ControlOf(line));
    if (shown != line.args[1])
        throw ScriptError(line.line, form_ + "." + line.args[0] + ": " + Mismatch(line.args[1], shown));
}

void Player::ExpectCell(const ScriptLine& line) {
    const std::string& where = line.args[0];
    // Splits at the last '!': "Sum!B3" is sheet Sum, cell B3; a range such as B3:C4 parses but
    // fails the single-cell check.
    const size_t bang = where.rfind('!');
    embedded::EmbeddedWorkbook* book = session_.Program();
    embedded::EmbeddedWorksheet* sheet = book != nullptr ? book->FindSheet(where.substr(0, bang)) : nullptr;
    if (sheet == nullptr) throw ScriptError(line.line, "no sheet " + Quoted(where.substr(0, bang)));
    const auto cell = embedded::ParseAddress(where.substr(bang + 1));
    if (!cell || cell->top != cell->bottom || cell->left != cell->right)
        throw ScriptError(line.line, "not a cell address: " + where.substr(bang + 1));
    const std::string shown = rt::CStr(sheet->Data().Get(cell->top, cell->left));
    if (shown != line.args[1]) throw ScriptError(line.line, where + ": " + Mismatch(line.args[1], shown));
}

void Player::ExpectMessage(const ScriptLine& line) {
    const auto& messages = session_.Messages();
    // Searches forward from the cursor, skipping non-matching messages, and moves past the match:
    // with A, B and C shown and the cursor at 0, expecting B moves it to 2, so a later expect for
    // A fails.
    for (size_t i = messagesChecked_; i < messages.size(); ++i) {
        if (PromptText(messages[i].prompt).starts_with(line.args[0])) {
            messagesChecked_ = i + 1;
            return;
        }
    }
    // On failure the cursor stays put and every unchecked message is listed.
    std::string shown;
    for (size_t i = messagesChecked_; i < messages.size(); ++i)
        shown += "\n  " + QuoteWord(PromptText(messages[i].prompt));
    throw ScriptError(line.line, "no message beginning " + QuoteWord(line.args[0]) + " was shown" +
                                     (shown.empty() ? " (none since the last check)" : "; shown:" + shown));
}

}  // namespace kalvo::cli
