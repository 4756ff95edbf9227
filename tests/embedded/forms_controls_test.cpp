// Controls: Change on real changes only, option groups, combo lists,
// Controls lookup and walk, members a kind lacks, focus.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/forms_fixture.h"

namespace kalvo::testing {
namespace {

using rt::Variant;

// The fixture supplies Load, Shown and the recording sink.
class FormsControlsTest : public FormsFixture {};

// before is written first and its events are cleared. written is then set, after is the expected
// Value, and changes is how many Change events that write must raise.
struct ChangeCase {
    const char* control;
    Variant before;
    Variant written;
    Variant after;
    int changes;
};

TEST_F(FormsControlsTest, ChangeFiresOnlyOnARealChange) {
    // For example, 12.0 over "12.0" becomes the text "12", which differs from the old text, so
    // Change fires once. 0.1 + 0.2 shown at 15 significant digits is "0.3".
    const ChangeCase cases[] = {
        {"txtName", "", "12", "12", 1},
        {"txtName", "12", "12", "12", 0},
        {"txtName", "12.0", 12.0, "12", 1},            // the number's text differs
        {"txtName", "12", int32_t{12}, "12", 0},        // same text: nothing
        {"txtName", "", 0.1 + 0.2, "0.3", 1},          // 15 significant digits
        {"cmbRowPro2", "", "HEB", "HEB", 1},
        {"cmbKind", "Z", "Z", "Z", 0},
        {"chkSki", false, true, true, 1},
        {"chkSki", true, true, true, 0},
        {"chkSki", false, rt::Null, rt::Null, 1},
        {"chkSki", true, "False", false, 1},
        {"chkSki", true, "", false, 1},                // an emptied store cell: False
        {"chkSki", true, Variant(), false, 1},
        {"chkPageTwo", rt::Null, "", false, 1},
        {"optLone", true, "", false, 1},
        {"mpgMain", int32_t{0}, int32_t{1}, int32_t{1}, 1},
    };
    embedded::EmbeddedForm& form = Load();
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " <- " + rt::DebugString(c.written));
        host::Control& control = form.Controls(c.control);
        // Writing before may itself raise Change, so the events are cleared after it and only the
        // tested write is counted.
        control.SetValue(c.before);
        sink.events.clear();
        control.SetValue(c.written);
        EXPECT_EQ(control.Value(), c.after);
        EXPECT_EQ(sink.Count(c.control, "Change"), c.changes);
        // AfterUpdate is never raised by a write from code.
        EXPECT_EQ(sink.Count(c.control, "AfterUpdate"), 0);  // code writes never
    }
}

TEST_F(FormsControlsTest, CheckBoxChangeIsFollowedByClick) {
    embedded::EmbeddedForm& form = Load();
    sink.events.clear();
    form.Controls("chkSki").SetValue(true);
    // A check box raises Change first, then Click.
    EXPECT_EQ(sink.Trace(), (std::vector<std::string>{"chkSki.Change", "chkSki.Click"}));
}

TEST_F(FormsControlsTest, ChangeRunsNestedInsideTheWrite) {
    embedded::EmbeddedForm& form = Load();
    std::vector<std::string> log;
    sink.On("txtRowLen1", "Change", [&](host::Form& f, auto&) {
        log.push_back("len begin");
        f.Controls("txtRowWei1").SetValue("5");
        log.push_back("len end");
    });
    sink.On("txtRowWei1", "Change", [&](host::Form&, auto&) { log.push_back("wei"); });
    form.Controls("txtRowLen1").SetText("2");
    log.push_back("after write");
    // Change runs inside the write that caused it, so a write from a handler completes its own
    // Change before that handler goes on.
    EXPECT_EQ(log, (std::vector<std::string>{"len begin", "wei", "len end", "after write"}));
}

TEST_F(FormsControlsTest, TextOfTextAndComboBoxesIsTheirValue) {
    embedded::EmbeddedForm& form = Load();
    form.Controls("txtName").SetValue(int16_t{7});
    // A number written to a text box is stored as its text: the Value is "7", not the number.
    EXPECT_EQ(form.Controls("txtName").Text(), "7");
    EXPECT_EQ(form.Controls("txtName").Value(), Variant("7"));
    form.Controls("cmbKind").SetText("B");
    EXPECT_EQ(form.Controls("cmbKind").Value(), Variant("B"));
}

