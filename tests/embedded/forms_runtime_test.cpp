// The loaded-forms collection: creation by class, load order, several
// instances, unloading (also from inside a handler), QueryClose, showing,
// and the designs' table expansion and validation.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/forms_fixture.h"

namespace kalvo::testing {
namespace {

using host::ControlKind;
using rt::Variant;

class FormsRuntimeTest : public FormsFixture {};

// Add loads the form and raises Initialize before returning it. The handler already sees a count
// of 1, so the form joins the collection before Initialize runs. A value set from Initialize
// raises its Change after the form's own event.
TEST_F(FormsRuntimeTest, AddCreatesAFormThatIsLoadedDuringInitialize) {
    // -1 tells "handler never ran" apart from any count the collection could report.
    int32_t countSeen = -1;
    // An empty control name binds a form-level event; such events appear in the trace with an
    // empty prefix, as ".Initialize".
    sink.On("", "Initialize", [&](host::Form& f, auto&) {
        countSeen = forms.Count();
        f.Controls("txtName").SetValue("set by Initialize");
    });
    host::Form& form = forms.Add("fmTest");
    EXPECT_EQ(countSeen, 1);
    EXPECT_EQ(form.Name(), "fmTest");
    EXPECT_EQ(form.TypeName(), "fmTest");
    EXPECT_EQ(form.Caption(), "Test Form");
    // Loading alone does not show the form.
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.Controls("txtName").Text(), "set by Initialize");
    EXPECT_EQ(sink.Trace(), (std::vector<std::string>{".Initialize", "txtName.Change"}));
}

TEST_F(FormsRuntimeTest, UnknownClassRaises9AndLoadsNothing) {
    // "fmtest" differs from the registered "fmTest" only in letter case. The failed Add raises
    // errSubscript and leaves nothing loaded.
    EXPECT_EQ(ErrorNumberOf([&] { forms.Add("fmtest"); }), rt::errSubscript);  // exact class names
    EXPECT_EQ(forms.Count(), 0);
}

TEST_F(FormsRuntimeTest, CollectionKeepsLoadOrderAcrossUnloads) {
    host::Form& first = forms.Add("fmTest");
    host::Form& other = forms.Add("fmOther");
    host::Form& second = forms.Add("fmTest");
    ASSERT_EQ(forms.Count(), 3);
    // Two instances of one class hold separate control state, as the empty text in the second
    // shows.
    EXPECT_NE(&first, &second);  // several instances of one class
    first.Controls("txtName").SetValue("one");
    EXPECT_EQ(second.Controls("txtName").Text(), "");
    // Unloading the middle form closes the gap: first and second keep their relative order at
    // indices 0 and 1, and index 2 is then past the end.
    forms.Unload(other);
    ASSERT_EQ(forms.Count(), 2);
    EXPECT_EQ(&forms.Item(0), &first);
    EXPECT_EQ(&forms.Item(1), &second);
    EXPECT_EQ(ErrorNumberOf([&] { forms.Item(2); }), rt::errSubscript);
    // With two fmTest instances loaded, FindLoaded by class name yields the earlier one.
    EXPECT_EQ(forms.FindLoaded("fmTest"), &forms.Embedded(first));
}

// An Unload from code raises exactly two events: QueryClose with close mode vbFormCode, then
// Terminate.
TEST_F(FormsRuntimeTest, UnloadRaisesQueryCloseFromCodeThenTerminate) {
    embedded::EmbeddedForm& form = Shown();
    forms.Unload(form);
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].event, "QueryClose");
    // args[0] is the cancel flag and args[1] the close mode, as the QueryClose handler in the next
    // test uses them.
    EXPECT_EQ(sink.events[0].args[1], Variant(embedded::vbFormCode));
    EXPECT_EQ(sink.events[1].event, "Terminate");
    EXPECT_EQ(forms.Count(), 0);
    EXPECT_FALSE(form.Visible());
    // The object lives on, inert: no events, no showing, no focus.
    sink.events.clear();
    // After unloading, the reference stays usable but raises no events. Show and SetFocus raise
    // errors instead of acting.
    form.Controls("txtName").SetValue("late");
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(ErrorNumberOf([&] { form.Show(0); }), rt::errInvalidCall);
    EXPECT_EQ(ErrorNumberOf([&] { form.Controls("txtName").SetFocus(); }), embedded::errCantMoveFocus);
    forms.Unload(form);  // a second unload does nothing
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(FormsRuntimeTest, QueryCloseCancelKeepsTheForm) {
    embedded::EmbeddedForm& form = Shown();
    sink.On("", "QueryClose", [](host::Form&, std::vector<Variant>& args) {
        // Cancels only the close box (vbFormControlMenu) by setting the cancel flag to -1. Closes
        // from code pass vbFormCode and go through.
        if (args[1] == Variant(embedded::vbFormControlMenu)) args[0] = int16_t{-1};
    });
    // Close returns false when QueryClose cancels, and the form stays loaded and visible.
    EXPECT_FALSE(user.Close(form));
    EXPECT_EQ(forms.Count(), 1);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(sink.Count("", "Terminate"), 0);
    forms.Unload(form);  // the handler lets code close it
    EXPECT_EQ(forms.Count(), 0);
}

