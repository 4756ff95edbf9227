// A retrieved backup replaces what every form shows, whichever way the user
// goes on; and under the split-up Finish refuses a weighed row without a
// category, however its form was left. Played by the scripted user on the
// program's workbook, the shed's inputs as the backup.
//
// Figures by hand (examples/shed.expected.txt for the shed):
//   I-Section, one length 6 -> 6.5: IPE-360 57.1 x 6.5 x 10 = 3711.5;
//     + IPE-330 2991.67 = 6703.17 -> 6,703.2; total 14492.77 + 285.5 = 14778.27 -> 14,778
//   Chequered plate 8 mm (62.8 kg/m2) x 3 x 1 x 1 = 188.4 (6 mm, 47.1 x 2 x 1 = 94.2);
//     total with the shed 14492.77 + 188.4 = 14681.17 -> 14,681
//   Base plate 20/1000 x 7850 x 0.3 x 0.45 x 10 = 211.95; anchor bolts M24 2.815 x 40 = 112.6;
//     with the chequered 94.2: 418.75 -> 419 on both summaries
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/library.h"
#include "cli/player.h"
#include "cli/script.h"
#include "cli/session.h"
#include "cli/tables.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/workbook.h"
#include "runtime/convert.h"
#include "support/bound_handlers.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

// The seven information pages and a fresh start.
constexpr const char* kFreshStart =
    "answer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer no\n";
constexpr const char* kRetrieved = "The saved Kalvo input data has been successfully retrieved.";

std::string ScriptText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Opens the default workbook in folder and plays a whole script: the
// answers before its first action go to the opening. A failing line fails
// the test.
std::unique_ptr<cli::Session> PlayScript(const std::string& script, const fs::path& folder, std::ostringstream& out,
                                         std::ostringstream& err) {
    cli::SessionOptions options;
    options.out = &out;
    options.err = &err;
    auto session = std::make_unique<cli::Session>(std::move(options));
    cli::Player player(*session);
    try {
        const std::vector<cli::ScriptLine> lines = cli::ParseScript(script);
        const size_t first = player.QueueOpening(lines);
        session->OpenDefault(folder.string());
        player.CheckEscaped(0);
        player.Play(lines, first);
    } catch (const cli::ScriptError& e) {
        ADD_FAILURE() << "line " << e.Line() << ": " << e.what() << "\n" << out.str();
    }
    return session;
}