// A store cell's text a file held once fills a box without a copy: the
// box's value is that very text, and so is the cell's it is stored back to.
TEST_F(FormsControlsTest, ATextBoxFilledFromASharedTextSharesIt) {
    embedded::EmbeddedForm& form = Load();
    // One text of 32767 characters is shared by both boxes.
    const rt::SharedText note(std::string(32767, 'n'));
    for (const char* name : {"txtName", "cmbKind"}) {
        SCOPED_TRACE(name);
        form.Controls(name).SetValue(Variant(note));
        const Variant value = form.Controls(name).Value();
        const auto* shared = std::get_if<rt::SharedText>(&value.Raw());
        ASSERT_NE(shared, nullptr);
        // The same data pointer shows the box holds the very text it was given, not a copy.
        EXPECT_EQ(shared->Str().data(), note.Str().data());
        EXPECT_EQ(form.Controls(name).Text(), note.Str());
    }
}

// --- option groups ----------------------------------------------------------

TEST_F(FormsControlsTest, ChoosingAnOptionClearsTheOthersOfItsFrame) {
    embedded::EmbeddedForm& form = Load();
    form.Controls("optLone").SetValue(true);
    sink.events.clear();
    form.Controls("optHooPar").SetValue(true);
    EXPECT_EQ(form.Controls("optHooCon").Value(), Variant(false));
    EXPECT_EQ(form.Controls("optHooPar").Value(), Variant(true));
    // optLone sits in another container, so choosing optHooPar leaves it chosen.
    EXPECT_EQ(form.Controls("optLone").Value(), Variant(true));  // another container
    // The option letting go raises its Change before the chosen one's Change and Click.
    EXPECT_EQ(sink.Trace(), (std::vector<std::string>{"optHooCon.Change", "optHooPar.Change", "optHooPar.Click"}));
}

TEST_F(FormsControlsTest, NamedGroupSpansContainers) {
    embedded::EmbeddedForm& form = Load();
    form.Controls("optBraYes").SetValue(true);
    form.Controls("optLone").SetValue(true);
    form.Controls("optBraNo").SetValue(true);
    EXPECT_EQ(form.Controls("optBraYes").Value(), Variant(false));
    // An option with no group name is grouped by its container, so choosing in the named group
    // leaves it alone.
    EXPECT_EQ(form.Controls("optLone").Value(), Variant(true));  // no group name: not in "Bra"
    EXPECT_EQ(form.Controls("optHooCon").Value(), Variant(true));
}

// The button letting go runs its handler first; when that handler chooses
// the button being chosen (re-entrant), the choice happens once.
TEST_F(FormsControlsTest, AHandlerChoosingTheSameOptionRaisesItsEventsOnce) {
    embedded::EmbeddedForm& form = Load();
    // When optHooCon lets go, its handler chooses optHooPar again, while optHooPar is still being
    // chosen.
    sink.On("optHooCon", "Change", [](host::Form& f, auto&) {
        if (f.Controls("optHooCon").Value() == Variant(false)) f.Controls("optHooPar").SetValue(true);
    });
    sink.events.clear();
    form.Controls("optHooPar").SetValue(true);
    EXPECT_EQ(form.Controls("optHooPar").Value(), Variant(true));
    EXPECT_EQ(form.Controls("optHooCon").Value(), Variant(false));
    EXPECT_EQ(sink.Trace(), (std::vector<std::string>{"optHooCon.Change", "optHooPar.Change", "optHooPar.Click"}));
}

TEST_F(FormsControlsTest, ChoosingTheChosenOptionRaisesNothing) {
    embedded::EmbeddedForm& form = Load();
    sink.events.clear();
    form.Controls("optHooCon").SetValue(true);
    // Writing true to the option already chosen raises nothing.
    EXPECT_TRUE(sink.events.empty());
}

// --- combo boxes --------------------------------------------------------------