// Unloading a form from inside its own Click handler leaves f valid for the rest of the handler.
// Later writes still store their value but raise no Change.
TEST_F(FormsRuntimeTest, UnloadInsideItsOwnHandlerKeepsTheObjectAlive) {
    embedded::EmbeddedForm& form = Shown();
    std::string readBack;
    sink.On("cmdClear", "Click", [&](host::Form& f, auto&) {
        forms.Unload(f);
        f.Controls("txtName").SetValue("after unload");
        readBack = f.Controls("txtName").Text();
    });
    user.Click(form, "cmdClear");
    EXPECT_EQ(readBack, "after unload");
    EXPECT_EQ(forms.Count(), 0);
    // The trace is filtered to Terminate and Change, so the write after unloading would show as a
    // txtRowLen1.Change if it raised one.
    EXPECT_EQ(sink.Trace({"Terminate", "Change"}), (std::vector<std::string>{".Terminate"}));
}

// Handlers that unload forms while forms are being unloaded: the collection
// stays consistent, each form terminates once, and a walk that unloads from
// the end (as the close handling does) meets only loaded forms.
TEST_F(FormsRuntimeTest, UnloadingFromInsideUnloadHandlers) {
    host::Form& first = forms.Add("fmTest");
    host::Form& other = forms.Add("fmOther");
    host::Form& second = forms.Add("fmTest");
    // Walking from the end, the loop first unloads second, then other. other's Terminate unloads
    // first from inside, so the count drops to 0 and the loop ends after two calls.
    sink.On("", "Terminate", [&](host::Form& f, auto&) {
        if (&f == &other) forms.Unload(first);  // another form, from inside
    });
    // The re-entrant Unload of a form already in its own QueryClose must not raise a second
    // QueryClose, which keeps the totals at three.
    sink.On("", "QueryClose", [&](host::Form& f, auto&) { forms.Unload(f); });  // itself, again
    // Drops the Initialize events of the three Adds so the counts cover only the unloads.
    sink.events.clear();
    while (forms.Count() > 0) forms.Unload(forms.Item(forms.Count() - 1));
    EXPECT_EQ(sink.Count("", "Terminate"), 3);
    EXPECT_EQ(sink.Count("", "QueryClose"), 3);
    for (host::Form* form : {&first, &other, &second}) EXPECT_FALSE(forms.Embedded(*form).Loaded());
}

