// Two program workbooks open in one spreadsheet process, each with its own
// macro project (its loaded forms, form services and stub), reaching the
// one DLL through the workbook's calling shape. The workbook the library
// was bound to keeps it until its close: the other one is refused and told
// so once, its events and its close do nothing to the library, and nothing
// of the first one's work reaches it (the test server fails the test at any
// change to it). Played under both platform rules for a form's end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "automated_program.h"
#include "base/message_texts.h"
#include "embedded/forms_runtime.h"
#include "forms/form_module.h"
#include "runtime/msgbox.h"
#include "test_server.h"

namespace kalvo {
namespace {

constexpr const char* kCopyName = "Kalvo Copy.xlsm";

// Another copy of the program workbook, opened in the same process: a
// macro project of its own, in front of the first one's.
struct SecondProgram {
    SecondProgram(AutomatedProgram& program, std::string name) : program(program) {
        for (const FormModule* module : AllForms()) forms.RegisterDesign(module->design());
        book = &tmpl::BuildDefaultWorkbook(program.host, std::move(name));
        stub.onInvoke = [&program](std::string_view entry, int32_t status) {
            if (status == kEntryFailed) program.failed.emplace_back(entry);
        };
        stub.Carry(*book);
    }
    // Opened as the user opens it: attach and Open, then Activate.
    void Open() {
        program.host.Workbooks().RaiseOpen(*book);
        book->Activate();
    }