TEST_F(FormsControlsTest, ComboClearKeepsTextAndListChangesRaiseNothing) {
    embedded::EmbeddedForm& form = Load();
    host::Control& combo = form.Controls("cmbKind");
    combo.SetValue("B");
    EXPECT_EQ(combo.ListIndex(), 1);
    sink.events.clear();
    // Clear empties the list but keeps the text. With the list empty, ListIndex is -1.
    combo.Clear();
    EXPECT_EQ(combo.ListCount(), 0);
    EXPECT_EQ(combo.Text(), "B");
    EXPECT_EQ(combo.ListIndex(), -1);
    // Items are stored as text, 100 as "100". Adding "B" as the third item makes ListIndex 2,
    // matching the kept text.
    combo.AddItem(int32_t{100});
    combo.AddItem(2.5);
    combo.AddItem("B");
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(combo.List(0), Variant("100"));
    EXPECT_EQ(combo.List(1), Variant("2.5"));
    EXPECT_EQ(combo.ListIndex(), 2);
}

TEST_F(FormsControlsTest, ComboAcceptsAValueNotInItsList) {
    host::Control& combo = Load().Controls("cmbKind");
    combo.SetValue("Q");
    EXPECT_EQ(combo.Text(), "Q");
    // A text not in the list is kept, with ListIndex -1.
    EXPECT_EQ(combo.ListIndex(), -1);
}

TEST_F(FormsControlsTest, SettingListIndexSetsTheText) {
    host::Control& combo = Load().Controls("cmbKind");
    sink.events.clear();
    combo.SetListIndex(1);
    EXPECT_EQ(combo.Text(), "B");
    EXPECT_EQ(sink.Count("cmbKind", "Change"), 1);
    combo.SetListIndex(-1);
    EXPECT_EQ(combo.Text(), "");
    EXPECT_EQ(sink.Count("cmbKind", "Change"), 2);
    // The list holds two items, so index 2 is out of range: as a ListIndex it raises the
    // property-value error, and as a List index the property-index error.
    EXPECT_EQ(ErrorNumberOf([&] { combo.SetListIndex(2); }), embedded::errInvalidPropertyValue);
    EXPECT_EQ(ErrorNumberOf([&] { combo.List(2); }), embedded::errInvalidPropertyIndex);
}

// --- lookup and walk -----------------------------------------------------------

TEST_F(FormsControlsTest, ControlsIgnoresCaseAndReachesNestedControls) {
    embedded::EmbeddedForm& form = Load();
    EXPECT_EQ(form.Controls("TXTNAME").Name(), "txtName");
    // Lookup from the form ignores case and reaches controls inside frames and pages.
    EXPECT_EQ(form.Controls("txtrowwei3").Name(), "txtRowWei3");  // in a frame
    EXPECT_EQ(form.Controls("chkPageTwo").Name(), "chkPageTwo");   // in a page
    EXPECT_EQ(form.Controls("fraRows").Controls("CMBROWPRO2").Name(), "cmbRowPro2");
    EXPECT_EQ(form.Controls("mpgMain").Controls("txtPageOne").Name(), "txtPageOne");
    EXPECT_EQ(ErrorNumberOf([&] { form.Controls("txtNope"); }), rt::errSubscript);
    // A frame's Controls reaches only what is inside that frame.
    EXPECT_EQ(ErrorNumberOf([&] { form.Controls("fraHoop").Controls("txtName"); }), rt::errSubscript);
    // A control that holds no others has no Controls member.
    EXPECT_EQ(ErrorNumberOf([&] { form.Controls("txtName").Controls("x"); }), rt::errNoMember);
}

TEST_F(FormsControlsTest, WalkIsDesignOrderContainersBeforeChildren) {
    embedded::EmbeddedForm& form = Load();
    std::vector<std::string> names;
    // The walk goes depth first: each container comes just before its children.
    for (int32_t i = 0; i < form.ControlCount(); ++i) names.push_back(form.ControlAt(i).Name());
    const std::vector<std::string> tail{"optBraNo", "optLone", "fraOff", "txtInOff", "mpgMain",
                                        "pagOne", "txtPageOne", "pagTwo", "chkPageTwo"};
    ASSERT_GE(names.size(), tail.size());
    // Only the last names are compared, so controls added earlier in the design do not break this
    // check.
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<long>(tail.size()), names.end()), tail);
    EXPECT_EQ(names[9], "fraRows");
    EXPECT_EQ(names[10], "cmbRowPro1");
    host::Control& frame = form.Controls("fraRows");
    // fraRows holds ten controls, and optBraYes is the last of them.
    EXPECT_EQ(frame.ControlCount(), 10);
    EXPECT_EQ(frame.ControlAt(9).Name(), "optBraYes");
    EXPECT_EQ(&form.Controls("txtRowLen1").Parent(), static_cast<rt::Object*>(&frame));
    // A page is itself a container, so AsContainer returns it unchanged.
    EXPECT_EQ(host::AsContainer(&form.Controls("pagTwo")), &form.Controls("pagTwo"));
}