class RetrievalFlows : public ::testing::Test {
protected:
    // The two backups, written once by the program's own backup button: the
    // shed's inputs as they stand before its Finish, and the same with a
    // chequered plate row of 8 mm, 3 x 1 (188.4).
    static void SetUpTestSuite() {
        folder_ = fs::temp_directory_path() / ("kalvo-retrieval-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::string shed = ScriptText(KALVO_EXAMPLES_DIR "/shed.kalvo");
        shed = shed.substr(0, shed.find("tick chkPdf"));  // on fmChePla, before the PDF and Finish
        shed += "save-as " + Shed() + "\nclick cmdSaveBackup\n" +
                "expect-message \"The Kalvo input data has been successfully saved.\"\n" +
                "choose cmbChePlaThi1 8\ntype txtChePlaLen1 3\ntype txtChePlaWid1 1\ntype txtChePlaNum1 1\n" +
                "choose cmbChePlaSST1 4\nexpect txtChePlaWei1 188.4\n" + "save-as " + Chequered() +
                "\nclick cmdSaveBackup\n" + "expect-message \"The Kalvo input data has been successfully saved.\"\n";
        std::ostringstream out, err;
        const auto writer = PlayScript(shed, folder_, out, err);
        if (!fs::exists(Shed()) || !fs::exists(Chequered())) ADD_FAILURE() << "no backups written\n" << out.str();
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    static std::string Shed() { return (folder_ / "shed-backup.xlsx").string(); }
    static std::string Chequered() { return (folder_ / "chequered-backup.xlsx").string(); }
    static std::string NoBackup() { return (folder_ / "no-backup.xlsx").string(); }

    ~RetrievalFlows() override { Check(); }
    // No error escaped an entry point, and every bound handler names a real control.
    void Check() {
        if (!session_) return;
        for (const cli::EscapedError& e : session_->TakeEscapedErrors())
            ADD_FAILURE() << "escaped " << e.entry << ": " << e.error.Number() << " " << e.error.Description();
        EXPECT_THAT(UnboundHandlers(TheLibrary().registry, session_->Host().Forms()), IsEmpty());
    }
    void Play(const std::string& script) {
        Check();
        session_.reset();  // one session at a time: the library is one
        session_ = PlayScript(script, folder_, out_, err_);
    }

    // A classification's kilograms on Out_Sheet1, as the sheet shows them
    // ("" when it carries none; "Total" for the total row).
    std::string Kilograms(std::string_view classification) {
        const auto rows = cli::ReadBillOfQuantities(*session_->Program());
        if (!rows) return "(no bill)";
        for (const cli::BoqRow& row : *rows) {
            if (row.classification == classification || (classification == "Total" && &row == &rows->back()))
                return row.kilograms;
        }
        return "";
    }
    std::string Cell(std::string_view sheet, int32_t row, int32_t column) {
        embedded::EmbeddedWorksheet* found = session_->Program()->FindSheet(sheet);
        return found == nullptr ? "(no sheet)" : rt::CStr(found->Cells(row, column).Value());
    }
    std::vector<std::string> SheetNames() {
        std::vector<std::string> names;
        host::Sheets& sheets = session_->Program()->Sheets();
        for (int32_t i = 1; i <= sheets.Count(); ++i) names.push_back(sheets.Item(i).Name());
        return names;
    }
    std::string LastMessage() {
        const auto& messages = session_->Messages();
        return messages.empty() ? std::string() : messages.back().prompt;
    }

    std::ostringstream out_, err_;
    std::unique_ptr<cli::Session> session_;
    static fs::path folder_;
};

fs::path RetrievalFlows::folder_;

// A chequered plate row typed on fmChePla: 6 mm, 2 x 1, 1 off (94.2).
const std::string kChequered94 = R"s(form fmChePla
choose cmbChePlaThi1 6
type txtChePlaLen1 2
type txtChePlaWid1 1
type txtChePlaNum1 1
expect txtChePlaWei1 94.2
)s";

// An earlier job before the retrieval: Indian I-sections without the
// split-up on fmSecPro, fmBasPla passed by, a chequered plate row of 6 mm,
// 2 x 1 (94.2) typed on fmChePla; fmProInf reached by the go-to list. Every
// one of these forms stays loaded, holding the earlier job.
const std::string kEarlierJob = std::string(kFreshStart) + R"s(
form fmProInf
tick chkSki
click cmdNext
form fmSecPro
click cmdDefault
choose cmbCouNamISec Indian
click cmdNext
form fmBasPla
choose cmbLis "Chequered Plate"
click cmdGoTo
)s" + kChequered94 + R"s(choose cmbLis "Project Information"
click cmdGoTo
form fmProInf
)s";

std::string Retrieve(const std::string& file) {
    return "answer yes\npick " + file + "\nclick cmdRetrieveBackup\nexpect-message \"" + kRetrieved + "\"\n";
}

// One route from fmProInf after the retrieval to Finish on fmChePla.
struct Route {
    const char* name;
    bool chequered;  // the backup with the 188.4 row, else the shed's
    const char* steps;
};

// From fmProInf to fmSecPro as the backup has it (the project check brings
// fmSecPro forward), then to fmIRol, where the first length goes 6 -> 6.5.
constexpr const char* kToSectionProfile = R"s(
click cmdNext
form fmSecPro
expect cmbCouNamISec European
expect chkBOQSpliUp True
)s";
constexpr const char* kLonger = R"s(
expect cmbIRolSec1 IPE-360
type txtIRolLen1 6.5
expect txtIRolWei1 3711.5
)s";

