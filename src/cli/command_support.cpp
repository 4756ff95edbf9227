/*
 * Carries out the helpers that every command shares. Report and Guarded turn any failure into one
 * escaped line on err and an exit status. The Check functions throw a Failure before any work
 * begins. OptionsFor builds a session's options from the command context. Save, CommitOutputs and
 * the Print functions finish a run in a fixed order: Save writes into the waiting outputs,
 * CommitOutputs puts them all in place or none, and only then do PrintSaved and PrintPdfsWritten
 * announce files.
 */
#include "cli/command_support.h"

#include <filesystem>
#include <ostream>

#include "cli/files.h"
#include "cli/tables.h"
#include "embedded/workbook.h"

namespace kalvo::cli::detail {

namespace fs = std::filesystem;

// The line part is written only when it is above 0, and the returned status is the failure's own,
// so a CheckOutputsApart failure ends with kUsage (2).
int Report(const CommandContext& context, const Failure& failure) {
    // What the failure quotes (a cell, a message, a file name) never drives the terminal.
    *context.err << "kalvo: " << EscapeControls(failure.file);
    if (failure.line > 0) *context.err << ":" << failure.line;
    *context.err << ": " << EscapeLines(failure.what) << "\n";
    return failure.status;
}

namespace {

// If writing to the error stream throws, this still returns kFailed, so Guarded keeps its promise
// that nothing escapes.
int ReportQuietly(const CommandContext& context, const Failure& failure) noexcept {
    try {
        return Report(context, failure);
    } catch (...) {
        return kFailed;  // not even the error stream takes it
    }
}

}  // namespace

// Failure is caught first so that its own status and file survive. Any other exception is reported
// against `file` with the default status kFailed.
int Guarded(const CommandContext& context, const std::string& file, const std::function<int()>& body) {
    try {
        return body();
    } catch (const Failure& failure) {
        return ReportQuietly(context, failure);
    } catch (const std::exception& e) {  // rt::Error among them: "Error 13: Type mismatch"
        return ReportQuietly(context, {file, std::string("unexpected error: ") + e.what()});
    } catch (...) {
        return ReportQuietly(context, {file, "unexpected error"});
    }
}

// An error with an empty description is named by its number: number 13 with no text gives "Error
// 13".
std::string Describe(const rt::Error& e) { return e.Description().empty() ? "Error " + std::to_string(e.Number()) : e.Description(); }

void CheckWritable(const std::string& path) {
    if (path.empty()) return;
    if (std::string why = WhyNotWritable(path); !why.empty()) throw Failure{path, "cannot write here: " + why};
}

// Each output is compared with every input and then only with the outputs before it, so each pair
// of outputs is checked once. Empty paths are skipped. With outputs {pdf, save} naming one file,
// `save` meets `pdf` in `earlier` and the message reads "--save is the same file as --pdf <path>".
void CheckOutputsApart(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs) {
    for (size_t i = 0; i < outputs.size(); ++i) {
        const NamedFile& output = outputs[i];
        if (output.path.empty()) continue;
        if (const NamedFile* input = SameFileAs(output.path, inputs))
            throw Failure{output.path,
                          output.argument + " is the same file as " + input->argument + " " + input->path +
                              ": an output never replaces an input",
                          0, kUsage};
        const std::vector<NamedFile> earlier(outputs.begin(), outputs.begin() + static_cast<std::ptrdiff_t>(i));
        if (const NamedFile* other = SameFileAs(output.path, earlier))
            throw Failure{output.path,
                          output.argument + " is the same file as " + other->argument + " " + other->path +
                              ": two outputs cannot share a file",
                          0, kUsage};
    }
}

void CheckRegular(const std::string& path) {
    if (std::string why = WhyNotRegular(path); !why.empty()) throw Failure{path, why};
}

// A read error is reported against the path as the user gave it, not its absolute form.
embedded::WorkbookImage ReadWorkbookFile(const std::string& path) {
    try {
        return MakeFilePersistence()->Read(AbsolutePath(path));
    } catch (const rt::Error& e) {
        throw Failure{path, Describe(e)};
    }
}

void CheckFiles(const std::string& about) {
    if (!HaveFiles()) throw Failure{about, "this kalvo was built without .xlsx files"};
}

// The path is made absolute first, so a bare "a.pdf" yields the current folder rather than an
// empty parent.
std::string FolderOf(const std::string& path) { return fs::path(AbsolutePath(path)).parent_path().string(); }

std::string CurrentFolder() { return fs::current_path().string(); }

// The options keep the address of `outputs`, so the caller's CommandOutputs must outlive the
// Session built from them.
SessionOptions OptionsFor(const CommandContext& context, std::optional<int32_t> answers,
                          std::vector<NamedFile> keepApart, CommandOutputs& outputs) {
    SessionOptions options;
    options.out = context.out;
    options.err = context.err;
    options.progress = context.progress;
    options.fallbackAnswer = answers;
    options.start = context.start;
    options.prepareHost = context.prepareHost;
    options.keepApart = std::move(keepApart);
    options.outputs = &outputs;
    return options;
}

// Prints nothing when no program is open or the workbook holds no bill of quantities.
void PrintBill(const CommandContext& context, Session& session) {
    if (session.Program() == nullptr) return;
    if (auto rows = ReadBillOfQuantities(*session.Program())) {
        *context.out << "\nBill of quantities\n\n";
        PrintBillOfQuantities(*context.out, *rows);
    }
}

// Only exports whose file exists are listed, so this belongs after CommitOutputs has put the files
// in place.
void PrintPdfsWritten(const CommandContext& context, Session& session) {
    for (const embedded::ExportRecord& record : session.Host().Exports()) {
        std::error_code ec;
        if (fs::exists(record.options.fileName, ec)) *context.out << "PDF written: " << record.options.fileName << "\n";
    }
}

void Save(Session& session, const std::string& path) {
    if (path.empty()) return;
    try {
        session.SaveCopy(AbsolutePath(path));
    } catch (const rt::Error& e) {
        throw Failure{path, Describe(e)};
    }
}

// The file that could not be placed is shown as the user named it when it matches one of `named`;
// otherwise its own path is shown.
void CommitOutputs(CommandOutputs& outputs, const std::vector<NamedFile>& named) {
    try {
        outputs.Commit();
    } catch (const CommandOutputs::NotPlaced& e) {
        const NamedFile* file = SameFileAs(e.file, named);
        throw Failure{file != nullptr ? file->path : e.file,
                      "cannot be written: " + e.reason + "; no output was written"};
    }
}

void PrintSaved(const CommandContext& context, const std::string& path) {
    if (!path.empty()) *context.out << "Workbook saved: " << path << "\n";
}

}  // namespace kalvo::cli::detail
