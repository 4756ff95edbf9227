// The shed example played through kalvocore64.dll as the spreadsheet process
// calls it (IDispatch objects of the test server, VARIANT values), against
// the same script played with the library linked in: the same bill, and the
// same values on every output sheet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "automation_bridge.h"
#include "base/library.h"
#include "base/registry.h"
#include "cli/player.h"
#include "cli/script.h"
#include "cli/session.h"
#include "cli/tables.h"
#include "embedded/forms_runtime.h"
#include "embedded/host.h"
#include "embedded/workbook.h"
#include "host/worksheet.h"
#include "support/bound_handlers.h"
#include "test_server.h"

namespace kalvo {
namespace {

namespace fs = std::filesystem;

const fs::path kBuiltDll{KALVO_SHARED_LIBRARY_PATH};
constexpr const char* kOutputSheets[] = {"Out_Sheet1", "Out_Sheet2", "Out_Sheet3"};
// Wide enough for every output sheet's table.
constexpr host::CellArea kOutputArea{1, 1, 300, 30};

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The expected bill: the file's lines that are no comment.
std::string ExpectedBill() {
    std::istringstream in(FileText(KALVO_EXAMPLES_DIR "/shed.expected.txt"));
    std::string line;
    std::string table;
    while (std::getline(in, line))
        if (!line.starts_with("#")) table += line + "\n";
    return table;
}

struct Played {
    std::string bill;
    std::vector<rt::Variant> sheets;  // the output sheets' values
    std::vector<std::string> failed;  // entry points an error escaped
};

// What a run plays after the shed's forms are filled, before Finish.
using Interlude = std::function<void(cli::Session&)>;

// Plays the shed in a session whose stub calls `api` (the linked library's
// when absent), with the clock of the embedded run's tests: the script as it
// stands, but without the PDF (this build has no PDF writer); with an
// interlude, the script's Finish is replaced by `interlude` and then `tail`.
Played PlayShed(std::optional<KalvoApi> api, std::function<void(cli::Session&)> attach = {},
                const Interlude& interlude = {}, const std::string& tail = {}) {
    std::ostringstream out;
    cli::SessionOptions options;
    options.out = &out;
    options.start = rt::Date{46004.5};
    options.api = api;
    cli::Session session(std::move(options));
    if (attach) attach(session);
    Played played;
    auto progress = session.Stub().onInvoke;
    session.Stub().onInvoke = [&](std::string_view name, int32_t status) {
        if (progress) progress(name, status);
        if (status == kEntryFailed) played.failed.emplace_back(name);
    };
    std::string script = FileText(KALVO_EXAMPLES_DIR "/shed.kalvo");
    const size_t finish = script.find("tick chkPdf");
    if (interlude) script.resize(finish);
    else script.replace(finish, std::string_view("tick chkPdf").size(), "untick chkPdf");
    const std::vector<cli::ScriptLine> lines = cli::ParseScript(script);
    cli::Player player(session);
    const size_t first = player.QueueOpening(lines);
    // Opened from a folder of its own, as a saved workbook is.
    const fs::path folder = fs::temp_directory_path() / "kalvo_automation_shed";
    fs::create_directories(folder);
    session.OpenDefault(folder.string());
    player.Play(lines, first);
    if (interlude) {
        interlude(session);
        player.Play(cli::ParseScript(tail), 0);
    }
    EXPECT_THAT(testing::UnboundHandlers(TheLibrary().registry, session.Host().Forms()), ::testing::IsEmpty());
    // The script's last line has checked the closing "Kalvo calculated!".
    if (auto rows = cli::ReadBillOfQuantities(*session.Program())) played.bill = cli::BillOfQuantitiesText(*rows);
    for (const char* name : kOutputSheets)
        played.sheets.push_back(session.Program()->Sheets().Item(name).GetValue(kOutputArea));
    return played;
}

// The platform's two ways with a form whose Terminate has returned.
class AutomationShed : public ::testing::TestWithParam<testing::FormEnd> {
protected:
    // The shed played through the DLL.
    Played PlayThroughTheDll(const Interlude& interlude = {}, const std::string& tail = {}) {
        testing::TestServer server;
        server.formEnd = GetParam();
        testing::AutomationBridge bridge(kBuiltDll, server, nullptr);
        Played played = PlayShed(
            bridge.Api(), [&](cli::Session& session) { bridge.ServeHost(session.Host()); }, interlude, tail);
        // The session ended with TearDown: no reference is left on the server.
        EXPECT_EQ(server.HeldReferences(), 0);
        EXPECT_EQ(server.PendingTerminates(), 0);
        return played;
    }
};

TEST_P(AutomationShed, ThroughTheDllTheSameBillAndOutputSheets) {
    const Played linked = PlayShed(std::nullopt);
    ASSERT_THAT(linked.failed, ::testing::IsEmpty());
    EXPECT_EQ(linked.bill, ExpectedBill());

    const Played automated = PlayThroughTheDll();
    EXPECT_THAT(automated.failed, ::testing::IsEmpty());
    EXPECT_EQ(automated.bill, linked.bill);
    for (size_t i = 0; i < std::size(kOutputSheets); ++i) {
        SCOPED_TRACE(kOutputSheets[i]);
        EXPECT_EQ(automated.sheets[i], linked.sheets[i]);
    }
}

// A chequered plate row typed on the form the main sheet's button shows
// (6 mm, 2 x 1, 1 off), then Finish.
constexpr const char* kRowAndFinish = R"s(sheet-button btnShowForms
form fmChePla
choose cmbChePlaThi1 6
type txtChePlaLen1 2
type txtChePlaWid1 1
type txtChePlaNum1 1
choose cmbChePlaSST1 4
expect txtChePlaWei1 94.2
untick chkPdf
click cmdFinish
expect-message "Kalvo calculated!"
)s";

// The user closes the workbook and cancels at the save prompt: the
// workbook's code has torn the library down in BeforeClose, the forms are
// unloaded, and the next event binds again. A row typed and Finish then
// give the bill they give without the close.
TEST_P(AutomationShed, CloseCancelledAtTheSavePromptKeepsTheBill) {
    const Played unclosed = PlayShed(
        std::nullopt, {}, [](cli::Session&) {}, kRowAndFinish);
    ASSERT_THAT(unclosed.failed, ::testing::IsEmpty());
    ASSERT_FALSE(unclosed.bill.empty());

    const Played closed = PlayThroughTheDll(
        [](cli::Session& session) {
            embedded::EmbeddedWorkbook& book = *session.Program();
            std::vector<rt::Variant> cancel{false};
            session.Host().RaiseWorkbookEvent(book, "BeforeClose", cancel);
            EXPECT_EQ(session.Host().Forms().Count(), 0);
            // Another workbook comes to the front, and the user goes back.
            session.Host().Workbooks().Add(std::nullopt);
            book.Activate();
        },
        kRowAndFinish);
    EXPECT_THAT(closed.failed, ::testing::IsEmpty());
    EXPECT_EQ(closed.bill, unclosed.bill);
}

INSTANTIATE_TEST_SUITE_P(FormEnds, AutomationShed,
                         ::testing::Values(testing::FormEnd::Freed, testing::FormEnd::KeptWhileHeld),
                         [](const auto& info) { return std::string(testing::NameOf(info.param)); });

}  // namespace
}  // namespace kalvo
