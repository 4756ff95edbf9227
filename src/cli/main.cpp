// kalvo: runs the program on the embedded host from the command line.
#include <unistd.h>
#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/script.h"
#include "cli/session.h"

namespace {

using namespace kalvo::cli;

// The exit status of a usage error: every parse failure except a help request, and the
// fall-through when no command ran.
constexpr int kUsage = 2;

// Builds the run command's footer from the action table, so the help lists the actions in table
// order, each with its arguments and help text.
std::string ScriptHelp() {
    std::ostringstream text;
    text << "\nA script holds one action a line; # starts a comment; strings are double-quoted\n"
            "when they hold blanks or are empty (escapes \\\" \\\\ \\n). Answers and file names\n"
            "before the first other action are taken by the workbook's opening.\n\nActions:\n";
    for (const ScriptAction& action : ScriptActions()) {
        std::string head = "  " + std::string(action.name) + " " + std::string(action.arguments);
        // Pads the head to 36 characters, or to one blank past its end when it is longer: "  tick
        // CONTROL" (14) gets 22 blanks, and a 40-character head gets one.
        head.resize(std::max<size_t>(head.size() + 1, 36), ' ');
        text << head << action.help << "\n";
    }
    return text.str();
}

// --now: the clock's start, for runs that must repeat exactly.
void AddClockOption(CLI::App& command, std::string& now) {
    // The check runs during the parse, so a malformed time is a usage error before any command
    // starts.
    command.add_option("--now", now, "start the clock at this local time (YYYY-MM-DDTHH:MM), not now")
        ->check([](const std::string& text) {
            return ParseClock(text) ? std::string() : "not a time of the form 2026-12-13T14:05";
        });
}

// An output's file name: "" names no file.
CLI::Validator FileName() {
    // CLI11 takes a non-empty returned string as the failure message, so only the empty name is
    // refused here.
    return CLI::Validator(
        [](std::string& text) { return text.empty() ? std::string("an empty file name") : std::string(); }, "FILE");
}

}  // namespace

