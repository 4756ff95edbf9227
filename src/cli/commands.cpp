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

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure{path, "cannot read the file"};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void PlayScript(const CommandContext& context, const RunOptions& options, Session& session) {
    std::vector<ScriptLine> lines;
    try {
        lines = ParseScript(ReadText(options.script));
    } catch (const ScriptError& e) {
        throw Failure{options.script, e.what(), e.Line()};
    }
    Player player(session);
    try {
        const size_t first = player.QueueOpening(lines);
        try {
            if (options.workbook.empty()) {
                session.OpenDefault(!options.folder.empty() ? AbsolutePath(options.folder)
                                    : !options.save.empty()  ? FolderOf(options.save)
                                                             : CurrentFolder());
            } else {
                session.OpenFile(AbsolutePath(options.workbook));
            }
        } catch (const rt::Error& e) {
            throw Failure{options.workbook.empty() ? "default workbook" : options.workbook, Describe(e)};
        }
        player.CheckEscaped(first < lines.size() ? lines[first].line : 0);
        player.Play(lines, first);
    } catch (const ScriptError& e) {
        throw Failure{options.script, e.what(), e.Line()};
    }
    if (size_t unused = player.UnusedAnswers())
        *context.err << "kalvo: " << options.script << ": " << unused << " answer(s) were not taken by any message box\n";
}

}  // namespace

int RunNew(const CommandContext& context, const std::string& file) {
    return Guarded(context, file, [&] {
        CheckFiles(file);
        CheckWritable(file);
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
        if (!options.workbook.empty() || !options.save.empty()) CheckFiles(options.script);
        CheckWritable(options.save);
        Session session(OptionsFor(context, options.answers));
        PlayScript(context, options, session);
        PrintResults(context, session);
        Save(context, session, options.save);
        return kDone;
    });
}

int RunShow(const CommandContext& context, const std::string& file, const std::string& sheet) {
    return Guarded(context, file, [&] {
        CheckFiles(file);
        embedded::WorkbookImage image;
        try {
            image = MakeFilePersistence()->Read(AbsolutePath(file));
        } catch (const rt::Error& e) {
            throw Failure{file, Describe(e)};
        }
        if (sheet.empty()) {
            TextTable table{{"Sheet", "Visible", "Cells"}};
            for (const embedded::SheetImage& s : image.sheets)
                table.push_back({s.name, s.visible == host::xlSheetVisible ? "yes" : "no",
                                 std::to_string(s.data.CellCount())});
            PrintTable(*context.out, table);
            return kDone;
        }
        for (const embedded::SheetImage& s : image.sheets) {
            if (!embedded::SameName(s.name, sheet)) continue;
            PrintTable(*context.out, UsedRangeTable(s.data));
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
    return Guarded(context, "selfcheck", [&] { return RunSelfCheck(*context.out) == 0 ? kDone : kFailed; });
}

}  // namespace kalvo::cli
