// The shed example played through kalvocore64.dll as the spreadsheet process
// calls it (IDispatch objects of the test server, VARIANT values), against
// the same script played with the library linked in: the same bill, and the
// same values on every output sheet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "automation_bridge.h"
#include "base/registry.h"
#include "cli/player.h"
#include "cli/script.h"
#include "cli/session.h"
#include "cli/tables.h"
#include "embedded/forms_runtime.h"
#include "host/worksheet.h"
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

// Plays the shed in a session whose stub calls `api` (the linked library's
// when absent), with the clock of the embedded run's tests.
Played PlayShed(std::optional<KalvoApi> api, std::function<void(cli::Session&)> attach = {}) {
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
    // The script as it stands, but for the PDF: this build has no PDF writer.
    std::string script = FileText(KALVO_EXAMPLES_DIR "/shed.kalvo");
    script.replace(script.find("tick chkPdf"), std::string_view("tick chkPdf").size(), "untick chkPdf");
    const std::vector<cli::ScriptLine> lines = cli::ParseScript(script);
    cli::Player player(session);
    const size_t first = player.QueueOpening(lines);
    // Opened from a folder of its own, as a saved workbook is.
    const fs::path folder = fs::temp_directory_path() / "kalvo_automation_shed";
    fs::create_directories(folder);
    session.OpenDefault(folder.string());
    player.Play(lines, first);
    // The script's last line has checked the closing "Kalvo calculated!".
    if (auto rows = cli::ReadBillOfQuantities(*session.Program())) played.bill = cli::BillOfQuantitiesText(*rows);
    for (const char* name : kOutputSheets)
        played.sheets.push_back(session.Program()->Sheets().Item(name).GetValue(kOutputArea));
    return played;
}

TEST(AutomationShed, ThroughTheDllTheSameBillAndOutputSheets) {
    const Played linked = PlayShed(std::nullopt);
    ASSERT_THAT(linked.failed, ::testing::IsEmpty());
    EXPECT_EQ(linked.bill, ExpectedBill());

    testing::TestServer server;
    testing::AutomationBridge bridge(kBuiltDll, server, nullptr);
    const Played automated = PlayShed(bridge.Api(), [&](cli::Session& session) { bridge.ServeHost(session.Host()); });
    EXPECT_THAT(automated.failed, ::testing::IsEmpty());
    EXPECT_EQ(automated.bill, linked.bill);
    for (size_t i = 0; i < std::size(kOutputSheets); ++i) {
        SCOPED_TRACE(kOutputSheets[i]);
        EXPECT_EQ(automated.sheets[i], linked.sheets[i]);
    }
    // The session ended with TearDown: no reference is left on the server.
    EXPECT_EQ(server.HeldReferences(), 0);
}

}  // namespace
}  // namespace kalvo