const Route kRoutes[] = {
    {"Next", false, R"s(
click cmdNext
form fmBasPla
expect txtBasPlaWei1 211.95
click cmdNext
form fmAncBol
click cmdNext
form fmIRol
@LONGER
choose cmbLis "Chequered Plate"
click cmdGoTo
)s"},
    {"Previous", false, R"s(
click cmdNext
form fmBasPla
click cmdNext
form fmAncBol
click cmdNext
form fmIRol
@LONGER
click cmdPrevious
form fmAncBol
click cmdPrevious
form fmBasPla
expect txtBasPlaWei1 211.95
click cmdPrevious
form fmSecPro
expect cmbCouNamISec European
choose cmbLis "Chequered Plate"
click cmdGoTo
)s"},
    {"GoToList", false, R"s(
choose cmbLis "I-Section (Rolled)"
click cmdGoTo
form fmIRol
@LONGER
choose cmbLis "Chequered Plate"
click cmdGoTo
)s"},
    {"SheetTab", false, R"s(
choose cmbLis "I-Section (Rolled)"
click cmdGoTo
form fmIRol
@LONGER
click cmdOpenDatabase
tab Kalvo
form fmIRol
expect txtIRolLen1 6.5
choose cmbLis "Chequered Plate"
click cmdGoTo
)s"},
    {"MainSheetButton", true, R"s(
sheet-button btnShowForms
)s"},
    {"CloseBox", true, R"s(
sheet-button btnShowForms
form fmChePla
expect txtChePlaWei1 188.4
close
sheet-button btnShowForms
)s"},
};

std::string Expand(std::string steps) {
    const std::string mark = "@LONGER\n";
    if (const size_t at = steps.find(mark); at != std::string::npos) steps.replace(at, mark.size(), kLonger);
    return steps;
}

void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }

class RetrievalRoutes : public RetrievalFlows, public ::testing::WithParamInterface<Route> {};

TEST_P(RetrievalRoutes, EveryFormShowsTheBackupAndFinishBillsIt) {
    const Route& route = GetParam();
    std::string script = kEarlierJob + Retrieve(route.chequered ? Chequered() : Shed());
    if (!route.chequered) script += kToSectionProfile;
    script += Expand(route.steps);
    script += "form fmChePla\n";
    script += route.chequered ? "expect txtChePlaWei1 188.4\n" : "expect txtChePlaWei1 \"\"\n";
    script += "click cmdFinish\nexpect-message \"Kalvo calculated!\"\n";
    Play(script);
    if (route.chequered) {
        EXPECT_EQ(Kilograms("I-Section (Rolled)"), "6,417.7");
        EXPECT_EQ(Kilograms("Chequered Plate"), "188.4");
        EXPECT_EQ(Kilograms("Total"), "14,681");
    } else {
        EXPECT_EQ(Kilograms("I-Section (Rolled)"), "6,703.2");
        EXPECT_EQ(Kilograms("Chequered Plate"), "");
        EXPECT_EQ(Kilograms("Total"), "14,778");
    }
    // The split-up of the backup: the categories' sheet, then the size-wise list.
    EXPECT_THAT(SheetNames(), Contains("Out_Sheet3"));
    EXPECT_EQ(Cell("Out_Sheet1", 42, 13), Cell("Out_Sheet2", 35, 6));
}

INSTANTIATE_TEST_SUITE_P(Routes, RetrievalRoutes, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

// No backup taken: the picker cancelled, a workbook without FormData, a file
// that cannot be opened. The forms keep the earlier job and the store too:
// the main sheet's button shows the typed 94.2, and Finish bills it.
TEST_F(RetrievalFlows, ARetrievalThatTakesNothingChangesNothing) {
    embedded::WorkbookImage other;
    other.sheets.push_back({"Data", -1, {}});
    other.sheets.back().data.Set(1, 1, rt::Variant("not a backup"));
    embedded::XlsxPersistence().Write(NoBackup(), other);
    struct Case {
        const char* name;
        std::string dialog;
        const char* message;  // "" for none
    };
    const Case cases[] = {
        {"cancelled", "cancel-pick\n", ""},
        {"no FormData", "pick " + NoBackup() + "\n",
         "The selected workbook does not contain a sheet named 'FormData'."},
        {"unreadable", "pick " + (folder_ / "missing.xlsx").string() + "\n",
         "Unable to retrieve the Kalvo backup data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script =
            kEarlierJob + "type txtCliNam \"Typed Client\"\nanswer yes\n" + c.dialog + "click cmdRetrieveBackup\n";
        if (*c.message != '\0') script += std::string("expect-message \"") + c.message + "\"\n";
        script += R"s(form fmProInf
expect txtCliNam "Typed Client"
sheet-button btnShowForms
form fmChePla
expect txtChePlaWei1 94.2
click cmdFinish
expect-message "Kalvo calculated!"
)s";
        Play(script);
        EXPECT_EQ(Cell("FormData", 1, 2), "Indian");
        EXPECT_EQ(Kilograms("Chequered Plate"), "94.2");
        EXPECT_EQ(Kilograms("Total"), "94");
        EXPECT_THAT(SheetNames(), Not(Contains("Out_Sheet3")));
    }
}

// Split-up on; a weighed row without a category on fmBasPla (left by its
// close box), fmAncBol (left beside fmChePla by the main sheet's button) and
// fmChePla. Finish refuses, naming each in the forms' order on its own form
// with the focus on the row's category, and writes no bill until all three
// carry one; then both summaries come to 419. Split-up off: no check.
const std::string kThreeRowsWithoutCategory = std::string(kFreshStart) + R"s(
form fmProInf
tick chkSki
click cmdNext
form fmSecPro
click cmdDefault
@SPLIT
click cmdNext
form fmBasPla
choose cmbBasPlaSha1 R
type txtBasPlaThi1 20
type txtBasPlaWid1 0.3
type txtBasPlaLen1 0.45
type txtBasPlaNum1 10
expect txtBasPlaWei1 211.95
close
sheet-button btnShowForms
form fmChePla
choose cmbLis "Anchor Bolt"
click cmdGoTo
form fmAncBol
choose cmbAncBolDia1 24
type txtAncBolNum1 40
expect txtAncBolWei1 112.6
sheet-button btnShowForms
)s" + kChequered94 + R"s(click cmdFinish
)s";

