// A form file plugs in with one line: the test's own module for fmGra (one
// design, one entry, one row handler, private state), installed by name in
// place of the grating form's file through the route AllForms() takes; the
// framework registers, initialises, fits, shows and unloads it like any
// form of the program.
//
// The registry is the process's and cannot forget a name, so this suite
// runs in a binary of its own: the module's names reach no other suite's
// binding checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "base/entry_args.h"
#include "forms/form_module.h"
#include "support/bound_handlers.h"
#include "support/form_designs.h"
#include "support/program_workbook_fixture.h"

namespace kalvo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The private variables of one instance.
struct PlugState {
    int initialized = 0;
    int clicks = 0;
    std::vector<std::pair<int32_t, std::string>> typed;  // row, text
};

// What the module's Terminate body saw: the clicks of the instance going.
std::vector<int> terminatedClicks;

std::any MakeState() { return PlugState{}; }
void Initialize(Library& lib, host::Form& form) { StateOf<PlugState>(lib, form).initialized += 1; }
void Terminate(Library& lib, host::Form& form) { terminatedClicks.push_back(StateOf<PlugState>(lib, form).clicks); }

void OnCountClick(Library& lib, host::Form& form) { ++StateOf<PlugState>(lib, form).clicks; }
void OnLengthChange(Library& lib, host::Form& form, int16_t row) {
    StateOf<PlugState>(lib, form).typed.emplace_back(row, form.Controls("txtPluLen" + std::to_string(row)).Text());
}

// It stands in for the grating form's file: built on that form's design, so
// the showing steps find what they fill and the file's handlers, which stay
// registered, still name real controls.
host::FormDesign Design() {
    host::FormDesign d = testing::ModuleOf("fmGra").design();
    d.Add(host::CommandButton("cmdCount", "Count"));
    for (int32_t row = 1; row <= 3; ++row) d.Add(host::TextBox("txtPluLen" + std::to_string(row)));
    return d;
}

constexpr EntryDecl kEntries[] = {FormHandler<&OnCountClick>("fmGra.cmdCount_Click")};
constexpr RowHandlerDecl kRows[] = {RowHandler<&OnLengthChange>("fmGra", "txtPluLen", "Change", 3)};

constexpr FormModule kGrating{"fmGra", &Design, kEntries, kRows, {}, &MakeState, &Initialize, &Terminate};

// The test's own list of form files: one line per file, as in AllForms().
constexpr const FormModule* kTestForms[] = {
    &kGrating,
};

class FormPlugInTest : public testing::ProgramWorkbookFixture {
protected:
    FormPlugInTest() {
        static const bool installed = [] {
            for (const FormModule* module : kTestForms) InstallFormModule(TheLibrary(), *module);
            return true;
        }();
        (void)installed;
        for (const FormModule* module : kTestForms) host.Forms().RegisterDesign(module->design());
        terminatedClicks.clear();
    }
    PlugState& StateOfForm(host::Form& form) { return StateOf<PlugState>(Lib(), form); }
    rt::Variant Slot() { return stub.Call("GetFormInstance", {std::string("fmGra")}); }
};

TEST_F(FormPlugInTest, OneLineRegistersTheModuleBesideTheFrameworksEvents) {
    const Registry& registry = Lib().registry;
    EXPECT_EQ(FindFormModule(Lib(), "fmGra"), &kGrating);
    for (const char* name : {"fmGra.UserForm_Initialize", "fmGra.UserForm_Terminate", "fmGra.cmdCount_Click",
                             "fmGra.txtPluLen1_Change", "fmGra.txtPluLen2_Change", "fmGra.txtPluLen3_Change"}) {
        const Registry::Entry* entry = registry.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->kind, EntryKind::FormEvent) << name;
    }
    EXPECT_EQ(registry.Find("fmGra.txtPluLen4_Change"), nullptr);
    EXPECT_EQ(registry.Find("fmGra.txtPluLen0_Change"), nullptr);
    EXPECT_THAT(registry.Rejected(), IsEmpty());
    EXPECT_THAT(testing::UnboundHandlers(registry, host.Forms(), "fmGra."), IsEmpty());
}

TEST_F(FormPlugInTest, ShowsRunsItsHandlersWithStatePerInstanceAndUnloads) {
    host::Form& form = Show("fmGra");
    EXPECT_THAT(VisibleForms(), ElementsAre("fmGra"));
    EXPECT_EQ(form.Caption(), "Grating");
    // The framework's Initialize: the state made, the body run once, the
    // form fitted (centred across the 1440-point work area).
    EXPECT_EQ(StateOfForm(form).initialized, 1);
    EXPECT_EQ(form.Left(), (1440 - form.Width()) / 2);
    EXPECT_GE(form.Top(), 5);

    user.Click(form, "cmdCount");
    user.Click(form, "cmdCount");
    user.Type(form, "txtPluLen2", "75");
    EXPECT_EQ(StateOfForm(form).clicks, 2);
    EXPECT_THAT(StateOfForm(form).typed,
                ElementsAre(std::pair<int32_t, std::string>{2, "7"}, std::pair<int32_t, std::string>{2, "75"}));

    // A second instance has variables of its own; the first keeps its own.
    host::Form& second = host.Forms().Add("fmGra");
    EXPECT_EQ(StateOfForm(second).initialized, 1);
    second.Controls("txtPluLen3").SetText("x");
    EXPECT_THAT(StateOfForm(second).typed, ElementsAre(std::pair<int32_t, std::string>{3, "x"}));
    EXPECT_EQ(StateOfForm(second).clicks, 0);
    EXPECT_EQ(StateOfForm(form).typed.size(), 2u);

    // Unloading the second runs the body with its state, then drops the
    // state; the slot keeps the form the program showed.
    host.Forms().Unload(second);
    EXPECT_THAT(terminatedClicks, ElementsAre(0));
    EXPECT_EQ(Lib().formStates.count(&second), 0u);
    EXPECT_EQ(Slot().AsObject(), static_cast<rt::Object*>(&form));
    EXPECT_EQ(StateOfForm(form).clicks, 2);

    // Unloaded as the program unloads a form: body, state and slot gone.
    Run("UnloadFormIfLoaded", {rt::Variant(static_cast<rt::Object*>(&form))});
    EXPECT_THAT(terminatedClicks, ElementsAre(0, 2));
    EXPECT_EQ(Loaded("fmGra"), nullptr);
    EXPECT_EQ(Lib().formStates.count(&form), 0u);
    EXPECT_TRUE(Slot().IsNothing());

    // Shown again: a new instance, initialised afresh.
    host::Form& again = Show("fmGra");
    EXPECT_EQ(StateOfForm(again).initialized, 1);
    EXPECT_EQ(StateOfForm(again).clicks, 0);
}

}  // namespace
}  // namespace kalvo
