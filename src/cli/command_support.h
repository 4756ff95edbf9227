// What the commands share: their failure type and report, file checks, the
// session options and the printing of a run's results.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/files.h"
#include "cli/session.h"
#include "embedded/persistence.h"

namespace kalvo::cli::detail {

inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// A failure of a command: the file it concerns, the line (0: none), what
// went wrong and the exit status it ends with.
struct Failure {
    std::string file;
    std::string what;
    int line = 0;
    int status = kFailed;
};

// Writes "kalvo: <file>[:<line>]: <what>" to err; returns its exit status.
int Report(const CommandContext& context, const Failure& failure);
// A command's top level: runs its body and returns its exit code. A Failure
// is reported as it is; anything else that escapes (an error the command did
// not expect) is reported against `file`. Nothing escapes it.
int Guarded(const CommandContext& context, const std::string& file, const std::function<int()>& body);
std::string Describe(const rt::Error& e);
// Failure unless a file can be written there ("" passes).
void CheckWritable(const std::string& path);
// Failure (exit status 2) when an output is the same file as an input or as
// another output: no command writes over what it reads, nor twice into one file.
void CheckOutputsApart(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs);
// Failure when a file to read is a folder, a FIFO or a device.
void CheckRegular(const std::string& path);
// The workbook in an .xlsx file; Failure naming it when it cannot be read.
embedded::WorkbookImage ReadWorkbookFile(const std::string& path);
// Failure when this build has no .xlsx files.
void CheckFiles(const std::string& about);
// The absolute folder of a file path.
std::string FolderOf(const std::string& path);
std::string CurrentFolder();
// keepApart: the files the program's PDF must not be written over;
// outputs: where the command's outputs wait to be put in place.
SessionOptions OptionsFor(const CommandContext& context, std::optional<int32_t> answers,
                          std::vector<NamedFile> keepApart, CommandOutputs& outputs);
// The summary, when the run produced one.
void PrintBill(const CommandContext& context, Session& session);
// The PDF files the run wrote (once they are in place).
void PrintPdfsWritten(const CommandContext& context, Session& session);
// Writes the program's workbook into path ("" for none), to be put in place
// with the command's other outputs.
void Save(Session& session, const std::string& path);
// Puts the command's outputs in place: all, or, with a Failure naming the
// one that could not be (as `named` names it, when it is one of them), none.
void CommitOutputs(CommandOutputs& outputs, const std::vector<NamedFile>& named);
// "Workbook saved: <path>" once it is in place ("" for none).
void PrintSaved(const CommandContext& context, const std::string& path);

}  // namespace kalvo::cli::detail