std::string WithSplitUp(bool on) {
    std::string script = kThreeRowsWithoutCategory;
    script.replace(script.find("@SPLIT"), 6, on ? "tick chkBOQSpliUp" : "untick chkBOQSpliUp");
    return script;
}

using CategoryAtFinish = RetrievalFlows;

TEST_F(CategoryAtFinish, FinishRefusesEachStoredRowWithoutCategoryInTheFormsOrder) {
    const std::string refused = "expect-message \"Select a value for SST (1\u201330) for member in Row-1\"\n";
    Play(WithSplitUp(true) + refused + R"s(form fmBasPla
choose cmbBasPlaSST1 1
click cmdNext
form fmAncBol
sheet-button btnShowForms
form fmChePla
click cmdFinish
)s" + refused +
         R"s(form fmAncBol
choose cmbAncBolSST1 1
close
sheet-button btnShowForms
form fmChePla
click cmdFinish
)s" + refused +
         R"s(form fmChePla
choose cmbChePlaSST1 2
click cmdFinish
expect-message "Kalvo calculated!"
)s");
    // Each refusal wrote nothing and focused the row's category on its form.
    const auto& messages = session_->Messages();
    int refusals = 0;
    for (const auto& m : messages) refusals += m.prompt.starts_with("Select a value for SST") ? 1 : 0;
    EXPECT_EQ(refusals, 3);
    EXPECT_EQ(Cell("Out_Sheet1", 42, 13), "419");
    EXPECT_EQ(Cell("Out_Sheet2", 35, 6), "419");
}

TEST_F(CategoryAtFinish, TheFirstRefusalShowsItsFormFocusedAndWritesNoBill) {
    Play(WithSplitUp(true));
    EXPECT_EQ(LastMessage(), "Select a value for SST (1\u201330) for member in Row-1");
    std::vector<std::string> visible;
    host::UserForms& forms = session_->Host().Forms();
    for (int32_t i = 0; i < forms.Count(); ++i)
        if (forms.Item(i).Visible()) visible.push_back(forms.Item(i).Name());
    ASSERT_EQ(visible, std::vector<std::string>{"fmBasPla"});
    host::Control* focused = session_->Host().Forms().FindLoaded("fmBasPla")->ActiveControl();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->Name(), "cmbBasPlaSST1");
    for (const std::string& name : SheetNames()) EXPECT_FALSE(name.starts_with("Out")) << name;
}

TEST_F(CategoryAtFinish, WithoutTheSplitUpFinishChecksNoCategory) {
    Play(WithSplitUp(false) + "expect-message \"Kalvo calculated!\"\n");
    EXPECT_EQ(Cell("Out_Sheet1", 42, 13), "419");
    EXPECT_THAT(SheetNames(), Not(Contains("Out_Sheet3")));
}

