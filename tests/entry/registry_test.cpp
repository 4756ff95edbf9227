/*
 * Checks the registry that maps exact names to test procedures, and Invoke, which converts Variant
 * arguments to each parameter's type, runs the procedure, writes by-reference values back and
 * returns a status such as kEntryCompleted, kEntryFailed, kEntryNotRun or kEntryUnknown. The
 * fixture registers kTestEntries and kTestRows before each test. Run keeps the arguments and the
 * result in members so a test can read what Invoke wrote back. Failures are read from
 * lib.lastEscapedError, so a test checks both the status and the error number.
 */
#include "base/registry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/table_index.h"
#include "support/forms_fixture.h"

namespace kalvo {
namespace {

// Test procedures, one per shape of signature. Each leaves a trace in the
// state so a test can tell whether it ran.
void Record(Library& lib, int16_t count, std::string text, double value, bool flag) {
    // Worked example from the conversion test: args {"12", 7, "2.5", "True"} give count 12, text
    // "7", value 2.5 and flag true, so the trace is "7|12|2.5|T".
    lib.state.strLastForm = text + "|" + std::to_string(count) + "|" + rt::CStr(value) + (flag ? "|T" : "|F");
}
// Every parameter is by reference. Invoke writes each one back into its argument slot: 41 becomes
// 42, int16 1 becomes "changed" and "x" becomes "x!".
void Outputs(Library&, int32_t& number, rt::Variant& any, std::string& text) {
    number += 1;
    any = "changed";
    text += "!";
}
double Half(Library&, double value) { return value / 2; }
// A failing Function leaves its result as ErrorValue 2015 and records errDivByZero as the escaped
// error.
double FailingFunction(Library&) { throw rt::Error(rt::errDivByZero); }
void FailingProcedure(Library& lib) {
    // Set before the throw so a test can show that effects made before an error are kept.
    lib.state.intOutRow = 1;
    throw rt::Error(rt::vbObjectError + 7, "custom");
}
// An exception that is not rt::Error still fails the call; the test expects error number 51 for
// it.
void ThrowsOther(Library&) { throw std::runtime_error("boom"); }
// Registered twice. As a form procedure it takes the row from the arguments; as FormHandler<...,
// 3> the row 3 is bound in the entry itself.
void OwnForm(Library& lib, host::Form& form, int16_t row) {
    lib.state.strLastForm = form.Name() + "#" + std::to_string(row);
}
void Event(Library& lib) { lib.state.intCheckFailed += 1; }
bool Visible(Library&) { return true; }
// A failing DocumentFunction reports kEntryFailed with a result of false, not the 2015 error
// value.
bool VisibleFails(Library&) { throw rt::Error(rt::errObjectNotSet); }
void TakesForm(Library& lib, host::Form& form) { lib.state.strLogoPath = form.Name(); }
// Throws an int, a type with no known error mapping, to cover the fallback path.
double ThrowsNonStandard(Library&) { throw 42; }
void RowChanged(Library& lib, host::Form& form, int16_t row) {
    lib.state.strLastForm = form.Name() + "@" + std::to_string(row);
}
// The row comes from the control name and keyAscii follows it. Setting keyAscii to 0 shows the
// by-reference event argument going back to the host.
void RowKey(Library& lib, host::Form&, int32_t row, int16_t& keyAscii) {
    lib.state.lngMsgAnswer = row;
    keyAscii = 0;
}

// Names are exact keys; a second Add of any of these names is rejected.
constexpr EntryDecl kTestEntries[] = {
    StandardProcedure<&Record>("Record"),
    StandardProcedure<&Outputs>("Outputs"),
    StandardFunction<&Half>("Half"),
    StandardFunction<&FailingFunction>("FailingFunction"),
    StandardProcedure<&FailingProcedure>("FailingProcedure"),
    StandardProcedure<&ThrowsOther>("ThrowsOther"),
    FormProcedure<&OwnForm>("fmTest.OwnForm"),
    FormHandler<&OwnForm, 3>("fmTest.txtRowLen3_Change"),
    WorkbookHandler<&Event>("Workbook_Test"),
    DocumentFunction<&Visible>("IsVisible"),
    DocumentFunction<&VisibleFails>("IsVisibleFails"),
    StandardProcedure<&TakesForm>("TakesForm"),
    StandardFunction<&ThrowsNonStandard>("ThrowsNonStandard"),
};

// Each declaration expands into one FormEvent entry per row 1..N. For example, ("fmTest",
// "cmbRowPro", "Change", 3) yields fmTest.cmbRowPro1_Change through fmTest.cmbRowPro3_Change,
// passing that row to the handler.
constexpr RowHandlerDecl kTestRows[] = {
    RowHandler<&RowChanged>("fmTest", "cmbRowPro", "Change", 3),
    RowHandler<&RowChanged>("fmBig", "txtBigLen", "AfterUpdate", 30),
    RowHandler<&RowKey>("fmTest", "txtRowWei", "KeyPress", 3),
};

class RegistryTest : public testing::FormsFixture {
protected:
    RegistryTest() {
        lib.registry.Add(kTestEntries);
        lib.registry.Add(kTestRows);
    }
    // Moving the arguments into args_ lets Invoke's by-reference writes land where the test can
    // read them. Resetting result_ keeps an earlier call's result from passing for this one.
    int32_t Run(std::string_view name, std::vector<rt::Variant> args = {}, rt::Object* form = nullptr) {
        args_ = std::move(args);
        result_ = rt::Variant();
        return Invoke(lib, name, form, args_, &result_);
    }
    // Gives 0 when no error escaped, so a check against a real error number fails instead of
    // crashing on an empty optional.
    int32_t LastErrorNumber() const { return lib.lastEscapedError ? lib.lastEscapedError->Number() : 0; }

