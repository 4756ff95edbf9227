// kalvo run on the default workbook, with every form's own design.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/library.h"
#include "cli/player.h"
#include "cli/session.h"
#include "cli_fixture.h"
#include "embedded/control.h"
#include "embedded/form.h"
#include "embedded/forms_runtime.h"
#include "support/program_designs.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using RunTest = CliTest;

// The eight leading answers go to the opening's eight boxes: seven OK on the information pages,
// then No to the question about the last saved data. That leaves fmProInf on screen. The output
// prints each box with its title and the button taken.
TEST_F(RunTest, TheOpeningTakesTheLeadingAnswersAndEveryBoxIsPrinted) {
    const CliResult r = RunText(
        "answer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer no\n"
        "form fmProInf\n"
        "expect-message \"Open application with the data last saved?\"\n"
        "expect-cell FormData!B8 \"False\"\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("-: USER GUIDE [1 OF 3] :-"));
    EXPECT_THAT(r.out, HasSubstr("  Open application with the data last saved?\n  -> No\n"));
    EXPECT_EQ(r.err, "");
}

TEST_F(RunTest, BoxesWithoutAnAnswerTakeTheDefaultOrTheAnswersOption) {
    // With no answers given, the opening's question falls to its default, Yes, so fmChePla is the
    // form on screen.
    CliResult r = RunText("form fmChePla\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Open application with the data last saved?\n  -> Yes (no answer given: default)"));

    // With the answers option set, the same unanswered question falls to No instead, so fmProInf
    // is on screen.
    r = RunText("form fmProInf\n", {.answers = 7});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Open application with the data last saved?\n  -> No (no answer given: default)"));
    // No is no button of the information pages: they take their default, OK.
    EXPECT_THAT(r.out, HasSubstr("-: KALVO [4 OF 4] :-"));
}

TEST_F(RunTest, ChooseAndPasteOnTheNavigationList) {
    // Choose only accepts an entry of the list, but paste sets any text, as a person typing would.
    // The shown value then reads back exactly as pasted.
    const CliResult r = RunText(
        "form fmChePla\n"
        "expect cmbLis \"\"\n"
        "choose cmbLis \"Baseplate\"\n"
        "expect cmbLis \"Baseplate\"\n"
        "paste cmbLis \"no such title\"   # a person may type anything\n"
        "expect cmbLis \"no such title\"\n"
        "wait 5\n");
    EXPECT_EQ(r.code, 0) << r.err;
}

// A script that must fail, with a piece of the error text it must print. The piece is matched as a
// substring, so two cases can check different parts of one message.
struct BadRun {
    const char* script;
    const char* error;
};

TEST_F(RunTest, BadScriptsStopWithTheLineAndNothingIsSaved) {
    // Each message names the script and the failing line as test.kalvo:N; blank lines still count,
    // so cmdNothing after an empty line is reported at 3.
    const BadRun cases[] = {
        {"form fmChePla\nfly\n", "test.kalvo:2: unknown action \"fly\""},
        {"form fmNothing\n", "test.kalvo:1: unknown form fmNothing"},
        {"form fmProInf\n", "test.kalvo:1: form fmProInf is not on screen (on screen: fmChePla)"},
        {"choose cmbLis \"Baseplate\"\n", "test.kalvo:1: no form yet"},
        {"form fmChePla\n\nclick cmdNothing\n", "test.kalvo:3: no control cmdNothing on fmChePla"},
        {"form fmChePla\nclick cmbLis\n", "test.kalvo:2: control of another kind: fmChePla.cmbLis"},
        {"form fmChePla\nchoose cmbLis \"Nowhere\"\n", "test.kalvo:2: not in the list of cmbLis: Nowhere"},
        {"form fmChePla\nchoose cmbLis \"Nowhere\"\n",
         "Nowhere (the list: \"Project Information\", \"Section Profile\", Baseplate, "},
        {"form fmChePla\ntick cmbLis\n", "test.kalvo:2: control of another kind: fmChePla.cmbLis"},
        {"form fmChePla\nexpect cmbLis \"Baseplate\"\n",
         "test.kalvo:2: fmChePla.cmbLis: expected Baseplate, shown \"\""},
        {"form fmChePla\nexpect cmdNothing x\n", "test.kalvo:2: no control cmdNothing on fmChePla"},
        {"form fmChePla\nexpect-cell FormData!B8 True\n", "test.kalvo:2: FormData!B8: expected True, shown False"},
        {"form fmChePla\nexpect-cell Nowhere!A1 x\n", "test.kalvo:2: no sheet \"Nowhere\""},
        {"form fmChePla\nexpect-cell FormData!A1:B2 x\n", "test.kalvo:2: not a cell address: A1:B2"},
        {"form fmChePla\nexpect-message \"Kalvo calculated!\"\n",
         "test.kalvo:2: no message beginning \"Kalvo calculated!\""},
        {"form fmChePla\ntab Master1\n", "test.kalvo:2: sheet Master1 has no tab"},
        {"form fmChePla\nsheet-button btnNothing\n", "test.kalvo:2: no button btnNothing on Kalvo"},
    };
    // Every case asks for a save, so the test can show that a failing line stops the run before
    // anything is written.
    for (const BadRun& c : cases) {
        const CliResult r = RunText(c.script, {.save = File("out.xlsx")});
        EXPECT_EQ(r.code, 1) << c.script;
        EXPECT_THAT(r.err, HasSubstr(c.error)) << c.script;
        EXPECT_FALSE(Exists("out.xlsx")) << c.script;
    }
}

