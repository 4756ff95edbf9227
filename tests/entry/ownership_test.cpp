// The library linked in, with two program workbooks open in one host, each
// with its own macro project: the first bound keeps the library until its
// close; the other is refused and told once, and its events and close do
// nothing to the library. An owner closed while events were off gives way
// to the next. And a TearDown from inside a running call forgets the
// program's state at once and leaves the call to end quietly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/message_texts.h"
#include "embedded/forms_runtime.h"
#include "host/workbook.h"
#include "runtime/msgbox.h"
#include "support/escape_guard.h"
#include "support/program_designs.h"
#include "support/program_workbook_fixture.h"
#include "template/default_workbook.h"

namespace kalvo {
namespace {

constexpr const char* kCopyName = "Kalvo Copy.xlsm";

class OwnershipTest : public testing::ProgramWorkbookFixture {
protected:
    // Another copy of the program workbook, with a macro project of its own.
    struct Copy {
        explicit Copy(embedded::EmbeddedHost& host) : stub(host, LinkedKalvoApi(), forms) {
            testing::RegisterProgramDesigns(forms);
            book = &tmpl::BuildDefaultWorkbook(host, kCopyName);
            stub.Carry(*book);
            host.Workbooks().RaiseOpen(*book);
            book->Activate();
        }
        embedded::FormsRuntime forms;
        embedded::WorkbookStub stub;
        embedded::EmbeddedWorkbook* book = nullptr;
    };
};

TEST_F(OwnershipTest, ACopyIsRefusedToldOnceAndItsCloseLeavesTheOwnerBound) {
    testing::EscapedErrorGuard escapes(Lib());
    const size_t before = Messages().size();
    std::optional<Copy> copy(std::in_place, host);
    EXPECT_FALSE(copy->stub.Attached());
    ASSERT_EQ(Messages().size(), before + 1);
    EXPECT_EQ(Messages().back().prompt, texts::BoundToAnotherWorkbook(tmpl::kDefaultWorkbookName));
    EXPECT_EQ(Messages().back().style, rt::vbExclamation);
    EXPECT_EQ(&Lib().ThisWorkbook(), &book) << "its registrations replaced nothing";
    EXPECT_EQ(copy->forms.Count(), 0);

    // The copy's main sheet button and its close reach nothing.
    user.ClickSheetButton(copy->book->Sheet("Kalvo"), "btnShowForms");
    EXPECT_EQ(copy->forms.Count(), 0);
    EXPECT_TRUE(copy->book->Close(false));
    EXPECT_TRUE(Lib().runtime.IsBound());
    EXPECT_EQ(&Lib().ThisWorkbook(), &book);
    EXPECT_EQ(Messages().size(), before + 1) << "told once";

    // The owner goes on: its form's Previous shows the form before, in its project.
    book.Activate();
    user.Click(Show("fmIRol"), "cmdPrevious");
    EXPECT_NE(Loaded("fmAncBol"), nullptr);
}

TEST_F(OwnershipTest, AnOwnerClosedWithEventsOffGivesWayToTheNext) {
    testing::EscapedErrorGuard escapes(Lib());
    host.Application().SetEnableEvents(false);
    EXPECT_TRUE(book.Close(false));
    host.Application().SetEnableEvents(true);
    Copy next(host);
    EXPECT_TRUE(next.stub.Attached());
    EXPECT_EQ(&Lib().ThisWorkbook(), next.book);
    ASSERT_EQ(next.forms.Count(), 1) << "its opening's form, in its own project";
    // Of the forms, only the new workbook's are kept.
    EXPECT_EQ(Lib().state.forms.Held("fmChePla"), &next.forms.Item(0));
    next.stub.Detach();
}

// The same workbook binding again while it has the library binds as before.
TEST_F(OwnershipTest, TheOwnerBindingAgainBinds) {
    EXPECT_EQ(stub.Attach(book), 1);
    EXPECT_EQ(&Lib().ThisWorkbook(), &book);
}

// A message box up in the middle of a button's checks, and the library torn
// down meanwhile: the state is reset at once, the button's call ends without
// an error escaping into the host, and the workbook binds again.
TEST_F(OwnershipTest, TearDownInsideAMessageBoxEndsTheCallQuietly) {
    host::Form& form = Show("fmProInf");
    bool tornDown = false;
    host.Ui().onMessage = [&](const embedded::MessageRecord&) {
        if (tornDown) return;
        tornDown = true;
        LinkedKalvoApi().TearDown();
        EXPECT_FALSE(Lib().runtime.IsBound());
        EXPECT_FALSE(Lib().state.arrLngTableUsed.IsAllocated());
    };
    std::vector<std::string> escaped;
    Lib().onEscapedError = [&](std::string_view entry, const rt::Error&) { escaped.emplace_back(entry); };
    user.Click(form, "cmdNext");
    host.Ui().onMessage = nullptr;
    Lib().onEscapedError = nullptr;
    ASSERT_TRUE(tornDown);
    // Only the call torn down under may have ended failed.
    for (const std::string& entry : escaped) EXPECT_EQ(entry, "fmProInf.cmdNext_Click");
    EXPECT_TRUE(Lib().hostObjects.empty());
    EXPECT_FALSE(Lib().state.arrLngTableUsed.IsAllocated()) << "nothing the call did after brought state back";

    testing::EscapedErrorGuard escapes(Lib());
    ASSERT_EQ(stub.Attach(book), 1);
    EXPECT_TRUE(Show("fmTRol").Visible());
}

}  // namespace
}  // namespace kalvo