    Library lib;
    std::vector<rt::Variant> args_;
    rt::Variant result_;
};

TEST_F(RegistryTest, ModulesRegisterWithoutClashes) {
    // An empty Rejected() means the test names clashed with none of the library's own modules.
    EXPECT_TRUE(lib.registry.Rejected().empty());
    const Registry::Entry* entry = lib.registry.Find("GetTableRowCount");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, EntryKind::StandardFunction);
    EXPECT_EQ(lib.registry.Find("gettablerowcount"), nullptr);  // names are exact
    // Re-adding "Record" returns false and appends the name to Rejected().
    EXPECT_FALSE(lib.registry.Add(kTestEntries[0]));
    EXPECT_EQ(lib.registry.Rejected().back(), "Record");
}

// Find keeps up with entries added after it was first used, and a copy
// finds its own entries, never the original's.
TEST(RegistryIndexTest, FindSeesLaterEntriesAndACopyItsOwn) {
    Registry registry;
    EXPECT_EQ(registry.Find("First"), nullptr);
    ASSERT_TRUE(registry.Add("First", EntryKind::StandardProcedure, nullptr));
    ASSERT_NE(registry.Find("First"), nullptr);
    ASSERT_TRUE(registry.Add("Second", EntryKind::StandardFunction, nullptr, 7));
    ASSERT_NE(registry.Find("Second"), nullptr);
    EXPECT_EQ(registry.Find("Second")->row, 7);
    EXPECT_EQ(registry.Find("second"), nullptr);

    // The copy and the assignment must each answer Find from their own entry storage. Checking
    // pointer identity against Entries() proves the copy does not return entries of the original.
    Registry copy = registry;
    Registry assigned;
    assigned = registry;
    for (const Registry* other : {&copy, &assigned}) {
        const Registry::Entry* own = other->Find("Second");
        ASSERT_NE(own, nullptr);
        EXPECT_NE(own, registry.Find("Second"));
        EXPECT_EQ(own, &other->Entries().at("Second"));
    }
}

TEST_F(RegistryTest, ArgumentsConvertToTheParameterTypes) {
    EXPECT_EQ(Run("Record", {"12", int32_t{7}, "2.5", "True"}), kEntryCompleted);
    EXPECT_EQ(lib.state.strLastForm, "7|12|2.5|T");
    EXPECT_EQ(Run("Half", {"9"}), kEntryCompleted);
    EXPECT_EQ(result_, rt::Variant(4.5));
}

TEST_F(RegistryTest, ByReferenceArgumentsAreWrittenBack) {
    ASSERT_EQ(Run("Outputs", {int32_t{41}, int16_t{1}, "x"}), kEntryCompleted);
    EXPECT_EQ(args_[0], rt::Variant(int32_t{42}));
    EXPECT_EQ(args_[1], rt::Variant("changed"));
    EXPECT_EQ(args_[2], rt::Variant("x!"));
}

TEST_F(RegistryTest, WrongArgumentsFailTheCall) {
    struct Case {
        std::vector<rt::Variant> args;
        int32_t error;
    };
    // Cases: three args omit the required flag; five args are one too many; "abc" cannot become
    // int16; "40000" is above the int16 maximum of 32767, so it overflows.
    const Case cases[] = {
        {{"1", "a", "2"}, errArgumentNotOptional},
        {{"1", "a", "2", true, "extra"}, errWrongArgumentCount},
        {{"abc", "a", "2", true}, rt::errTypeMismatch},
        {{"40000", "a", "2", true}, rt::errOverflow},
    };
    for (const Case& c : cases) {
        lib.state.strLastForm = "untouched";
        EXPECT_EQ(Run("Record", c.args), kEntryFailed);
        EXPECT_EQ(LastErrorNumber(), c.error);
        // Conversion fails before the body runs, so the trace left before the call survives.
        EXPECT_EQ(lib.state.strLastForm, "untouched");
    }
}

TEST_F(RegistryTest, FailingFunctionReturnsErrorValue2015) {
    EXPECT_EQ(Run("FailingFunction"), kEntryFailed);
    EXPECT_EQ(result_, rt::Variant(rt::ErrorValue{2015}));
    EXPECT_EQ(LastErrorNumber(), rt::errDivByZero);
    // The same through a real Function: an index outside the table.
    EXPECT_EQ(Run("GetTableRowCount", {int32_t{0}}), kEntryFailed);
    EXPECT_EQ(result_, rt::Variant(rt::ErrorValue{2015}));
    EXPECT_EQ(LastErrorNumber(), kErrNoRowCount);
}

TEST_F(RegistryTest, FailingProcedureReturnsTheCompletionStatus) {
    EXPECT_EQ(Run("FailingProcedure"), kEntryFailed);
    EXPECT_EQ(lib.state.intOutRow, 1);  // what ran before the error stays
    EXPECT_TRUE(result_.IsEmpty());
    ASSERT_TRUE(lib.lastEscapedError.has_value());
    EXPECT_EQ(lib.lastEscapedError->Description(), "custom");
    EXPECT_EQ(Run("ThrowsOther"), kEntryFailed);
    EXPECT_EQ(LastErrorNumber(), 51);
    // Even an exception of no known type leaves a Function with 2015.
    EXPECT_EQ(Run("ThrowsNonStandard"), kEntryFailed);
    EXPECT_EQ(result_, rt::Variant(rt::ErrorValue{2015}));
    EXPECT_EQ(LastErrorNumber(), 51);
}

TEST_F(RegistryTest, UnknownNameRunsNothing) { EXPECT_EQ(Run("NoSuchProcedure"), kEntryUnknown); }

TEST_F(RegistryTest, EventsRunOnlyWhileBound) {
    // Workbook handlers run only while lib.runtime is bound; before Bind and after Release the
    // call returns kEntryNotRun and the counter does not move.
    EXPECT_EQ(Run("Workbook_Test"), kEntryNotRun);
    EXPECT_EQ(lib.state.intCheckFailed, 0);
    // Standard procedures do not test the binding.
    EXPECT_EQ(Run("Half", {2.0}), kEntryCompleted);
    ASSERT_TRUE(lib.runtime.Bind());
    EXPECT_EQ(Run("Workbook_Test"), kEntryCompleted);
    EXPECT_EQ(lib.state.intCheckFailed, 1);
    ASSERT_TRUE(lib.runtime.Release());
    EXPECT_EQ(Run("Workbook_Test"), kEntryNotRun);
    EXPECT_EQ(lib.state.intCheckFailed, 1);
}

TEST_F(RegistryTest, FormProceduresGetTheirOwnForm) {
    host::Form& form = Load("fmTest");
    EXPECT_EQ(Run("fmTest.OwnForm", {int16_t{5}}, &form), kEntryCompleted);
    EXPECT_EQ(lib.state.strLastForm, "fmTest#5");
    // Without a form object a form procedure cannot get its form, so it fails with
    // errObjectRequired.
    EXPECT_EQ(Run("fmTest.OwnForm", {int16_t{5}}, nullptr), kEntryFailed);
    EXPECT_EQ(LastErrorNumber(), rt::errObjectRequired);
}

TEST_F(RegistryTest, RowHandlerGetsItsBoundRowThroughTheUser) {
    host::Form& form = Shown("fmTest");
    ASSERT_TRUE(lib.runtime.Bind());
    // Routes host form events through Invoke under the name Form.Control_Event, so typing reaches
    // the registered handlers.
    struct Forward : host::EventSink {
        Library* lib;
        void FormEvent(host::Form& f, std::string_view control, std::string_view event,
                       std::vector<rt::Variant>& args) override {
            // An event has no one to hand the status to.
            (void)Invoke(*lib, std::string(f.Name()) + "." + std::string(control) + "_" + std::string(event), &f, args,
                         nullptr);
        }
        void WorkbookEvent(host::Workbook&, std::string_view, std::vector<rt::Variant>&) override {}
        void RunMacro(std::string_view) override {}
    } forward;
    forward.lib = &lib;
    forms.SetEventSink(&forward);
    user.Type(form, "txtRowLen3", "4");
    // txtRowLen3_Change is the FormHandler with row 3 bound, so OwnForm writes "#3".
    EXPECT_EQ(lib.state.strLastForm, "fmTest#3");
    user.Type(form, "cmbRowPro2", "U");  // a generated row handler
    // The fixture's sink is restored before forward, a local, is destroyed, so forms does not keep
    // a pointer to a dead object.
    forms.SetEventSink(&sink);
    EXPECT_EQ(lib.state.strLastForm, "fmTest@2");
}

TEST_F(RegistryTest, RowHandlersCoverEveryRowOfTheColumn) {
    EXPECT_TRUE(lib.registry.Rejected().empty());
    // Rows run 1..30, so neither row 0 nor row 31 has an entry.
    EXPECT_EQ(lib.registry.Find("fmBig.txtBigLen0_AfterUpdate"), nullptr);
    EXPECT_EQ(lib.registry.Find("fmBig.txtBigLen31_AfterUpdate"), nullptr);
    host::Form& form = Load("fmTest");
    // The handler takes the form it is given, so passing fmTest makes the trace read
    // "fmTest@<row>" even for the fmBig names.
    EXPECT_EQ(Run("fmBig.txtBigLen7_AfterUpdate", {}, &form), kEntryNotRun);  // events test the binding
    EXPECT_EQ(lib.state.strLastForm, "");
    ASSERT_TRUE(lib.runtime.Bind());
    for (int32_t row = 1; row <= 30; ++row) {
        const std::string name = FormEventName("fmBig", "txtBigLen" + std::to_string(row), "AfterUpdate");
        const Registry::Entry* entry = lib.registry.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->kind, EntryKind::FormEvent);
        EXPECT_EQ(Run(name, {}, &form), kEntryCompleted);
        EXPECT_EQ(lib.state.strLastForm, "fmTest@" + std::to_string(row));
    }
}

