// `kalvo boq`: the round a person makes to get the bill of quantities of a
// backup: open the program afresh, Retrieve Data Backup on the first form,
// go to the last form with the main sheet's button, tick or untick the PDF
// box, Finish.
#include <optional>
#include <ostream>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/files.h"
#include "cli/player.h"
#include "cli/session.h"
#include "cli/tables.h"
#include "embedded/control.h"
#include "embedded/form.h"
#include "embedded/forms_runtime.h"
#include "embedded/names.h"
#include "embedded/persistence.h"
#include "embedded/workbook.h"
#include "template/template_layout.h"

namespace kalvo::cli {

using namespace detail;

namespace {

constexpr int kInformationPages = 7;
constexpr std::string_view kRetrieveCaption = "Retrieve Data Backup . . .";
constexpr std::string_view kFinishCaption = "Finish";
constexpr std::string_view kRetrieved = "The saved Kalvo input data has been successfully retrieved.";
constexpr std::string_view kDataSheet = "FormData";
constexpr std::string_view kExportFailed = "PDF Export Failed";

// A backup the program would refuse is refused before any work. Its data
// sheet is found as the program's retrieval finds it, whatever its case.
void CheckBackup(const std::string& path) {
    const embedded::WorkbookImage image = ReadWorkbookFile(path);
    for (const embedded::SheetImage& sheet : image.sheets)
        if (embedded::SameName(sheet.name, kDataSheet)) return;
    throw Failure{path, "not a Kalvo backup: the workbook has no sheet named 'FormData'"};
}

class BoqRound {
public:
    BoqRound(Session& session, std::string backup) : session_(session), player_(session), backup_(std::move(backup)) {}

    void Open(const std::string& folder) {
        for (int i = 0; i < kInformationPages; ++i) Do("answer", {"ok"});
        Do("answer", {"no"});
        try {
            session_.OpenDefault(folder);
        } catch (const rt::Error& e) {
            throw Failure{"default workbook", Describe(e)};
        }
    }

    void Retrieve() {
        Do("form", {"fmProInf"});
        const size_t shown = session_.Messages().size();
        Do("answer", {"yes"});
        Do("pick", {backup_});
        Do("click", {ButtonCaptioned("fmProInf", kRetrieveCaption)});
        const auto& messages = session_.Messages();
        for (size_t i = shown; i < messages.size(); ++i)
            if (PromptText(messages[i].prompt) == kRetrieved) return;
        throw Failure{backup_, "the program did not retrieve it" +
                                   (messages.size() > shown ? ": " + PromptText(messages.back().prompt) : "")};
    }

    void ToLastForm() {
        embedded::EmbeddedWorkbook& book = *session_.Program();
        std::string button;
        for (const auto& b : book.Sheet(tmpl::kMainSheet).Data().Buttons())
            if (b.macro == tmpl::kMainButtonMacro) button = b.name;
        Do("tab", {std::string(tmpl::kMainSheet)});
        Do("sheet-button", {button});
        Do("form", {"fmChePla"});
    }

    void Finish(bool pdf) {
        embedded::EmbeddedForm& form = *session_.Host().Forms().FindLoaded("fmChePla");
        if (ShownText(form.Find("chkPdf")) != (pdf ? "True" : "False")) Do(pdf ? "tick" : "untick", {"chkPdf"});
        Do("click", {ButtonCaptioned("fmChePla", kFinishCaption)});
        if (session_.Program()->FindSheet("Out_Sheet1") == nullptr)
            throw Failure{backup_, "Finish wrote no bill of quantities"};
    }

private:
    void Do(std::string action, std::vector<std::string> args) {
        try {
            player_.Do(ScriptLine{0, std::move(action), std::move(args)});
        } catch (const ScriptError& e) {
            throw Failure{backup_, e.what(), 0, e.Status()};
        }
    }

    std::string ButtonCaptioned(std::string_view formName, std::string_view caption) {
        embedded::EmbeddedForm* form = session_.Host().Forms().FindLoaded(formName);
        if (form != nullptr) {
            for (embedded::EmbeddedControl* control : form->Walk())
                if (control->Kind() == host::ControlKind::CommandButton && control->Caption() == caption)
                    return control->Name();
        }
        throw Failure{backup_, std::string(formName) + " has no button \"" + std::string(caption) + "\""};
    }

    Session& session_;
    Player player_;
    std::string backup_;
};

// The export went straight to --pdf (an export is recorded once written);
// when there was none, the program told why in its last message box.
std::optional<Failure> PdfNotWritten(Session& session, const std::string& pdf) {
    if (!session.Host().Exports().empty()) return std::nullopt;
    std::string why;
    for (const embedded::MessageRecord& message : session.Messages())
        if (message.title == kExportFailed) why = PromptText(message.prompt);
    if (why.empty() && !session.Messages().empty()) why = PromptText(session.Messages().back().prompt);
    return Failure{pdf, "no PDF was written" + (why.empty() ? std::string() : ": " + why)};
}

}  // namespace

int RunBoq(const CommandContext& context, const BoqOptions& options) {
    return Guarded(context, options.backup, [&] {
        // The PDF renderer gets ready while the round runs.
        if (!options.pdf.empty()) PreloadPdfBackend();
        CheckFiles(options.backup);
        if (!options.save.empty()) PreloadXlsxWriter();
        const NamedFile backup{"BACKUP", options.backup};
        const NamedFile save{"--save", options.save};
        const NamedFile pdf{"--pdf", options.pdf};
        CheckOutputsApart({backup}, {pdf, save});
        CheckRegular(options.backup);
        CheckBackup(options.backup);
        CheckWritable(options.save);
        CheckWritable(options.pdf);
        // The program's PDF is written into --pdf itself, in place of the
        // name the program makes: no other file of that folder is touched.
        // Neither output replaces its file before both are complete.
        CommandOutputs outputs;
        SessionOptions sessionOptions = OptionsFor(context, std::nullopt, {backup, save}, outputs);
        sessionOptions.pdfPath = options.pdf.empty() ? std::string() : AbsolutePath(options.pdf);
        Session session(std::move(sessionOptions));
        BoqRound round(session, AbsolutePath(options.backup));
        round.Open(!options.pdf.empty() ? FolderOf(options.pdf)
                   : !options.save.empty() ? FolderOf(options.save)
                                           : CurrentFolder());
        round.Retrieve();
        round.ToLastForm();
        round.Finish(!options.pdf.empty());
        // A PDF that was not written is no output of the run: the bill and
        // --save still are, and the command then fails naming the PDF.
        const std::optional<Failure> pdfFailed =
            options.pdf.empty() ? std::nullopt : PdfNotWritten(session, options.pdf);
        auto rows = ReadBillOfQuantities(*session.Program());
        *context.out << "\nBill of quantities of " << options.backup << "\n\n";
        PrintBillOfQuantities(*context.out, *rows);
        Save(session, options.save);
        CommitOutputs(outputs, {pdf, save});
        if (!options.pdf.empty() && !pdfFailed) *context.out << "PDF written: " << options.pdf << "\n";
        PrintSaved(context, options.save);
        if (pdfFailed) throw *pdfFailed;
        return kDone;
    });
}

}  // namespace kalvo::cli