// Activate is raised twice: once by the first Show and once by showing again after hiding. The
// second Show on a visible form raises nothing. Show(1) asks for a modal form and is refused.
TEST_F(FormsRuntimeTest, ShowIsModelessAndActivatesOnlyAHiddenForm) {
    embedded::EmbeddedForm& form = Load();
    sink.events.clear();
    form.Show(0);
    form.Show(0);
    form.SetVisible(false);
    form.SetVisible(true);
    EXPECT_EQ(sink.Count("", "Activate"), 2);
    EXPECT_EQ(ErrorNumberOf([&] { form.Show(1); }), rt::errInvalidCall);
}

TEST_F(FormsRuntimeTest, GeometryAndScrollProperties) {
    embedded::EmbeddedForm& form = Load();
    // The test design is 500 wide and 350 high. The inside sizes subtract the border constants,
    // and ScrollHeight starts equal to InsideHeight.
    EXPECT_DOUBLE_EQ(form.Width(), 500.0);
    EXPECT_DOUBLE_EQ(form.InsideWidth(), 500.0 - embedded::kFormBorderWidth);
    EXPECT_DOUBLE_EQ(form.InsideHeight(), 350.0 - embedded::kFormBorderHeight);
    EXPECT_DOUBLE_EQ(form.ScrollHeight(), form.InsideHeight());
    form.SetHeight(200.0);
    // Changing Height moves InsideHeight with it, e.g. 200 minus kFormBorderHeight.
    EXPECT_DOUBLE_EQ(form.InsideHeight(), 200.0 - embedded::kFormBorderHeight);
    form.SetScrollBars(3);
    EXPECT_EQ(form.ScrollBars(), 3);
    // 3 is accepted for ScrollBars, while 4 and a negative width raise errInvalidPropertyValue.
    EXPECT_EQ(ErrorNumberOf([&] { form.SetScrollBars(4); }), embedded::errInvalidPropertyValue);
    EXPECT_EQ(ErrorNumberOf([&] { form.SetWidth(-1.0); }), embedded::errInvalidPropertyValue);
}

// --- designs -------------------------------------------------------------------

TEST(FormDesignTest, TableNamesEveryFieldOfEveryRowWithItsKindPrefix) {
    // Controls come row by row, each row holding its fields in the given order, so 30 rows of 3
    // fields give 90. Each name is the kind prefix, the table name, the field and the 1-based row,
    // e.g. index 89 is "chkIRolUse30". Index 3 starts row 2, with a ComboBox again.
    const auto controls = embedded::Table(
        "IRol", {{ControlKind::ComboBox, "Pro"}, {ControlKind::TextBox, "Len"}, {ControlKind::CheckBox, "Use"}}, 30);
    ASSERT_EQ(controls.size(), 90u);
    EXPECT_EQ(controls[0].name, "cmbIRolPro1");
    EXPECT_EQ(controls[1].name, "txtIRolLen1");
    EXPECT_EQ(controls[2].name, "chkIRolUse1");
    // A generated check box starts at false.
    EXPECT_EQ(controls[2].value, Variant(false));
    EXPECT_EQ(controls[89].name, "chkIRolUse30");
    EXPECT_EQ(controls[3].kind, ControlKind::ComboBox);
}