TEST_F(RegistryTest, RowHandlersTakeTheEventArgumentsAfterTheRow) {
    host::Form& form = Load("fmTest");
    ASSERT_TRUE(lib.runtime.Bind());
    // Row 2 comes from the name and 65 is the keyAscii argument; RowKey clears it to 0 in args_.
    EXPECT_EQ(Run("fmTest.txtRowWei2_KeyPress", {int16_t{65}}, &form), kEntryCompleted);
    EXPECT_EQ(lib.state.lngMsgAnswer, 2);
    EXPECT_EQ(args_[0], rt::Variant(int16_t{0}));  // by reference, back to the host
    // With no event argument left after the row, keyAscii is missing and the call fails.
    EXPECT_EQ(Run("fmTest.txtRowWei3_KeyPress", {}, &form), kEntryFailed);
    EXPECT_EQ(LastErrorNumber(), errArgumentNotOptional);
}

TEST_F(RegistryTest, ObjectArgumentsAreCheckedForTheirType) {
    host::Form& form = Load("fmTest");
    // A Form succeeds. Nothing fails with errObjectNotSet, a string with errObjectRequired, and an
    // object of another class, the forms collection, with errTypeMismatch.
    EXPECT_EQ(Run("TakesForm", {rt::Variant(static_cast<rt::Object*>(&form))}), kEntryCompleted);
    EXPECT_EQ(lib.state.strLogoPath, "fmTest");
    EXPECT_EQ(Run("TakesForm", {rt::Variant::Nothing()}), kEntryFailed);
    EXPECT_EQ(LastErrorNumber(), rt::errObjectNotSet);
    EXPECT_EQ(Run("TakesForm", {"fmTest"}), kEntryFailed);
    EXPECT_EQ(LastErrorNumber(), rt::errObjectRequired);
    EXPECT_EQ(Run("TakesForm", {rt::Variant(static_cast<rt::Object*>(&forms))}), kEntryFailed);
    EXPECT_EQ(LastErrorNumber(), rt::errTypeMismatch);
}