// A decimal comma left in two rows of the shed (the handrail's length, and a
// round bar 12 mm x "2,5" m x 2 typed beside it): neither row weighs, the
// store keeps the texts, a retrieved backup shows them again as typed, and
// the bill leaves both rows out. Total: 14492.77 - 289.16 (the handrail) =
// 14203.61 -> 14,204.
TEST_F(RetrievalFlows, ADecimalCommaIsStoredAsTypedAndLeftOutOfTheBill) {
    const std::string withComma = (folder_ / "comma-backup.xlsx").string();
    const std::string finish = R"s(form fmChePla
click cmdFinish
expect-message "Kalvo calculated!"
)s";
    const std::string shown = R"s(choose cmbLis "Handrail"
click cmdGoTo
form fmHanRai
expect txtHanRaiLen1 "2,5"
expect txtHanRaiWei1 ""
choose cmbLis "Circular Section"
click cmdGoTo
form fmCirSec
expect txtCirSecRodLen1 "2,5"
expect txtCirSecRodNum1 2
expect txtCirSecRodWei1 ""
choose cmbLis "Chequered Plate"
click cmdGoTo
)s";
    Play(std::string(kFreshStart) + "form fmProInf\n" + Retrieve(Shed()) + kToSectionProfile + R"s(
choose cmbLis "Handrail"
click cmdGoTo
form fmHanRai
type txtHanRaiLen1 "2,5"
click cmdNext
form fmCagLad
choose cmbLis "Circular Section"
click cmdGoTo
form fmCirSec
type txtCirSecRodDia1 12
type txtCirSecRodLen1 "2,5"
type txtCirSecRodNum1 2
choose cmbCirSecRodSST1 3
click cmdPrevious
form fmTubSec
)s" + shown +
         "form fmChePla\nsave-as " + withComma +
         "\nclick cmdSaveBackup\nexpect-message \"The Kalvo input data has been successfully saved.\"\n" + finish);
    EXPECT_EQ(Kilograms("Handrailing"), "");
    EXPECT_EQ(Kilograms("Circular Rod"), "");
    EXPECT_EQ(Kilograms("Total"), "14,204");

    Play(std::string(kFreshStart) + "form fmProInf\n" + Retrieve(withComma) + kToSectionProfile + shown + finish);
    EXPECT_EQ(Kilograms("Handrailing"), "");
    EXPECT_EQ(Kilograms("Circular Rod"), "");
    EXPECT_EQ(Kilograms("Total"), "14,204");
}

// The handrail's length left as "2,5" by the close box, the main sheet's
// button and a sheet tab: each route stores the text as typed, the form
// shows it again with no weight, and Finish leaves the handrail out of the
// bill (14,204, as above).
TEST_F(RetrievalFlows, ADecimalCommaLeftByCloseBoxButtonOrTabIsKeptAndLeftOut) {
    // Each route leaves the handrail with "2,5" typed and comes back to it.
    const std::string goBack = "form fmChePla\nchoose cmbLis \"Handrail\"\nclick cmdGoTo\n";
    const struct Leave {
        const char* name;
        std::string steps;
    } leaves[] = {
        {"close box", "close\nsheet-button btnShowForms\n" + goBack},
        {"main sheet's button", "sheet-button btnShowForms\n" + goBack},
        {"sheet tab", "click cmdOpenDatabase\ntab Kalvo\n"},
    };
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.name);
        Play(std::string(kFreshStart) + "form fmProInf\n" + Retrieve(Shed()) + kToSectionProfile +
             R"s(choose cmbLis "Handrail"
click cmdGoTo
form fmHanRai
type txtHanRaiLen1 "2,5"
expect txtHanRaiLen1 "2,5"
expect txtHanRaiWei1 ""
)s" + leave.steps + R"s(form fmHanRai
expect txtHanRaiLen1 "2,5"
expect txtHanRaiWei1 ""
choose cmbLis "Chequered Plate"
click cmdGoTo
form fmChePla
click cmdFinish
expect-message "Kalvo calculated!"
)s");
        EXPECT_EQ(Kilograms("Handrailing"), "");
        EXPECT_EQ(Kilograms("Total"), "14,204");
    }
}

}  // namespace
}  // namespace kalvo::testing
