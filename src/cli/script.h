// Session scripts: one user action a line, `#` comments, words separated by
// blanks, strings in double quotes when they hold blanks or are empty
// (escapes \" \\ \n).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo::cli {

// A fault of a script or of its run, with the line it concerns (0: none)
// and the exit status the command ends with.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& what, int status = 1)
        : std::runtime_error(what), line_(line), status_(status) {}
    int Line() const { return line_; }
    int Status() const { return status_; }

private:
    int line_;
    int status_;
};

struct ScriptLine {
    int line = 0;                   // 1-based line number in the file
    std::string action;             // "choose", "expect-cell" ...
    std::vector<std::string> args;  // unquoted, escapes resolved
};

class Player;

// What an argument word must look like beyond being there.
enum class ArgumentRule { Any, Answer, PageNumber, Seconds, CellAddress };

// One action: what it takes (for the parser and `kalvo run --help`) and the
// player's routine that does it.
struct ScriptAction {
    std::string_view name;
    std::string_view arguments;  // "CONTROL \"item\""
    std::string_view help;
    int argumentCount;
    void (Player::*handler)(const ScriptLine&);
    ArgumentRule rule = ArgumentRule::Any;
    bool forNextDialog = false;  // queues an answer: the workbook's opening takes these
};
// Every action, in the order the help lists them (defined beside the player).
const std::vector<ScriptAction>& ScriptActions();
// The action of that name; nullptr when there is none.
const ScriptAction* FindScriptAction(std::string_view name);

// Splits one line into words; ScriptError for an unterminated string or a
// bad escape.
std::vector<std::string> SplitWords(std::string_view text, int line);
// Parses a whole script; ScriptError on the first unknown action, wrong
// number of arguments or bad number.
std::vector<ScriptLine> ParseScript(std::string_view text);

// Quotes a word the way a script writes it (for messages and generated scripts).
std::string QuoteWord(std::string_view word);

}  // namespace kalvo::cli