TEST_F(RunTest, AnExpectedMessageIsLookedForOnlySinceTheLastOne) {
    CliResult r = RunText("expect-message \"Open application\"\nexpect-message \"Open application\"\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("test.kalvo:2: no message beginning \"Open application\" was shown (none since"));
}

TEST_F(RunTest, ATextAnswerThatIsNoButtonFailsTheLine) {
    // Eight boxes of the opening take the eight answers; the ninth, "yes",
    // would meet an OK-only box: the opening's question takes it here.
    const CliResult r = RunText("# the opening\nanswer yes\nform fmChePla\n");
    // The text answer yes reaches the opening's boxes, where it is not a button, so the run fails.
    // The error points at the answer's own line, 2, rather than at the form line that was playing.
    EXPECT_EQ(r.code, 1);
    // The answer's own line, not the line that was playing.
    EXPECT_THAT(r.err, HasSubstr("test.kalvo:2: answer yes is not a button of the message box that took it\n"));
}

TEST_F(RunTest, OutputPathsAreCheckedBeforeAnyWork) {
    // A save folder that does not exist is refused before the script plays, so stdout stays empty.
    CliResult r = RunText("form fmChePla\n", {.save = File("missing/out.xlsx")});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("missing/out.xlsx: cannot write here: the folder"));
    EXPECT_EQ(r.out, "");

    // A workbook that is not a zip archive is reported as damaged, with its path in front of the
    // message.
    r = RunText("form fmChePla\n", {.workbook = Write("junk.xlsx", "not a zip")});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("junk.xlsx: "));
    EXPECT_THAT(r.err, HasSubstr("damaged"));
}

