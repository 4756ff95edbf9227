// What the commands share: their failure type and report, file checks, the
// session options and the printing of a run's results.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/session.h"

namespace kalvo::cli::detail {

inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;

// A failure of a command: the file it concerns, the line (0: none) and what went wrong.
struct Failure {
    std::string file;
    std::string what;
    int line = 0;
};

// Writes "kalvo: <file>[:<line>]: <what>" to err; returns kFailed.
int Report(const CommandContext& context, const Failure& failure);
// A command's top level: runs its body and returns its exit code. A Failure
// is reported as it is; anything else that escapes (an error the command did
// not expect) is reported against `file`. Nothing escapes it.
int Guarded(const CommandContext& context, const std::string& file, const std::function<int()>& body);
std::string Describe(const rt::Error& e);
// Failure unless a file can be written there ("" passes).
void CheckWritable(const std::string& path);
// Failure when this build has no .xlsx files.
void CheckFiles(const std::string& about);
// The absolute folder of a file path.
std::string FolderOf(const std::string& path);
std::string CurrentFolder();
SessionOptions OptionsFor(const CommandContext& context, std::optional<int32_t> answers);
// The summary when the run produced one, and the PDF files written.
void PrintResults(const CommandContext& context, Session& session);
// Writes the program's workbook into path ("" for none).
void Save(const CommandContext& context, Session& session, const std::string& path);

}  // namespace kalvo::cli::detail