namespace {

// A run allocates tens of thousands of small blocks and exits. On a virtual
// machine each first touch of a 4 KiB page costs a fault that takes longer
// than the work done on it, so the heap grows in one step and asks for
// 2 MiB pages: a few hundred faults instead of thousands.
void GrowHeapInLargePages() {
#if defined(__linux__) && defined(__GLIBC__)
    constexpr size_t kPad = size_t{64} << 20;
    constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
    // Each heap growth asks for 64 MiB more than it needs, up to 128 MiB free at the top is kept,
    // and blocks under 32 MiB come from the heap, not from separate mappings.
    mallopt(M_TOP_PAD, static_cast<int>(kPad));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kPad));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kPad / 2));
    // One 1 MiB block grows the heap once, by the block plus the pad; freed, it stays at the top,
    // being under the trim threshold.
    void* volatile first = malloc(size_t{1} << 20);  // volatile: the pair must not be optimised away
    free(first);
    const auto top = reinterpret_cast<uintptr_t>(sbrk(0));
    // A break below 64 MiB would make top - kPad wrap around, so the advice is skipped.
    if (top < kPad) return;
    // Rounds the padded region's start up to 2 MiB: with top - kPad at 0x12345678, adding 0x1FFFFF
    // and clearing the low 21 bits gives 0x12400000; the advice covers from there to the break.
    const uintptr_t from = (top - kPad + kLargePage - 1) & ~(kLargePage - 1);
    if (top > from) madvise(reinterpret_cast<void*>(from), top - from, MADV_HUGEPAGE);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // Runs first, so the parse's own allocations already land in the grown heap.
    GrowHeapInLargePages();
    CLI::App app{
        "kalvo: steel material take-off on the embedded spreadsheet host.\n"
        "Plays the person and the platform around the Kalvo library: opens the program's\n"
        "workbook, plays scripts of user actions, prints every message box, saves .xlsx\n"
        "workbooks and the bill of quantities' PDF.",
        "kalvo"};
    // Exactly one subcommand: none, or two, is a parse error that exits 2.
    app.require_subcommand(1);
    app.footer(
        "A file name that begins with a dash goes after --, as in: kalvo show -- -plan.xlsx\n"
        "Exit status: 0 done, 1 the run failed, 2 a usage error or an output that is an input's file.");

    std::string newFile;
    CLI::App* cmdNew = app.add_subcommand("new", "write the default workbook into FILE.xlsx");
    cmdNew->add_option("FILE", newFile, "the .xlsx file to write")->required()->check(FileName());

    RunOptions run;
    std::string runAnswers;
    std::string runNow;
    CLI::App* cmdRun = app.add_subcommand("run", "open the program's workbook, play a script, save");
    cmdRun->add_option("SCRIPT", run.script, "the script of user actions")->required()->check(CLI::ExistingFile);
    cmdRun->add_option("--workbook", run.workbook, "open this saved workbook instead of the default one")
        ->check(CLI::ExistingFile);
    cmdRun->add_option("--save", run.save, "save the workbook into this .xlsx file at the end")->check(FileName());
    cmdRun->add_option("--answers", runAnswers, "the answer to every message box that no script line answers")
        ->check(CLI::IsMember({"yes", "no", "ok", "cancel"}));
    cmdRun
        ->add_option("--folder", run.folder,
                     "the folder the default workbook is opened from, where its PDF goes\n"
                     "(default: the folder of --save, else the current folder)")
        ->check(CLI::ExistingDirectory);
    AddClockOption(*cmdRun, runNow);
    cmdRun->footer(ScriptHelp());

    BoqOptions boq;
    std::string boqNow;
    CLI::App* cmdBoq = app.add_subcommand(
        "boq", "bill of quantities of a backup: retrieve it into the default workbook, Finish, print the summary");
    cmdBoq->add_option("BACKUP", boq.backup, "a backup workbook (Save Data Backup)")
        ->required()
        ->check(CLI::ExistingFile);
    cmdBoq->add_option("--save", boq.save, "save the workbook with the output sheets into this .xlsx file")
        ->check(FileName());
    cmdBoq->add_option("--pdf", boq.pdf, "tick the PDF box and write the output sheets into this PDF file")
        ->check(FileName());
    AddClockOption(*cmdBoq, boqNow);

    std::string showFile;
    std::string showSheet;
    CLI::App* cmdShow = app.add_subcommand("show", "print a sheet's used range as a table, or the list of sheets");
    cmdShow->add_option("FILE", showFile, "an .xlsx workbook")->required()->check(CLI::ExistingFile);
    cmdShow->add_option("SHEET", showSheet, "the sheet to print (default: the list of sheets)");

    CLI::App* cmdSelfCheck =
        app.add_subcommand("selfcheck", "check the runtime, the embedded host and the library boundary");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the help or the error and returns 0 for a help request; any other code
        // becomes kUsage, so every parse failure exits 2.
        const int code = app.exit(e);
        return code == 0 ? 0 : kUsage;
    }

    CommandContext context;
    context.out = &std::cout;
    context.err = &std::cerr;
    // A redirected or piped stderr gets no progress lines.
    context.progress = isatty(STDERR_FILENO) != 0;
    // Each command catches what escapes it; this is the last net, for the
    // few steps between the parse and the command.
    try {
        // A subcommand pointer tests true only when that subcommand was parsed, and
        // require_subcommand(1) lets one through.
        if (*cmdNew) return RunNew(context, newFile);
        if (*cmdRun) {
            // The answer word and the clock are converted only here, after the parse accepted
            // them; an absent option leaves the optional empty, so the command uses its own
            // default.
            if (!runAnswers.empty()) run.answers = AnswerCode(runAnswers);
            if (!runNow.empty()) context.start = ParseClock(runNow);
            return RunScript(context, run);
        }
        if (*cmdBoq) {
            if (!boqNow.empty()) context.start = ParseClock(boqNow);
            return RunBoq(context, boq);
        }
        if (*cmdShow) return RunShow(context, showFile, showSheet);
        if (*cmdSelfCheck) return RunSelfCheckCommand(context);
    } catch (const std::exception& e) {
        std::cerr << "kalvo: unexpected error: " << e.what() << "\n";
        return 1;
    } catch (...) {
        std::cerr << "kalvo: unexpected error\n";
        return 1;
    }
    return kUsage;
}