TEST_F(FormsControlsTest, MembersAKindLacksRaise438) {
    embedded::EmbeddedForm& form = Load();
    struct Case {
        const char* control;
        const char* member;
        std::function<void(host::Control&)> call;
    };
    const Case cases[] = {
        {"txtName", "Caption", [](host::Control& c) { c.Caption(); }},
        {"cmbKind", "GroupName", [](host::Control& c) { c.GroupName(); }},
        {"lblInfo", "Value", [](host::Control& c) { c.Value(); }},
        {"lblInfo", "SetFocus", [](host::Control& c) { c.SetFocus(); }},
        {"lblInfo", "Locked", [](host::Control& c) { c.Locked(); }},
        {"chkSki", "Text", [](host::Control& c) { c.Text(); }},
        {"txtName", "AddItem", [](host::Control& c) { c.AddItem("x"); }},
        {"txtName", "ListIndex", [](host::Control& c) { c.ListIndex(); }},
        {"fraRows", "Value", [](host::Control& c) { c.SetValue(""); }},
        {"fraRows", "Pages", [](host::Control& c) { c.PageCount(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + "." + c.member);
        // Each member the kind lacks raises errNoMember, whether it is read, set or called.
        EXPECT_EQ(ErrorNumberOf([&] { c.call(form.Controls(c.control)); }), rt::errNoMember);
    }
    EXPECT_EQ(form.Controls("mpgMain").Pages(1).Caption(), "Two");
    EXPECT_EQ(form.Controls("pagOne").TypeName(), "Page");
}

// --- focus -------------------------------------------------------------------

TEST_F(FormsControlsTest, SetFocusNeedsAReachableControlOnAVisibleForm) {
    embedded::EmbeddedForm& form = Load();
    // Before Show, neither a control nor the form can take the focus.
    EXPECT_EQ(ErrorNumberOf([&] { form.Controls("txtName").SetFocus(); }), embedded::errCantMoveFocus);
    EXPECT_EQ(ErrorNumberOf([&] { form.SetFocus(); }), embedded::errCantMoveFocus);
    form.Show(0);
    // Disabled or hidden controls, and any control inside fraOff, cannot take the focus either.
    for (const char* name : {"txtDisabled", "txtHidden", "txtInOff"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorNumberOf([&] { form.Controls(name).SetFocus(); }), embedded::errCantMoveFocus);
    }
    // The failed attempts leave no control active.
    EXPECT_EQ(form.ActiveControl(), nullptr);
    sink.events.clear();
    form.Controls("txtName").SetFocus();
    form.Controls("txtRowLen2").SetFocus();
    EXPECT_EQ(form.ActiveControl(), &form.Controls("txtRowLen2"));
    // Moving the focus raises Exit on the old control, then Enter on the new one.
    EXPECT_EQ(sink.Trace(), (std::vector<std::string>{"txtName.Enter", "txtName.Exit", "txtRowLen2.Enter"}));
}

TEST_F(FormsControlsTest, ExitCancelKeepsTheFocus) {
    embedded::EmbeddedForm& form = Shown();
    form.Controls("txtName").SetFocus();
    // The Exit handler sets its Cancel argument to true, so the move to cmbKind is refused and
    // txtName keeps the focus.
    sink.On("txtName", "Exit", [](host::Form&, std::vector<Variant>& args) { args[0] = true; });
    form.Controls("cmbKind").SetFocus();
    EXPECT_EQ(form.ActiveControl(), &form.Controls("txtName"));
}

}  // namespace
}  // namespace kalvo::testing
