/*
 * Runs the top-level commands: writing the default workbook, playing a script, showing a
 * workbook's sheets and the self-check. Each runs inside Guarded and checks its files before it
 * builds any session. A script run parses the script, opens the default or given workbook while
 * the player feeds the opening lines, and plays the rest. It then prints the bill, saves into the
 * waiting outputs, commits them and only then reports what was written.
 */
#include "cli/commands.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "cli/command_support.h"
#include "cli/files.h"
#include "cli/player.h"
#include "cli/selfcheck.h"
#include "cli/session.h"
#include "cli/tables.h"
#include "embedded/control.h"
#include "embedded/form.h"
#include "embedded/forms_runtime.h"
#include "embedded/names.h"
#include "embedded/persistence.h"
#include "host/workbook.h"
#include "template/default_workbook.h"
#include "template/template_layout.h"

namespace kalvo::cli {

namespace fs = std::filesystem;

using namespace detail;

namespace {

// Reads the file in binary mode, so its bytes reach the parser unchanged.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure{path, "cannot read the file"};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parse errors and play errors are both reported against the script with their script line and
// exit status.
void PlayScript(const CommandContext& context, const RunOptions& options, Session& session) {
    std::vector<ScriptLine> lines;
    try {
        lines = ParseScript(ReadText(options.script));
    } catch (const ScriptError& e) {
        throw Failure{options.script, e.what(), e.Line(), e.Status()};
    }
    // A script that ticks the PDF box writes a PDF: the renderer loads
    // while the workbook opens and the script plays.
    for (const ScriptLine& line : lines)
        if (line.action == "tick" && !line.args.empty() && line.args[0] == "chkPdf") PreloadPdfBackend();
    Player player(session);
    try {
        // `first` is the index where play resumes after the lines handed to the player for the
        // workbook's opening.
        const size_t first = player.QueueOpening(lines);
        try {
            if (options.workbook.empty()) {
                // The default workbook's folder is --folder when given, else the folder of --save,
                // else the current folder.
                session.OpenDefault(!options.folder.empty() ? AbsolutePath(options.folder)
                                    : !options.save.empty()  ? FolderOf(options.save)
                                                             : CurrentFolder());
            } else {
                session.OpenFile(AbsolutePath(options.workbook));
            }
        } catch (const rt::Error& e) {
            // When no --workbook was given, the error is named "default workbook".
            throw Failure{options.workbook.empty() ? "default workbook" : options.workbook, Describe(e)};
        }
        // Receives the script line number of the first line left to play, or 0 when none is left.
        player.CheckEscaped(first < lines.size() ? lines[first].line : 0);
        player.Play(lines, first);
    } catch (const ScriptError& e) {
        throw Failure{options.script, e.what(), e.Line(), e.Status()};
    }
    // Answers left unused only bring a warning; the run still ends with kDone.
    if (size_t unused = player.UnusedAnswers())
        *context.err << "kalvo: " << options.script << ": " << unused << " answer(s) were not taken by any message box\n";
}

// A data backup holds the inputs alone: the program cannot run in it.
void CheckProgramWorkbook(const std::string& path) {
    // A workbook is refused only when it has FormData and lacks the main sheet; one with both
    // sheets, or with neither, passes.
    CheckRegular(path);
    const embedded::WorkbookImage image = ReadWorkbookFile(path);
    bool program = false;
    bool inputs = false;
    for (const embedded::SheetImage& sheet : image.sheets) {
        program = program || embedded::SameName(sheet.name, tmpl::kMainSheet);
        inputs = inputs || embedded::SameName(sheet.name, "FormData");
    }
    if (inputs && !program)
        throw Failure{path, "a data backup, not a program workbook: its bill of quantities comes from kalvo boq " +
                                QuoteWord(path)};
}

}  // namespace

// Builds the default workbook in a fresh host and writes it straight to the file, with no waiting
// outputs.
int RunNew(const CommandContext& context, const std::string& file) {
    return Guarded(context, file, [&] {
        CheckFiles(file);
        CheckWritable(file);
        PreloadXlsxWriter();
        embedded::EmbeddedHost host;
        auto files = MakeFilePersistence();
        embedded::EmbeddedWorkbook& book = tmpl::BuildDefaultWorkbook(host);
        try {
            files->Write(AbsolutePath(file), book.Image());
        } catch (const rt::Error& e) {
            throw Failure{file, Describe(e)};
        }
        *context.out << "Default workbook written: " << file << "\n";
        return kDone;
    });
}

int RunScript(const CommandContext& context, const RunOptions& options) {
    return Guarded(context, options.script, [&] {
        // .xlsx support is needed only when a workbook is read or saved; a script on the default
        // workbook without --save runs without it.
        if (!options.workbook.empty() || !options.save.empty()) CheckFiles(options.script);
        if (!options.save.empty()) PreloadXlsxWriter();
        const std::vector<NamedFile> inputs{{"SCRIPT", options.script}, {"--workbook", options.workbook}};
        const NamedFile save{"--save", options.save};
        CheckOutputsApart(inputs, {save});
        CheckRegular(options.script);
        if (!options.workbook.empty()) CheckProgramWorkbook(options.workbook);
        CheckWritable(options.save);
        // --save joins the inputs here so that the program's PDF is never written over it or over
        // the script or workbook.
        std::vector<NamedFile> keepApart = inputs;
        keepApart.push_back(save);
        // The saved copy and the PDFs replace their files only once all are complete.
        CommandOutputs outputs;
        // `outputs` is declared before the session, which holds its address, so it outlives the
        // session.
        Session session(OptionsFor(context, options.answers, std::move(keepApart), outputs));
        PlayScript(context, options, session);
        PrintBill(context, session);
        Save(session, options.save);
        CommitOutputs(outputs, {save});
        PrintPdfsWritten(context, session);
        PrintSaved(context, options.save);
        return kDone;
    });
}

// With no sheet name, every sheet is listed. Otherwise the first sheet whose name matches under
// SameName is printed, along with its controls when it has any.
int RunShow(const CommandContext& context, const std::string& file, const std::string& sheet) {
    return Guarded(context, file, [&] {
        CheckFiles(file);
        CheckRegular(file);
        const embedded::WorkbookImage image = ReadWorkbookFile(file);
        if (sheet.empty()) {
            TextTable table{{"Sheet", "Visible", "Cells"}};
            for (const embedded::SheetImage& s : image.sheets)
                table.push_back({EscapeControls(s.name), s.visible == host::xlSheetVisible ? "yes" : "no",
                                 std::to_string(s.data.CellCount())});
            PrintTable(*context.out, table);
            return kDone;
        }
        for (const embedded::SheetImage& s : image.sheets) {
            if (!embedded::SameName(s.name, sheet)) continue;
            PrintUsedRange(*context.out, s.data);
            if (!s.data.Controls().empty()) {
                *context.out << "\n";
                PrintTable(*context.out, ControlsTable(s.data));
            }
            return kDone;
        }
        throw Failure{file, "no sheet named '" + sheet + "'"};
    });
}

int RunSelfCheckCommand(const CommandContext& context) {
    // Any nonzero self-check result becomes kFailed.
    return Guarded(context, "selfcheck", [&] { return RunSelfCheck(*context.out) == 0 ? kDone : kFailed; });
}

}  // namespace kalvo::cli
