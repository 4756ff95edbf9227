// The routes on which the DLL lets go of a form, played against a server
// that frees a form as soon as its Terminate returns, and against one that
// keeps it while a reference taken during its Terminate is held and runs its
// Terminate again at the next last release. On every route each unloaded
// form's Terminate runs once, nothing is called on it afterwards (the server
// fails the test if so), and TearDown leaves nothing held.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "automated_program.h"
#include "runtime/msgbox.h"
#include "test_server.h"

namespace kalvo {
namespace {

using ::testing::UnorderedElementsAreArray;

// The forms whose Terminate has run, by entry ("fmIRol.UserForm_Terminate").
std::vector<std::string> Terminated(const AutomatedProgram& program) {
    std::vector<std::string> out;
    for (const auto& t : program.server.terminated) out.push_back(t.entry);
    return out;
}

std::string TerminateOf(std::string_view form) { return std::string(form) + ".UserForm_Terminate"; }

// The Terminates of the forms loaded now.
std::vector<std::string> LoadedTerminates(AutomatedProgram& program) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < program.host.Forms().Count(); ++i)
        out.push_back(TerminateOf(program.host.Forms().Item(i).Name()));
    return out;
}

// Runs `step`; the Terminates it ran are those of the forms loaded before it.
void EndsTheLoadedForms(AutomatedProgram& program, const std::function<void()>& step) {
    const std::vector<std::string> loaded = LoadedTerminates(program);
    const size_t before = program.server.terminated.size();
    step();
    EXPECT_EQ(program.host.Forms().Count(), 0);
    std::vector<std::string> ran = Terminated(program);
    ran.erase(ran.begin(), ran.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_THAT(ran, UnorderedElementsAreArray(loaded));
}

void CloseWorkbook(AutomatedProgram& program) {
    EndsTheLoadedForms(program, [&] { EXPECT_TRUE(program.book->Close(false)); });
    EXPECT_FALSE(program.stub.Attached());
}

void UnloadThroughTheLibrary(AutomatedProgram& program, host::Form& form, host::Form* own) {
    std::vector<rt::Variant> args{rt::Variant(static_cast<rt::Object*>(&form))};
    EXPECT_EQ(program.stub.Invoke("UnloadFormIfLoaded", own, args), kEntryCompleted);
}

// The form the workbook's opening showed, unloaded by the library.
void UnloadTheOpeningsForm(AutomatedProgram& program) {
    host::Form* opened = program.host.Forms().FindLoaded("fmChePla");
    ASSERT_NE(opened, nullptr);
    EndsTheLoadedForms(program, [&] { UnloadThroughTheLibrary(program, *opened, nullptr); });
}

struct Route {
    const char* name;
    std::function<void(AutomatedProgram&)> play;  // plays the route and checks its own outcome
};

const Route kRoutes[] = {
    {"WorkbookClosedWithOneFormLoaded",
     [](AutomatedProgram& p) {
         UnloadTheOpeningsForm(p);
         EXPECT_EQ(p.TypeIRolRow(), "282.24");
         ASSERT_EQ(p.host.Forms().Count(), 1);
         CloseWorkbook(p);
     }},
    {"WorkbookClosedWithTwoFormsLoaded",
     [](AutomatedProgram& p) {
         UnloadTheOpeningsForm(p);
         EXPECT_EQ(p.TypeIRolRow(), "282.24");
         p.Show("fmTRol");
         ASSERT_EQ(p.host.Forms().Count(), 2);
         CloseWorkbook(p);
     }},
    {"FormLookedUpByItsCaption",
     [](AutomatedProgram& p) {
         const std::string caption = p.Show("fmCirSec").Caption();
         const size_t loaded = static_cast<size_t>(p.host.Forms().Count());
         EXPECT_EQ(p.stub.Call("FormNameFromCaption", {caption}), rt::Variant("fmCirSec"));
         // Every throwaway instance went, each with one Terminate.
         EXPECT_EQ(static_cast<size_t>(p.host.Forms().Count()), loaded);
         EXPECT_FALSE(p.server.terminated.empty());
         EXPECT_EQ(p.server.PendingTerminates(), 0);
     }},
    {"TearDownInsideWorkbookOpen",
     [](AutomatedProgram& p) {
         EXPECT_EQ(p.TypeIRolRow(), "282.24");
         p.host.Ui().QueueAnswer(rt::vbCancel);
         EndsTheLoadedForms(p, [&] { p.host.Workbooks().RaiseOpen(*p.book); });
         EXPECT_FALSE(p.book->IsOpen());
         EXPECT_FALSE(p.stub.Attached());
         EXPECT_EQ(p.server.HeldReferences(), 0);
     }},
    {"CloseBox",
     [](AutomatedProgram& p) {
         EXPECT_EQ(p.TypeIRolRow(), "282.24");
         EXPECT_TRUE(p.user.Close(*p.host.Forms().FindLoaded("fmIRol")));
         EXPECT_THAT(Terminated(p), ::testing::ElementsAre(TerminateOf("fmIRol")));
     }},
    {"FormUnloadedInsideItsOwnCall",
     [](AutomatedProgram& p) {
         host::Form& form = p.Show("fmIRol");
         UnloadThroughTheLibrary(p, form, &form);
         EXPECT_THAT(Terminated(p), ::testing::ElementsAre(TerminateOf("fmIRol")));
     }},
    {"LibraryUnloadsAFormGivenToIt",
     [](AutomatedProgram& p) {
         UnloadThroughTheLibrary(p, p.Show("fmIRol"), nullptr);
         EXPECT_THAT(Terminated(p), ::testing::ElementsAre(TerminateOf("fmIRol")));
     }},
    {"QueryCloseCancelledThenNot",
     [](AutomatedProgram& p) {
         host::Form& form = p.Show("fmProInf");
         // Its close box is refused (Cancel 1): the form stays, whole.
         p.host.Ui().QueueAnswer(rt::vbOK);
         EXPECT_FALSE(p.user.Close(form));
         EXPECT_TRUE(p.server.terminated.empty());
         EXPECT_TRUE(form.Visible());
         // Unloaded by code: Cancel stays 0.
         UnloadThroughTheLibrary(p, form, nullptr);
         EXPECT_THAT(Terminated(p), ::testing::ElementsAre(TerminateOf("fmProInf")));
     }},
};

void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }

class FormEnds : public ::testing::TestWithParam<std::tuple<Route, testing::FormEnd>> {};

TEST_P(FormEnds, EachTerminateOnceAndNothingCalledAfterIt) {
    const auto& [route, formEnd] = GetParam();
    AutomatedProgram program(formEnd);
    program.CheckReferencesAfterEachCall();
    route.play(program);
    EXPECT_EQ(program.server.liveTransients, 0);
    program.stub.Detach();
    EXPECT_EQ(program.server.PendingTerminates(), 0);
    EXPECT_EQ(program.server.HeldReferences(), 0);
}

INSTANTIATE_TEST_SUITE_P(Routes, FormEnds, ::testing::Combine(::testing::ValuesIn(kRoutes), BothFormEnds()),
                         CaseAndFormEnd<::testing::TestParamInfo<FormEnds::ParamType>>);

}  // namespace
}  // namespace kalvo