TEST_F(RunTest, ASavedWorkbookOpensAgainWithItsSheetsAndObjects) {
    // Choosing on the navigation list is enough to make fmChePla the last form shown before the
    // save.
    CliResult r = RunText("form fmChePla\nchoose cmbLis \"Girt\"\n", {.save = File("saved.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Workbook saved: " + File("saved.xlsx")));

    // The main sheet's button is rebuilt on open: it shows the last form.
    r = RunText(
        "answer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer no\n"
        "form fmProInf\n"
        "tab Kalvo\n"
        "sheet-button btnShowForms\n"
        "form fmChePla\n"
        "expect-cell Master1!B5 Baseplate\n",
        {.workbook = File("saved.xlsx")});
    // Reopening runs the opening again, and the rebuilt sheet button brings back fmChePla.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("-: USER GUIDE [1 OF 3] :-"));
}

struct FormOnScreenAtSave {
    const char* typed;       // the run that ends with the form on screen, saved
    const char* shownAgain;  // a run on the saved workbook: the rows are there
};

// The form still on screen when the script ends is stored before the save,
// as closing the workbook would store it.
TEST_F(RunTest, TheFormOnScreenIsStoredBeforeTheSave) {
    // The two cases are a chequered plate row of 6 mm, 2 x 1, 1 off (94.2), and two IPE-360 of 6 m
    // (57.1 x 6 x 2 = 685.2). In each, the rows are only ever typed, never stored by a button,
    // before the save.
    const FormOnScreenAtSave cases[] = {
        {"form fmChePla\n"
         "choose cmbChePlaThi1 \"6\"\ntype txtChePlaLen1 \"2\"\ntype txtChePlaWid1 \"1\"\ntype txtChePlaNum1 \"1\"\n"
         "expect txtChePlaWei1 \"94.2\"\n",
         "form fmChePla\nexpect txtChePlaWei1 \"94.2\"\nexpect txtChePlaLen1 \"2\"\n"},
        {"form fmChePla\nchoose cmbLis \"Section Profile\"\nclick cmdGoTo\n"
         "form fmSecPro\nclick cmdDefault\nchoose cmbCouNamISec \"European\"\nchoose cmbLis \"I-Section "
         "(Rolled)\"\nclick cmdGoTo\n"
         "form fmIRol\nchoose cmbIRolPro1 \"IPE\"\nchoose cmbIRolSec1 \"IPE-360\"\n"
         "type txtIRolLen1 \"6\"\ntype txtIRolNum1 \"2\"\nexpect txtIRolWei1 \"685.2\"\n",
         "form fmChePla\nchoose cmbLis \"I-Section (Rolled)\"\nclick cmdGoTo\n"
         "form fmIRol\nexpect txtIRolWei1 \"685.2\"\nexpect cmbIRolSec1 \"IPE-360\"\n"},
    };
    for (const FormOnScreenAtSave& c : cases) {
        SCOPED_TRACE(c.typed);
        // The first run saves with the form still on screen; the second opens that saved file and
        // expects the typed rows and weights again.
        CliResult r = RunText(c.typed, {.save = File("saved.xlsx")});
        ASSERT_EQ(r.code, 0) << r.err;
        r = RunText(c.shownAgain, {.workbook = File("saved.xlsx")});
        EXPECT_EQ(r.code, 0) << r.err;
    }
}

TEST_F(RunTest, UnusedAnswersAreReported) {
    // The answer comes after every box has been answered, so it is left over. That is reported on
    // stderr but does not fail the run.
    const CliResult r = RunText("form fmChePla\nanswer ok\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_THAT(r.err, HasSubstr("1 answer(s) were not taken"));
}

// The player on a session of its own: what a person cannot reach.
TEST(PlayerReach, HiddenDisabledAndLockedControlsAreRefused) {
    // A fixed clock, with the program's designs registered on the host before the default workbook
    // opens. Each Do call passes its own line number, which ScriptError reports.
    cli::SessionOptions options;
    options.start = cli::ParseClock("2026-12-13T14:05");
    options.prepareHost = [](embedded::EmbeddedHost& host) { RegisterProgramDesigns(host.Forms()); };
    cli::Session session(options);
    session.OpenDefault("");
    cli::Player player(session);
    player.Do({1, "form", {"fmChePla"}});
    embedded::EmbeddedForm& form = *session.Host().Forms().FindLoaded("fmChePla");
    // Each block changes one property and restores it before the next, so each refusal comes from
    // only that one cause.
    form.Find("cmbLis").SetEnabled(false);
    EXPECT_THROW(player.Do({2, "choose", {"cmbLis", "Girt"}}), cli::ScriptError);
    form.Find("cmbLis").SetEnabled(true);
    form.Find("cmdGoTo").SetVisible(false);
    // A hidden button is refused like a disabled one, with the same message and the line number
    // passed to Do.
    try {
        player.Do({3, "click", {"cmdGoTo"}});
        ADD_FAILURE() << "a hidden button was clicked";
    } catch (const cli::ScriptError& e) {
        EXPECT_EQ(e.Line(), 3);
        EXPECT_THAT(e.what(), HasSubstr("disabled or hidden"));
    }
    // A locked list refuses paste even though it is enabled and visible.
    form.Find("cmbLis").SetLocked(true);
    EXPECT_THROW(player.Do({4, "paste", {"cmbLis", "x"}}), cli::ScriptError);
}

}  // namespace
}  // namespace kalvo::testing
