#include "cli/script.h"

#include "cli/tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace kalvo::cli {

namespace {

// Resolves one escape after a backslash inside a string.
char Unescape(char c, int line) {
    switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case 'n': return '\n';
    default: throw ScriptError(line, std::string("unknown escape \\") + c + " in a string");
    }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view WithoutComment(std::string_view text) {
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (quoted && text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && text[i] == '#') {
            return text.substr(0, i);
        }
    }
    return text;
}

bool IsNumber(const std::string& text, bool wholeOnly) {
    if (wholeOnly) {
        int value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && end == text.data() + text.size() && value >= 0;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0 && std::isfinite(value);
}

void CheckArguments(const ScriptLine& s, ArgumentRule rule) {
    switch (rule) {
    case ArgumentRule::Any: return;
    case ArgumentRule::Answer: {
        static const std::vector<std::string> kAnswers{"yes", "no", "ok", "cancel"};
        if (std::find(kAnswers.begin(), kAnswers.end(), s.args[0]) == kAnswers.end())
            throw ScriptError(s.line, "answer takes yes, no, ok or cancel, not \"" + s.args[0] + "\"");
        return;
    }
    case ArgumentRule::PageNumber:
        if (!IsNumber(s.args[1], true))
            throw ScriptError(s.line, "page takes a page number from 0, not \"" + s.args[1] + "\"");
        return;
    case ArgumentRule::Seconds:
        if (!IsNumber(s.args[0], false))
            throw ScriptError(s.line, "wait takes a number of seconds, not \"" + s.args[0] + "\"");
        return;
    case ArgumentRule::CellAddress:
        if (s.args[0].find('!') == std::string::npos)
            throw ScriptError(s.line, "expect-cell takes SHEET!CELL, not \"" + s.args[0] + "\"");
        return;
    }
}

// A control character would reach the terminal raw in a message; a string
// writes a line break as \n.
void CheckCharacters(std::string_view line, int number) {
    for (size_t i = 0; i < line.size(); ++i) {
        const std::optional<uint32_t> code = ControlAt(line, i);
        if (code && *code != '\t' && *code != '\r')
            throw ScriptError(number, "a control character (" + CodeName(*code) +
                                          ") in the line: write a line break in a string as \\n");
    }
}

}  // namespace

const ScriptAction* FindScriptAction(std::string_view name) {
    const auto& actions = ScriptActions();
    auto action = std::find_if(actions.begin(), actions.end(), [&](const ScriptAction& a) { return a.name == name; });
    return action == actions.end() ? nullptr : &*action;
}

std::vector<std::string> SplitWords(std::string_view text, int line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (true) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i >= text.size()) return words;
        std::string word;
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size()) throw ScriptError(line, "string not closed: a \" is missing");
                if (text[i] == '"') break;
                if (text[i] == '\\') {
                    if (++i >= text.size()) throw ScriptError(line, "string not closed: a \" is missing");
                    word += Unescape(text[i], line);
                } else {
                    word += text[i];
                }
            }
            ++i;
            if (i < text.size() && !IsBlank(text[i])) throw ScriptError(line, "a blank must follow a closing \"");
        } else {
            while (i < text.size() && !IsBlank(text[i])) {
                if (text[i] == '"') throw ScriptError(line, "a \" inside a word: quote the whole word");
                word += text[i++];
            }
        }
        words.push_back(std::move(word));
    }
}

std::vector<ScriptLine> ParseScript(std::string_view text) {
    // Editors on Windows begin a UTF-8 file with a byte-order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<ScriptLine> lines;
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        ++number;
        const std::string_view line = text.substr(start, end - start);
        CheckCharacters(line, number);
        std::vector<std::string> words = SplitWords(WithoutComment(line), number);
        start = end + 1;
        if (words.empty()) continue;
        const ScriptAction* action = FindScriptAction(words[0]);
        if (action == nullptr) throw ScriptError(number, "unknown action \"" + words[0] + "\"");
        ScriptLine parsed{number, words[0], std::vector<std::string>(words.begin() + 1, words.end())};
        if (static_cast<int>(parsed.args.size()) != action->argumentCount) {
            const std::string usage =
                std::string(action->name) + (action->arguments.empty() ? "" : " " + std::string(action->arguments));
            throw ScriptError(number, "wrong number of arguments: " + usage);
        }
        CheckArguments(parsed, action->rule);
        lines.push_back(std::move(parsed));
    }
    return lines;
}

std::string QuoteWord(std::string_view word) {
    const bool plain = !word.empty() && word.find_first_of(" \t\r\n\"\\#") == std::string_view::npos;
    if (plain) return std::string(word);
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') quoted += '\\';
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace kalvo::cli