TEST(FormDesignTest, ValidateRejectsFaultyDesigns) {
    using namespace embedded;
    struct Case {
        const char* what;
        std::vector<ControlDesign> controls;
    };
    // Each design breaks one rule and must throw std::invalid_argument. Duplicate names are caught
    // across nesting levels and regardless of case.
    const Case cases[] = {
        {"name twice ignoring case", {TextBox("txtA"), Frame("fra", "", {TextBox("TXTA")})}},
        {"page outside a multi-page", {Frame("fra", "", {Page("pag", "", {})})}},
        {"multi-page holding a text box", {MultiPage("mpg", {TextBox("txt")})}},
        {"children in a text box", {[] { ControlDesign d = TextBox("txt"); d.children.push_back(Label("l")); return d; }()}},
        {"text value on a check box", {CheckBox("chk").WithValue("x")}},
        {"unnamed control", {Label("")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormDesign design;
        design.className = "fmBad";
        design.controls = c.controls;
        EXPECT_THROW(Validate(design), std::invalid_argument);
    }
    // The fixture's own design passes, so the cases above fail only by their fault.
    EXPECT_NO_THROW(Validate(FormsTestDesign()));
}

// The design's index places every control where a form walks it, nested
// ones too, whatever the letter case asked for; it grows past its first room.
TEST_F(FormsRuntimeTest, TheDesignIndexPlacesEveryControlWhereTheFormWalksIt) {
    embedded::FormDesign design;
    design.className = "fmIndexed";
    design.Add(embedded::Table("Row", {{ControlKind::TextBox, "Len"}, {ControlKind::CheckBox, "Use"}}, 30))
        .Add(embedded::Frame(
            "fraOuter", "",
            {embedded::Label("lblInner"), embedded::Frame("fraInner", "", {embedded::TextBox("txtDeep")})}))
        .Add(embedded::MultiPage("mpgPages", {embedded::Page("pagOne", "", {embedded::ComboBox("cmbOnPage")})}));
    forms.RegisterDesign(design);
    const auto& walk = Load("fmIndexed").Walk();
    // 67 controls in the walk: 30 rows of 2 fields make 60, the outer frame with its label, inner
    // frame and text box add 4, and the multi-page with its page and combo box add 3.
    ASSERT_EQ(walk.size(), 67u);
    const embedded::ControlIndex index = embedded::ValidatedIndex(design);
    EXPECT_EQ(index.Count(), walk.size());
    for (size_t place = 0; place < walk.size(); ++place) {
        std::string upper = walk[place]->Name();
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Find returns the walk position for the name as stored and for its upper-case form alike.
        EXPECT_EQ(index.Find(walk[place]->Name()), place);
        EXPECT_EQ(index.Find(upper), place);
    }
    // Row 31 is past the 30 rows generated, and the empty name matches nothing.
    EXPECT_EQ(index.Find("txtRowLen31"), std::nullopt);
    EXPECT_EQ(index.Find(""), std::nullopt);

    embedded::ControlIndex small;
    // Twelve names of mixed case. Adding "b" fails because it equals "B" ignoring case, and the
    // failed Add leaves every earlier position in place.
    const std::vector<std::string> names{"a", "B", "c", "D", "e", "F", "g", "H", "i", "J", "k", "L"};
    for (const std::string& name : names) EXPECT_TRUE(small.Add(name));
    EXPECT_FALSE(small.Add("b"));
    for (size_t place = 0; place < names.size(); ++place) EXPECT_EQ(small.Find(names[place]), place);
}

TEST_F(FormsRuntimeTest, DesignTimeStateCarriesIntoTheForm) {
    embedded::FormDesign design = FormsOtherDesign();
    design.className = "fmState";
    // The combo box's value "y" is its second item, so ListIndex becomes 1. The check box starts
    // Null and hidden.
    design.Add(embedded::ComboBox("cmbPre", {"x", "y"}).WithValue("y").Disabled())
        .Add(embedded::CheckBox("chkPre").WithValue(rt::Null).Hidden());
    forms.RegisterDesign(design);
    sink.events.clear();
    host::Form& form = forms.Add("fmState");
    EXPECT_EQ(form.Controls("cmbPre").ListIndex(), 1);
    EXPECT_FALSE(form.Controls("cmbPre").Enabled());
    EXPECT_EQ(form.Controls("chkPre").Value(), Variant(rt::Null));
    EXPECT_FALSE(form.Controls("chkPre").Visible());
    // txtOther comes from FormsOtherDesign and keeps its design back colour.
    EXPECT_EQ(form.Controls("txtOther").BackColor(), embedded::kWindowBackColor);
    EXPECT_EQ(sink.Trace(), (std::vector<std::string>{".Initialize"}));  // design state raises nothing
}

}  // namespace
}  // namespace kalvo::testing