    AutomatedProgram& program;
    embedded::FormsRuntime forms;
    embedded::WorkbookStub stub{program.host, program.bridge.Api(), forms};
    embedded::EmbeddedWorkbook* book = nullptr;
};

rt::Variant FormDataOf(embedded::EmbeddedWorkbook& book) { return book.Sheet("FormData").Range("A1:AN500").Value(); }

// The refused workbook's box, shown once: which workbook has Kalvo, in the
// program's own style.
void ExpectToldOnce(AutomatedProgram& program, size_t before, std::string_view owner) {
    const std::vector<embedded::MessageRecord>& shown = program.host.Ui().Messages();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back().prompt, texts::BoundToAnotherWorkbook(owner));
    EXPECT_EQ(shown.back().style, rt::vbExclamation);
    EXPECT_EQ(shown.back().title, std::optional<std::string>(std::string(texts::kProgramTitle)));
}

// A workbook's own forms work: its opening's form is up, and its Previous
// shows the one before, in the workbook's own project.
void ExpectItsFormsWork(AutomatedProgram& p, SecondProgram& program) {
    ASSERT_EQ(program.forms.Count(), 1);
    host::Form& plate = program.forms.Item(0);
    ASSERT_EQ(plate.Name(), "fmChePla");
    p.user.Click(plate, "cmdPrevious");
    EXPECT_NE(program.forms.FindLoaded("fmGra"), nullptr);
    EXPECT_EQ(p.host.Forms().FindLoaded("fmGra"), nullptr);
}

// What the first workbook's work leaves behind: its stored inputs and its bill.
struct Outcome {
    rt::Variant formData, bill;
};

// The first workbook with a form up and a row typed; with a copy, the copy
// opens and is the active workbook while the user goes on with the first
// one's forms (Previous, the go-to list, Finish); the copy closes; the first
// one goes on (Activate, the main sheet, Previous, the main sheet's button,
// a row typed, BeforeClose).
Outcome PlayTheStory(testing::FormEnd formEnd, bool withCopy) {
    AutomatedProgram p(formEnd);
    p.CheckReferencesAfterEachCall();
    EXPECT_EQ(p.TypeIRolRow(), "282.24");
    std::optional<SecondProgram> copy;
    rt::Variant copyData;
    if (withCopy) {
        copy.emplace(p, kCopyName);
        p.server.guarded.insert(copy->book);
        copyData = FormDataOf(*copy->book);
        const size_t before = p.host.Ui().Messages().size();
        copy->Open();
        ExpectToldOnce(p, before, tmpl::kDefaultWorkbookName);
        EXPECT_FALSE(copy->stub.Attached());
        EXPECT_EQ(p.host.Workbooks().Active(), copy->book);
    }
    p.user.Click(p.Loaded("fmIRol"), "cmdPrevious");
    host::Form& previous = p.Loaded("fmAncBol");
    p.user.Select(previous, "cmbLis", "Chequered Plate");
    p.user.Click(previous, "cmdGoTo");
    p.user.Click(p.Loaded("fmChePla"), "cmdFinish");
    const rt::Variant bill = p.book->Sheet("Out_Sheet1").Range("A1:T60").Value();
    if (withCopy) {
        EXPECT_EQ(copy->forms.Count(), 0) << "no form made in the copy's project";
        EXPECT_EQ(FormDataOf(*copy->book), copyData);
        EXPECT_TRUE(copy->book->Close(false));
        EXPECT_FALSE(copy->stub.Attached());
    }
    p.book->Activate();
    p.user.ActivateSheet(p.book->Sheet("Kalvo"));
    p.user.Click(p.Loaded("fmChePla"), "cmdPrevious");
    p.user.ClickSheetButton(p.book->Sheet("Kalvo"), "btnShowForms");
    host::Form& last = p.Loaded("fmChePla");
    EXPECT_TRUE(last.Visible());
    p.user.Type(last, "txtChePlaLen1", "2");
    p.user.Type(last, "txtChePlaWid1", "1");
    p.user.Type(last, "txtChePlaNum1", "3");
    // The close, as far as the workbook's code goes (the workbook stays readable).
    std::vector<rt::Variant> goesAhead{false};
    p.host.RaiseWorkbookEvent(*p.book, "BeforeClose", goesAhead);
    EXPECT_FALSE(p.stub.Attached());
    EXPECT_EQ(p.server.foreignChanges, 0);
    return {FormDataOf(*p.book), bill};
}

class TwoWorkbooks : public ::testing::TestWithParam<testing::FormEnd> {};

TEST_P(TwoWorkbooks, ACopyOpenedLaterChangesNothingAndTheFirstGoesOn) {
    const Outcome alone = PlayTheStory(GetParam(), false);
    const Outcome withCopy = PlayTheStory(GetParam(), true);
    EXPECT_EQ(withCopy.bill, alone.bill) << "the bill as without the copy";
    EXPECT_EQ(withCopy.formData, alone.formData) << "the first one's rows in its own FormData";
}

// The copy opened first has the library: the program workbook opened second
// is refused and told so; its close leaves the copy working.
TEST_P(TwoWorkbooks, TheWorkbookOpenedFirstKeepsTheLibrary) {
    AutomatedProgram p(GetParam(), false);
    SecondProgram first(p, kCopyName);
    first.Open();
    ASSERT_TRUE(first.stub.Attached());

    const size_t before = p.host.Ui().Messages().size();
    p.Open();
    p.server.guarded.insert(p.book);
    ExpectToldOnce(p, before, kCopyName);
    EXPECT_FALSE(p.stub.Attached());
    EXPECT_EQ(p.host.Forms().Count(), 0);
    // Its events, its main sheet's button and its close reach nothing.
    p.book->Activate();
    p.user.ClickSheetButton(p.book->Sheet("Kalvo"), "btnShowForms");
    EXPECT_EQ(p.host.Forms().Count(), 0);
    EXPECT_TRUE(p.book->Close(false));
    EXPECT_EQ(p.host.Ui().Messages().size(), before + 1) << "told once";

    // The first one still works: its Previous shows the grating form, in
    // its own project.
    ExpectItsFormsWork(p, first);
    EXPECT_EQ(p.server.foreignChanges, 0);
    EXPECT_TRUE(first.book->Close(false));
    EXPECT_FALSE(first.stub.Attached());
    EXPECT_EQ(p.server.HeldReferences(), 0);
}

// The owner closed while events were off (no BeforeClose, no TearDown) no
// longer has the library: the next program workbook binds, and nothing of
// the closed one is called or held.
TEST_P(TwoWorkbooks, AnOwnerClosedWithEventsOffGivesWayToTheNext) {
    AutomatedProgram p(GetParam());
    EXPECT_EQ(p.TypeIRolRow(), "282.24");
    p.host.Application().SetEnableEvents(false);
    EXPECT_TRUE(p.book->Close(false));
    p.host.Application().SetEnableEvents(true);
    ASSERT_TRUE(p.stub.Attached()) << "its code never ran";

    SecondProgram next(p, kCopyName);
    const size_t before = p.host.Ui().Messages().size();
    next.Open();
    EXPECT_TRUE(next.stub.Attached());
    EXPECT_GT(p.host.Ui().Messages().size(), before) << "its opening's pages, no refusal";
    for (const embedded::MessageRecord& m : p.host.Ui().Messages())
        EXPECT_EQ(m.prompt.find("already open"), std::string::npos) << m.prompt;

    ExpectItsFormsWork(p, next);
    // Only the new workbook's objects are held: the closed one's forms and
    // workbook were let go when the new one bound.
    for (const testing::ServerObject* held : p.server.Referenced())
        EXPECT_NE(held->Embedded(), p.book) << held->TypeName();
    EXPECT_EQ(p.server.Of(&p.Loaded("fmIRol")) == nullptr, false);
    EXPECT_EQ(static_cast<testing::ServerObject*>(p.server.Of(&p.Loaded("fmIRol")))->References(), 0u);
    EXPECT_TRUE(next.book->Close(false));
    EXPECT_EQ(p.server.HeldReferences(), 0);
}

INSTANTIATE_TEST_SUITE_P(FormEnds, TwoWorkbooks, BothFormEnds(),
                         [](const auto& info) { return std::string(testing::NameOf(info.param)); });

}  // namespace
}  // namespace kalvo