TEST_F(RegistryTest, DocumentFunctionReturnsItsBoolean) {
    EXPECT_EQ(Run("IsVisible"), kEntryCompleted);
    EXPECT_EQ(result_, rt::Variant(true));
    EXPECT_EQ(Run("IsVisibleFails"), kEntryFailed);
    EXPECT_EQ(result_, rt::Variant(false));
}

TEST_F(RegistryTest, TableFlagsTravelAsAnArrayByReference) {
    embedded::FormDesign design{"fmGra", "Grating", 400, 300, {}};
    design.Add(embedded::Table("Gra", {{host::ControlKind::TextBox, "Wei"}}, 15));
    forms.RegisterDesign(design);
    host::Form& form = forms.Add("fmGra");
    form.Controls("txtGraWei2").SetText("3.5");
    InitGlobals(lib);
    // The flags array has bounds 1..37 and is zeroed. MarkTableInUse must return it through
    // args_[1] with only the lngIdxGra slot set to 1.
    rt::Array flags(1, 37);
    for (int32_t i = 1; i <= 37; ++i) flags.At(i) = int32_t{0};
    EXPECT_EQ(Run("MarkTableInUse", {static_cast<rt::Object*>(&form), flags, int32_t{lngIdxGra}}), kEntryCompleted);
    ASSERT_TRUE(args_[1].IsArray());
    EXPECT_EQ(args_[1].AsArray().At(lngIdxGra), rt::Variant(int32_t{1}));
    EXPECT_EQ(args_[1].AsArray().At(lngIdxChePla), rt::Variant(int32_t{0}));
}

}  // namespace
}  // namespace kalvo
